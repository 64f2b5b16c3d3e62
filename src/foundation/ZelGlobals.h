#pragma once
// Global variables: the named, typed user settings, the manager that registers them, reads
// them from "Preset.dat" / "Config.dat" and writes them back, and the float provider that
// reads a float setting.
//
// Reading a setting by key from anywhere:
//   TzvGlobalVariableManager::Global().FindAs<TzvIntegerGlobalVariable>("Mesh Passes")->Value()
// or, for the system's own keys, through the typed table of ZelOptions.h:
//   TzvOptionVariables::Instance().MeshPasses.Value()

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ZelGeometry.h"
#include "foundation/ZelGlobalsConverters.h"
#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"
#include "foundation/ZelProcessor.h"

class TzvGlobalVariableManager;
class TzvStream;

// One named setting. Registers with its manager (the global one when none is given) on
// construction and unregisters on destruction.
class TzvGlobalVariable : public TzvEventObject {
 public:
  explicit TzvGlobalVariable(std::string name, TzvGlobalVariableManager* manager = nullptr);
  ~TzvGlobalVariable() override;
  TzvGlobalVariable(const TzvGlobalVariable&) = delete;
  TzvGlobalVariable& operator=(const TzvGlobalVariable&) = delete;

  // The key in the configuration file (also the object's name).
  const std::string& Name() const { return GetName(); }
  TzvGlobalVariableManager* Manager() const { return manager_; }
  // Only saved variables are written to "Config.dat" (initially true).
  bool Saved() const { return saved_; }
  void SetSaved(bool saved) { saved_ = saved; }

  // The value in its configuration-file form.
  virtual std::string ValueText() = 0;
  // Converts and sets; false (and no change) when the text does not convert.
  virtual bool SetValueText(std::string_view text) = 0;
  virtual void ResetToDefault() = 0;
  // The current value becomes the default that `ResetToDefault` restores.
  virtual void StoreAsDefault() = 0;
  // name + " = " + value text.
  std::string ConfigLine();
  // Tells the manager that the variable was read.
  void NoteRead();
  // Writes the name as a line of a report stream.
  void WriteName(TzvStream& stream) const;

  // Raised on every write (also when the value did not change), sender = this variable; the
  // pack holds the variable.
  static constexpr TzvSignalTag SignalValueChanged{"ValueChanged"};
  void ValueChanged() { EmitValues(SignalValueChanged, this); }

 protected:
  // After a write: raises `ValueChanged` and, when the value differs from the old one,
  // marks the configuration for saving.
  void AnnounceWrite(bool differs);

 private:
  friend class TzvGlobalVariableManager;
  TzvGlobalVariableManager* manager_;
  bool saved_ = true;
};

// Text form and equality of each value type.
struct TzvIntegerTraits {
  using Type = std::int32_t;
  static std::string ToText(Type value) { return TzvIntegerConverter::ValueToText(value); }
  static bool FromText(std::string_view text, Type& value) {
    return TzvIntegerConverter::TextToValue(text, value);
  }
  static bool Same(Type a, Type b) { return a == b; }
};
struct TzvFloatTraits {
  using Type = double;
  static std::string ToText(Type value) { return TzvFloatConverter::FormatFixed(value, 10); }
  static bool FromText(std::string_view text, Type& value) {
    return TzvFloatConverter::TextToValue(text, value);
  }
  static bool Same(Type a, Type b) { return a == b; }
};
// "True" / "False" in the file whatever the language; on reading exactly "True" is true and
// any other text false.
struct TzvBooleanTraits {
  using Type = bool;
  static std::string ToText(Type value) { return value ? "True" : "False"; }
  static bool FromText(std::string_view text, Type& value) {
    value = (text == "True");
    return true;
  }
  static bool Same(Type a, Type b) { return a == b; }
};
struct TzvStringTraits {
  using Type = std::string;
  static std::string ToText(const Type& value) { return value; }
  static bool FromText(std::string_view text, Type& value) {
    value = text;
    return true;
  }
  static bool Same(const Type& a, const Type& b) { return a == b; }
};
struct TzvVectorTraits {
  using Type = TmvVector;
  static std::string ToText(const Type& value) { return TzvVectorConverter::Global().ValueToText(value); }
  static bool FromText(std::string_view text, Type& value) {
    return TzvVectorConverter::TextToValue(text, value);
  }
  // Component by component within the system tolerance.
  static bool Same(const Type& a, const Type& b);
};
// 32-bit colour, red in the lowest byte, then green, then blue; written as decimal digits.
struct TzvColorTraits {
  using Type = std::uint32_t;
  static std::string ToText(Type value);
  // Accepts the unsigned value and, as older files may hold, its signed 32-bit reading.
  static bool FromText(std::string_view text, Type& value);
  static bool Same(Type a, Type b) { return a == b; }
};

// A setting of one value type: current value, default (both the constructor's value), an
// optional provider callback (when set, every read first replaces the value by its result)
// and an optional change callback (called with the new value on every write).
template <class Traits>
class TzvTypedGlobalVariable : public TzvGlobalVariable {
 public:
  using ValueType = typename Traits::Type;
  using Provider = std::function<ValueType()>;
  using ChangeCallback = std::function<void(const ValueType&)>;

