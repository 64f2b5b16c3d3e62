/*
 * Formats report output: TzvStream tracks whether a line is open, indents each new line by level
 * times the indent setting, and its typed writers format values and pass them to Write and
 * EndLine. Report settings are read through one lazily built set of setting links, which fall back
 * to built-in defaults. TzvStringStream gathers everything into one string with line ends as
 * spaces, while TzvDocumentStream writes into a TzvDocument's line list and continues its last
 * line while a line is open. TzvDocument loads a text file as lines and finds characters by
 * position across them.
 */
#include "foundation/ZelStream.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>

#include "foundation/ZelFileStream.h"
#include "foundation/ZelGlobalsConverters.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelSettingLink.h"

namespace {

// The report settings, with their defaults for when the option table is not registered.
struct ReportOptions {
  // The defaults apply only while no variable of that key is registered.
  TzvSettingLink<TzvIntegerGlobalVariable> indent{"Report Indent", 4};
  TzvSettingLink<TzvIntegerGlobalVariable> decimals{"Report Decimals", 2};
  TzvSettingLink<TzvBooleanGlobalVariable> customize2D{"Customize 2D Point", false};
  TzvSettingLink<TzvBooleanGlobalVariable> customize3D{"Customize 3D Point", false};
  TzvSettingLink<TzvStringGlobalVariable> point2DFormat{"Point2D Format", "<X>, <Y>"};
  TzvSettingLink<TzvStringGlobalVariable> point3DFormat{"Point3D Format", "<X>, <Y>, <Z>"};
};

// Built on first use, so links look nothing up until a report option is first read.
ReportOptions& Options() {
  static ReportOptions options;
  return options;
}

}  // namespace

// --- TzvBaseStream --------------------------------------------------------------------------

void TzvBaseStream::WriteLine(std::string_view) {}
// The base stream discards all output.
void TzvBaseStream::Write(std::string_view) {}
void TzvBaseStream::EndLine() {}

// --- TzvStream ------------------------------------------------------------------------------

void TzvStream::WriteLine(std::string_view) { lineOpen_ = false; }

// Leaves the line open so the next text continues it unindented; WriteLine closes it.
void TzvStream::Write(std::string_view) { lineOpen_ = true; }

// Ends the line by writing empty text.
void TzvStream::EndLine() { WriteLine({}); }

void TzvStream::WriteLines(std::span<const std::string> lines) {
  for (const std::string& line : lines) WriteLine(line);
}

// A negative width clamps to zero: -2 gives an empty unit.
std::string TzvStream::IndentUnit() const { return std::string(static_cast<std::size_t>(std::max(IndentWidth(), 0)), ' '); }

std::string TzvStream::Indentation() const {
  const std::string unit = IndentUnit();
  std::string result;
  // Level 2 with width 4 gives eight spaces.
  for (int i = 0; i < level_; ++i) result += unit;
  return result;
}

std::string TzvStream::Prefixed(std::string_view text) const {
  // A continuation of an open line gets no indentation.
  if (lineOpen_) return std::string(text);
  std::string result = Indentation();
  result.append(text);
  return result;
}

namespace {

// Writes label + formatted value on `stream`, then ends the line when asked.
void WriteValue(TzvStream& stream, std::string_view label, const std::string& value, bool end) {
  // The label is joined directly to the value, so the caller supplies any separator.
  std::string text(label);
  text += value;
  stream.Write(text);
  if (end) stream.EndLine();
}

// Copies the coordinates and sets the fourth component to 0.0.
TmvVector AsVector(const TmvPoint& p) { return TmvVector{p.x, p.y, p.z, 0.0}; }

}  // namespace

void TzvStream::WriteFloat(std::string_view label, double value, bool end) { WriteValue(*this, label, FormatFloat(value), end); }

void TzvStream::WriteInteger(std::string_view label, long long value, bool end) {
  WriteValue(*this, label, FormatInteger(value), end);
}

void TzvStream::WriteVector(std::string_view label, const TmvVector& vector, bool end) {
  WriteValue(*this, label, FormatVector(vector), end);
}

void TzvStream::WriteVectorStyled(std::string_view label, const TmvVector& vector, bool end) {
  WriteValue(*this, label, FormatStyled(vector, false), end);
}

// Points go through the vector path, so they format exactly like vectors.
void TzvStream::WritePoint(std::string_view label, const TmvPoint& point, bool end) { WriteVector(label, AsVector(point), end); }

void TzvStream::WritePointStyled(std::string_view label, const TmvPoint& point, bool end) {
  // Passes false to FormatStyled, so styled points use the 2D template.
  WriteVectorStyled(label, AsVector(point), end);
}

void TzvStream::WriteBoolean(std::string_view label, bool value, bool end) { WriteValue(*this, label, FormatBoolean(value), end); }

// --- Formatting -----------------------------------------------------------------------------

