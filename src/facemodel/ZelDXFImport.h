#pragma once
// A small DXF group-code reader. It does not follow the section structure: it scans
// the lines for an entity's name and collects the group-code pairs that follow, up to
// the next group code 0. TzvFACDXFImporter collects every 3DFACE entity.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "facemodel/ZelFileReader.h"

/// One group code and its value line as read (not trimmed).
struct TzvDXFCode {
  int32_t Code = 0;
  std::string Value;
};

class TzvDXFPair {
 public:
  TzvDXFPair() = default;
  explicit TzvDXFPair(TzvDXFCode code) : FCode(std::move(code)) {}
  const TzvDXFCode& Code() const { return FCode; }
  /// false when the value is empty.
  bool GetText(std::string& text) const;
  /// true when the whole value converts; leading blanks are accepted, trailing are not.
  bool GetInteger(int32_t& n) const;
  bool GetDouble(double& x) const;

 private:
  TzvDXFCode FCode;
};

class TzvDXFImporter;

/// The pairs of one entity, in file order.
class TzvDXFData {
 public:
  explicit TzvDXFData(TzvDXFImporter* importer = nullptr) : FImporter(importer) {}
  void Clear() { FPairs.clear(); }
  void AddPair(TzvDXFPair pair) { FPairs.push_back(std::move(pair)); }
  int PairCount() const { return static_cast<int>(FPairs.size()); }
  const TzvDXFPair& PairAt(int i) const { return FPairs[static_cast<size_t>(i)]; }
  /// The first pair with that group code, or none. O(pairs).
  const TzvDXFPair* FindCode(int32_t code) const;
  bool TryFindCode(int32_t code, const TzvDXFPair*& pair) const;

  /// `SeekLine`(name), then `ReadPairs`(stopCode).
  bool SeekEntity(TzvFileReader& reader, const std::string& name, int32_t stopCode);
  /// `SeekPair`(code, value), then `ReadPairs`(stopCode).
  bool SeekPairAndRead(TzvFileReader& reader, int32_t code, int32_t stopCode,
                       const std::string& value);
  /// Reads lines until one, trimmed of blanks, equals text exactly (case-sensitive).
  /// @return false at end of file or when the import was cancelled.
  bool SeekLine(TzvFileReader& reader, const std::string& text);
  /// Reads pairs until one has that code and, trimmed, that value.
  bool SeekPair(TzvFileReader& reader, int32_t code, const std::string& value);
  /// Appends the following pairs up to, not including, the next pair with stopCode
  /// (whose code line stays read ahead). @return false at end of file first, or at a
  /// code line that is not an integer (`LastError` says where).
  bool ReadPairs(TzvFileReader& reader, int32_t stopCode);

  /// Why the last search or read stopped early; empty at a plain end of file.
  const std::string& LastError() const { return FLastError; }

 private:
  bool Cancelled() const;
  bool PeekCode(TzvFileReader& reader, int32_t& code);
  TzvDXFImporter* FImporter;
  std::vector<TzvDXFPair> FPairs;
  std::string FLastError;
};

/// Base of the DXF readers: opens the file, runs `Scan` between the progress calls.
class TzvDXFImporter {
 public:
  TzvDXFImporter(std::string fileName, TzvFileProgresser* progresser);
  virtual ~TzvDXFImporter() = default;
  TzvDXFImporter(const TzvDXFImporter&) = delete;
  TzvDXFImporter& operator=(const TzvDXFImporter&) = delete;

  const std::string& FileName() const { return FFileName; }
  TzvFileProgresser* Progresser() const { return FProgresser; }
  /// The progresser's cancel flag.
  bool Cancelled() const;
  /// Reads the file; a file that cannot be opened raises `EzxFileOpenFailedException`.
  virtual bool Read();
  /// The same over a stream the caller keeps alive.
  virtual bool Read(std::istream& in);
  /// Why the last `Read` found nothing, with the line where reading stopped.
  const std::string& LastError() const { return FLastError; }

 protected:
  /// Reads the entities; each reader supplies it.
  virtual bool Scan(TzvFileReader& reader) = 0;
  /// The next code line and value line. @return false at end of file or when the code
  /// line is not an integer.
  bool ReadPair(TzvFileReader& reader, TzvDXFCode& code);
  void SetLastError(const TzvFileReader& reader, const std::string& what);
  void ClearLastError() { FLastError.clear(); }

 private:
  bool ReadWith(TzvFileReader& reader);
  std::string FFileName;
  TzvFileProgresser* FProgresser;
  std::string FLastError;
};

/// One 3DFACE as found: three or four corners in file order and the group name from an
/// "EXT=" comment (empty for none).
struct TzvDXFFace {
  int CornerCount = 0;
  TzvReadPoint Corners[4];
  std::string Name;
};

/// Collects every 3DFACE entity of a DXF file.
class TzvFACDXFImporter : public TzvDXFImporter {
 public:
  using FaceCallback = std::function<void(const TzvDXFFace&)>;
  TzvFACDXFImporter(std::string fileName, TzvFileProgresser* progresser);
  /// Receives every 3DFACE with complete corner data.
  FaceCallback OnFace;
  /// Also false when the file progresser was cancelled.
  bool Read() override;
  bool Read(std::istream& in) override;

 protected:
  bool Scan(TzvFileReader& reader) override;

 private:
  bool ReadFaces(TzvFileReader& reader);
  bool ReadFace(TzvFileReader& reader, bool& found);
  bool ReadCorner(int first, TzvReadPoint& p) const;
  TzvDXFData FData;
  TzvDXFFace FFace;
};
