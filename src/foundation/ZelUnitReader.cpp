// The units description file: one record a line, fields "Name:value" separated by blanks.
//   Unit:Length Decimals:5
//   Name:mm Factor:1000 Pre:0 Post:0 [Decimals:2]
// Empty lines and lines holding "$" anywhere are skipped.

#include <fstream>
#include <istream>

#include "foundation/ZelSwitches.h"
#include "foundation/ZelUnit.h"

namespace {

// The blank-separated fields of a record; `Next` yields the value of the next field when its
// name is `name`.
class Fields {
 public:
  explicit Fields(std::string_view line) : rest_(line) {}

  bool Next(std::string_view name, std::string_view& value) {
    rest_ = TzvStrings::TrimBlanks(rest_);
    if (rest_.empty()) return false;
    auto end = rest_.find_first_of(" \t");
    if (end == std::string_view::npos) end = rest_.size();
    const auto [fieldName, fieldValue] = TzvStrings::SplitFirst(rest_.substr(0, end), ":");
    if (fieldName != name || end == fieldName.size()) return false;  // no colon
    value = fieldValue;
    rest_.remove_prefix(end);
    return true;
  }
  bool AtEnd() const { return TzvStrings::TrimBlanks(rest_).empty(); }

 private:
  std::string_view rest_;
};

bool ReadNumber(Fields& fields, std::string_view name, double& value) {
  std::string_view text;
  return fields.Next(name, text) && TzvFloatConverter::TextToValue(text, value);
}

bool ReadDecimals(Fields& fields, int& decimals) {
  std::string_view text;
  std::int32_t value = 0;
  if (!fields.Next("Decimals", text) || !TzvIntegerConverter::TextToValue(text, value)) return false;
  decimals = value;
  return true;
}

// Older files write the degree sign as the DOS code page byte 0xF8; the program's names are
// UTF-8, where that byte never occurs.
std::string UnitName(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (static_cast<unsigned char>(c) == 0xF8) name += "\xC2\xB0";
    else name += c;
  }
  return name;
}

}  // namespace

bool TzvUnitsReader::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error_ = ZelTextOf("CANNOT_OPEN_UNITS_FILE_STR", "Cannot open units file") + " <" + path.string() + ">";
    return false;
  }
  return Read(in, path.string());
}

bool TzvUnitsReader::Read(std::istream& in, std::string_view fileName) {
  error_.clear();
  std::vector<std::unique_ptr<TzvMeasurement>> read;
  std::string line;
  int lineNumber = 0;
  const auto fail = [&] {
    error_ = ZelTextOf("ERROR_IN_UNITS_FILE_STR", "Error in units file") + " <" + std::string(fileName) +
             "> " + ZelTextOf("AT_LINE_STR", "at line") + " <" + std::to_string(lineNumber) + ">";
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    const std::string_view record = TzvStrings::TrimBlanks(line);
    if (record.empty() || record.find('$') != std::string_view::npos) continue;
    Fields fields(record);
    std::string_view name;
    if (fields.Next("Unit", name)) {
      int decimals = 0;
      if (!fields.AtEnd() && !ReadDecimals(fields, decimals)) return fail();
      if (name.empty() || !fields.AtEnd()) return fail();
      read.push_back(std::make_unique<TzvMeasurement>(name, decimals));
    } else if (fields.Next("Name", name)) {
      double factor = 0, pre = 0, post = 0;
      int decimals = -1;
      if (read.empty() || name.empty() || !ReadNumber(fields, "Factor", factor) || factor == 0.0 ||
          !ReadNumber(fields, "Pre", pre) || !ReadNumber(fields, "Post", post))
        return fail();
      if (!fields.AtEnd() && !ReadDecimals(fields, decimals)) return fail();
      if (!fields.AtEnd()) return fail();
      read.back()->AddUnit(UnitName(name), factor, pre, post, decimals);
    } else {
      return fail();
    }
  }
  for (auto& measurement : read) target_.AddMeasurement(std::move(measurement));
  return true;
}
