#pragma once
// Converters between values and their texts, used by the global variables (configuration
// file) and by property edits. Numbers are read and written in the "C" form ("." decimal
// separator) whatever the user's locale.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ZelMath.h"

// The current text of a text key (registered with its default English text on first use).
std::string ZelTextOf(std::string_view key, std::string_view defaultText);

class TzvIntegerConverter {
 public:
  static std::string ValueToText(std::int32_t value);
  // True only when the whole text is a valid 32-bit integer (optional sign, digits).
  // `value` is left alone on failure.
  static bool TextToValue(std::string_view text, std::int32_t& value);
};

class TzvFloatConverter {
 public:
  explicit TzvFloatConverter(int digits = 10) : digits_(digits) {}
  int Digits() const { return digits_; }
  void SetDigits(int digits) { digits_ = digits; }
  std::string ValueToText(double value) const { return FormatFixed(value, digits_); }

  // Fixed notation with `digits` decimals, rounded to at most 18 significant digits;
  // magnitudes of 1e18 and above are written in scientific notation.
  static std::string FormatFixed(double value, int digits);
  // True only when the whole text is a finite number ("1.5", "-2", "1e-9", "+.5").
  // `value` is left alone on failure.
  static bool TextToValue(std::string_view text, double& value);

  static const TzvFloatConverter& Global();

 private:
  int digits_;
};

class TzvVectorConverter {
 public:
  // How `TextToValue` treats the third coordinate.
  enum class TzvVectorMode { Full3D, TwoD, OptionalZ };

  explicit TzvVectorConverter(int digits = 10) : digits_(digits) {}
  int Digits() const { return digits_; }
  void SetDigits(int digits) { digits_ = digits; }

  // The separator text ("VECTOR_SEPARATOR_STR", default ",").
  static std::string Separator();
  // "x, y, z" (or "x, y" when `twoD`) with `Digits` decimals each.
  std::string ValueToText(const TmvVector& value, bool twoD = false) const;
  // `format` with the first "<X>", "<Y>" and "<Z>" replaced by the coordinates.
  std::string FillTemplate(std::string_view format, const TmvVector& value) const;
  // Split at the separator and read each part completely; `target` is set only on success.
  // In 2D mode z becomes 0; with OptionalZ a missing third part keeps the target's z.
  static bool TextToValue(std::string_view text, TmvVector& target,
                          TzvVectorMode mode = TzvVectorMode::Full3D);

  static const TzvVectorConverter& Global();

 private:
  int digits_;
};

// Texts are produced on request, so that a language loaded later shows through.
using TzvTextProducer = std::function<std::string()>;

class TzvBooleanConverter {
 public:
  TzvBooleanConverter(TzvTextProducer trueText, TzvTextProducer falseText)
      : trueText_(std::move(trueText)), falseText_(std::move(falseText)) {}
  std::string ValueToText(bool value) const { return value ? trueText_() : falseText_(); }
  // Accepts exactly one of the two texts.
  bool TextToValue(std::string_view text, bool& value) const;

  // "TRUE_BOOLEAN" ("True") and "FALSE_BOOLEAN" ("False").
  static const TzvBooleanConverter& Global();

 private:
  TzvTextProducer trueText_, falseText_;
};

// Texts offered for choice, each with an optional attached object.
class TzvOptionStrings {
 public:
  virtual ~TzvOptionStrings() = default;
  virtual int Count() const { return static_cast<int>(texts_.size()); }
  virtual std::string Text(int index) const { return texts_[static_cast<std::size_t>(index)]; }
  void* Object(int index) const;
  void Add(std::string text, void* object = nullptr);

 private:
  std::vector<std::string> texts_;
  std::vector<void*> objects_;
};

// Option strings over a list of texts that someone else keeps (and may change).
class TzvStringListOptionStrings : public TzvOptionStrings {
 public:
  explicit TzvStringListOptionStrings(const std::vector<std::string>& list) : list_(list) {}
  int Count() const override { return static_cast<int>(list_.size()); }
  std::string Text(int index) const override { return list_[static_cast<std::size_t>(index)]; }

 private:
  const std::vector<std::string>& list_;
};

class TzvOptionConverter {
 public:
  explicit TzvOptionConverter(const TzvOptionStrings& options) : options_(options) {}
  // The index-th text; empty for an index out of range.
  std::string ValueToText(int index) const;
  // The index of the text (exact comparison; the last of equal texts wins).
  bool TextToValue(std::string_view text, int& index) const;

 private:
  const TzvOptionStrings& options_;
};
