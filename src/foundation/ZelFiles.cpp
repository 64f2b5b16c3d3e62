/*
 * Groups the path and file utilities: string helpers that split '/'-separated names, filesystem
 * wrappers that report failure as false, and file types registered with a manager. It also holds
 * directory objects whose paths chain from a root directory through subdirectories, and file names
 * joined onto a directory's path. Changes flow upward through the Changed signal: a parent
 * directory's Changed reaches each subdirectory's `ParentChanged`, and a directory's Changed
 * reaches the file name's `Changed`. `SupporterDeleting` clears the pointer when a watched
 * directory goes away.
 */
#include "foundation/ZelFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Index just after the last '/': "a/b/c.txt" gives 4, and "c.txt" gives 0.
std::size_t NameStart(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// Position of the extension's dot in `name`, or npos.
std::size_t ExtensionStart(std::string_view name) {
  const std::size_t start = NameStart(name);
  const std::size_t dot = name.find_last_of('.');
  // A dot before the name start belongs to a directory: "a.d/c" has its dot at 1, below start 4,
  // so there is no extension. A leading dot counts: "/x/.rc" gives ".rc".
  return dot == std::string_view::npos || dot < start ? std::string_view::npos : dot;
}

}  // namespace

// ---------------------------------------------------------------- TzvFile

bool TzvFile::Copy(const std::string& from, const std::string& to, bool overwrite) {
  std::error_code error;
  const auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
  // With copy_options::none, an existing target is reported through `error`, so the result is
  // false.
  return fs::copy_file(from, to, options, error) && !error;
}

bool TzvFile::Move(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::rename(from, to, error);
  return !error;
}

bool TzvFile::Delete(const std::string& name) {
  std::error_code error;
  // `remove` returns false for a name that did not exist, so deleting a missing file also gives
  // false.
  return fs::remove(name, error) && !error;
}

bool TzvFile::Exists(const std::string& name) {
  std::error_code error;
  // Both calls share `error`; a missing path makes `exists` false, so the result is false.
  return fs::exists(name, error) && !fs::is_directory(name, error);
}

bool TzvFile::DirectoryExists(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

std::string TzvFile::ExtractName(std::string_view name) { return std::string(name.substr(NameStart(name))); }

std::string TzvFile::ExtractExtension(std::string_view name) {
  const std::size_t dot = ExtensionStart(name);
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string TzvFile::ExtractDirectory(std::string_view name) {
  const std::size_t start = NameStart(name);
  // "c.txt" (start 0) gives "", "/c.txt" (start 1) gives "/", and "a/b/c.txt" (start 4) gives
  // "a/b".
  if (start == 0) return {};
  if (start == 1) return "/";  // a name in the root directory
  return std::string(name.substr(0, start - 1));
}

std::string TzvFile::ChangeExtension(std::string_view name, std::string_view extension) {
  return NameWithoutExtension(name) + std::string(extension);
}

std::string TzvFile::NameWithoutExtension(std::string_view name) {
  // `min` turns npos into the full length, so a name without an extension comes back whole.
  return std::string(name.substr(0, std::min(ExtensionStart(name), name.size())));
}

std::string TzvFile::RelativePath(std::string_view name, std::string_view base) {
  const fs::path relative = fs::path(name).lexically_normal().lexically_relative(fs::path(base).lexically_normal());
  // An empty result from lexically_relative, such as an absolute name against a relative base,
  // returns `name` unchanged. "/a/x/y.txt" against "/a/b" gives "../x/y.txt".
  return relative.empty() ? std::string(name) : relative.generic_string();
}

std::string TzvFile::ExpandName(std::string_view name) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fs::path(name), error);
  if (error) return std::string(name);
  std::string expanded = absolute.lexically_normal().generic_string();
  // Normalising "/a/b/." yields "/a/b/"; the trailing '/' is dropped, but the root "/" is kept.
  if (expanded.size() > 1 && expanded.back() == '/') expanded.pop_back();
  return expanded;
}

// ---------------------------------------------------------------- file objects

void TzvFileBase::Changed() { EmitValues(SignalChanged, this); }

// Only registers the pointer. `FindType` searches just the global manager, so a type registered
// with another manager is not found by it.
TzvFileType::TzvFileType(std::string extension, std::string key, std::string description,
                         TzvFileTypeManager* manager)
    : fExtension(std::move(extension)), fKey(std::move(key)), fDescription(std::move(description)) {
  (manager ? *manager : TzvFileTypeManager::Global()).AddType(this);
}

TzvFileType* TzvFileType::FindType(std::string_view key) { return TzvFileTypeManager::Global().FindByKey(key); }

TzvFileTypeManager& TzvFileTypeManager::Global() {
  static TzvFileTypeManager manager;
  return manager;
}

TzvFileType* TzvFileTypeManager::FindByKey(std::string_view key) const {
  for (int i = 0; i < Count(); ++i) {
    TzvFileType* type = TypeAt(i);
    // Null entries are skipped, and with duplicate keys the first registered type wins.
    if (type && type->Key() == key) return type;
  }
  return nullptr;
}

// An empty path gives false. An existing directory gives true without any call to create it.
bool TzvFileDirectory::EnsurePathExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code error;
  if (fs::is_directory(path, error)) return true;
  fs::create_directories(path, error);
  // The result of create_directories is not relied on; the path is checked again as a directory,
  // so a plain file in the way gives false.
  return !error && fs::is_directory(path, error);
}

