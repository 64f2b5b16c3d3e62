#pragma once
// A small strict JSON reader (RFC 8259): the whole text must be one value; anything else is
// an error that names the byte where reading stopped.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class JsonValue {
 public:
  enum class Kind { Null, Boolean, Number, String, Array, Object };

  Kind Type() const { return FKind; }
  bool IsNumber() const { return FKind == Kind::Number; }
  bool IsArray() const { return FKind == Kind::Array; }
  bool IsObject() const { return FKind == Kind::Object; }
  bool IsString() const { return FKind == Kind::String; }
  double Number() const { return FNumber; }
  bool Boolean() const { return FBoolean; }
  const std::string& Text() const { return FText; }
  const std::vector<JsonValue>& Items() const { return FItems; }
  /// The member's value, or nullptr when the object has no such member (or is no object).
  const JsonValue* Find(const std::string& name) const;

  /// Throws std::runtime_error("... at byte N") on malformed text.
  static JsonValue Parse(std::string_view text);

 private:
  friend class JsonParser;
  Kind FKind = Kind::Null;
  bool FBoolean = false;
  double FNumber = 0.0;
  std::string FText;
  std::vector<JsonValue> FItems;
  std::map<std::string, JsonValue> FMembers;
};
