#pragma once
// Ordered collections of framework objects. A collection does not own its items; items are
// destroyed only through the explicit Free/Release operations. By default it watches its event
// items and drops an item when the item is destroyed; without watching, the item's slot is
// cleared instead.
//
//   TzvCollection parts;                       // or TzvCollectionOf<TzvPart> for typed access
//   parts.Add(part);                           // watched: releasing `part` removes it
//   parts.Connect(view, &TView::OnPartsChanged, TzvCollection::SignalChanged);
//   parts.SetAnnounceChanges(true);            // Changed is raised after every change
//   for (int i = 0; i < parts.Count(); ++i) Use(parts.ItemAt(i));

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ZelObject.h"

// The class items are expected to have: a name and a test (used by checked casts).
struct TzvItemClass {
  const char* Name = "TzvObject";
  bool (*Accepts)(const TzvObject* item) = nullptr;  // null: every object

  template <class T>
  static TzvItemClass Of() noexcept {
    return {typeid(T).name(), [](const TzvObject* item) { return dynamic_cast<const T*>(item) != nullptr; }};
  }
  bool Allows(const TzvObject* item) const noexcept { return !Accepts || !item || Accepts(item); }
};

// A stored signal binding of a collection: `callback` (bound to `target`) is connected to
// `signal` of every event item of the collection.
class TzvSignalEvent {
public:
  TzvSignalEvent(const TzvSignalTag& signal, const TzvCallback& callback, const TzvTarget& target,
                 std::int32_t a, std::int32_t b) noexcept
      : fSignal(&signal), fCallback(callback), fTarget(target), fA(a), fB(b) {}
  bool Matches(const TzvSignalTag& signal, const TzvCallback& callback, const TzvTarget& target,
               std::int32_t a) const noexcept {
    return fSignal == &signal && fCallback == callback && fTarget == target && fA == a;
  }
  // The callback connected for an item (the same bound method for every item).
  const TzvCallback& MethodFor(const TzvObject* item) const noexcept;
  const TzvSignalTag& Signal() const noexcept { return *fSignal; }
  const TzvCallback& Callback() const noexcept { return fCallback; }
  const TzvTarget& Target() const noexcept { return fTarget; }
  std::int32_t A() const noexcept { return fA; }
  std::int32_t B() const noexcept { return fB; }

private:
  const TzvSignalTag* fSignal;
  TzvCallback fCallback;
  TzvTarget fTarget;
  std::int32_t fA;
  std::int32_t fB;
};

class TzvCollection : public TzvEventObject {
public:
  static constexpr TzvSignalTag SignalChanged{"Changed"};

  // Flag bits of the collection's own flag byte.
  static constexpr int BitMark = 0;
  static constexpr int BitSecondMark = 1;
  static constexpr int BitWatchItems = 2;
  static constexpr int BitAnnounceChanges = 3;
  static constexpr int BitKeepSlots = 4;
  static constexpr int BitChangedPending = 5;

  // Text key of an item (for key sorts and FindSorted); ordinal (byte-wise) comparison.
  using KeyFunction = std::function<std::string(const TzvObject* item)>;
  // Whether `a` comes before `b`.
  using Predicate = std::function<bool(const TzvObject* a, const TzvObject* b)>;

  TzvCollection() noexcept = default;
  explicit TzvCollection(TzvItemClass itemClass) noexcept : fItemClass(itemClass) {}
  // Unsubscribes from the items (does not free them) and frees the bindings.
  ~TzvCollection() override;

