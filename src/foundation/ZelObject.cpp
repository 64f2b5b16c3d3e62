/*
 * Event objects own a list of dependents, which are subscriptions made by Connect, and keep a list
 * of supporters, which are the objects whose dependents point back at them. Connect adds to both
 * lists, and FreeDependentAt drops the supporter link once no dependent for that target remains. A
 * signal is delivered by walking the dependents by index inside a frame that raises fDepth. A
 * removal during a frame leaves a null hole, and FinishDelivery closes the holes once the
 * outermost frame ends and carries out any deletion that Release put off. Attribute connections
 * copy named attribute values between objects whenever SetAttribute runs. Rarely used state lives
 * in a lazily made extra block.
 */
#include "foundation/ZelObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "foundation/ZelProcessor.h"

// The rarely used state of an event object, created on first use.
struct TzvEventObjectExtra {
  // Stays empty unless SetName is given a non-empty name.
  std::string Name;
  std::vector<TzvEventDependent*> Dependents;  // owned; null entries while a delivery runs
  // Objects that hold at least one dependent targeting this object, each listed once.
  std::vector<TzvEventObject*> Supporters;
  // Position of each supporter, built once the list grows (collections watching many items
  // are supporters' targets of every item), so adding and removing stay O(1).
  std::unique_ptr<std::unordered_map<const TzvEventObject*, std::size_t>> SupporterIndex;
  // Owned here, and destroyed last first by the destructor.
  std::vector<std::unique_ptr<TzvAttributeSpec>> Attributes;
  // Not owned: each connection adds itself to both of its objects and removes itself in its own
  // destructor.
  std::vector<TzvAttributeToAttributeConnection*> AttributeConnections;
};

namespace {

// Set by the destructor, so that Release and FinishDelivery inside it do not start a second
// deletion.
constexpr std::uint8_t kStateDestroying = 1;
constexpr std::uint8_t kStateHoles = 2;  // the dependents list holds null entries
// From this many supporters on, a position map replaces the linear search. It is never dropped
// again, even if the list shrinks.
constexpr std::size_t kSupporterIndexFrom = 16;

// Atomic so that any thread may switch tracing, and readers load it relaxed.
std::atomic<bool> gTracing{false};

// The shared state below is never destroyed, so that event objects with static lifetime can
// still emit and write diagnostics while the program exits.
std::mutex& DiagnosticLock() {
  static auto* const lock = new std::mutex;
  return *lock;
}
std::function<void(std::string_view)>& DiagnosticOutput() {
  static auto* const output = new std::function<void(std::string_view)>;
  return *output;
}

// One pool of argument packs shared by all threads; every call into it holds Lock. The lambdas
// make a fresh pack and clear a used one.
struct ArgsPool {
  std::mutex Lock;
  TzvAllocater<TzvSIGArgs> Pool{[] { return std::make_unique<TzvSIGArgs>(); },
                                [](TzvSIGArgs& args) { args.Clear(); }, 16, 16};
};
ArgsPool& SIGArgsPool() {
  static auto* const pool = new ArgsPool;
  return *pool;
}

}  // namespace

