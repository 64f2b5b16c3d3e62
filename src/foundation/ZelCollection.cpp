/*
 * Implements an ordered, non-owning collection of framework objects and a plain pointer list,
 * which share one quicksort and one binary search. Each membership change of a collection goes
 * through ItemAdded or ItemRemoved, which subscribe or unsubscribe the item's deletion watch and
 * every stored signal binding. It then goes through NoteChange, which raises Changed at once or
 * leaves it pending until announcing is switched on. Freeing empties the vector in one step before
 * any item is disposed of. The deletion handler nulls or erases the slot of a destroyed item.
 */
#include "foundation/ZelCollection.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Recursive quicksort over positions [first, last] with the middle item as pivot: the left
// index advances while its value comes before the pivot, the right one retreats while the
// pivot comes before its value; out-of-order pairs are swapped. The bounds checks only matter
// for a predicate that is not a strict ordering (they keep the indices inside the range).
template <class Value, class Get, class Before, class Swap>
void QuickSort(int first, int last, const Get& get, const Before& before, const Swap& swap) {
  int i = first;
  int j = last;
  // The pivot is held by value because swaps move the item it came from; for [3,1,2] over 0..2 the
  // pivot is position 1's value, 1.
  const Value pivot = get(first + (last - first) / 2);
  // Trace for [3,1,2]: i stays at 0 because 3 is not before 1, and j drops to 1. Positions 0 and 1
  // swap to give [1,3,2], then i=1 and j=0 end the pass. Only 1..2 recurses, and its single swap
  // yields [1,2,3].
  do {
    while (i < last && before(get(i), pivot)) ++i;
    while (j > first && before(pivot, get(j))) --j;
    if (i <= j) {
      // When both indices meet at one position it is stepped past without a swap, so no swap
      // callback fires for it.
      if (i != j) swap(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
  // After the pass, first..j holds values not after the pivot and i..last holds values not before
  // it; a side of one element or none is not recursed into.
  if (first < j) QuickSort<Value>(first, j, get, before, swap);
  if (i < last) QuickSort<Value>(i, last, get, before, swap);
}

// Binary search for `wanted` among `count` keys sorted ordinally.
template <class KeyAt>
bool FindSortedKey(std::string_view wanted, int count, int& index, const KeyAt& keyAt) {
  int low = 0;
  // high starts one past the last key, so a wanted key greater than every key yields index ==
  // count.
  int high = count;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (keyAt(middle) < wanted)
      low = middle + 1;
    else
      high = middle;
  }
  // For keys a, c, e and wanted d: middle 1 (c < d) sets low to 2, and middle 2 (e is not < d)
  // sets high to 2, giving index 2 and false. Wanted c gives index 1 and true.
  index = low;
  // The low < count test covers an insertion point past the end; an empty range gives index 0 and
  // false.
  return low < count && keyAt(low) == wanted;
}

template <class Item, class Before>
bool IsSorted(const std::vector<Item>& items, const Before& before) {
  // Every adjacent pair must satisfy before, so under a strict ordering equal neighbours make the
  // result false; zero or one item counts as sorted.
  for (std::size_t i = 1; i < items.size(); ++i)
    if (!before(items[i - 1], items[i])) return false;
  return true;
}

void CheckRange(int index, int count) {
  // count - 1 in the message reads -1 for an empty collection, where every index throws.
  if (index < 0 || index >= count)
    throw std::out_of_range("collection index " + std::to_string(index) + " outside 0.." +
                            std::to_string(count - 1));
}

}  // namespace

// ---------------------------------------------------------------- signal event

const TzvCallback& TzvSignalEvent::MethodFor(const TzvObject*) const noexcept { return fCallback; }

// ---------------------------------------------------------------- collection

TzvCollection::~TzvCollection() {
  // The watches on the items go with this object's supporters (base destructor).
  FreeBindings();
}

void TzvCollection::SetWatchItems(bool on) {
  // Only what happens at an item's destruction changes: the deletion watch itself stays
  // (see ItemDeleting).
  SetBit(BitWatchItems, on);
}

void TzvCollection::SetAnnounceChanges(bool on) {
  const bool was = AnnounceChanges();
  SetBit(BitAnnounceChanges, on);
  // Only a switch from off to on flushes; switching off leaves any pending change for a later
  // NoteChange or switch-on.
  if (on && !was) FlushChange();
}

TzvObject* TzvCollection::ItemAt(int i) const {
  CheckRange(i, Count());
  return fItems[static_cast<std::size_t>(i)];
}

void TzvCollection::Watch(TzvObject* item) {
  // Non-event objects have no signals, so they are never watched and are held only as addresses.
  if (TzvEventObject* event = item ? item->AsEventObject() : nullptr)
    event->Connect(this, &TzvCollection::ItemDeleting, SignalDeleting, 0, KindWatch);
}

void TzvCollection::Unwatch(TzvObject* item) {
  if (TzvEventObject* event = item ? item->AsEventObject() : nullptr)
    event->Disconnect(this, &TzvCollection::ItemDeleting, SignalDeleting);
}

// Every event item's deletion is watched, whether or not the collection watches its items:
// an unwatched collection that kept the address of a destroyed item would later reach freed
// memory (reading the item, or unbinding its signal bindings when the collection goes).
void TzvCollection::ItemAdded(TzvObject* item) {
  // Null and non-event items have nothing to subscribe to, so no binding or watch is made for
  // them.
  if (!item || !item->AsEventObject()) return;
  BindItem(item);
  Watch(item);
}

void TzvCollection::ItemRemoved(TzvObject* item) {
  if (!item || !item->AsEventObject()) return;
  UnbindItem(item);
  Unwatch(item);
}

void TzvCollection::ItemDeleting(TzvEventObject* item, const TzvArguments&) {
  // The stored pointers are TzvObject*, so the item is converted to that type before it is
  // compared with the slots.
  TzvObject* gone = item;
  if (!WatchItems()) {
    // Not watching: the collection keeps its shape (count and positions) and is not told of a
    // change, but the slot no longer points at the destroyed item.
    std::replace(fItems.begin(), fItems.end(), gone, static_cast<TzvObject*>(nullptr));
    return;
  }
  // Keep-slots leaves a null at every position that held the item, so indices are preserved;
  // otherwise every occurrence is erased and later items shift down.
  if (KeepSlots())
    std::replace(fItems.begin(), fItems.end(), gone, static_cast<TzvObject*>(nullptr));
  else
    std::erase(fItems, gone);
  // The item's subscriptions (watch, bindings) go with it.
  NoteChange();
}

int TzvCollection::IndexOf(const TzvObject* item) const noexcept {
  auto found = std::find(fItems.begin(), fItems.end(), item);
  return found == fItems.end() ? -1 : static_cast<int>(found - fItems.begin());
}

int TzvCollection::IndexOfFromEnd(const TzvObject* item) const noexcept {
  // i-- > 0 tests before decrementing, so the loop visits Count()-1 down to 0 and does nothing for
  // an empty collection.
  for (int i = Count(); i-- > 0;)
    if (fItems[static_cast<std::size_t>(i)] == item) return i;
  return -1;
}

bool TzvCollection::ContainsAny(const TzvCollection& other) const noexcept {
  // An empty other gives false here, and LacksAny likewise gives false for an empty other.
  return std::any_of(other.fItems.begin(), other.fItems.end(), [&](TzvObject* item) { return Contains(item); });
}

bool TzvCollection::LacksAny(const TzvCollection& other) const noexcept {
  return std::any_of(other.fItems.begin(), other.fItems.end(), [&](TzvObject* item) { return !Contains(item); });
}

bool TzvCollection::SameMembers(const TzvCollection& other) const noexcept {
  // Only membership counts, not multiplicity or order: [a, a, b] and [b, a] have the same members,
  // as do two empty collections.
  return !LacksAny(other) && !other.LacksAny(*this);
}

// ---------------------------------------------------------------- changes

int TzvCollection::Add(TzvObject* item) {
  // The item is stored before ItemAdded runs, so subscriptions and any Changed handler already
  // find it in place.
  fItems.push_back(item);
  ItemAdded(item);
  NoteChange();
  return Count() - 1;
}

int TzvCollection::AddUnique(TzvObject* item) {
  // Presence is tested by address, so a null already held also makes AddUnique return -1.
  if (Contains(item)) return -1;
  return Add(item);
}

void TzvCollection::Insert(int index, TzvObject* item) {
  // index == Count() is accepted and appends.
  if (index < 0 || index > Count())
    throw std::out_of_range("collection insert position " + std::to_string(index) + " outside 0.." +
                            std::to_string(Count()));
  fItems.insert(fItems.begin() + index, item);
  ItemAdded(item);
  NoteChange();
}

TzvObject* TzvCollection::Replace(int index, TzvObject* item) {
  CheckRange(index, Count());
  TzvObject* old = std::exchange(fItems[static_cast<std::size_t>(index)], item);
  // Putting the same item back keeps its subscriptions untouched, but a change is still noted.
  if (old != item) {
    ItemRemoved(old);
    ItemAdded(item);
  }
  NoteChange();
  return old;
}

bool TzvCollection::ReplaceItem(TzvObject* oldItem, TzvObject* newItem) {
  const int index = IndexOf(oldItem);
  if (index < 0) return false;
  Replace(index, newItem);
  return true;
}

int TzvCollection::Remove(TzvObject* item) {
  const int index = IndexOf(item);
  if (index >= 0) {
    // Only the first occurrence is erased; other slots holding the same address stay.
    fItems.erase(fItems.begin() + index);
    ItemRemoved(item);
  }
  NoteChange();
  return index;
}

int TzvCollection::RemoveByValue(TzvObject* item) {
  int removed = 0;
  // Walking from the end keeps unvisited positions valid while erasing; ItemRemoved runs once for
  // each erased occurrence.
  for (int i = Count(); i-- > 0;) {
    if (fItems[static_cast<std::size_t>(i)] != item) continue;
    fItems.erase(fItems.begin() + i);
    ItemRemoved(item);
    ++removed;
  }
  // A single change is noted for the whole call, even when nothing matched.
  NoteChange();
  return removed;
}

TzvObject* TzvCollection::Extract(int index) {
  CheckRange(index, Count());
  TzvObject* item = fItems[static_cast<std::size_t>(index)];
  fItems.erase(fItems.begin() + index);
  ItemRemoved(item);
  NoteChange();
  return item;
}

// Disposal uses FreeMode::Plain: an event item is released, a plain object is deleted, and a
// nested collection's items are not touched.
void TzvCollection::Delete(int index) { Dispose(Extract(index), FreeMode::Plain, nullptr); }

void TzvCollection::DeleteRange(int a, int b) {
  // Both ends are range-checked before anything is deleted, so a bad bound throws with nothing
  // changed. Going from b down keeps the lower indices valid; DeleteRange(3,1) deletes 3, 2, 1 and
  // notes three changes.
  if (a > b) std::swap(a, b);
  CheckRange(a, Count());
  CheckRange(b, Count());
  for (int i = b; i >= a; --i) Delete(i);
}

void TzvCollection::Clear() {
  std::vector<TzvObject*> items;
  // Swapping the vector out first means the collection is already empty while the ItemRemoved
  // hooks run; the items are not freed.
  items.swap(fItems);
  for (TzvObject* item : items) ItemRemoved(item);
  NoteChange();
}

void TzvCollection::AddAll(const TzvCollection& other) {
  const std::vector<TzvObject*> items = other.fItems;  // `other` may be this collection
  for (TzvObject* item : items) Add(item);
}

void TzvCollection::RemoveAll(const TzvCollection& other) {
  // Copied because Remove alters fItems, and other may be this collection.
  const std::vector<TzvObject*> items = other.fItems;
  for (TzvObject* item : items) Remove(item);
}

void TzvCollection::AddMissing(const TzvCollection& other) {
  const std::vector<TzvObject*> items = other.fItems;
  for (TzvObject* item : items)
    if (!Contains(item)) Add(item);
}

void TzvCollection::RemoveCommon(const TzvCollection& other) {
  for (int i = Count(); i-- > 0;)
    if (i < Count() && other.Contains(fItems[static_cast<std::size_t>(i)])) Extract(i);
}

void TzvCollection::KeepCommon(const TzvCollection& other) {
  for (int i = Count(); i-- > 0;)
    if (i < Count() && !other.Contains(fItems[static_cast<std::size_t>(i)])) Extract(i);
}

void TzvCollection::Reverse() {
  // Fewer than two items cannot change order, so no change is noted.
  if (fItems.size() < 2) return;
  std::reverse(fItems.begin(), fItems.end());
  NoteChange();
}

// ---------------------------------------------------------------- freeing

void TzvCollection::Dispose(TzvObject* item, FreeMode mode, const TzvEventObject* owner) {
  // Null entries are skipped in every mode.
  if (!item) return;
  TzvEventObject* event = item->AsEventObject();
  if (!event) {
    // Plain objects are deleted by FreeAll, OwnedBy and Plain; the two Release modes only drop
    // them from the collection.
    if (mode == FreeMode::FreeAll || mode == FreeMode::OwnedBy || mode == FreeMode::Plain) delete item;
    return;
  }
  // For FreeAll, OwnedBy and ReleaseDeep, a nested collection is first emptied with the same mode
  // and owner, then released itself below.
  if (mode != FreeMode::ReleaseFlat && mode != FreeMode::Plain) {
    if (auto* nested = dynamic_cast<TzvCollection*>(event)) nested->EmptyAndFree(mode, owner);
  }
  if (mode == FreeMode::OwnedBy) {
    // In OwnedBy mode a managed object goes through ReleaseBy(owner) instead of the plain Release.
    if (auto* managed = dynamic_cast<TzvManagedObject*>(event)) {
      managed->ReleaseBy(owner);
      return;
    }
  }
  event->Release();
}

void TzvCollection::EmptyAndFree(FreeMode mode, const TzvEventObject* owner) {
  // The collection is emptied in one step first, so that nothing freed below (or anyone told
  // of it) meets a collection still holding half-freed items. O(n).
  std::vector<TzvObject*> items;
  items.swap(fItems);
  for (TzvObject* item : items) ItemRemoved(item);
  NoteChange();
  // Disposal runs over the local copy, so items added to the collection during disposal are not
  // freed here.
  for (TzvObject* item : items) Dispose(item, mode, owner);
}

void TzvCollection::FreeAll() { EmptyAndFree(FreeMode::FreeAll, nullptr); }
void TzvCollection::FreeAllOwnedBy(const TzvEventObject* owner) { EmptyAndFree(FreeMode::OwnedBy, owner); }
void TzvCollection::ReleaseAllDeep() { EmptyAndFree(FreeMode::ReleaseDeep, nullptr); }
void TzvCollection::ReleaseAll() { EmptyAndFree(FreeMode::ReleaseFlat, nullptr); }
void TzvCollection::FreeAllPlain() { EmptyAndFree(FreeMode::Plain, nullptr); }

void TzvCollection::FreeAllAndRelease() {
  FreeAll();
  // The collection's own Release comes only after all its items are freed.
  Release();
}

void TzvCollection::FreeAllOwnedByAndRelease(const TzvEventObject* owner) {
  FreeAllOwnedBy(owner);
  Release();
}

// ---------------------------------------------------------------- sorting

void TzvCollection::SortByKey(const KeyFunction& key) { SortRange(0, Count() - 1, key); }

void TzvCollection::SortRange(int first, int last, const KeyFunction& key) {
  // Ranges of zero or one item return before the range checks, so sorting an empty collection
  // (last = -1) does nothing.
  if (first >= last) return;
  CheckRange(first, Count());
  CheckRange(last, Count());
  // Keys are computed once per item and swapped along with the items.
  std::vector<std::string> keys;
  keys.reserve(static_cast<std::size_t>(last - first + 1));
  // keys[k] holds the key of position first + k; swaps keep that pairing, so key is called exactly
  // last - first + 1 times.
  for (int i = first; i <= last; ++i) keys.push_back(key(fItems[static_cast<std::size_t>(i)]));
  const auto keyAt = [&](int i) -> const std::string& { return keys[static_cast<std::size_t>(i - first)]; };
  const auto swap = [&](int i, int j) {
    std::swap(keys[static_cast<std::size_t>(i - first)], keys[static_cast<std::size_t>(j - first)]);
    std::swap(fItems[static_cast<std::size_t>(i)], fItems[static_cast<std::size_t>(j)]);
    // With announcing on, Changed is raised once for every swap, not once per sort.
    NoteChange();
  };
  // std::less on std::string compares byte by byte, which gives the ordinal order that FindSorted
  // expects.
  QuickSort<std::string>(first, last, keyAt, std::less<std::string>(), swap);
}

void TzvCollection::SortBy(const Predicate& before) { SortRangeBy(0, Count() - 1, before); }

void TzvCollection::SortRangeBy(int first, int last, const Predicate& before) {
  if (first >= last) return;
  CheckRange(first, Count());
  CheckRange(last, Count());
  const auto itemAt = [&](int i) { return fItems[static_cast<std::size_t>(i)]; };
  // Swapping keeps the membership, so the items' watches and bindings stay as they are.
  const auto swap = [&](int i, int j) {
    std::swap(fItems[static_cast<std::size_t>(i)], fItems[static_cast<std::size_t>(j)]);
    NoteChange();
  };
  QuickSort<TzvObject*>(first, last, itemAt, before, swap);
}

bool TzvCollection::IsSortedBy(const Predicate& before) const { return IsSorted(fItems, before); }

bool TzvCollection::FindSorted(std::string_view wanted, int& index, const KeyFunction& key) const {
  // The key is recomputed at each probe; nothing is cached between calls.
  return FindSortedKey(wanted, Count(), index,
                       [&](int i) { return key(fItems[static_cast<std::size_t>(i)]); });
}

// ---------------------------------------------------------------- bindings

TzvSignalEvent* TzvCollection::AddSignalBinding(const TzvSignalTag& signal, const TzvCallback& callback,
                                                const TzvTarget& target, std::int32_t a, std::int32_t b) {
  // The binding is connected to every current item at once; items added later get it through
  // ItemAdded and BindItem.
  fBindings.push_back(std::make_unique<TzvSignalEvent>(signal, callback, target, a, b));
  BindAll(*fBindings.back());
  return fBindings.back().get();
}

bool TzvCollection::RemoveSignalBinding(const TzvSignalTag& signal, const TzvCallback& callback,
                                        const TzvTarget& target, std::int32_t a) {
  for (auto it = fBindings.begin(); it != fBindings.end(); ++it) {
    // B is not compared, so the first binding matching signal, callback, target and A is the one
    // removed.
    if (!(*it)->Matches(signal, callback, target, a)) continue;
    // The binding is taken out of fBindings before it is disconnected, and it is freed when this
    // scope ends.
    std::unique_ptr<TzvSignalEvent> binding = std::move(*it);
    fBindings.erase(it);
    UnbindAll(*binding);
    return true;
  }
  return false;
}

TzvSignalEvent* TzvCollection::FindBinding(const TzvSignalTag& signal, const TzvCallback& callback,
                                           const TzvTarget& target, std::int32_t a) const noexcept {
  for (const auto& binding : fBindings)
    if (binding->Matches(signal, callback, target, a)) return binding.get();
  return nullptr;
}

void TzvCollection::BindAll(const TzvSignalEvent& binding) {
  for (TzvObject* item : fItems) ConnectBinding(binding, item);
}

void TzvCollection::UnbindAll(const TzvSignalEvent& binding) {
  for (TzvObject* item : fItems) DisconnectBinding(binding, item);
}

void TzvCollection::BindItem(TzvObject* item) {
  for (const auto& binding : fBindings) ConnectBinding(*binding, item);
}

void TzvCollection::UnbindItem(TzvObject* item) {
  for (const auto& binding : fBindings) DisconnectBinding(*binding, item);
}

void TzvCollection::ConnectBinding(const TzvSignalEvent& binding, TzvObject* item) {
  // The same callback, target, signal and A value are connected to each event item; null and plain
  // items are skipped.
  if (TzvEventObject* event = item ? item->AsEventObject() : nullptr)
    event->Connect(binding.Target(), KindGeneral, binding.MethodFor(item), binding.Signal(), binding.A());
}

void TzvCollection::DisconnectBinding(const TzvSignalEvent& binding, TzvObject* item) {
  if (TzvEventObject* event = item ? item->AsEventObject() : nullptr)
    event->Disconnect(binding.Target(), binding.MethodFor(item), binding.Signal());
}

void TzvCollection::FreeBindings() {
  while (!fBindings.empty()) {
    // Bindings are taken from the back, and each leaves fBindings before it is disconnected from
    // the items.
    std::unique_ptr<TzvSignalEvent> binding = std::move(fBindings.back());
    fBindings.pop_back();
    UnbindAll(*binding);
  }
}

// ---------------------------------------------------------------- announcement

void TzvCollection::NoteChange() {
  // While announcing is off, any number of changes collapse into one pending Changed; while on,
  // FlushChange clears the flag at once.
  SetChangedPending(true);
  if (AnnounceChanges()) FlushChange();
}

void TzvCollection::FlushChange() {
  if (!ChangedPending()) return;
  // The flag is cleared before Changed is emitted, so a handler that changes the collection again
  // sets it anew.
  SetChangedPending(false);
  Changed();
}

void TzvCollection::Changed() { Emit(SignalChanged, TzvArguments::Of(this), this); }

void TzvCollection::ChangedWithValues(std::int32_t a, std::int32_t b) {
  Emit(SignalChanged, TzvArguments::Of(this, a, b), this);
}

std::unique_ptr<TzvCollection> TzvCollection::CreateEmpty() const { return std::make_unique<TzvCollection>(); }

std::unique_ptr<TzvCollection> TzvCollection::Clone() const {
  std::unique_ptr<TzvCollection> copy = CreateEmpty();
  copy->fItemClass = fItemClass;
  // The flag byte is copied before the items are added, so the copy's announcing setting decides
  // whether those Adds raise Changed.
  copy->fBits = fBits;
  // Bindings are not copied, so these Adds connect nothing; each event item is only watched by the
  // copy.
  for (TzvObject* item : fItems) copy->Add(item);
  return copy;
}

void TzvCollection::ListItems(std::string_view prefix) const {
  // Nothing is formatted unless tracing is on.
  if (!Tracing()) return;
  for (const TzvObject* item : fItems) {
    const TzvEventObject* event = item ? item->AsEventObject() : nullptr;
    // An event item describes itself, a plain item gives its class name, and a null slot prints as
    // nil.
    WriteDiagnostic(std::string(prefix) + (event ? event->Describe() : item ? item->ClassName() : "nil"));
  }
}

// ---------------------------------------------------------------- plain list

int TzvList::IndexOf(const void* item) const noexcept {
  auto found = std::find(fItems.begin(), fItems.end(), item);
  return found == fItems.end() ? -1 : static_cast<int>(found - fItems.begin());
}

void TzvList::SortByKey(const KeyFunction& key) {
  // Fewer than two entries need no sort; unlike the collection sorts, nothing is notified here.
  if (Count() < 2) return;
  std::vector<std::string> keys;
  keys.reserve(fItems.size());
  for (const void* item : fItems) keys.push_back(key(item));
  const auto keyAt = [&](int i) -> const std::string& { return keys[static_cast<std::size_t>(i)]; };
  const auto swap = [&](int i, int j) {
    std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
    std::swap(fItems[static_cast<std::size_t>(i)], fItems[static_cast<std::size_t>(j)]);
  };
  // Keys are computed once per entry and swapped along with the entries, as in
  // TzvCollection::SortRange.
  QuickSort<std::string>(0, Count() - 1, keyAt, std::less<std::string>(), swap);
}

void TzvList::SortBy(const Predicate& before) {
  if (Count() < 2) return;
  const auto itemAt = [&](int i) -> const void* { return fItems[static_cast<std::size_t>(i)]; };
  const auto swap = [&](int i, int j) {
    std::swap(fItems[static_cast<std::size_t>(i)], fItems[static_cast<std::size_t>(j)]);
  };
  QuickSort<const void*>(0, Count() - 1, itemAt, before, swap);
}

bool TzvList::IsSortedBy(const Predicate& before) const { return IsSorted(fItems, before); }

bool TzvList::FindSorted(std::string_view wanted, int& index, const KeyFunction& key) const {
  return FindSortedKey(wanted, Count(), index, [&](int i) { return key(fItems[static_cast<std::size_t>(i)]); });
}
