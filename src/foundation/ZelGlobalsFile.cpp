// Reading and writing the configuration files ("Preset.dat", "Config.dat"): one
// "name = value" line per setting.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "foundation/ZelGlobals.h"
#include "foundation/ZelSwitches.h"

namespace {

// Writes all of `text` to `fd`; false on any error.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool TzvConfigurationFiles::ReplaceAtomically(const std::filesystem::path& target, std::string_view text) {
  std::error_code error;
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  std::string temporary = target.string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0644);
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && ::rename(temporary.c_str(), target.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

void TzvGlobalVariableManager::WriteConfiguration(std::ostream& out) const {
  for (TzvGlobalVariable* variable : variables_)
    if (variable->Saved()) out << variable->ConfigLine() << '\n';
}

bool TzvGlobalVariableManager::Save() {
  ++saveCount_;
  savePending_ = 0;
  // A manager without a configuration file (a tool's or a test's) has nowhere to save, so it
  // does not write the lines either.
  if (configFile_.empty()) return false;
  std::ostringstream text;
  WriteConfiguration(text);
  return TzvConfigurationFiles::ReplaceAtomically(configFile_, text.str());
}

bool TzvGlobalVariableManager::LoadConfiguration() { return LoadFrom(configFile_); }

bool TzvGlobalVariableManager::LoadFrom(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  LoadFrom(in);
  return true;
}

// All lines are applied inside one update bracket, so a load ends in at most one save.
void TzvGlobalVariableManager::LoadFrom(std::istream& in) {
  TzvGlobalUpdateScope bracket(*this);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    std::string_view text(line);
    if (first && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // UTF-8 mark
    first = false;
    ApplyLine(text);
  }
}

void TzvGlobalVariableManager::ApplyLine(std::string_view line) {
  const auto at = line.find('=');
  if (at == std::string_view::npos) return;
  TzvGlobalVariable* variable = Find(TzvStrings::TrimBlanks(line.substr(0, at)));
  if (variable) variable->SetValueText(TzvStrings::TrimBlanks(line.substr(at + 1)));
}