std::string TzvClassName(const std::type_info& type) {
  int status = 0;
  // If demangling fails, the raw implementation name is used, and std::free accepts the null
  // result of a failed call.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

// ---------------------------------------------------------------- argument packs

void TzvArguments::AddRaw(std::intptr_t value) {
  // A full pack throws length_error instead of dropping the value.
  if (fCount >= kMaxCount) throw std::length_error("an argument pack holds at most four values");
  fValues[fCount++] = value;
}

// Zero entries count as blanks and are filled in order from other's values. Example: this holds
// {5, 0, 0} and other holds {7, 8}, giving {5, 7, 8}.
void TzvArguments::FillFrom(const TzvArguments& other) noexcept {
  int next = 0;
  for (int i = 0; i < fCount; ++i)
    if (fValues[i] == 0) fValues[i] = other.Value(next++);
}

bool operator==(const TzvArguments& a, const TzvArguments& b) noexcept {
  // Two packs are equal only if they have the same count and the same first count values; slots
  // past the count are ignored.
  return a.fCount == b.fCount && std::equal(a.fValues, a.fValues + a.fCount, b.fValues);
}

TzvSIGArgs* TzvSIGArgs::Acquire() {
  ArgsPool& pool = SIGArgsPool();
  std::lock_guard lock(pool.Lock);
  return pool.Pool.Acquire();
}

void TzvSIGArgs::Recycle(TzvSIGArgs* args) {
  if (!args) return;
  ArgsPool& pool = SIGArgsPool();
  std::lock_guard lock(pool.Lock);
  pool.Pool.Recycle(args);
}

// Only the TzvArguments part is copied into a pooled pack, and the caller must hand the copy back
// through Recycle.
TzvSIGArgs* TzvSIGArgs::Clone() const {
  TzvSIGArgs* copy = Acquire();
  static_cast<TzvArguments&>(*copy) = *this;
  return copy;
}

int TzvSIGArgs::PoolFreeCount() {
  ArgsPool& pool = SIGArgsPool();
  std::lock_guard lock(pool.Lock);
  return pool.Pool.FreeCount();
}

int TzvSIGArgs::PoolInUseCount() {
  ArgsPool& pool = SIGArgsPool();
  std::lock_guard lock(pool.Lock);
  return pool.Pool.InUseCount();
}

// ---------------------------------------------------------------- attribute connections

TzvAttributeToAttributeConnection::TzvAttributeToAttributeConnection(
    TzvEventObject* source, std::string sourceName, TzvEventObject* target, std::string targetName,
    Direction direction)
    : fSource(source), fSourceName(std::move(sourceName)), fTarget(target),
      fTargetName(std::move(targetName)), fDirection(direction) {
  fSource->AddAttributeConnection(this);
  // A connection from an object to itself is registered once, and the destructor unregisters it
  // once to match.
  if (fTarget != fSource) fTarget->AddAttributeConnection(this);
}

TzvAttributeToAttributeConnection::~TzvAttributeToAttributeConnection() {
  fSource->RemoveAttributeConnection(this);
  if (fTarget != fSource) fTarget->RemoveAttributeConnection(this);
}

void TzvAttributeToAttributeConnection::Copy(bool forward) {
  // Guards against reentry: while this connection is copying, a value coming back round a cycle
  // stops here.
  if (fCopying) return;
  TzvEventObject* from = forward ? fSource : fTarget;
  TzvEventObject* to = forward ? fTarget : fSource;
  const std::string& fromName = forward ? fSourceName : fTargetName;
  const std::string& toName = forward ? fTargetName : fSourceName;
  TzvAttributeSpec* getter = from->FindAttribute(fromName);
  TzvAttributeSpec* setter = to->FindAttribute(toName);
  // A missing attribute, or a source without a getter or a receiver without a setter, makes the
  // copy a silent no-op.
  if (!getter || !setter || !getter->Getter() || !setter->Setter()) return;
  fCopying = true;
  // Clears the copying flag on every exit, including when the setter throws.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{fCopying};
  // Setting through SetAttribute lets the receiver pass the value on along its own links;
  // the copying flag stops the value from coming back round a cycle.
  to->SetAttribute(toName, getter->Getter()());
}

// ---------------------------------------------------------------- dependents

void TzvEventDependent::Fire(const TzvArguments& args) const { fCallback(fSource, args); }

std::string TzvEventDependent::Describe() const {
  return "Source:" + fSource->ClassName() +
         " Target:" + (fTarget.Type ? TzvClassName(*fTarget.Type) : std::string("nil"));
}

void TzvEventDependent::Trace() const {
  if (TzvEventObject::Tracing()) TzvEventObject::WriteDiagnostic("  Event - " + Describe());
}

// ---------------------------------------------------------------- event object: lifetime

TzvEventObject::TzvEventObject() noexcept : fFlags(1u << FlagInitialised) {}

TzvEventObject::~TzvEventObject() {
  // The destructor must not run inside a delivery of this object, because that delivery would go
  // on reading the dependents.
  assert(fDepth <= 0 && "an object delivering a signal was deleted; use Release");
  fState |= kStateDestroying;
  // Release already announced the deletion (while the object was still whole).
  if (!HasFlag(FlagReleasePending)) Deleting(0);
  // Links to other objects are cut before the attributes go, because attribute connections reach
  // into both objects.
  DisconnectAll();
  if (fExtra) {
    auto& attributes = fExtra->Attributes;
    while (!attributes.empty()) attributes.pop_back();  // last first
  }
}

TzvEventObjectExtra& TzvEventObject::Extra() {
  // Created on first need, so objects without names, links or attributes carry only a null
  // pointer.
  if (!fExtra) fExtra = std::make_unique<TzvEventObjectExtra>();
  return *fExtra;
}

void TzvEventObject::Release() {
  // A second Release, or a Release during destruction, does nothing.
  if ((fState & kStateDestroying) || HasFlag(FlagReleasePending)) return;
  SetFlag(FlagReleasePending, true);
  // Hold a delivery open while announcing, so that the object stays alive until both steps
  // are done; FinishDelivery then destroys it unless an outer delivery is still running.
  ++fDepth;
  // If announcing or disconnecting throws, the raised depth is undone and the pending deletion
  // still happens before the exception goes on.
  try {
    Deleting(0);
    DisconnectAll();
  } catch (...) {
    --fDepth;
    FinishDelivery();
    throw;
  }
  --fDepth;
  FinishDelivery();
}

// Returns true only when it deleted the object, after which the caller must not touch this.
bool TzvEventObject::FinishDelivery() {
  if (fDepth > 0) return false;
  // Holes are closed only once the outermost delivery has ended, because inner deliveries still
  // walk the list by position.
  if ((fState & kStateHoles) && fExtra) {
    std::erase(fExtra->Dependents, nullptr);
    fState &= static_cast<std::uint8_t>(~kStateHoles);
  }
  // During the destructor this is skipped, so the object is never deleted twice.
  if (HasFlag(FlagReleasePending) && !(fState & kStateDestroying)) {
    delete this;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- name, flags, lists

const std::string& TzvEventObject::GetName() const noexcept {
  // Function-local static, so objects without extra state can still return a reference.
  static const std::string empty;
  return fExtra ? fExtra->Name : empty;
}

void TzvEventObject::SetName(std::string_view name) {
  // An empty name needs no extra block, since GetName already returns an empty string without one.
  if (!fExtra && name.empty()) return;
  Extra().Name = name;
}

void TzvEventObject::SetFlag(int bit, bool on) noexcept {
  // Bits outside 0..31 are ignored rather than shifted out of range.
  if (bit < 0 || bit >= 32) return;
  if (on)
    fFlags |= 1u << bit;
  else
    fFlags &= ~(1u << bit);
}

std::string TzvEventObject::Describe() const {
  const std::string& name = GetName();
  return name.empty() ? ClassName() : ClassName() + "[" + name + "]";
}

// During a delivery the span may hold null holes, and adding a dependent can invalidate it.
std::span<TzvEventDependent* const> TzvEventObject::Dependents() const noexcept {
  if (!fExtra) return {};
  return fExtra->Dependents;
}

std::span<TzvEventObject* const> TzvEventObject::Supporters() const noexcept {
  if (!fExtra) return {};
  return fExtra->Supporters;
}

std::span<const std::unique_ptr<TzvAttributeSpec>> TzvEventObject::Attributes() const noexcept {
  if (!fExtra) return {};
  return fExtra->Attributes;
}

std::span<TzvAttributeToAttributeConnection* const> TzvEventObject::AttributeConnections()
    const noexcept {
  if (!fExtra) return {};
  return fExtra->AttributeConnections;
}

// ---------------------------------------------------------------- supporters

void TzvEventObject::AddSupporter(TzvEventObject* supporter) {
  TzvEventObjectExtra& extra = Extra();
  auto& list = extra.Supporters;
  if (extra.SupporterIndex) {
    // try_emplace fails for a supporter already present. The new position is the list size before
    // the push.
    if (!extra.SupporterIndex->try_emplace(supporter, list.size()).second) return;
    list.push_back(supporter);
    return;
  }
  if (std::find(list.begin(), list.end(), supporter) != list.end()) return;
  list.push_back(supporter);
  // The index is built once the list reaches kSupporterIndexFrom, from positions that are still
  // valid at that moment.
  if (list.size() >= kSupporterIndexFrom) {
    extra.SupporterIndex = std::make_unique<std::unordered_map<const TzvEventObject*, std::size_t>>();
    for (std::size_t i = 0; i < list.size(); ++i) extra.SupporterIndex->emplace(list[i], i);
  }
}

void TzvEventObject::RemoveSupporter(TzvEventObject* supporter) {
  if (!fExtra) return;
  auto& list = fExtra->Supporters;
  if (auto* index = fExtra->SupporterIndex.get()) {
    // Indexed lists move the last supporter into the gap (order is not kept).
    auto found = index->find(supporter);
    if (found == index->end()) return;
    const std::size_t at = found->second;
    index->erase(found);
    // Example: for [A, B, C], removing A moves C into slot 0, giving [C, B] with C indexed at 0.
    if (at + 1 != list.size()) {
      list[at] = list.back();
      (*index)[list[at]] = at;
    }
    list.pop_back();
    return;
  }
  auto found = std::find(list.begin(), list.end(), supporter);
  // Without an index, erasing keeps the order of the remaining supporters.
  if (found != list.end()) list.erase(found);
}

int TzvEventObject::SupporterCount() const noexcept {
  return fExtra ? static_cast<int>(fExtra->Supporters.size()) : 0;
}

TzvEventObject* TzvEventObject::SupporterAt(int i) const noexcept {
  // An index out of range gives null instead of failing.
  if (!fExtra || i < 0 || static_cast<std::size_t>(i) >= fExtra->Supporters.size()) return nullptr;
  return fExtra->Supporters[static_cast<std::size_t>(i)];
}

void TzvEventObject::DetachFromSupporters() {
  while (fExtra && !fExtra->Supporters.empty()) {
    TzvEventObject* supporter = fExtra->Supporters.back();
    // The supporter frees its dependents aimed at this object, and its FreeDependentAt normally
    // removes it from our list.
    supporter->DisconnectTarget(TzvTarget(this));
    // The supporter removes itself when its last subscription to us goes; make sure.
    if (!fExtra->Supporters.empty() && fExtra->Supporters.back() == supporter)
      RemoveSupporter(supporter);
  }
}

// ---------------------------------------------------------------- dependents

int TzvEventObject::DependentCount() const noexcept {
  // Counts only live dependents, while DependentAt indexes the raw list with its holes, so during
  // a delivery the two disagree.
  if (!fExtra) return 0;
  return static_cast<int>(std::count_if(fExtra->Dependents.begin(), fExtra->Dependents.end(),
                                        [](const TzvEventDependent* d) { return d != nullptr; }));
}

TzvEventDependent* TzvEventObject::DependentAt(int i) const noexcept {
  if (!fExtra || i < 0 || static_cast<std::size_t>(i) >= fExtra->Dependents.size()) return nullptr;
  return fExtra->Dependents[static_cast<std::size_t>(i)];
}

// Requires the extra block and a valid index; both callers find the index in the list first.
void TzvEventObject::FreeDependentAt(std::size_t index) {
  auto& list = fExtra->Dependents;
  TzvEventDependent* dependent = list[index];
  if (fDepth > 0) {
    // A delivery is walking the list by position: leave a hole, FinishDelivery closes it.
    list[index] = nullptr;
    fState |= kStateHoles;
  } else {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // The target is read before the dependent is deleted, because it is needed afterwards.
  const TzvTarget target = dependent->Target();
  delete dependent;
  // The supporter link goes only when no remaining dependent points at the same target.
  if (target.Event && !HasDependentFor(target)) target.Event->RemoveSupporter(this);
}

void TzvEventObject::RemoveDependent(TzvEventDependent* dependent) {
  if (!fExtra || !dependent) return;
  auto& list = fExtra->Dependents;
  auto found = std::find(list.begin(), list.end(), dependent);
  if (found != list.end()) FreeDependentAt(static_cast<std::size_t>(found - list.begin()));
}

bool TzvEventObject::HasDependentFor(const TzvTarget& target) const noexcept {
  return CountDependentsFor(target) > 0;
}

bool TzvEventObject::HasAnyDependent() const noexcept { return DependentCount() > 0; }

int TzvEventObject::DisconnectTarget(const TzvTarget& target) {
  int freed = 0;
  // Walks backwards so that an erase shifts only entries already visited.
  for (std::size_t i = fExtra ? fExtra->Dependents.size() : 0; i-- > 0;) {
    TzvEventDependent* d = fExtra->Dependents[i];
    if (d && d->MatchesTarget(target)) {
      FreeDependentAt(i);
      ++freed;
    }
  }
  return freed;
}

int TzvEventObject::DisconnectTargetSignal(const TzvTarget& target, const TzvSignalTag& signal) {
  int freed = 0;
  for (std::size_t i = fExtra ? fExtra->Dependents.size() : 0; i-- > 0;) {
    TzvEventDependent* d = fExtra->Dependents[i];
    if (d && d->MatchesTargetSignal(target, signal)) {
      FreeDependentAt(i);
      ++freed;
    }
  }
  return freed;
}

bool TzvEventObject::AnyDependentMatches(const TzvSignalTag& signal, std::int32_t extra) const noexcept {
  return CountDependentsMatching(signal, extra) > 0;
}

TzvEventDependent* TzvEventObject::FindDependent(const TzvTarget& target, const TzvCallback& callback,
                                                 const TzvSignalTag& signal) const noexcept {
  if (!fExtra) return nullptr;
  for (TzvEventDependent* d : fExtra->Dependents)
    if (d && d->Matches(target, callback, signal)) return d;
  return nullptr;
}

int TzvEventObject::CountDependentsFor(const TzvTarget& target) const noexcept {
  if (!fExtra) return 0;
  return static_cast<int>(std::count_if(fExtra->Dependents.begin(), fExtra->Dependents.end(),
                                        [&](const TzvEventDependent* d) { return d && d->MatchesTarget(target); }));
}

int TzvEventObject::CountDependentsFor(const TzvTarget& target, const TzvSignalTag& signal) const noexcept {
  if (!fExtra) return 0;
  return static_cast<int>(
      std::count_if(fExtra->Dependents.begin(), fExtra->Dependents.end(),
                    [&](const TzvEventDependent* d) { return d && d->MatchesTargetSignal(target, signal); }));
}

int TzvEventObject::CountDependentsMatching(const TzvSignalTag& signal, std::int32_t extra) const noexcept {
  if (!fExtra) return 0;
  return static_cast<int>(std::count_if(
      fExtra->Dependents.begin(), fExtra->Dependents.end(),
      [&](const TzvEventDependent* d) { return d && d->MatchesSignal(signal) && d->Extra() == extra; }));
}

TzvEventDependent* TzvEventObject::Connect(const TzvTarget& target, std::uint8_t kind,
                                           const TzvCallback& callback, const TzvSignalTag& signal,
                                           std::int32_t extra) {
  // A connection with the same target, callback and signal reuses the existing dependent and
  // raises its use count. The new kind and extra are then ignored.
  if (TzvEventDependent* existing = FindDependent(target, callback, signal)) {
    existing->IncrementUse();
    return existing;
  }
  // Owned by this object's list and freed only through FreeDependentAt.
  auto* dependent = new TzvEventDependent(this, signal, target, callback, kind, extra);
  Extra().Dependents.push_back(dependent);
  if (target.Event) target.Event->AddSupporter(this);
  return dependent;
}

bool TzvEventObject::Disconnect(const TzvTarget& target, const TzvCallback& callback,
                                const TzvSignalTag& signal) {
  // Acts on at most one match. A use count above zero is only decremented, and the call that finds
  // it at zero or below frees the dependent.
  for (std::size_t i = fExtra ? fExtra->Dependents.size() : 0; i-- > 0;) {
    TzvEventDependent* d = fExtra->Dependents[i];
    if (!d || !d->Matches(target, callback, signal)) continue;
    if (d->UseCount() <= 0)
      FreeDependentAt(i);
    else
      d->DecrementUse();
    return true;
  }
  return false;
}

void TzvEventObject::DisconnectAll() {
  while (fExtra && !fExtra->AttributeConnections.empty())
    delete fExtra->AttributeConnections.back();  // unregisters itself from both objects
  // Attribute links go first, then the dependents other objects hold on this one, then this
  // object's own dependents.
  DetachFromSupporters();
  for (std::size_t i = fExtra ? fExtra->Dependents.size() : 0; i-- > 0;)
    if (fExtra->Dependents[i]) FreeDependentAt(i);
}

int TzvEventObject::SetDependentsEnabled(const TzvTarget& target, const TzvSignalTag* signal,
                                         bool enabled) {
  int changed = 0;
  if (!fExtra) return 0;
  for (TzvEventDependent* d : fExtra->Dependents) {
    // A null signal matches every signal. Only dependents whose state actually changes are
    // counted.
    if (!d || !d->MatchesTarget(target) || (signal && !d->MatchesSignal(*signal))) continue;
    if (d->Enabled() != enabled) {
      d->SetEnabled(enabled);
      ++changed;
    }
  }
  return changed;
}

int TzvEventObject::EnableDependents(const TzvTarget& target, const TzvSignalTag* signal) {
  return SetDependentsEnabled(target, signal, true);
}

int TzvEventObject::DisableDependents(const TzvTarget& target, const TzvSignalTag* signal) {
  return SetDependentsEnabled(target, signal, false);
}

int TzvEventObject::SetEnabledOnSupporters(bool enabled) {
  int changed = 0;
  for (TzvEventObject* supporter : Supporters())
    changed += supporter->SetDependentsEnabled(TzvTarget(this), nullptr, enabled);
  return changed;
}

int TzvEventObject::EnableOnSupporters() { return SetEnabledOnSupporters(true); }
int TzvEventObject::DisableOnSupporters() { return SetEnabledOnSupporters(false); }

// ---------------------------------------------------------------- emission

void TzvEventObject::EmitToDependents(const TzvSignalTag& signal, const TzvArguments& args,
                                      TzvEventObject* sender) {
  // Reads the extra block without checking it, so it must exist before this is called.
  const auto& list = fExtra->Dependents;
  // The count is taken once: dependents that callbacks connect during this delivery are not fired
  // by it.
  const std::size_t count = list.size();
  // Find the first subscriber before opening a frame: a signal nobody listens to costs a scan.
  std::size_t first = 0;
  while (first < count && !(list[first] && list[first]->Enabled() && list[first]->MatchesSignal(signal)))
    ++first;
  if (first == count) return;
  TzvProcessor* processor = BeginFrame();
  // A release already pending when the delivery began does not cut it short; only one made by a
  // callback does.
  const bool wasPending = HasFlag(FlagReleasePending);
  const bool tracing = Tracing();
  try {
    for (std::size_t i = first; i < count; ++i) {
      // Re-read every time: callbacks may connect (the list grows) or disconnect (holes).
      TzvEventDependent* d = fExtra->Dependents[i];
      if (!d || !d->Enabled() || !d->MatchesSignal(signal)) continue;
      if (tracing) d->Trace();
      d->Fire(args);
      // A callback released this object: the rest of this delivery is skipped.
      if (!wasPending && HasFlag(FlagReleasePending)) break;
    }
  } catch (...) {
    // The frame is closed on the error path too, so the depth does not stay raised and the pending
    // deletion still happens.
    EndFrame(processor, sender);
    throw;
  }
  EndFrame(processor, sender);
}

void TzvEventObject::EmitAndRecycle(TzvSIGArgs* args, const TzvSignalTag& signal,
                                    TzvEventObject* sender) {
  // Gives the pack back to the pool even when Emit throws.
  struct GiveBack {
    TzvSIGArgs* args;
    ~GiveBack() { TzvSIGArgs::Recycle(args); }
  } giveBack{args};
  Emit(signal, *args, sender);
}

TzvProcessor* TzvEventObject::BeginFrame() {
  TzvProcessor* processor = TzvProcessorManager::Instance().CurrentProcessor();
  ++fDepth;
  processor->Enter();
  return processor;
}

void TzvEventObject::EndFrame(TzvProcessor* processor, TzvEventObject* sender) {
  try {
    // With no sender given, the object itself is reported as the one leaving the frame.
    processor->Leave(sender ? sender : this);
  } catch (...) {
    --fDepth;
    FinishDelivery();
    throw;
  }
  --fDepth;
  FinishDelivery();
}

// ---------------------------------------------------------------- watches

void TzvEventObject::Deleting(std::int32_t value) { EmitValues(SignalDeleting, this, value); }

// Does nothing here; it is the callback target that WatchDeletion subscribes.
void TzvEventObject::SupporterDeleting(TzvEventObject*) {}

void TzvEventObject::WatchDeletion(TzvEventObject* other) {
  Connect(other, &TzvEventObject::SupporterDeleting, SignalDeleting, 0, KindWatch);
}

void TzvEventObject::UnwatchDeletion(TzvEventObject* other) {
  Disconnect(other, &TzvEventObject::SupporterDeleting, SignalDeleting);
}

void TzvEventObject::Modified(std::int32_t value) { EmitValues(SignalModified, this, value); }

void TzvEventObject::SupporterModified(TzvEventObject*, const TzvArguments&) { AnnounceModified(); }

void TzvEventObject::AnnounceModified() {
  // The flag makes the announcement fire once until it is cleared. It also stops two objects
  // joined by WatchModifiedBoth from bouncing Modified between each other forever.
  if (HasFlag(FlagModifiedAnnounced)) return;
  SetFlag(FlagModifiedAnnounced, true);
  Modified(0);
}

void TzvEventObject::WatchModified(TzvEventObject* other) {
  Connect(other, &TzvEventObject::SupporterModified, SignalModified, 0, KindWatch);
}

void TzvEventObject::UnwatchModified(TzvEventObject* other) {
  Disconnect(other, &TzvEventObject::SupporterModified, SignalModified);
}

void TzvEventObject::WatchModifiedBoth(TzvEventObject* other) {
  WatchModified(other);
  other->WatchModified(this);
}

void TzvEventObject::UnwatchModifiedBoth(TzvEventObject* other) {
  UnwatchModified(other);
  other->UnwatchModified(this);
}

// ---------------------------------------------------------------- attributes

TzvAttributeSpec* TzvEventObject::AddAttribute(std::string name, std::int32_t kind,
                                               TzvAttributeGetter getter, TzvAttributeSetter setter) {
  auto& list = Extra().Attributes;
  // Duplicate names are accepted, but FindAttribute always returns the first one.
  list.push_back(std::make_unique<TzvAttributeSpec>(std::move(name), kind, getter, setter));
  return list.back().get();
}

TzvAttributeSpec* TzvEventObject::FindAttribute(std::string_view name) const noexcept {
  if (!fExtra) return nullptr;
  for (const auto& attribute : fExtra->Attributes)
    if (attribute->Name() == name) return attribute.get();
  return nullptr;
}

void TzvEventObject::AddAttributeConnection(TzvAttributeToAttributeConnection* connection) {
  auto& list = Extra().AttributeConnections;
  // Registering the same connection twice keeps one entry.
  if (std::find(list.begin(), list.end(), connection) == list.end()) list.push_back(connection);
}

void TzvEventObject::RemoveAttributeConnection(TzvAttributeToAttributeConnection* connection) {
  if (fExtra) std::erase(fExtra->AttributeConnections, connection);
}

TzvAttributeToAttributeConnection* TzvEventObject::ConnectAttribute(
    std::string_view name, TzvAttributeToAttributeConnection::Direction direction,
    TzvEventObject* other, std::string_view otherName) {
  // The connection registers itself with both objects. Neither list owns it: it lives until it is
  // deleted through DeleteAttributeConnection, DeleteAttributeConnectionsByKey or DisconnectAll.
  return new TzvAttributeToAttributeConnection(this, std::string(name), other,
                                               std::string(otherName), direction);
}

TzvAttributeToAttributeConnection* TzvEventObject::FindAttributeConnection(
    TzvEventObject* other, std::string_view name, std::string_view otherName) const {
  // A connection matches in either orientation, with the names swapped to fit.
  for (TzvAttributeToAttributeConnection* c : AttributeConnections()) {
    if (c->Source() == this && c->Target() == other && c->SourceName() == name &&
        c->TargetName() == otherName)
      return c;
    if (c->Target() == this && c->Source() == other && c->TargetName() == name &&
        c->SourceName() == otherName)
      return c;
  }
  return nullptr;
}

void TzvEventObject::DeleteAttributeConnection(TzvAttributeToAttributeConnection* connection) {
  delete connection;
}

int TzvEventObject::DeleteAttributeConnectionsByKey(std::string_view name) {
  int deleted = 0;
  for (std::size_t i = fExtra ? fExtra->AttributeConnections.size() : 0; i-- > 0;) {
    // Deleting a connection also takes it out of this list, so the list can shrink below the
    // position the loop has reached.
    if (i >= fExtra->AttributeConnections.size()) continue;
    TzvAttributeToAttributeConnection* c = fExtra->AttributeConnections[i];
    if ((c->Source() == this && c->SourceName() == name) ||
        (c->Target() == this && c->TargetName() == name)) {
      delete c;
      ++deleted;
    }
  }
  return deleted;
}

void TzvEventObject::SetAttribute(std::string_view name, TzvAttributeValue value) {
  TzvAttributeSpec* attribute = FindAttribute(name);
  if (!attribute) throw std::invalid_argument(Describe() + " has no attribute \"" + std::string(name) + "\"");
  // An attribute without a setter takes no value, but its links still propagate.
  if (attribute->Setter()) attribute->Setter()(value);
  RunInFrame([&] { PropagateAttribute(name); });
}

TzvAttributeValue TzvEventObject::GetAttribute(std::string_view name) const {
  TzvAttributeSpec* attribute = FindAttribute(name);
  if (!attribute || !attribute->Getter())
    throw std::invalid_argument(Describe() + " has no readable attribute \"" + std::string(name) + "\"");
  return attribute->Getter()();
}

void TzvEventObject::PropagateAttribute(std::string_view name) {
  if (!fExtra) return;
  // A setter may add or remove links: walk a snapshot and skip links that went meanwhile.
  const std::vector<TzvAttributeToAttributeConnection*> links = fExtra->AttributeConnections;
  for (TzvAttributeToAttributeConnection* c : links) {
    const auto& now = fExtra->AttributeConnections;
    if (std::find(now.begin(), now.end(), c) == now.end()) continue;
    // The source end always pushes forward. The target end pushes back only on BothWays
    // connections.
    if (c->Source() == this && c->SourceName() == name)
      c->Copy(true);
    else if (c->GetDirection() == TzvAttributeToAttributeConnection::BothWays && c->Target() == this &&
             c->TargetName() == name)
      c->Copy(false);
  }
}

// ---------------------------------------------------------------- diagnostics

void TzvEventObject::SetTracing(bool on) noexcept { gTracing = on; }
bool TzvEventObject::Tracing() noexcept { return gTracing.load(std::memory_order_relaxed); }

void TzvEventObject::SetDiagnosticOutput(std::function<void(std::string_view)> output) {
  std::lock_guard lock(DiagnosticLock());
  DiagnosticOutput() = std::move(output);
}

void TzvEventObject::WriteDiagnostic(std::string_view line) {
  std::lock_guard lock(DiagnosticLock());
  // With no output installed, each line goes to stderr with a newline added.
  if (auto& output = DiagnosticOutput())
    output(line);
  else
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void TzvEventObject::ListConnections() const {
  if (!Tracing()) return;
  WriteDiagnostic("Listing: " + ClassName());
  for (const TzvEventDependent* d : Dependents()) WriteDiagnostic(d ? d->Describe() : "nil");
  for (const TzvEventObject* s : Supporters()) WriteDiagnostic("  Supporter:" + s->ClassName());
  for (const TzvAttributeToAttributeConnection* c : AttributeConnections()) {
    const bool from = c->Source() == this;
    const TzvEventObject* other = from ? c->Target() : c->Source();
    WriteDiagnostic(std::string(from ? "Attribute - From:" : "Attribute - To:") + ClassName() + "[" +
                    (from ? c->SourceName() : c->TargetName()) + "] " + (from ? "to:" : "from:") +
                    other->ClassName() + "[" + (from ? c->TargetName() : c->SourceName()) + "]");
  }
}

void TzvEventObject::DebugWrite(std::string_view prefix) const {
  if (Tracing()) WriteDiagnostic(std::string(prefix) + Describe());
}

bool TzvEventObject::IntegrityOK() const {
  // Performs no checks and always reports success.
  if (Tracing()) WriteDiagnostic("Integrity testing is switched off.");
  return true;
}

// ---------------------------------------------------------------- managed objects

bool TzvManagedObject::ReleaseBy(const TzvEventObject* owner) {
  // An owner other than the recorded one is refused. With no owner recorded, any caller may
  // release, and the deletion may be put off by Release.
  if (fOwner && fOwner != owner) return false;
  fOwner = nullptr;
  Release();
  return true;
}