  // ---- flags
  bool Mark() const noexcept { return Bit(BitMark); }
  void SetMark(bool on) noexcept { SetBit(BitMark, on); }
  bool SecondMark() const noexcept { return Bit(BitSecondMark); }
  void SetSecondMark(bool on) noexcept { SetBit(BitSecondMark, on); }
  // Watching: an item that is destroyed leaves the collection (or, with keep-slots, leaves a
  // null slot) and the change is noted. Not watching: its slot becomes null silently. Either
  // way the collection never holds the address of a destroyed item.
  bool WatchItems() const noexcept { return Bit(BitWatchItems); }
  void SetWatchItems(bool on);
  bool AnnounceChanges() const noexcept { return Bit(BitAnnounceChanges); }
  // Switching announcing on raises Changed at once when a change is pending.
  void SetAnnounceChanges(bool on);
  bool ChangedPending() const noexcept { return Bit(BitChangedPending); }
  void SetChangedPending(bool on) noexcept { SetBit(BitChangedPending, on); }
  bool KeepSlots() const noexcept { return Bit(BitKeepSlots); }
  void SetKeepSlots(bool on) noexcept { SetBit(BitKeepSlots, on); }
  std::uint8_t FlagByte() const noexcept { return fBits; }

  // ---- size and access
  int Count() const noexcept { return static_cast<int>(fItems.size()); }
  bool IsEmpty() const noexcept { return fItems.empty(); }
  bool NotEmpty() const noexcept { return !fItems.empty(); }
  bool ValidIndex(int i) const noexcept { return i >= 0 && i < Count(); }
  // Throws std::out_of_range for a bad index.
  TzvObject* ItemAt(int i) const;
  TzvObject* operator[](int i) const { return ItemAt(i); }
  const std::vector<TzvObject*>& Items() const noexcept { return fItems; }
  // Count of a collection that may be null.
  static int CountOf(const TzvCollection* collection) noexcept {
    return collection ? collection->Count() : 0;
  }
  // Item i of `collection` as a T; throws EzvInvalidCast when it is not a T (null stays null).
  template <class T>
  static T* ItemOf(const TzvCollection& collection, int i) {
    TzvObject* item = collection.ItemAt(i);
    if (!item) return nullptr;
    if (T* typed = dynamic_cast<T*>(item)) return typed;
    throw EzvInvalidCast("collection item is a " + item->ClassName() + ", not the expected class");
  }
  const TzvItemClass& ItemClass() const noexcept { return fItemClass; }
  void SetItemClass(TzvItemClass itemClass) noexcept { fItemClass = itemClass; }

  // ---- item hooks (called for every item that enters or leaves)
  // Connects every binding to the item and, when watching, watches its deletion.
  virtual void ItemAdded(TzvObject* item);
  virtual void ItemRemoved(TzvObject* item);
  // Handler of an item's Deleting: the item's slot becomes null (keep slots) or is removed.
  void ItemDeleting(TzvEventObject* item, const TzvArguments& args);

  // ---- search
  int IndexOf(const TzvObject* item) const noexcept;         // O(n); -1 when absent
  int IndexOfFromEnd(const TzvObject* item) const noexcept;  // O(n); last occurrence
  bool Contains(const TzvObject* item) const noexcept { return IndexOf(item) >= 0; }
  // Contains a non-null item (a null entry never counts).
  bool ContainsItem(const TzvObject* item) const noexcept { return item && Contains(item); }
  template <class T>
  bool ContainsInstance() const noexcept {
    for (TzvObject* item : fItems)
      if (dynamic_cast<T*>(item)) return true;
    return false;
  }
  bool ContainsAny(const TzvCollection& other) const noexcept;  // O(n*m)
  // True when some item of `other` is not in this collection.
  bool LacksAny(const TzvCollection& other) const noexcept;     // O(n*m)
  // Every item of each is in the other.
  bool SameMembers(const TzvCollection& other) const noexcept;  // O(n*m)

