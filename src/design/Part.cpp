/*
 * Implements the base part and the assembly that owns parts. An assembly keeps its parts in order
 * with 1-based indexes, where 0 means none, and gives each part a numeric ID. A part knows its
 * owner, so its name, index and change notices go through the owner. In teardown, a destroyed part
 * asks its owner to forget it. An assembly that destroys or gives up parts clears their owner
 * first, so no forget call comes back to it.
 */
#include "design/Part.h"

#include <algorithm>
#include <typeinfo>

#include "design/TransformedPart.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelStream.h"

// ---------------------------------------------------------------------------------------
// Partyp

Partyp::Partyp()
    : FLinkNodes(std::make_unique<LinkNodeSetyp>(this)), FRepresentations(std::make_unique<RepresentSetyp>()) {
  // The part listens to its own representation set; the destructor disconnects the same handler.
  FRepresentations->Connect(this, &Partyp::OnRepresentationsChanged, RepresentSetyp::SignalChanged);
}

Partyp::~Partyp() {
  FLinkNodes->DetachLinks();
  // Takes this part out of the owner's list without a second delete, since destruction is already
  // under way.
  if (FOwner) FOwner->Forget(this);
  FRepresentations->Disconnect(this, &Partyp::OnRepresentationsChanged, RepresentSetyp::SignalChanged);
}

TzvExtents Partyp::Extents() const {
  // Extents are found by drawing the part into a measuring stream, so they match what Draw emits.
  return TzvExtentsCADStream::Measure([this](TzvCADStream& s) { Draw(s); });
}

std::string Partyp::KindName() const { return ZelText(TzvTextKey::PART_STR); }

std::string Partyp::Name() const {
  if (!FOwner) return {};
  // For example, the second part of its owner with kind Part is named Part-2; a part without an
  // owner has an empty name.
  return KindName() + "-" + std::to_string(IndexInOwner());
}

int Partyp::IndexInOwner() const { return FOwner ? FOwner->IndexOf(this) : 0; }

void Partyp::Assign(const Partyp& other) {
  FID = other.FID;
  FLinkNodes->Assign(*other.FLinkNodes);
}

bool Partyp::Equal(const Partyp& other) const {
  // Needs the same dynamic type and the same ID; no other field is compared.
  return typeid(*this) == typeid(other) && FID == other.FID;
}

void Partyp::Report(TzvStream& transcript) const {
  transcript.WriteLine(ZelText(TzvTextKey::OBJECT_STR) + ": " + Name());
}

void Partyp::NotifyChanged() {
  // The part emits its own change signal first, then the owner emits its signal naming this part.
  EmitValues(SignalChanged, static_cast<TzvEventObject*>(this), static_cast<TzvEventObject*>(nullptr));
  if (FOwner) FOwner->NotifyChanged(this);
}

// ---------------------------------------------------------------------------------------
// Assemblytyp

Assemblytyp::~Assemblytyp() {
  // Each part's owner is cleared first, so its destructor finds no owner and does not call Forget
  // on the list being cleared.
  for (auto& part : FParts) part->SetOwner(nullptr);
  FParts.clear();
}

bool Assemblytyp::TryPart(int index, Partyp*& part) const {
  // Returns true when the index is out of range, leaving part untouched, and false after setting
  // it.
  if (!IsValidIndex(index)) return true;
  part = Part(index);
  return false;
}

int Assemblytyp::IndexOf(const Partyp* part) const {
  for (size_t i = 0; i < FParts.size(); ++i) {
    if (FParts[i].get() == part) return static_cast<int>(i) + 1;
  }
  return 0;
}

int Assemblytyp::IndexOfID(int32_t id) const {
  // ID 0 is never searched for and gives index 0.
  if (id == 0) return 0;
  for (size_t i = 0; i < FParts.size(); ++i) {
    if (FParts[i]->ID() == id) return static_cast<int>(i) + 1;
  }
  return 0;
}

Partyp* Assemblytyp::PartByID(int32_t id) const {
  int index = IndexOfID(id);
  return index ? Part(index) : nullptr;
}

int32_t Assemblytyp::MaxID() const {
  int32_t max = 0;
  for (const auto& part : FParts) max = std::max(max, part->ID());
  return max;
}

void Assemblytyp::Renumber(int32_t offset) {
  for (auto& part : FParts) {
    part->SetID(part->ID() + offset);
    part->LinkNodes().Renumber(offset);
  }
}

int Assemblytyp::AddPart(std::unique_ptr<Partyp> part) {
  Partyp* added = part.get();
  added->SetOwner(this);
  FParts.push_back(std::move(part));
  // MaxID is read after the push, so the new part's own ID counts: with IDs 1 and 4 and an added
  // part at 0, the new part gets 5. No change is emitted here.
  added->SetID(MaxID() + 1);
  return Count();
}