std::string TzvStream::FormatInteger(long long value) {
  // A long long needs at most 20 characters (sign plus 19 digits), so to_chars fits; -42 gives
  // "-42".
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Decimals are read on each call, so a changed setting applies to the next value.
std::string TzvStream::FormatFloat(double value) { return TzvFloatConverter::FormatFixed(value, DecimalsOption()); }

std::string TzvStream::FormatVector(const TmvVector& vector) { return TzvVectorConverter(DecimalsOption()).ValueToText(vector); }

std::string TzvStream::FormatStyled(const TmvVector& vector, bool threeD) {
  std::string format;
  if (threeD) {
    // The custom template is used only when its Customize flag is set; otherwise the standard
    // localized text is. With the defaults, 2D output uses STANDARD_2D_FORMAT.
    format = Customize3DOption() ? Point3DFormatOption() : ZelText(TzvTextKey::STANDARD_3D_FORMAT);
  } else {
    format = Customize2DOption() ? Point2DFormatOption() : ZelText(TzvTextKey::STANDARD_2D_FORMAT);
  }
  return TzvVectorConverter(DecimalsOption()).FillTemplate(format, vector);
}

std::string TzvStream::FormatBoolean(bool value) {
  return ZelText(value ? TzvTextKey::TRUE_BOOLEAN : TzvTextKey::FALSE_BOOLEAN);
}

// --- Report options -------------------------------------------------------------------------

int TzvStream::IndentOption() { return Options().indent.Value(); }
void TzvStream::SetIndentOption(int value) { Options().indent.SetValue(value); }
int TzvStream::DecimalsOption() { return Options().decimals.Value(); }
void TzvStream::SetDecimalsOption(int value) { Options().decimals.SetValue(value); }
bool TzvStream::Customize2DOption() { return Options().customize2D.Value(); }
void TzvStream::SetCustomize2DOption(bool value) { Options().customize2D.SetValue(value); }
bool TzvStream::Customize3DOption() { return Options().customize3D.Value(); }
void TzvStream::SetCustomize3DOption(bool value) { Options().customize3D.SetValue(value); }
std::string TzvStream::Point2DFormatOption() { return Options().point2DFormat.Value(); }
void TzvStream::SetPoint2DFormatOption(const std::string& value) { Options().point2DFormat.SetValue(value); }
std::string TzvStream::Point3DFormatOption() { return Options().point3DFormat.Value(); }
void TzvStream::SetPoint3DFormatOption(const std::string& value) { Options().point3DFormat.SetValue(value); }

// --- TzvStringStream ------------------------------------------------------------------------

void TzvStringStream::WriteLine(std::string_view text) {
  text_.append(text);
  // Each line end becomes one space: WriteLine("a") then WriteLine("b") gives "a b ".
  text_ += ' ';
  // The base call updates the open-line state.
  TzvStream::WriteLine(text);
}

void TzvStringStream::Write(std::string_view text) {
  text_.append(text);
  TzvStream::Write(text);
}

// --- TzvDocument ----------------------------------------------------------------------------

void TzvDocument::LoadFromFile(const std::string& fileName) {
  // Binary mode keeps a trailing '\r', which is stripped below, so CRLF and LF files give the same
  // lines.
  std::ifstream in(fileName, std::ios::binary);
  // errno is read straight after the failure, before other calls can change it.
  if (!in) throw EzxFileOpenFailedException(fileName, EzxFileException::SystemReason(errno));
  std::vector<std::string> lines;
  std::string line;
  // A last line without a newline is still read, and a trailing newline adds no empty line:
  // "a\nb\n" gives two lines.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  // Only bad() means failure; end of file is normal. lines_ changes only on success, so a failed
  // load keeps the previous content.
  if (in.bad()) throw EzxFileReadFailedException(fileName, EzxFileException::SystemReason(errno));
  lines_ = std::move(lines);
}

bool TzvDocument::CharAt(int position, char& c) const {
  // Positions are 1-based over the lines joined without breaks: with lines "ab" and "cd", position
  // 3 gives 'c'; 0 or past the end gives false.
  if (position < 1) return false;
  std::size_t remaining = static_cast<std::size_t>(position) - 1;
  for (const std::string& line : lines_) {
    if (remaining < line.size()) {
      c = line[remaining];
      return true;
    }
    remaining -= line.size();
  }
  return false;
}

void TzvDocument::WriteTo(TzvStream& stream) const {
  // Ends any open line before the document's lines are written.
  stream.EndLine();
  for (const std::string& line : lines_) stream.WriteLine(line);
}

// --- TzvDocumentStream ----------------------------------------------------------------------

void TzvDocumentStream::Put(std::string_view text) {
  // Text written while a line is open continues the document's last line.
  if (LineOpen() && document_->Count() > 0) {
    const int last = document_->Count() - 1;
    // Continued text is appended raw, with no indentation.
    document_->SetLine(last, document_->Line(last) + std::string(text));
  } else {
    // Prefixed indents the new line when no line is open.
    document_->Add(Prefixed(text));
  }
}

void TzvDocumentStream::WriteLine(std::string_view text) {
  Put(text);
  SetLineOpen(false);
}

void TzvDocumentStream::Write(std::string_view text) {
  Put(text);
  SetLineOpen(true);
}

void TzvDocumentStream::ResetLine() {
  SetLineOpen(false);
  // Also clears the document's lines.
  document_->Clear();
}

// --- TzvDocumentClipboard -------------------------------------------------------------------

TzvDocumentClipboard& TzvDocumentClipboard::Instance() {
  // One instance, built on first use.
  static TzvDocumentClipboard clipboard;
  return clipboard;
}
