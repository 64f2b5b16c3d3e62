/*
 * Converts setting values to and from their file or display text. Integers and floats parse
 * strictly: one leading plus is allowed, the whole text must be consumed, and floats must be
 * finite. A value is stored only after a successful parse. Floats are formatted with fixed
 * decimals but at most 18 significant digits; beyond that, the scientific digits are placed by
 * hand and padded with zeros. Vectors use the localized separator. Booleans match the localized
 * true and false texts. Option converters map an index to its text in a list.
 */
#include "foundation/ZelGlobalsConverters.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "foundation/ZelLangbase.h"
#include "foundation/ZelSwitches.h"

std::string ZelTextOf(std::string_view key, std::string_view defaultText) {
  // The key is registered with its default, and the text current for the language is returned.
  return TzvGlobalText::Register(key, defaultText).CurrentText();
}

// ---------------------------------------------------------------------------------------

namespace {

// Drops one leading "+" (as "+1.5"); false for a sign after it ("+-1").
bool StripPlus(std::string_view& text) {
  // Text without a plus is accepted unchanged. A lone "+" becomes empty, and the callers reject
  // empty text.
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  return text.empty() || text.front() != '-';
}

// Decimal exponent of `value` as written with 18 significant digits.
int DecimalExponent(double value) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // 17 digits after the point give 18 significant digits. Example: 1234.5 is written
  // "1.23450000000000000e+03", and the exponent is 3.
  return std::atoi(std::string(text.substr(text.find('e') + 1)).c_str());
}

// Fixed notation from 18 significant digits, for values whose fixed form would hold more:
// the scientific digits are moved into place and padded with zeros to `digits` decimals.
std::string FixedFromSignificant(double value, int exponent, int digits) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::string sign, mantissa;
  for (char c : text.substr(0, text.find('e'))) {
    if (c == '-') sign = "-";
    else if (c != '.') mantissa += c;
  }
  // Example: 123456789012345.678 has exponent 14, so 15 integer digits. With 10 decimals the
  // remaining 3 significant digits are followed by 7 zeros.
  const std::size_t integerDigits = static_cast<std::size_t>(exponent + 1);
  std::string decimals = mantissa.substr(integerDigits);
  decimals.resize(static_cast<std::size_t>(digits), '0');
  std::string out = sign + mantissa.substr(0, integerDigits);
  if (digits > 0) out += "." + decimals;
  return out;
}

}  // namespace

std::string TzvIntegerConverter::ValueToText(std::int32_t value) {
  char buffer[16];
  // An int32 with its sign needs at most 11 characters, which fits the 16-byte buffer.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool TzvIntegerConverter::TextToValue(std::string_view text, std::int32_t& value) {
  // from_chars does not accept "+", hence the strip. "+-1" is refused here.
  if (!StripPlus(text)) return false;
  std::int32_t parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // Trailing text such as "12ab" and values outside int32 (out_of_range) both fail, leaving value
  // untouched.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
    return false;
  value = parsed;
  return true;
}

// ---------------------------------------------------------------------------------------

std::string TzvFloatConverter::FormatFixed(double value, int digits) {
  if (digits < 0) digits = 0;
  char buffer[400];
  // Non-finite values and magnitudes of 1e18 or more fall back to scientific notation with 18
  // significant digits.
  if (!std::isfinite(value) || std::fabs(value) >= 1e18) {
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17);
    return std::string(buffer, result.ptr);
  }
  const int exponent = DecimalExponent(value);
  // Example: 3.5 has exponent 0, and 0 + 10 ≤ 17, so it becomes "3.5000000000".
  if (exponent + digits <= 17) {  // at most 18 significant digits: plain fixed rounding
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    return std::string(buffer, result.ptr);
  }
  return FixedFromSignificant(value, exponent, digits);
}

bool TzvFloatConverter::TextToValue(std::string_view text, double& value) {
  if (!StripPlus(text)) return false;
  double parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed,
                                      std::chars_format::general);
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      !std::isfinite(parsed))
    return false;
  value = parsed;
  return true;
}

const TzvFloatConverter& TzvFloatConverter::Global() {
  static const TzvFloatConverter converter(10);
  return converter;
}

// ---------------------------------------------------------------------------------------

std::string TzvVectorConverter::Separator() { return ZelTextOf("VECTOR_SEPARATOR_STR", ","); }

