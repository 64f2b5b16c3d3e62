#pragma once
// Parts and assemblies: a design is an assembly of parts, addressed by a 1-based index
// and identified by identity numbers that stay unique while the assembly lives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/Link.h"
#include "foundation/ZelObject.h"
#include "views/ZelCADStream.h"

class Assemblytyp;
class TzvStream;

/// Base part: identity number, owner, marker.
class Partyp : public TzvEventObject {
 public:
  /// Emitted with (part, none) by `NotifyChanged`.
  static constexpr TzvSignalTag SignalChanged{"Changed"};

  /// Creates the part's link node set and representation set.
  Partyp();
  /// Detaches its links and the part from its owner first.
  ~Partyp() override;

  /// "Part"; subclasses name their kind ("Mesh").
  virtual std::string KindName() const;
  /// `KindName` + "-" + the index in the owner ("Mesh-2"); empty without owner. A part that
  /// is one of several pieces of another names itself after that part ("Mesh-1 P3").
  virtual std::string Name() const;
  int32_t ID() const { return FID; }
  void SetID(int32_t id) { FID = id; }
  Assemblytyp* Owner() const { return FOwner; }
  void SetOwner(Assemblytyp* owner) { FOwner = owner; }
  bool HasOwner() const { return FOwner != nullptr; }
  /// 1-based index in the owner, 0 without owner. O(parts).
  int IndexInOwner() const;
  bool Marker() const { return FMarker; }
  void SetMarker(bool on) { FMarker = on; }

  /// The part's connections to other parts (owned, created with the part).
  LinkNodeSetyp& LinkNodes() const { return *FLinkNodes; }
  /// The part's alternative drawings (owned, created with the part).
  RepresentSetyp& Representations() const { return *FRepresentations; }

  /// Copies the identity number and the link nodes (subclasses add their fields).
  virtual void Assign(const Partyp& other);
  /// A new part of the same class with `Assign`ed fields; none when the class cannot be
  /// copied.
  virtual std::unique_ptr<Partyp> Clone() const = 0;
  /// Same class and same identity number.
  virtual bool Equal(const Partyp& other) const;
  /// Writes the part's report.
  virtual void Report(TzvStream& transcript) const;
  /// Draws the part (class-specific; nothing here).
  virtual void Draw(TzvCADStream& /*stream*/) const {}
  /// The box of what `Draw` draws; invalid when it draws nothing.
  TzvExtents Extents() const;
  /// Emits `Changed` with (part, none), then the owner's `Changed` with (assembly, part).
  void NotifyChanged();

 private:
  void OnRepresentationsChanged() { NotifyChanged(); }
  int32_t FID = 0;
  std::unique_ptr<LinkNodeSetyp> FLinkNodes;
  Assemblytyp* FOwner = nullptr;
  std::unique_ptr<RepresentSetyp> FRepresentations;
  bool FMarker = false;
};

/// A design: an ordered list of parts that it owns. Every index is 1-based.
class Assemblytyp : public TzvEventObject {
 public:
  /// Emitted by the notifying operations, with (assembly, part) where a part is named.
  static constexpr TzvSignalTag SignalChanged{"Changed"};

  Assemblytyp() = default;
  ~Assemblytyp() override;

  int Count() const { return static_cast<int>(FParts.size()); }
  /// The part at index (1..Count); index must be valid.
  Partyp* Part(int index) const { return FParts[static_cast<size_t>(index - 1)].get(); }
  /// true (failure) when index is outside 1..Count; otherwise the part.
  bool TryPart(int index, Partyp*& part) const;
  bool IsValidIndex(int index) const { return index >= 1 && index <= Count(); }
  bool IsEmpty() const { return Count() < 1; }
  /// 1-based position, 0 when absent. O(parts).
  int IndexOf(const Partyp* part) const;
  /// First part with that identity; 0 / none when id is 0 or absent. O(parts).
  int IndexOfID(int32_t id) const;
  Partyp* PartByID(int32_t id) const;
  int32_t IDAt(int index) const { return IsValidIndex(index) ? Part(index)->ID() : 0; }
  /// The largest identity number (0 when empty). O(parts).
  int32_t MaxID() const;
  /// Adds offset to every part's identity number and to the identities its links hold.
  void Renumber(int32_t offset);

  /// Appends, sets the owner and gives the part `MaxID` + 1 (taken with the part already
  /// listed); returns the new index.
  int AddPart(std::unique_ptr<Partyp> part);
  int AddPartNotify(std::unique_ptr<Partyp> part);
  /// Appends without renumbering, then emits `Changed`.
  int AddPartKeepID(std::unique_ptr<Partyp> part);
  /// Removes and frees the part.
  void DeletePart(int index);
  /// Deletes A..B (swapped when B < A; nothing when A < 1).
  void DeleteRange(int a, int b);
  void DeleteAll() { DeleteRange(1, Count()); }
  /// Detaches without freeing, emits `Changed` with (assembly, part) and hands it over.
  std::unique_ptr<Partyp> RemovePart(int index);
  void Swap(int a, int b);
  /// Renumbers other by this `MaxID` and moves all its parts here.
  void TakeAll(Assemblytyp& other);
  /// Shifts this assembly's identities by other's `MaxID`, then appends a copy of every
  /// part of other; at the first that cannot be copied it removes what it appended.
  /// @return false when a copy failed.
  bool CopyFrom(const Assemblytyp& other);
  /// Detaches every part's links, then deletes every part.
  void Clear();
  /// Same count and, position by position, parts of the same class and identity.
  bool Equal(const Assemblytyp& other) const;
  std::string Name() const { return "Design"; }
  /// The part's `Name`, empty for an invalid index.
  std::string PartName(int index) const;
  /// Asks every part, in order, to draw itself.
  void Draw(TzvCADStream& stream) const;
  /// The box of what `Draw` draws; invalid for a design that draws nothing.
  TzvExtents Extents() const;
  /// Applies the matrix to every part drawn through its own transform.
  void Transform(const TmvTransform& matrix);
  /// Writes every part's report, in order.
  void Report(TzvStream& transcript) const;
  void NotifyChanged(Partyp* part = nullptr);

 private:
  friend class Partyp;
  /// Called by a part that is destroyed while listed: forget it without freeing.
  void Forget(Partyp* part);
  std::vector<std::unique_ptr<Partyp>> FParts;
};
