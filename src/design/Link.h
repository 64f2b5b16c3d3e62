#pragma once
// Connections between the parts of one assembly, by identity number, and the alternative
// representations of a part. A mesh design creates parts without links; these classes keep
// what merging designs and renumbering need: the identities a part's links hold move with
// the parts, and a link leaves its node when it goes.

#include "foundation/ZelObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Partyp;
class LinkNodetyp;
class TzvEntity;

/// A link from a node of one part to another part, named by its identity number.
class Linktyp : public TzvEventObject {
 public:
  Linktyp(int32_t targetID, int value) : FTargetID(targetID), FValue(value) {}
  int32_t TargetID() const { return FTargetID; }
  void SetTargetID(int32_t id) { FTargetID = id; }
  int Value() const { return FValue; }
  LinkNodetyp* Node() const { return FNode; }

 private:
  friend class LinkNodetyp;
  int32_t FTargetID;
  int FValue;
  LinkNodetyp* FNode = nullptr;
};

/// A place on a part that links start from: owns its links.
class LinkNodetyp : public TzvEventObject {
 public:
  LinkNodetyp(int first, int second, TzvEntity* entity = nullptr) : FFirst(first), FSecond(second), FEntity(entity) {}
  int First() const { return FFirst; }
  int Second() const { return FSecond; }
  TzvEntity* Entity() const { return FEntity; }

  int LinkCount() const { return static_cast<int>(FLinks.size()); }
  Linktyp& Link(int index) const { return *FLinks.at(static_cast<size_t>(index)); }  // 0-based
  Linktyp& AddLink(std::unique_ptr<Linktyp> link);
  /// Removes and frees the link (it leaves this node).
  void DeleteLink(const Linktyp& link);
  void DeleteAllLinks() { FLinks.clear(); }

 private:
  int FFirst, FSecond;
  TzvEntity* FEntity;
  std::vector<std::unique_ptr<Linktyp>> FLinks;
};

/// The link nodes of one part, owned, in order.
class LinkNodeSetyp : public TzvEventObject {
 public:
  explicit LinkNodeSetyp(Partyp* owner = nullptr) : FOwner(owner) {}
  Partyp* OwnerPart() const { return FOwner; }
  int Count() const { return static_cast<int>(FNodes.size()); }
  LinkNodetyp& Node(int index) const { return *FNodes.at(static_cast<size_t>(index)); }  // 0-based
  LinkNodetyp& AddNode(std::unique_ptr<LinkNodetyp> node);
  /// Adds offset to the identity every link holds (parts are renumbered with their links).
  void Renumber(int32_t offset);
  /// Drops every link of every node (the part leaves its connections).
  void DetachLinks();
  /// Copies the nodes and links of another set (entities are shared).
  void Assign(const LinkNodeSetyp& other);

 private:
  Partyp* FOwner;
  std::vector<std::unique_ptr<LinkNodetyp>> FNodes;
};

/// One alternative drawing of a part.
class Representyp : public TzvEventObject {
 public:
  explicit Representyp(std::string name = {}) : FName(std::move(name)) {}
  const std::string& Name() const { return FName; }

 private:
  std::string FName;
};

/// The representations of a part, owned, with the 1-based indices of the current, shown and
/// alternate one (0 while there are none). The first one added becomes current and shown.
class RepresentSetyp : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalChanged{"Changed"};

  int Count() const { return static_cast<int>(FItems.size()); }
  Representyp& Item(int index) const { return *FItems.at(static_cast<size_t>(index - 1)); }  // 1-based
  int Add(std::unique_ptr<Representyp> item);
  int Current() const { return FCurrent; }
  int Shown() const { return FShown; }
  int Alternate() const { return FAlternate; }
  /// Each ignores an index outside 1..Count.
  void SetCurrent(int index);
  void SetShown(int index);
  void SetAlternate(int index);

 private:
  bool Valid(int index) const { return index >= 1 && index <= Count(); }
  void Changed() { EmitValues(SignalChanged, static_cast<TzvEventObject*>(this)); }
  std::vector<std::unique_ptr<Representyp>> FItems;
  int FCurrent = 0, FShown = 0, FAlternate = 0;
};
