#pragma once
// Text output streams: every report, listing and diagnostic text of the program is written
// through `TzvStream`, so it looks the same on the transcript, in a file or in a string.
//
// A stream writes lines. The indentation prefix is put in front of a line when it starts
// (text written while a line is open is never prefixed), so a report writes a heading, calls
// `Indent`, writes its items and calls `Outdent`:
//
//     stream.WriteLine("Mesh");
//     stream.Indent();
//     stream.WriteFloat("Length: ", 2.5, true);      // "    Length: 2.50"
//     stream.WritePoint("Centre: ", centre, true);   // "    Centre: 1.00, 2.00, 3.00"
//     stream.Outdent();
//
// Numbers are formatted in the "C" locale with "Report Decimals" decimals; the indent width
// is "Report Indent" unless the stream has its own.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"

/// The three output operations every text stream has; empty here.
class TzvBaseStream : public TzvEventObject {
 public:
  virtual void WriteLine(std::string_view text);
  virtual void Write(std::string_view text);
  virtual void EndLine();
};

/// A line-oriented text stream with indentation and value formatting.
class TzvStream : public TzvBaseStream {
 public:
  /// Unless the line is open, prefixes the indentation; ends the line.
  void WriteLine(std::string_view text) override;
  /// Unless the line is open, prefixes the indentation; leaves the line open.
  void Write(std::string_view text) override;
  /// Ends the current line (`WriteLine` of an empty text).
  void EndLine() override;
  void WriteLines(std::span<const std::string> lines);

  /// Raise or lower the indentation level; return the new level. A negative level indents
  /// like level 0.
  int Indent() { return ++level_; }
  int Outdent() { return --level_; }
  int Level() const { return level_; }
  /// The stream's own width when it is 0 or more, else the "Report Indent" option.
  int IndentWidth() const { return indentWidth_ >= 0 ? indentWidth_ : IndentOption(); }
  /// A negative width means: use the option.
  void SetIndentWidth(int width) { indentWidth_ = width; }
  std::string IndentUnit() const;
  std::string Indentation() const;
  void WriteIndentation() { Write(IndentUnit()); }

  /// True after `Write` until the line is ended (the transcript calls this "continuing").
  bool LineOpen() const { return lineOpen_; }
  /// The line is no longer open (some streams also drop what they hold).
  virtual void ResetLine() { lineOpen_ = false; }

  void SetStored(std::string text) { stored_ = std::move(text); }
  const std::string& Stored() const { return stored_; }
  void WriteStored() { Write(stored_); }

  /// Label followed by the formatted value; `end` ends the line.
  void WriteFloat(std::string_view label, double value, bool end);
  void WriteInteger(std::string_view label, long long value, bool end);
  void WriteVector(std::string_view label, const TmvVector& vector, bool end);
  /// With the two-dimensional point template.
  void WriteVectorStyled(std::string_view label, const TmvVector& vector, bool end);
  void WritePoint(std::string_view label, const TmvPoint& point, bool end);
  void WritePointStyled(std::string_view label, const TmvPoint& point, bool end);
  void WriteBoolean(std::string_view label, bool value, bool end);

  // --- Formatting with the report options, through the converters ("C" locale) -------------
  static std::string FormatInteger(long long value);
  /// Fixed notation with "Report Decimals" decimals ("2.50").
  static std::string FormatFloat(double value);
  /// "x, y, z" with the vector separator text and "Report Decimals" decimals.
  static std::string FormatVector(const TmvVector& vector);
  /// The point template ("<X>, <Y>, <Z>" or the customised one) filled with the coordinates.
  static std::string FormatStyled(const TmvVector& vector, bool threeD);
  /// The text of TRUE_BOOLEAN or FALSE_BOOLEAN.
  static std::string FormatBoolean(bool value);

  // --- Report options (the settings "Report Indent", "Report Decimals", ...) ----------------
  static int IndentOption();
  static void SetIndentOption(int value);
  static int DecimalsOption();
  static void SetDecimalsOption(int value);
  static bool Customize2DOption();
  static void SetCustomize2DOption(bool value);
  static bool Customize3DOption();
  static void SetCustomize3DOption(bool value);
  static std::string Point2DFormatOption();
  static void SetPoint2DFormatOption(const std::string& value);
  static std::string Point3DFormatOption();
  static void SetPoint3DFormatOption(const std::string& value);

 protected:
  /// `text` with the indentation in front unless the line is open.
  std::string Prefixed(std::string_view text) const;
  void SetLineOpen(bool open) { lineOpen_ = open; }

 private:
  std::string stored_;
  int indentWidth_ = -1;
  bool lineOpen_ = false;
  int level_ = 0;
};

/// Collects what is written into one text: `WriteLine` appends the text and one blank (it
/// never breaks lines and adds no indentation), `Write` appends the text.
class TzvStringStream : public TzvStream {
 public:
  void WriteLine(std::string_view text) override;
  void Write(std::string_view text) override;
  /// Empties the collected text.
  void ResetLine() override { text_.clear(); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

/// A list of text lines.
class TzvDocument : public TzvEventObject {
 public:
  int Count() const { return static_cast<int>(lines_.size()); }
  const std::string& Line(int index) const { return lines_.at(index); }
  void SetLine(int index, std::string text) { lines_.at(index) = std::move(text); }
  void Add(std::string text) { lines_.push_back(std::move(text)); }
  void Clear() { lines_.clear(); }
  const std::vector<std::string>& Lines() const { return lines_; }
  /// Replaces the lines with those of a text file; throws `EzxFileOpenFailedException` or
  /// `EzxFileReadFailedException` naming the file.
  void LoadFromFile(const std::string& fileName);
  /// The character at 1-based `position` over all lines joined without separators; false
  /// beyond the end. O(lines).
  bool CharAt(int position, char& c) const;
  /// `EndLine` on the stream, then `WriteLine` of every line.
  void WriteTo(TzvStream& stream) const;

 private:
  std::vector<std::string> lines_;
};

/// Writes into a document (not owned): every line started becomes a new document line.
class TzvDocumentStream : public TzvStream {
 public:
  explicit TzvDocumentStream(TzvDocument& document) : document_(&document) {}
  void WriteLine(std::string_view text) override;
  void Write(std::string_view text) override;
  void EndLine() override { SetLineOpen(false); }
  /// The line is no longer open and the document is emptied.
  void ResetLine() override;
  TzvDocument& Document() const { return *document_; }

 private:
  void Put(std::string_view text);
  TzvDocument* document_;
};

/// The program's document clipboard: one document and a stream writing into it.
class TzvDocumentClipboard : public TzvEventObject {
 public:
  TzvDocumentClipboard() : stream_(document_) {}
  static TzvDocumentClipboard& Instance();
  void Clear() { document_.Clear(); }
  void WriteTo(TzvStream& stream) const { document_.WriteTo(stream); }
  TzvDocument& Document() { return document_; }
  TzvDocumentStream& Stream() { return stream_; }

 private:
  TzvDocument document_;
  TzvDocumentStream stream_;
};