std::string TzvVectorConverter::ValueToText(const TmvVector& value, bool twoD) const {
  // Each part is followed by the separator plus one space, for example "1.0000000000,
  // 2.0000000000, 3.0000000000" with the default ",".
  const std::string separator = Separator() + " ";
  std::string text = TzvFloatConverter::FormatFixed(value.x, digits_) + separator +
                     TzvFloatConverter::FormatFixed(value.y, digits_);
  if (!twoD) text += separator + TzvFloatConverter::FormatFixed(value.z, digits_);
  return text;
}

std::string TzvVectorConverter::FillTemplate(std::string_view format, const TmvVector& value) const {
  std::string text = TzvStrings::ReplaceFirst(format, "<X>", TzvFloatConverter::FormatFixed(value.x, digits_));
  text = TzvStrings::ReplaceFirst(text, "<Y>", TzvFloatConverter::FormatFixed(value.y, digits_));
  return TzvStrings::ReplaceFirst(text, "<Z>", TzvFloatConverter::FormatFixed(value.z, digits_));
}

bool TzvVectorConverter::TextToValue(std::string_view text, TmvVector& target, TzvVectorMode mode) {
  const std::string separator = Separator();
  // Split at the first separator. In TwoD mode everything after it is y, so a third part makes y
  // fail to parse.
  const auto [xText, rest] = TzvStrings::SplitFirst(text, separator);
  std::string_view yText = rest, zText;
  bool hasZ = false;
  if (mode != TzvVectorMode::TwoD) {
    const auto at = rest.find(separator);
    if (at == std::string_view::npos) {
      // Full3D requires a z part. Any other non-TwoD mode accepts two parts and keeps the existing
      // target.z.
      if (mode == TzvVectorMode::Full3D) return false;
    } else {
      yText = rest.substr(0, at);
      zText = rest.substr(at + separator.size());
      hasZ = true;
    }
  }
  double x = 0, y = 0, z = (mode == TzvVectorMode::TwoD) ? 0.0 : target.z;
  if (!TzvFloatConverter::TextToValue(TzvStrings::TrimBlanks(xText), x) ||
      !TzvFloatConverter::TextToValue(TzvStrings::TrimBlanks(yText), y) ||
      (hasZ && !TzvFloatConverter::TextToValue(TzvStrings::TrimBlanks(zText), z)))
    return false;
  // The target is written only after every part has parsed, so a failed parse leaves it unchanged.
  // w is always reset to 0.
  target.x = x;
  target.y = y;
  target.z = z;
  target.w = 0;
  return true;
}

const TzvVectorConverter& TzvVectorConverter::Global() {
  static const TzvVectorConverter converter(10);
  return converter;
}

// ---------------------------------------------------------------------------------------

bool TzvBooleanConverter::TextToValue(std::string_view text, bool& value) const {
  // The localized texts are fetched on each call, so a change of language applies immediately.
  // Text matching neither returns false and leaves value unchanged.
  if (text == trueText_()) {
    value = true;
    return true;
  }
  if (text == falseText_()) {
    value = false;
    return true;
  }
  return false;
}

const TzvBooleanConverter& TzvBooleanConverter::Global() {
  static const TzvBooleanConverter converter([] { return ZelTextOf("TRUE_BOOLEAN", "True"); },
                                             [] { return ZelTextOf("FALSE_BOOLEAN", "False"); });
  return converter;
}

// ---------------------------------------------------------------------------------------

void* TzvOptionStrings::Object(int index) const {
  return (index >= 0 && static_cast<std::size_t>(index) < objects_.size())
             ? objects_[static_cast<std::size_t>(index)]
             : nullptr;
}

void TzvOptionStrings::Add(std::string text, void* object) {
  // Texts and objects are kept as parallel lists of equal length, so an index selects both.
  texts_.push_back(std::move(text));
  objects_.push_back(object);
}

std::string TzvOptionConverter::ValueToText(int index) const {
  // An out-of-range index gives empty text rather than failing.
  return (index >= 0 && index < options_.Count()) ? options_.Text(index) : std::string();
}

bool TzvOptionConverter::TextToValue(std::string_view text, int& index) const {
  bool found = false;
  // The loop does not stop at a match, so with duplicate texts the last index wins. With no match,
  // index is left unchanged.
  for (int i = 0; i < options_.Count(); ++i)
    if (options_.Text(i) == text) {
      index = i;
      found = true;
    }
  return found;
}
