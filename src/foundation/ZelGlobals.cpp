/*
 * Implements the settings registry and the per-variable side of it. Each variable registers with a
 * manager when constructed and unregisters when destroyed. The manager nulls the back-pointers of
 * its variables when it is cleared or destroyed, so neither side reaches a freed object. A write
 * passes through AnnounceWrite, which raises the change signal and, only for a real change, sets
 * the save flag. SetSavePending then asks the processor to run the finisher unless an update
 * bracket is open; in that case the outermost EndUpdate asks once instead. Start-up loads the
 * preset file, freezes it as defaults, optionally reads the config file, and clears the flag so
 * that loading causes no save.
 */
#include "foundation/ZelGlobals.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#if defined(__unix__) || defined(__APPLE__)
#include <pwd.h>
#include <unistd.h>
#endif

#include "foundation/ZelStream.h"
#include "foundation/ZelSwitches.h"

TzvGlobalVariable::TzvGlobalVariable(std::string name, TzvGlobalVariableManager* manager)
    : manager_(manager ? manager : &TzvGlobalVariableManager::Global()) {
  // The name is set before registering, so the variable can be found by key as soon as it is in
  // the list.
  SetName(name);
  manager_->Register(*this);
}

// Unregisters from its own manager (a variable of a test or tool manager must not leave a
// dangling entry there).
TzvGlobalVariable::~TzvGlobalVariable() {
  if (manager_) manager_->Unregister(*this);
}

std::string TzvGlobalVariable::ConfigLine() { return Name() + " = " + ValueText(); }

void TzvGlobalVariable::NoteRead() {
  if (manager_) manager_->NoteRead(*this);
}

void TzvGlobalVariable::WriteName(TzvStream& stream) const { stream.WriteLine(Name()); }

void TzvGlobalVariable::AnnounceWrite(bool differs) {
  ValueChanged();
  // A write of the same value still signals but marks nothing. After the manager is cleared or
  // destroyed, manager_ is null and writes save nothing.
  if (differs && manager_) manager_->SetSavePending(1);
}

// ---------------------------------------------------------------------------------------

bool TzvVectorTraits::Same(const Type& a, const Type& b) {
  // Only x, y and z are compared, each with IsEqual, so w plays no part in deciding whether a
  // write marks the file.
  return IsEqual(a.x, b.x) && IsEqual(a.y, b.y) && IsEqual(a.z, b.z);
}

std::string TzvColorTraits::ToText(Type value) {
  char buffer[16];
  // A uint32 needs at most 10 digits, so the 16-byte buffer always fits and result.ptr marks the
  // end of the text.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool TzvColorTraits::FromText(std::string_view text, Type& value) {
  std::int64_t parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Parsing into int64 lets both readings fit, and the cast wraps the signed one: "-16777216"
  // becomes 0xFF000000, the same as "4278190080". Empty text, trailing characters and a leading
  // "+" (from_chars rejects it) fail and leave value unchanged.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      parsed < INT32_MIN || parsed > UINT32_MAX)
    return false;
  value = static_cast<Type>(parsed);
  return true;
}

