#pragma once
// The batch tool's logic, kept out of main() so that tests can run it in-process.
#include <iosfwd>
#include <string>
#include <vector>

/// Runs `ovenna-unfold` with the given arguments (without the program name).
/// @return the exit status: 0 success, 1 a file failed, 2 usage error.
int RunUnfoldTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
