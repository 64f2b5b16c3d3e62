#pragma once
// Runs one benchmark case in a child process, so that each case's peak memory is its own and a
// crash in one case does not end the table. The child sends its result back through a pipe.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace benchmodels {

/// `run()` returns a trivially copyable result with a `peakKiB` field, which is filled from the
/// child's resource usage. False when the child failed or sent no result.
template <typename Run, typename Result>
bool RunInChild(Run&& run, Result& result) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const Result r = run();
    if (write(fds[1], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  const bool got = read(fds[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  result.peakKiB = usage.ru_maxrss;
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace benchmodels
