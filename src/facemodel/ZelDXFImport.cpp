/*
 * Reads 3DFACE entities from a text DXF file, where each group is a code line followed by a value
 * line. TzvDXFImporter::Read opens a reader, and ReadWith attaches the progresser before calling
 * the subclass's Scan. TzvFACDXFImporter::Scan loops over ReadFace, which uses TzvDXFData to find
 * the next 3DFACE line and collect that entity's pairs up to the next code 0. ReadFace then pulls
 * the corners out by code and calls OnFace. Failures leave a message with the reader's line count
 * in FLastError.
 */
#include "facemodel/ZelDXFImport.h"

#include <istream>

namespace {

/// The number conversion of DXF values: leading blanks are accepted, trailing are not.
std::string_view SkipLeadingBlanks(std::string_view text) {
  // For example, "  42" becomes "42"; a line of blanks only becomes empty.
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool CodeFromLine(std::string_view line, int32_t& code) {
  return ParseImportInteger(SkipLeadingBlanks(line), code);
}

std::string AtLine(const TzvFileReader& reader) {
  return "line " + std::to_string(reader.LinesRead()) + ": ";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TzvDXFPair

bool TzvDXFPair::GetText(std::string& text) const {
  // An empty value counts as no text.
  text = FCode.Value;
  return !text.empty();
}

bool TzvDXFPair::GetInteger(int32_t& n) const { return CodeFromLine(FCode.Value, n); }

bool TzvDXFPair::GetDouble(double& x) const {
  return ParseImportFloat(SkipLeadingBlanks(FCode.Value), x);
}

// ---------------------------------------------------------------------------------------
// TzvDXFData

const TzvDXFPair* TzvDXFData::FindCode(int32_t code) const {
  // The first pair with the code wins; later duplicates are never seen.
  for (const TzvDXFPair& pair : FPairs) {
    if (pair.Code().Code == code) return &pair;
  }
  return nullptr;
}

bool TzvDXFData::TryFindCode(int32_t code, const TzvDXFPair*& pair) const {
  pair = FindCode(code);
  return pair != nullptr;
}

bool TzvDXFData::Cancelled() const { return FImporter && FImporter->Cancelled(); }

bool TzvDXFData::SeekEntity(TzvFileReader& reader, const std::string& name, int32_t stopCode) {
  return SeekLine(reader, name) && ReadPairs(reader, stopCode);
}

bool TzvDXFData::SeekPairAndRead(TzvFileReader& reader, int32_t code, int32_t stopCode,
                                 const std::string& value) {
  return SeekPair(reader, code, value) && ReadPairs(reader, stopCode);
}

// Any line equal to the text after trimming matches, and the matching line is consumed. False
// means end of file or cancel, with no error set.
bool TzvDXFData::SeekLine(TzvFileReader& reader, const std::string& text) {
  FLastError.clear();
  std::string line;
  while (!Cancelled() && reader.ReadLine(line)) {
    if (TrimBlanks(line) == text) return true;
  }
  return false;
}

// Reads ahead without consuming, so the code line stays for the caller to read.
bool TzvDXFData::PeekCode(TzvFileReader& reader, int32_t& code) {
  std::string line;
  reader.PeekLine(line);
  if (ParseImportInteger(TrimBlanks(line), code)) return true;
  FLastError = "line " + std::to_string(reader.LinesRead()) + ": group code \"" + line +
               "\" is not an integer";
  return false;
}

bool TzvDXFData::SeekPair(TzvFileReader& reader, int32_t code, const std::string& value) {
  FLastError.clear();
  std::string line;
  while (!reader.Eof() && !Cancelled()) {
    int32_t found = 0;
    if (!PeekCode(reader, found)) return false;
    reader.ReadLine(line);
    if (found == code) {
      // A matching code on the last line has no value to compare, so the search fails.
      if (reader.Eof()) return false;
      reader.ReadLine(line);
      if (TrimBlanks(line) == value) return true;
    } else {
      reader.ReadLine(line);
    }
  }
  return false;
}

bool TzvDXFData::ReadPairs(TzvFileReader& reader, int32_t stopCode) {
  FLastError.clear();
  std::string codeLine;
  while (!reader.Eof()) {
    int32_t code = 0;
    if (!PeekCode(reader, code)) return false;
    // The stop code is only peeked, so the next entity's code line is left unread.
    if (code == stopCode) return true;
    reader.ReadLine(codeLine);
    if (!CodeFromLine(codeLine, code)) {
      FLastError = AtLine(reader) + "group code \"" + codeLine + "\" is not an integer";
      return false;
    }
    if (reader.Eof()) {
      FLastError = AtLine(reader) + "file ends after a group code without its value";
      return false;
    }
    // The value is stored as read; GetDouble and GetInteger skip only leading blanks.
    TzvDXFCode pair{code, {}};
    reader.ReadLine(pair.Value);
    AddPair(TzvDXFPair(std::move(pair)));
  }
  // An entity must be followed by a code 0 line; running out of lines first is an error.
  FLastError = AtLine(reader) + "file ends inside an entity (no group code 0 follows)";
  return false;
}

// ---------------------------------------------------------------------------------------
// TzvDXFImporter

TzvDXFImporter::TzvDXFImporter(std::string fileName, TzvFileProgresser* progresser)
    : FFileName(std::move(fileName)), FProgresser(progresser) {}

bool TzvDXFImporter::Cancelled() const { return FProgresser && FProgresser->CancelRequested(); }

bool TzvDXFImporter::Read() {
  TzvBankedBinaryFileReader reader(FFileName);
  return ReadWith(reader);
}

bool TzvDXFImporter::Read(std::istream& in) {
  TzvBankedBinaryFileReader reader(in, FFileName);
  return ReadWith(reader);
}

// The error is cleared and the progresser attached before Scan, so each read starts fresh.
bool TzvDXFImporter::ReadWith(TzvFileReader& reader) {
  FLastError.clear();
  reader.SetProgresser(FProgresser);
  TzvProgressScope progress(FProgresser);
  return Scan(reader);
}

bool TzvDXFImporter::ReadPair(TzvFileReader& reader, TzvDXFCode& code) {
  std::string line;
  if (!reader.ReadLine(line) || !CodeFromLine(line, code.Code)) return false;
  return reader.ReadLine(code.Value);
}

void TzvDXFImporter::SetLastError(const TzvFileReader& reader, const std::string& what) {
  FLastError = AtLine(reader) + what;
}

// ---------------------------------------------------------------------------------------
// TzvFACDXFImporter

TzvFACDXFImporter::TzvFACDXFImporter(std::string fileName, TzvFileProgresser* progresser)
    : TzvDXFImporter(std::move(fileName), progresser), FData(this) {}

bool TzvFACDXFImporter::Read() { return TzvDXFImporter::Read() && !Cancelled(); }

bool TzvFACDXFImporter::Read(std::istream& in) {
  return TzvDXFImporter::Read(in) && !Cancelled();
}

bool TzvFACDXFImporter::Scan(TzvFileReader& reader) {
  FData.Clear();
  bool result = ReadFaces(reader);
  // A message is added only when none was set along the way.
  if (!result && LastError().empty()) {
    SetLastError(reader, Cancelled() ? "cancelled" : "no 3DFACE entity with complete corners");
  }
  return result;
}

bool TzvFACDXFImporter::ReadFaces(TzvFileReader& reader) {
  bool result = false;
  // A found entity whose corners do not read is dropped and the scan goes on. The first call that
  // finds no entity ends the scan.
  while (!Cancelled()) {
    FData.Clear();
    bool found = false;
    if (ReadFace(reader, found)) result = true;
    if (!found) {
      // A damaged entity ends the scan; say where when nothing was found.
      if (!result && !FData.LastError().empty()) SetLastError(reader, FData.LastError());
      return result;
    }
  }
  // Reached only on cancel, which gives false even after faces were found.
  return false;
}

// Corner codes step by 10 per axis: first 10 reads codes 10, 20 and 30, and first 13 reads 13, 23
// and 33. A missing code or a value that is not a number gives false.
bool TzvFACDXFImporter::ReadCorner(int first, TzvReadPoint& p) const {
  const TzvDXFPair* x = FData.FindCode(first);
  const TzvDXFPair* y = FData.FindCode(first + 10);
  const TzvDXFPair* z = FData.FindCode(first + 20);
  return x && y && z && x->GetDouble(p.x) && y->GetDouble(p.y) && z->GetDouble(p.z);
}

bool TzvFACDXFImporter::ReadFace(TzvFileReader& reader, bool& found) {
  found = false;
  FFace.CornerCount = 0;
  FFace.Name.clear();
  if (!FData.SeekEntity(reader, "3DFACE", 0)) return false;
  found = true;
  for (int corner = 0; corner < 3; ++corner) {
    if (!ReadCorner(10 + corner, FFace.Corners[corner])) return false;
  }
  FFace.CornerCount = 3;
  // The fourth corner is optional. Once code 13 is present, a missing 23 or 33 drops the whole
  // face.
  if (FData.FindCode(13)) {
    if (!ReadCorner(13, FFace.Corners[3])) return false;
    FFace.CornerCount = 4;
  }
  if (const TzvDXFPair* comment = FData.FindCode(999)) {
    std::string text;
    if (!comment->GetText(text)) return false;
    // The name is the text after the prefix up to the first blank: "EXT=Hull 2" gives "Hull".
    // Without a blank, the name is all of the rest.
    if (text.rfind("EXT=", 0) == 0) {
      std::string rest = text.substr(4);
      FFace.Name = rest.substr(0, rest.find(' '));
    }
  }
  if (OnFace) OnFace(FFace);
  return true;
}