  // ---- changes (each notifies: ItemAdded/ItemRemoved, then NoteChange)
  int Add(TzvObject* item);        // returns the index
  int AddUnique(TzvObject* item);  // -1 without adding when present
  void Insert(int index, TzvObject* item);
  // Puts `item` at index; returns the item that was there.
  TzvObject* Replace(int index, TzvObject* item);
  // Replaces the first occurrence of `oldItem`; false when absent.
  bool ReplaceItem(TzvObject* oldItem, TzvObject* newItem);
  // Removes the first occurrence (notifies also when absent). Returns its index or -1.
  int Remove(TzvObject* item);
  // Removes every occurrence; returns how many.
  int RemoveByValue(TzvObject* item);
  // Takes the item at index out of the collection (not destroyed).
  TzvObject* Extract(int index);
  // Extracts the item at index and destroys it (event objects: Release).
  void Delete(int index);
  // Deletes the items from the higher index down to the lower, both included.
  void DeleteRange(int a, int b);
  void Clear();
  void AddAll(const TzvCollection& other);
  void RemoveAll(const TzvCollection& other);   // Remove for each item of other
  void AddMissing(const TzvCollection& other);  // adds the items not present
  void RemoveCommon(const TzvCollection& other);  // removes every item also in other
  void KeepCommon(const TzvCollection& other);    // extracts every item not in other
  void Reverse();

  // ---- freeing items. Each takes every item out of the collection (one change), then frees
  // the former items front to back: nested collections are emptied and released recursively,
  // event objects released, plain objects deleted; null entries skipped. O(n).
  void FreeAll();
  // Like FreeAll, but managed objects go through ReleaseBy(owner): one owned by somebody else
  // is only taken out.
  void FreeAllOwnedBy(const TzvEventObject* owner);
  // Releases event items (nested collections emptied the same way first); plain items are
  // only taken out.
  void ReleaseAllDeep();
  // Releases event items without looking into nested collections; plain items taken out.
  void ReleaseAll();
  // Destroys the items without looking into nested collections (event objects are released,
  // others deleted).
  void FreeAllPlain();
  void FreeAllAndRelease();
  void FreeAllOwnedByAndRelease(const TzvEventObject* owner);

  // ---- sorting (quicksort through Replace, so every swap notifies)
  void SortByKey(const KeyFunction& key);
  void SortRange(int first, int last, const KeyFunction& key);
  void SortBy(const Predicate& before);
  void SortRangeBy(int first, int last, const Predicate& before);
  bool IsSortedBy(const Predicate& before) const;
  // Binary search in a collection sorted by `key`: sets `index` to where `wanted` is or would
  // be inserted; true only when the item there has exactly that key. O(log n) key calls.
  bool FindSorted(std::string_view wanted, int& index, const KeyFunction& key) const;

  // ---- signal bindings: connect a target's handler to a signal of every item
  TzvSignalEvent* AddSignalBinding(const TzvSignalTag& signal, const TzvCallback& callback,
                                   const TzvTarget& target, std::int32_t a = 0, std::int32_t b = 0);
  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  TzvSignalEvent* AddSignalBinding(const TzvSignalTag& signal, T* target, M method,
                                   std::int32_t a = 0, std::int32_t b = 0) {
    return AddSignalBinding(signal, TzvCallback::Method(target, method), TzvTarget(target), a, b);
  }
  // Disconnects the binding from every item and frees it; false when there is none.
  bool RemoveSignalBinding(const TzvSignalTag& signal, const TzvCallback& callback,
                           const TzvTarget& target, std::int32_t a = 0);
  TzvSignalEvent* FindBinding(const TzvSignalTag& signal, const TzvCallback& callback,
                              const TzvTarget& target, std::int32_t a = 0) const noexcept;
  int BindingCount() const noexcept { return static_cast<int>(fBindings.size()); }
  TzvSignalEvent* BindingAt(int i) const { return fBindings.at(static_cast<std::size_t>(i)).get(); }
  void BindAll(const TzvSignalEvent& binding);    // connects one binding to every item
  void UnbindAll(const TzvSignalEvent& binding);  // disconnects it from every item
  void BindItem(TzvObject* item);                 // connects every binding to the item
  void UnbindItem(TzvObject* item);
  void ConnectBinding(const TzvSignalEvent& binding, TzvObject* item);
  void DisconnectBinding(const TzvSignalEvent& binding, TzvObject* item);
  void FreeBindings();