  TzvTypedGlobalVariable(std::string name, ValueType value, TzvGlobalVariableManager* manager = nullptr)
      : TzvGlobalVariable(std::move(name), manager), value_(value), default_(std::move(value)) {}

  // Runs the provider when set, notes the read, returns the value.
  const ValueType& Value() {
    NoteRead();
    return Current();
  }
  // Stores the value, calls the change callback, raises `ValueChanged`; marks the
  // configuration for saving when the value differs from the old one.
  void SetValue(const ValueType& value) {
    const ValueType old = Current();
    value_ = value;
    if (changeCallback_) changeCallback_(value_);
    AnnounceWrite(!Traits::Same(old, value_));
  }
  // The value without noting a read (the manager's own reads, saving).
  const ValueType& Peek() { return Current(); }
  const ValueType& DefaultValue() const { return default_; }
  void SetProvider(Provider provider) { provider_ = std::move(provider); }
  void SetChangeCallback(ChangeCallback callback) { changeCallback_ = std::move(callback); }

  std::string ValueText() override { return Traits::ToText(Current()); }
  bool SetValueText(std::string_view text) override {
    ValueType value = Current();
    if (!Traits::FromText(text, value)) return false;
    SetValue(value);
    return true;
  }
  void ResetToDefault() override { SetValue(default_); }
  void StoreAsDefault() override { default_ = Current(); }

 protected:
  // Stores a value without callbacks, signal or save.
  void StoreQuietly(const ValueType& value) { value_ = value; }

 private:
  // The value after the provider ran, without noting a read (saving is not a read).
  const ValueType& Current() {
    if (provider_) value_ = provider_();
    return value_;
  }

  ValueType value_;
  ValueType default_;
  Provider provider_;
  ChangeCallback changeCallback_;
};

class TzvIntegerGlobalVariable : public TzvTypedGlobalVariable<TzvIntegerTraits> {
  using TzvTypedGlobalVariable::TzvTypedGlobalVariable;
};
class TzvFloatGlobalVariable : public TzvTypedGlobalVariable<TzvFloatTraits> {
  using TzvTypedGlobalVariable::TzvTypedGlobalVariable;
};
class TzvBooleanGlobalVariable : public TzvTypedGlobalVariable<TzvBooleanTraits> {
  using TzvTypedGlobalVariable::TzvTypedGlobalVariable;
};
class TzvStringGlobalVariable : public TzvTypedGlobalVariable<TzvStringTraits> {
  using TzvTypedGlobalVariable::TzvTypedGlobalVariable;
};
class TzvVectorGlobalVariable : public TzvTypedGlobalVariable<TzvVectorTraits> {
  using TzvTypedGlobalVariable::TzvTypedGlobalVariable;
};

struct TzvColorRGB {
  std::uint8_t red = 0, green = 0, blue = 0;
};
class TzvColorGlobalVariable : public TzvTypedGlobalVariable<TzvColorTraits> {
 public:
  using TzvTypedGlobalVariable::TzvTypedGlobalVariable;
  TzvColorRGB AsColor();
};

// A folder setting (the last import folder "GLOBAL_DIR"); its text form is the path.
class TzvDirectoryGlobalVariable : public TzvTypedGlobalVariable<TzvStringTraits> {
 public:
  using TzvTypedGlobalVariable::TzvTypedGlobalVariable;
  // Stores a folder without raising `ValueChanged` (the import dialog remembers its folder
  // this way); it is still written with the next save.
  void SetPathQuietly(const std::string& path) { StoreQuietly(path); }
};

// Where the two configuration files live. "Config.dat": the folder named by TEMP when set,
// else the user's configuration folder. "Preset.dat": beside the executable.
struct TzvConfigurationFiles {
  static std::filesystem::path DefaultConfigFile();
  // The user's configuration folder: the one the desktop program names from its platform
  // (`SetUserConfigFolder`), else $XDG_CONFIG_HOME/ovenna, else ~/.config/ovenna.
  static std::filesystem::path UserConfigFolder();
  // An empty folder restores the default above.
  static void SetUserConfigFolder(std::filesystem::path folder);
  static std::filesystem::path DefaultPresetFile();
  // Replaces `target` by a file holding `text`: written to a fresh temporary file in the same
  // folder, flushed, then renamed over the target, so the previous file stays whole until the
  // new one is complete. Creates the folder when missing. False (and nothing changed) on error.
  static bool ReplaceAtomically(const std::filesystem::path& target, std::string_view text);
};

// The registry of settings, in registration order. Holds no variable: variables register
// and unregister themselves.
class TzvGlobalVariableManager {
 public:
  TzvGlobalVariableManager();
  // Test and tool managers name their files; the global one uses the platform folders.
  TzvGlobalVariableManager(std::filesystem::path configFile, std::filesystem::path presetFile);
  ~TzvGlobalVariableManager();
  TzvGlobalVariableManager(const TzvGlobalVariableManager&) = delete;
  TzvGlobalVariableManager& operator=(const TzvGlobalVariableManager&) = delete;