int Assemblytyp::AddPartNotify(std::unique_ptr<Partyp> part) {
  Partyp* added = part.get();
  int index = AddPart(std::move(part));
  NotifyChanged(added);
  return index;
}

int Assemblytyp::AddPartKeepID(std::unique_ptr<Partyp> part) {
  Partyp* added = part.get();
  added->SetOwner(this);
  FParts.push_back(std::move(part));
  NotifyChanged(added);
  return Count();
}

void Assemblytyp::DeletePart(int index) {
  if (!IsValidIndex(index)) return;
  std::unique_ptr<Partyp> part = std::move(FParts[static_cast<size_t>(index - 1)]);
  FParts.erase(FParts.begin() + (index - 1));
  // With no owner, the part's destructor at the end of this scope does not call Forget; no change
  // is emitted.
  part->SetOwner(nullptr);
}

void Assemblytyp::DeleteRange(int a, int b) {
  if (b < a) std::swap(a, b);
  if (a < 1) return;
  // Deletes at index a each time, because later parts shift down: deleting 2..4 of 5 removes the
  // part at 2 three times. The loop stops early once a runs past the end.
  for (int i = a; i <= b && IsValidIndex(a); ++i) DeletePart(a);
}

std::unique_ptr<Partyp> Assemblytyp::RemovePart(int index) {
  if (!IsValidIndex(index)) return nullptr;
  std::unique_ptr<Partyp> part = std::move(FParts[static_cast<size_t>(index - 1)]);
  FParts.erase(FParts.begin() + (index - 1));
  part->SetOwner(nullptr);
  // Unlike DeletePart, the caller gets the part back along with a change notice naming it.
  NotifyChanged(part.get());
  return part;
}

void Assemblytyp::Swap(int a, int b) {
  if (IsValidIndex(a) && IsValidIndex(b)) std::swap(FParts[a - 1], FParts[b - 1]);
}

void Assemblytyp::TakeAll(Assemblytyp& other) {
  if (&other == this) return;
  // The other assembly's IDs are shifted above this one's largest: with this one at 5, the other's
  // 1, 2, 3 become 6, 7, 8, and their link nodes are renumbered by the same offset.
  other.Renumber(MaxID());
  for (auto& part : other.FParts) {
    part->SetOwner(this);
    FParts.push_back(std::move(part));
  }
  other.FParts.clear();
  NotifyChanged();
}

bool Assemblytyp::CopyFrom(const Assemblytyp& other) {
  if (&other == this) return false;
  // This assembly's own parts are shifted by the other's largest ID; each copy then gets MaxID()+1
  // from AddPart.
  Renumber(other.MaxID());
  int before = Count();
  for (const auto& part : other.FParts) {
    std::unique_ptr<Partyp> copy = part->Clone();
    if (!copy) {
      // If a part cannot be cloned, the copies added so far are deleted and false is returned; the
      // renumbering stays.
      DeleteRange(before + 1, Count());
      return false;
    }
    AddPartNotify(std::move(copy));
  }
  return true;
}

void Assemblytyp::Clear() {
  // Links are detached from every part before any part is deleted.
  for (auto& part : FParts) part->LinkNodes().DetachLinks();
  DeleteAll();
}

void Assemblytyp::Draw(TzvCADStream& stream) const {
  for (const auto& part : FParts) part->Draw(stream);
}

TzvExtents Assemblytyp::Extents() const {
  return TzvExtentsCADStream::Measure([this](TzvCADStream& s) { Draw(s); });
}

void Assemblytyp::Transform(const TmvTransform& matrix) {
  // Only parts that are TransformedPartyp move; all others stay as they are.
  for (auto& part : FParts)
    if (auto* t = dynamic_cast<TransformedPartyp*>(part.get())) t->ApplyTransform(matrix);
}

bool Assemblytyp::Equal(const Assemblytyp& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 1; i <= Count(); ++i) {
    // Parts are compared pairwise by position, so the same parts in another order are not equal.
    if (!Part(i)->Equal(*other.Part(i))) return false;
  }
  return true;
}

std::string Assemblytyp::PartName(int index) const { return IsValidIndex(index) ? Part(index)->Name() : ""; }

void Assemblytyp::Report(TzvStream& transcript) const {
  for (const auto& part : FParts) part->Report(transcript);
}

void Assemblytyp::NotifyChanged(Partyp* part) {
  EmitValues(SignalChanged, static_cast<TzvEventObject*>(this), static_cast<TzvEventObject*>(part));
}

void Assemblytyp::Forget(Partyp* part) {
  auto it = std::find_if(FParts.begin(), FParts.end(), [part](const auto& p) { return p.get() == part; });
  if (it == FParts.end()) return;
  it->release();  // the part is being destroyed by someone else
  FParts.erase(it);
}