  // ---- change announcement
  // Records a change; raises Changed at once when announcing.
  void NoteChange();
  // Raises Changed when a change is pending.
  void FlushChange();
  // Raises Changed with the pack (collection) and the collection as sender.
  void Changed();
  void ChangedWithValues(std::int32_t a, std::int32_t b);

  // A new empty collection of the same class, with the item class and flag byte, holding the
  // same items (so watching and bindings apply to it too).
  virtual std::unique_ptr<TzvCollection> Clone() const;
  // Diagnostic listing of the items (tracing only).
  void ListItems(std::string_view prefix) const;

protected:
  // Creates an empty collection of the most derived class (used by Clone).
  virtual std::unique_ptr<TzvCollection> CreateEmpty() const;

private:
  bool Bit(int bit) const noexcept { return (fBits >> bit) & 1u; }
  void SetBit(int bit, bool on) noexcept {
    fBits = static_cast<std::uint8_t>(on ? fBits | (1u << bit) : fBits & ~(1u << bit));
  }
  void Watch(TzvObject* item);
  void Unwatch(TzvObject* item);
  enum class FreeMode { FreeAll, OwnedBy, ReleaseDeep, ReleaseFlat, Plain };
  void EmptyAndFree(FreeMode mode, const TzvEventObject* owner);
  static void Dispose(TzvObject* item, FreeMode mode, const TzvEventObject* owner);

  std::vector<TzvObject*> fItems;
  std::vector<std::unique_ptr<TzvSignalEvent>> fBindings;
  TzvItemClass fItemClass;
  std::uint8_t fBits = 1u << BitWatchItems;
};

// Typed view of a collection whose items are T (or null): At() and iteration give T*.
template <class T>
class TzvCollectionOf : public TzvCollection {
public:
  TzvCollectionOf() noexcept : TzvCollection(TzvItemClass::Of<T>()) {}
  T* At(int i) const { return static_cast<T*>(ItemAt(i)); }
  int Add(T* item) { return TzvCollection::Add(item); }
  auto begin() const noexcept { return Iterator{Items().data()}; }
  auto end() const noexcept { return Iterator{Items().data() + Items().size()}; }

protected:
  std::unique_ptr<TzvCollection> CreateEmpty() const override {
    return std::make_unique<TzvCollectionOf<T>>();
  }

private:
  struct Iterator {
    TzvObject* const* fAt;
    T* operator*() const noexcept { return static_cast<T*>(*fAt); }
    Iterator& operator++() noexcept {
      ++fAt;
      return *this;
    }
    bool operator==(const Iterator&) const noexcept = default;
  };
};

// Plain sortable list of pointers (no notification, no ownership).
class TzvList {
public:
  using KeyFunction = std::function<std::string(const void* item)>;
  using Predicate = std::function<bool(const void* a, const void* b)>;

  int Count() const noexcept { return static_cast<int>(fItems.size()); }
  void* Get(int i) const { return fItems.at(static_cast<std::size_t>(i)); }
  void Put(int i, void* item) { fItems.at(static_cast<std::size_t>(i)) = item; }
  int Add(void* item) {
    fItems.push_back(item);
    return Count() - 1;
  }
  void Insert(int i, void* item) { fItems.insert(fItems.begin() + i, item); }
  void Delete(int i) { fItems.erase(fItems.begin() + i); }
  int IndexOf(const void* item) const noexcept;
  void Clear() noexcept { fItems.clear(); }
  std::vector<void*>& Items() noexcept { return fItems; }
  const std::vector<void*>& Items() const noexcept { return fItems; }

  // The same algorithms as TzvCollection, on the raw entries.
  void SortByKey(const KeyFunction& key);
  void SortBy(const Predicate& before);
  bool IsSortedBy(const Predicate& before) const;
  bool FindSorted(std::string_view wanted, int& index, const KeyFunction& key) const;

private:
  std::vector<void*> fItems;
};
