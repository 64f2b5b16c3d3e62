#pragma once
// File, file-type and directory objects used to locate files. Paths use '/' separators.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/ZelCollection.h"
#include "foundation/ZelObject.h"

// Wrappers of the operating system's file operations. Failures give false, never throw.
class TzvFile {
public:
  static bool Copy(const std::string& from, const std::string& to, bool overwrite = true);
  static bool Move(const std::string& from, const std::string& to);
  static bool Delete(const std::string& name);
  static bool Exists(const std::string& name);  // a file (not a directory)
  static bool DirectoryExists(const std::string& path);
  // "a/b/c.txt" -> "c.txt"
  static std::string ExtractName(std::string_view name);
  // "a/b/c.txt" -> ".txt" ("" when there is none)
  static std::string ExtractExtension(std::string_view name);
  // "a/b/c.txt" -> "a/b" ("" when there is no directory part)
  static std::string ExtractDirectory(std::string_view name);
  // ChangeExtension("a/c.txt", ".dat") -> "a/c.dat"; an empty extension removes it.
  static std::string ChangeExtension(std::string_view name, std::string_view extension);
  // "a/b/c.txt" -> "a/b/c"
  static std::string NameWithoutExtension(std::string_view name);
  // `name` relative to the directory `base` ("../x/y.txt"); `name` unchanged when it has no
  // relative form.
  static std::string RelativePath(std::string_view name, std::string_view base);
  // Absolute, normalised form of `name` (relative names are taken from the current directory).
  static std::string ExpandName(std::string_view name);
};

// Event object with a Changed signal.
class TzvFileBase : public TzvEventObject {
public:
  static constexpr TzvSignalTag SignalChanged{"Changed"};
  // Raises Changed with the pack (this).
  void Changed();
};

class TzvFileTypeManager;

// A kind of file: extension (".dat"), key ("CONFIG") and description ("Configuration file").
class TzvFileType : public TzvFileBase {
public:
  // Registers itself with `manager`, or with the global manager when none is given.
  TzvFileType(std::string extension, std::string key, std::string description,
              TzvFileTypeManager* manager = nullptr);
  const std::string& Extension() const noexcept { return fExtension; }
  const std::string& Key() const noexcept { return fKey; }
  const std::string& Description() const noexcept { return fDescription; }
  // The type of the global manager with that key (exact comparison); null when none.
  static TzvFileType* FindType(std::string_view key);

private:
  std::string fExtension;
  std::string fKey;
  std::string fDescription;
};

// The registered file types (does not own them; FreeAllAndRelease frees them).
class TzvFileTypeManager : public TzvCollection {
public:
  static TzvFileTypeManager& Global();
  void AddType(TzvFileType* type) { Add(type); }
  int TypeCount() const noexcept { return Count(); }
  TzvFileType* TypeAt(int i) const { return ItemOf<TzvFileType>(*this, i); }
  TzvFileType* FindByKey(std::string_view key) const;  // O(n), exact comparison
};

// A directory. Flags (TzvEventObject flag bits): create it when its path is set, or whenever
// its path is read.
class TzvFileDirectory : public TzvFileBase {
public:
  static constexpr int FlagCreateOnSet = 1 + TzvEventObject::FlagFirstFree;
  static constexpr int FlagCreateOnRead = 2 + TzvEventObject::FlagFirstFree;

  // The directory's path (no trailing '/').
  virtual std::string Path() const = 0;
  bool CreateOnUse() const noexcept { return HasFlag(FlagCreateOnSet) || HasFlag(FlagCreateOnRead); }
  // Creates the directory (all missing levels) when it does not exist; false on failure.
  bool EnsureExists() const { return EnsurePathExists(Path()); }
  static bool EnsurePathExists(const std::string& path);
  static bool PathExists(const std::string& path);

protected:
  // The path as read by users: created first when FlagCreateOnRead asks for it.
  std::string ReadPath(std::string path) const;
};

// A directory given by an absolute path.
class TzvFileRootDirectory : public TzvFileDirectory {
public:
  explicit TzvFileRootDirectory(std::string path = {}) : fPath(TrimSeparator(std::move(path))) {}
  std::string Path() const override { return ReadPath(fPath); }
  // Sets the path (creating the directory when FlagCreateOnSet is on) and raises Changed.
  void SetPath(std::string path);

private:
  static std::string TrimSeparator(std::string path);
  std::string fPath;
};

// A directory `SubName` below a parent directory; re-announces the parent's Changed.
class TzvFileSubDirectory : public TzvFileDirectory {
public:
  TzvFileSubDirectory(TzvFileDirectory* parent = nullptr, std::string subName = {});
  ~TzvFileSubDirectory() override;
  // Parent path + "/" + sub name (just the sub name without a parent).
  std::string Path() const override;
  const std::string& SubName() const noexcept { return fSubName; }
  void SetSubName(std::string subName);
  TzvFileDirectory* Parent() const noexcept { return fParent; }
  // Listens to the new parent's Changed (and its deletion); raises Changed.
  void SetParent(TzvFileDirectory* parent);
  // The parent changed: creates this directory first when its flags ask for it, then raises
  // Changed.
  void ParentChanged();
  void SupporterDeleting(TzvEventObject* supporter) override;

private:
  TzvFileDirectory* fParent = nullptr;
  std::string fSubName;
};

// A file name in a directory, with a file type. The object's name is the file's name.
class TzvFileName : public TzvFileBase {
public:
  static constexpr int FlagOwnsDirectory = TzvEventObject::FlagFirstFree;
  static constexpr int FlagEnsureDirectory = 1 + TzvEventObject::FlagFirstFree;
  static constexpr int FlagEnsureDirectoryAlways = 2 + TzvEventObject::FlagFirstFree;

  explicit TzvFileName(std::string name = {}, TzvFileDirectory* directory = nullptr,
                       TzvFileType* type = nullptr);
  ~TzvFileName() override;
  // Directory path + "/" + name (just the name without a directory). Makes sure the
  // directory exists first when the ensure flags ask for it.
  std::string FullName() const;
  TzvFileDirectory* Directory() const noexcept { return fDirectory; }
  // Sets the directory (owned when FlagOwnsDirectory is on) and raises Changed.
  void SetDirectory(TzvFileDirectory* directory);
  // Takes ownership of the directory and sets it.
  void SetOwnedDirectory(std::unique_ptr<TzvFileDirectory> directory);
  TzvFileType* FileType() const noexcept { return fType; }
  void SetFileType(TzvFileType* type) noexcept { fType = type; }
  // Sets the file name and raises Changed.
  void SetName(std::string_view name) override;
  void SupporterDeleting(TzvEventObject* supporter) override;

private:
  void Attach(TzvFileDirectory* directory);
  void DropDirectory();
  TzvFileDirectory* fDirectory = nullptr;
  TzvFileType* fType = nullptr;
};