bool TzvFileDirectory::PathExists(const std::string& path) { return TzvFile::DirectoryExists(path); }

std::string TzvFileDirectory::ReadPath(std::string path) const {
  // The creation result is ignored, and the path is returned even when creating it failed.
  if (HasFlag(FlagCreateOnRead)) EnsurePathExists(path);
  return path;
}

std::string TzvFileRootDirectory::TrimSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

void TzvFileRootDirectory::SetPath(std::string path) {
  fPath = TrimSeparator(std::move(path));
  // The directory is created before Changed is raised, so listeners reading the path find it in
  // place.
  if (HasFlag(FlagCreateOnSet)) EnsurePathExists(fPath);
  Changed();
}

TzvFileSubDirectory::TzvFileSubDirectory(TzvFileDirectory* parent, std::string subName)
    : fSubName(std::move(subName)) {
  SetParent(parent);
}

TzvFileSubDirectory::~TzvFileSubDirectory() = default;  // the base disconnects from the parent

std::string TzvFileSubDirectory::Path() const {
  // With no parent, the path is just the sub name. Passing through `ReadPath` lets
  // FlagCreateOnRead create each level as it is read.
  if (!fParent) return ReadPath(fSubName);
  std::string parent = fParent->Path();
  // A root parent "/" gives "/sub" rather than "//sub".
  return ReadPath(parent == "/" ? "/" + fSubName : parent + "/" + fSubName);
}

void TzvFileSubDirectory::SetSubName(std::string subName) {
  fSubName = std::move(subName);
  if (HasFlag(FlagCreateOnSet)) EnsureExists();
  Changed();
}

void TzvFileSubDirectory::SetParent(TzvFileDirectory* parent) {
  // Setting the same parent again changes nothing and raises no Changed, so the connection is
  // never made twice.
  if (parent == fParent) return;
  if (fParent) {
    // The old parent's Changed and its deletion notice stop reaching this object before the
    // pointer moves.
    fParent->Disconnect(this, &TzvFileSubDirectory::ParentChanged, SignalChanged);
    fParent->UnwatchDeletion(this);
  }
  fParent = parent;
  if (fParent) {
    fParent->Connect(this, &TzvFileSubDirectory::ParentChanged, SignalChanged);
    fParent->WatchDeletion(this);
  }
  Changed();
}

void TzvFileSubDirectory::ParentChanged() {
  if (CreateOnUse()) EnsureExists();
  Changed();
}

void TzvFileSubDirectory::SupporterDeleting(TzvEventObject* supporter) {
  // Only the parent's deletion matters. The pointer is cleared without `Disconnect`, because the
  // parent is already going away, and `Path` then falls back to the sub name.
  if (supporter != fParent) return;
  fParent = nullptr;
  Changed();
}

TzvFileName::TzvFileName(std::string name, TzvFileDirectory* directory, TzvFileType* type) : fType(type) {
  // Calls the base `SetName` directly, so no Changed is raised while constructing. `Attach`
  // borrows the directory, since FlagOwnsDirectory is not set.
  TzvEventObject::SetName(name);
  Attach(directory);
}

TzvFileName::~TzvFileName() { DropDirectory(); }

std::string TzvFileName::FullName() const {
  if (!fDirectory) return GetName();
  const std::string path = fDirectory->Path();
  // Creation is attempted for either ensure flag, and its result is ignored.
  if (HasFlag(FlagEnsureDirectory) || HasFlag(FlagEnsureDirectoryAlways)) TzvFileDirectory::EnsurePathExists(path);
  return path == "/" ? "/" + GetName() : path + "/" + GetName();
}

void TzvFileName::Attach(TzvFileDirectory* directory) {
  fDirectory = directory;
  if (!fDirectory) return;
  fDirectory->Connect(this, &TzvFileName::Changed, SignalChanged);
  fDirectory->WatchDeletion(this);
}

void TzvFileName::DropDirectory() {
  // `fDirectory` is cleared before disconnecting and releasing, so this object no longer points at
  // a directory that `Release` is handed.
  TzvFileDirectory* directory = std::exchange(fDirectory, nullptr);
  if (!directory) return;
  directory->Disconnect(this, &TzvFileName::Changed, SignalChanged);
  directory->UnwatchDeletion(this);
  if (HasFlag(FlagOwnsDirectory)) directory->Release();
}

void TzvFileName::SetDirectory(TzvFileDirectory* directory) {
  if (directory == fDirectory) return;
  DropDirectory();
  // The flag is cleared only after `DropDirectory` has used it for the old directory; the new
  // directory is borrowed.
  SetFlag(FlagOwnsDirectory, false);
  Attach(directory);
  Changed();
}

void TzvFileName::SetOwnedDirectory(std::unique_ptr<TzvFileDirectory> directory) {
  DropDirectory();
  // A null pointer leaves no directory and no ownership.
  SetFlag(FlagOwnsDirectory, directory != nullptr);
  Attach(directory.release());
  Changed();
}

void TzvFileName::SetName(std::string_view name) {
  TzvEventObject::SetName(name);
  Changed();
}

void TzvFileName::SupporterDeleting(TzvEventObject* supporter) {
  if (supporter != fDirectory) return;
  // Clearing the flag keeps the destructor's `DropDirectory` from releasing it again.
  fDirectory = nullptr;  // the directory is going on its own: nothing to release
  SetFlag(FlagOwnsDirectory, false);
  Changed();
}