TzvColorRGB TzvColorGlobalVariable::AsColor() {
  // Value() runs the provider and notes a read. Example: 0x00FF8040 gives red 0x40, green 0x80 and
  // blue 0xFF; the top byte is dropped.
  const std::uint32_t color = Value();
  return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
          static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

// ---------------------------------------------------------------------------------------

namespace {
std::filesystem::path& UserConfigFolderSetting() {
  // A function-local static, so it exists before any static-time caller; empty means no folder has
  // been set.
  static std::filesystem::path folder;
  return folder;
}
}  // namespace

void TzvConfigurationFiles::SetUserConfigFolder(std::filesystem::path folder) {
  UserConfigFolderSetting() = std::move(folder);
}

// Never the system temporary folder: it is emptied at reboot and would lose the user's settings.
// Without HOME the account's home folder comes from the password database; when even that
// fails the settings stay beside the working folder rather than vanish.
std::filesystem::path TzvConfigurationFiles::UserConfigFolder() {
  if (!UserConfigFolderSetting().empty()) return UserConfigFolderSetting();
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    return std::filesystem::path(config) / "ovenna";
  std::filesystem::path home;
  if (const char* value = std::getenv("HOME"); value && *value) home = value;
#if defined(__unix__) || defined(__APPLE__)
  else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
    home = entry->pw_dir;
#endif
  // Example: HOME "/home/u" gives "/home/u/.config/ovenna". With no home at all, the result is the
  // relative ".config/ovenna".
  return (home.empty() ? std::filesystem::path(".config") : home / ".config") / "ovenna";
}

std::filesystem::path TzvConfigurationFiles::DefaultConfigFile() {
  // A non-empty TEMP takes precedence over the user configuration folder for "Config.dat".
  if (const char* temp = std::getenv("TEMP"); temp && *temp)
    return std::filesystem::path(temp) / "Config.dat";
  return UserConfigFolder() / "Config.dat";
}

std::filesystem::path TzvConfigurationFiles::DefaultPresetFile() {
  return std::filesystem::path(TzvSwitches::ProgramDirectory()) / "Preset.dat";
}

// ---------------------------------------------------------------------------------------

TzvGlobalVariableManager::TzvGlobalVariableManager()
    : TzvGlobalVariableManager(TzvConfigurationFiles::DefaultConfigFile(),
                               TzvConfigurationFiles::DefaultPresetFile()) {}

TzvGlobalVariableManager::TzvGlobalVariableManager(std::filesystem::path configFile,
                                                   std::filesystem::path presetFile)
    : configFile_(std::move(configFile)),
      presetFile_(std::move(presetFile)),
      saver_(nullptr, TzvFinisher::Callback::Method(this, &TzvGlobalVariableManager::RunPendingSave)) {}

// Variables that outlive their manager must not reach back into it.
TzvGlobalVariableManager::~TzvGlobalVariableManager() {
  for (TzvGlobalVariable* variable : variables_) variable->manager_ = nullptr;
}

void TzvGlobalVariableManager::SetSavePending(int flag) {
  savePending_ = flag;
  // Inside an open bracket only the flag is stored, and the outermost EndUpdate makes the request.
  if (updateDepth_ == 0) RequestSave();
}

// Through the processor, so that many changes announced inside one processing frame (one
// command, one signal delivery) rewrite the file once; outside a frame the save runs at once.
void TzvGlobalVariableManager::RequestSave() {
  // Only flag value 1 leads to a save, and only while the save rule allows it.
  if (savePending_ == 1 && SaveAllowed()) TzvProcessorManager::Instance().EnqueueOnCurrent(&saver_);
}

void TzvGlobalVariableManager::RunPendingSave() {
  // Everything is checked again because, between the request and this call, a bracket may have
  // opened, the flag may have been cleared, or the rule may have turned off.
  if (updateDepth_ == 0 && savePending_ == 1 && SaveAllowed()) Save();
}

void TzvGlobalVariableManager::Clear() {
  // With manager_ null, the variables' destructors no longer call Unregister on this manager. The
  // observer pointer is kept.
  for (TzvGlobalVariable* variable : variables_) variable->manager_ = nullptr;
  variables_.clear();
  saveRule_ = nullptr;
}

void TzvGlobalVariableManager::EndUpdate() {
  if (updateDepth_ <= 0) return;
  // An unmatched EndUpdate is ignored, so the depth never goes negative. Only the outermost close
  // requests a save.
  if (--updateDepth_ == 0) RequestSave();
}

void TzvGlobalVariableManager::Register(TzvGlobalVariable& variable) {
  // Registering twice adds no duplicate; it only rebinds manager_.
  if (!Contains(variable)) variables_.push_back(&variable);
  variable.manager_ = this;
}

void TzvGlobalVariableManager::Unregister(TzvGlobalVariable& variable) {
  std::erase(variables_, &variable);
  // The variable is also dropped from the read observer and the save rule, so neither keeps a
  // dangling pointer.
  if (observer_) std::erase(*observer_, &variable);
  if (saveRule_ == &variable) saveRule_ = nullptr;
  variable.manager_ = nullptr;
}

bool TzvGlobalVariableManager::Contains(const TzvGlobalVariable& variable) const {
  return std::find(variables_.begin(), variables_.end(), &variable) != variables_.end();
}

TzvGlobalVariable* TzvGlobalVariableManager::VariableAt(int index) const {
  return (index >= 0 && index < Count()) ? variables_[static_cast<std::size_t>(index)] : nullptr;
}

TzvGlobalVariable* TzvGlobalVariableManager::Find(std::string_view name) const {
  for (TzvGlobalVariable* variable : variables_)
    if (variable->Name() == name) return variable;
  return nullptr;
}

// One bracket, so that resetting everything saves at most once.
void TzvGlobalVariableManager::ResetAll() {
  TzvGlobalUpdateScope bracket(*this);
  // Each reset goes through SetValue, so change callbacks and ValueChanged still fire once per
  // variable.
  for (TzvGlobalVariable* variable : variables_) variable->ResetToDefault();
}

void TzvGlobalVariableManager::StoreAllAsDefaults() {
  // StoreAsDefault reads through Current, so a provider runs, but no signal is raised and nothing
  // is marked for saving.
  for (TzvGlobalVariable* variable : variables_) variable->StoreAsDefault();
}

void TzvGlobalVariableManager::NoteRead(TzvGlobalVariable& variable) {
  // Each variable is recorded once, in the order of its first read.
  if (observer_ && std::find(observer_->begin(), observer_->end(), &variable) == observer_->end())
    observer_->push_back(&variable);
}

void TzvGlobalVariableManager::WriteNames(TzvStream& stream) const {
  for (const TzvGlobalVariable* variable : variables_) variable->WriteName(stream);
}

// Peek is used so that checking the rule does not count as a read of it.
bool TzvGlobalVariableManager::SaveAllowed() { return saveRule_ ? saveRule_->Peek() : true; }

void TzvGlobalVariableManager::LoadAtStartup(bool readConfig) {
  // The flag is reset at the end while this bracket is still open, so when the bracket closes
  // EndUpdate finds 0 and requests no save.
  TzvGlobalUpdateScope bracket(*this);
  // Resetting first means settings absent from the preset keep their constructor defaults rather
  // than earlier values.
  ResetAll();
  LoadFrom(presetFile_);
  // The preset values become the defaults before the config file is read, so ResetToDefault later
  // returns to the preset, not to the user's file.
  StoreAllAsDefaults();
  if (readConfig) LoadConfiguration();
  savePending_ = 0;  // reading the files is no change to save
}

TzvGlobalVariableManager& TzvGlobalVariableManager::Global() {
  // A function-local static, built on first call with the default config and preset files.
  static TzvGlobalVariableManager manager;
  return manager;
}

void TzvGlobalVariableManager::LoadGlobalAtStartup() {
  Global().LoadAtStartup(!TzvSwitches::IsSet("-noconfig"));
}

void TzvGlobalVariableManager::SaveAtExit() {
  // Saves directly, whatever the pending flag or any open bracket.
  if (Global().SaveAllowed()) Global().Save();
}