  // Stores the flag; when no update is open, the flag is 1 and saving is allowed, saves: at
  // once when no processing frame is open, else once when the outermost frame closes.
  void SetSavePending(int flag);
  int SavePending() const { return savePending_; }
  // Forgets every variable (they stay alive and keep their values).
  void Clear();
  // An update bracket: changes inside it end in at most one save, at the outermost `EndUpdate`
  // (or, inside a processing frame, when that frame closes).
  void BeginUpdate() { ++updateDepth_; }
  void EndUpdate();
  int UpdateDepth() const { return updateDepth_; }

  void Register(TzvGlobalVariable& variable);
  void Unregister(TzvGlobalVariable& variable);
  int Count() const { return static_cast<int>(variables_.size()); }
  bool Contains(const TzvGlobalVariable& variable) const;
  TzvGlobalVariable* VariableAt(int index) const;
  // The first registered variable with exactly this name; null when none. O(n) in variables.
  TzvGlobalVariable* Find(std::string_view name) const;
  template <class Variable>
  Variable* FindAs(std::string_view name) const {
    return dynamic_cast<Variable*>(Find(name));
  }

  // Rewrites "Config.dat" through a temporary file; false when it could not be written (the
  // previous file is then untouched). Clears the save-pending flag.
  bool Save();
  // How many times `Save` ran (diagnostics and tests).
  int SaveCount() const { return saveCount_; }
  // Reads "Config.dat"; false when it cannot be opened.
  bool LoadConfiguration();
  // Applies every line of the file; false when it cannot be opened.
  bool LoadFrom(const std::filesystem::path& path);
  void LoadFrom(std::istream& in);
  // One "name = value" line: split at the first "=", both sides trimmed; unknown names,
  // lines without "=" and values that do not convert are ignored.
  void ApplyLine(std::string_view line);
  // The configuration text: one `ConfigLine` per saved variable, in registration order.
  void WriteConfiguration(std::ostream& out) const;
  void ResetAll();
  void StoreAllAsDefaults();
  // Records a read in the observer list when one is installed.
  void NoteRead(TzvGlobalVariable& variable);
  void SetReadObserver(std::vector<TzvGlobalVariable*>* observer) { observer_ = observer; }
  // Every variable's name, one line each, in registration order.
  void WriteNames(TzvStream& stream) const;

  // Start-up: reset to the defaults, read "Preset.dat" (its values become the defaults) and,
  // unless `readConfig` is false ("-noconfig"), "Config.dat"; never writes "Config.dat".
  void LoadAtStartup(bool readConfig);
  // The value of the installed rule ("Save Configuration"); true when none is installed.
  bool SaveAllowed();
  void SetSaveRule(TzvBooleanGlobalVariable* rule) { saveRule_ = rule; }

  const std::filesystem::path& ConfigFile() const { return configFile_; }
  void SetConfigFile(std::filesystem::path path) { configFile_ = std::move(path); }
  const std::filesystem::path& PresetFile() const { return presetFile_; }
  void SetPresetFile(std::filesystem::path path) { presetFile_ = std::move(path); }

  // The one global manager.
  static TzvGlobalVariableManager& Global();
  // Every variable of the global manager back to its default.
  static void ResetDefaults() { Global().ResetAll(); }
  // The global manager's start-up, with "-noconfig" taken from the command line.
  static void LoadGlobalAtStartup();
  // At program exit: one more save when saving is allowed.
  static void SaveAtExit();

 private:
  // Saves now, or after the current processing frame (once however often it is asked).
  void RequestSave();
  void RunPendingSave();

  std::vector<TzvGlobalVariable*> variables_;
  std::filesystem::path configFile_;
  std::filesystem::path presetFile_;
  int updateDepth_ = 0;
  int savePending_ = 0;
  int saveCount_ = 0;
  std::vector<TzvGlobalVariable*>* observer_ = nullptr;
  TzvBooleanGlobalVariable* saveRule_ = nullptr;
  TzvFinisher saver_;
};

// An update bracket that closes also when the code inside throws.
class TzvGlobalUpdateScope {
 public:
  explicit TzvGlobalUpdateScope(TzvGlobalVariableManager& manager) : manager_(manager) {
    manager_.BeginUpdate();
  }
  ~TzvGlobalUpdateScope() { manager_.EndUpdate(); }
  TzvGlobalUpdateScope(const TzvGlobalUpdateScope&) = delete;
  TzvGlobalUpdateScope& operator=(const TzvGlobalUpdateScope&) = delete;

 private:
  TzvGlobalVariableManager& manager_;
};

// A float provider that reads a float setting.
class TmvGlobalFloat : public TmvFloat {
 public:
  explicit TmvGlobalFloat(TzvFloatGlobalVariable& variable) : variable_(&variable) {}
  double Value() const override { return variable_->Value(); }

 private:
  TzvFloatGlobalVariable* variable_;
};
