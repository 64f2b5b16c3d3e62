/*
 * Tests TzvCollection and TzvList. Items added to a watching collection leave it, or leave a null
 * slot, when they are released. Changes are either queued or announced at once. The tests also
 * cover sorting and sorted search, set operations, freeing with respect for owners, signal
 * bindings passed on to members, cloning, checked access, and plain TzvList sorting of raw
 * pointers. TzvItem records its destruction, TzvChangeCounter counts signals, and the Letters
 * fixture builds a collection of single-letter items for these checks.
 */
#include "foundation/ZelCollection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A named item that records its destruction in a shared log.
class TzvItem : public TzvEventObject {
public:
  // Used by BindingsFollowItemsInAndOut to show that a binding on the collection reaches items
  // added both before and after the binding was made.
  static constexpr TzvSignalTag SignalMoved{"Moved"};

  // When gone is null, destruction is not logged; otherwise the name is appended to it on
  // destruction.
  TzvItem(std::string name, std::vector<std::string>* gone = nullptr) : fGone(gone) { SetName(name); }
  // Appending on destruction lets tests compare the exact order of deletions, as in DeleteRange
  // and FreeAllOwnedBy.
  ~TzvItem() override {
    if (fGone) fGone->push_back(GetName());
  }

private:
  // Not owned; it points at a vector that the test keeps alive longer than the item.
  std::vector<std::string>* fGone;
};

// A plain (non-event) item.
struct TzvPlainItem : TzvObject {
  // Derives from TzvObject rather than TzvEventObject, so tests can show how event-less items are
  // freed or only taken out. The counter must outlive the item.
  explicit TzvPlainItem(int* deleted) : fDeleted(deleted) {}
  ~TzvPlainItem() override { ++*fDeleted; }
  int* fDeleted;
};

class TzvChangeCounter : public TzvEventObject {
public:
  // Besides counting, it checks that the first argument object is the emitting source.
  void OnChanged(TzvEventObject* source, const TzvArguments& args) {
    ++changes;
    EXPECT_EQ(args.Object(0), source);
  }
  // Records names in the order items emit SignalMoved, so the test can see which members the
  // binding reaches.
  void OnMoved(TzvEventObject* source) { moved.push_back(source->GetName()); }
  int changes = 0;
  std::vector<std::string> moved;
};

// Maps null slots to "-" so they show up in Names. It also serves as the sort and search key.
std::string NameOf(const TzvObject* item) { return item ? item->AsEventObject()->GetName() : "-"; }

// Lists item names in collection order, null slots included.
std::vector<std::string> Names(const TzvCollection& collection) {
  std::vector<std::string> names;
  for (TzvObject* item : collection.Items()) names.push_back(NameOf(item));
  return names;
}

// A collection of items named by the given letters (the items live as long as the fixture).
struct Letters {
  // Each letter becomes one heap item. It is kept in owned, for the destructor, and also added to
  // the collection, which watches it.
  explicit Letters(std::string_view letters, std::vector<std::string>* gone = nullptr) {
    for (char c : letters) {
      TzvItem* item = new TzvItem(std::string(1, c), gone);
      owned.push_back(item);
      collection.Add(item);
    }
  }
  // Only items still in owned are released, so a test that releases an item itself must first pop
  // it from owned.
  ~Letters() {
    for (TzvItem* item : owned) item->Release();
  }
  // Indexes owned in the order the letters were given, not the collection's current order.
  TzvItem* operator[](int i) const { return owned[static_cast<std::size_t>(i)]; }
  std::vector<TzvItem*> owned;
  TzvCollection collection;
};

TEST(CollectionTest, WatchedItemLeavesWhenReleasedOrLeavesANullSlot) {
  struct Case {
    bool keepSlots;
    std::vector<std::string> after;
  };
  // Releasing b removes it and gives a, c; with keep slots on, its slot stays as null and gives a,
  // -, c.
  for (const Case& c : {Case{false, {"a", "c"}}, Case{true, {"a", "-", "c"}}}) {
    SCOPED_TRACE(c.keepSlots ? "keep slots" : "remove");
    TzvCollection collection;
    EXPECT_TRUE(collection.WatchItems());  // on by default
    collection.SetKeepSlots(c.keepSlots);
    TzvItem a("a"), c3("c");
    auto* b = new TzvItem("b");
    collection.Add(&a);
    collection.Add(b);
    collection.Add(&c3);
    // b is watched, so its release updates the collection. Announcing is off by default, so the
    // change only stays pending.
    b->Release();
    EXPECT_EQ(Names(collection), c.after);
    EXPECT_TRUE(collection.ChangedPending());
  }
}

TEST(CollectionTest, UnwatchedItemsKeepTheirSlotButNeverADanglingAddress) {
  TzvCollection collection;
  collection.SetWatchItems(false);
  TzvItem a("a");
  collection.Add(&a);
  collection.SetWatchItems(true);
  // Adding a while unwatched and then removing it while watched must leave no watch in either
  // direction.
  collection.Remove(&a);
  EXPECT_EQ(a.DependentCount(), 0);
  EXPECT_EQ(collection.SupporterCount(), 0);

  // Not watching: a destroyed item leaves a null slot, the count stays, nothing is announced.
  collection.SetWatchItems(false);
  // Clears the pending flag left by the earlier add and remove.
  collection.SetChangedPending(false);
  auto* b = new TzvItem("b");
  TzvItem c("c");
  collection.Add(b);
  collection.Add(&c);
  // The adds set pending again; clearing it here means the check below sees only what the release
  // did.
  collection.SetChangedPending(false);
  // Destroyed while unwatched: the slot becomes null without being removed or announced.
  b->Release();
  ASSERT_EQ(collection.Count(), 2);
  EXPECT_EQ(collection.ItemAt(0), nullptr);
  EXPECT_EQ(collection.ItemAt(1), &c);
  EXPECT_FALSE(collection.ChangedPending());
}

// Regression: an unwatched collection with signal bindings unbound them from items that had
// been destroyed (freed memory) when it went itself.
TEST(CollectionTest, UnwatchedCollectionWithBindingsOutlivesItsItemsSafely) {
  // Shared by both loop iterations; each one triggers one Modified through the binding, hence the
  // total of 2 at the end.
  TzvChangeCounter counter;
  for (bool destroyItemsFirst : {true, false}) {
    auto collection = std::make_unique<TzvCollection>();
    collection->SetWatchItems(false);
    // Binds SignalModified of every member to the counter.
    collection->AddSignalBinding(TzvEventObject::SignalModified, &counter, &TzvChangeCounter::OnChanged);
    auto* a = new TzvItem("a");
    auto* b = new TzvItem("b");
    collection->Add(a);
    collection->Add(b);
    a->Modified();
    // Items destroyed first leave two null slots. The collection's destruction afterwards must not
    // touch them.
    if (destroyItemsFirst) {
      a->Release();
      b->Release();
      EXPECT_EQ(collection->Count(), 2);
      collection.reset();
    } else {
      // Collection destroyed first: its bindings and watches on a go with it, so a has no
      // dependents.
      collection.reset();
      EXPECT_EQ(a->DependentCount(), 0);  // bindings and watches went with the collection
      a->Release();
      b->Release();
    }
  }
  // Exactly one change per iteration; destroying items or the collection adds none.
  EXPECT_EQ(counter.changes, 2);
}

TEST(CollectionTest, ChangesAreAnnouncedAtOnceOrWhenAnnouncingIsSwitchedOn) {
  TzvCollection collection;
  TzvChangeCounter counter;
  collection.Connect(&counter, &TzvChangeCounter::OnChanged, TzvCollection::SignalChanged);
  TzvItem a("a"), b("b");
  collection.Add(&a);
  collection.Add(&b);
  // With announcing off, the adds only set the pending flag.
  EXPECT_EQ(counter.changes, 0);
  EXPECT_TRUE(collection.ChangedPending());
  // Switching announcing on sends the queued change as a single signal.
  collection.SetAnnounceChanges(true);
  EXPECT_EQ(counter.changes, 1);
  EXPECT_FALSE(collection.ChangedPending());
  collection.Remove(&a);
  // Each Remove announces even when nothing was removed, taking the count from 1 to 3.
  collection.Remove(&a);  // absent: nothing removed, still announced
  EXPECT_EQ(counter.changes, 3);
  EXPECT_EQ(collection.Count(), 1);
}

TEST(CollectionTest, DeleteRangeDeletesFromTheHigherIndexDown) {
  std::vector<std::string> gone;
  TzvCollection collection;
  for (char c : std::string("abcdefg")) collection.Add(new TzvItem(std::string(1, c), &gone));
  // Indices 5 down to 2 are deleted, highest first: f, e, d, c.
  collection.DeleteRange(5, 2);
  EXPECT_EQ(gone, (std::vector<std::string>{"f", "e", "d", "c"}));
  EXPECT_EQ(Names(collection), (std::vector<std::string>{"a", "b", "g"}));
  // Only three items remain (indices 0 to 2), so index 3 is out of range and nothing is deleted.
  EXPECT_THROW(collection.DeleteRange(1, 3), std::out_of_range);
  // Deletes the remaining a, b and g, bringing the total to 7.
  collection.FreeAll();
  EXPECT_EQ(gone.size(), 7u);
}

TEST(CollectionTest, FindSortedGivesTheInsertPosition) {
  Letters letters("bdfh");
  struct Case {
    std::string key;
    bool found;
    int index;
  };
  // A missing key gives its insert position: "c" goes between b (0) and d (1), so 1; "z" goes past
  // the end, so 4.
  for (const Case& c : {Case{"a", false, 0}, Case{"b", true, 0}, Case{"c", false, 1}, Case{"f", true, 2},
                        Case{"h", true, 3}, Case{"z", false, 4}}) {
    int index = -1;
    EXPECT_EQ(letters.collection.FindSorted(c.key, index, NameOf), c.found) << c.key;
    EXPECT_EQ(index, c.index) << c.key;
  }
  TzvCollection empty;
  int index = -1;
  EXPECT_FALSE(empty.FindSorted("a", index, NameOf));
  // An empty collection gives insert position 0.
  EXPECT_EQ(index, 0);
}

TEST(CollectionTest, SortsByKeyAndByPredicate) {
  Letters letters("qwertyuiopasdfghjklzxcvbnm");
  TzvChangeCounter counter;
  letters.collection.Connect(&counter, &TzvChangeCounter::OnChanged, TzvCollection::SignalChanged);
  // Announcing is on before sorting, so changes signal at once instead of being queued.
  letters.collection.SetAnnounceChanges(true);
  letters.collection.SortByKey(NameOf);
  std::string joined;
  for (const std::string& name : Names(letters.collection)) joined += name;
  EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
  EXPECT_GT(counter.changes, 0);  // every swap notifies

  // A strict descending order on names.
  const auto after = [](const TzvObject* a, const TzvObject* b) { return NameOf(a) > NameOf(b); };
  EXPECT_FALSE(letters.collection.IsSortedBy(after));
  letters.collection.SortBy(after);
  EXPECT_TRUE(letters.collection.IsSortedBy(after));
  EXPECT_EQ(NameOf(letters.collection.ItemAt(0)), "z");
  // Watches survive sorting: releasing an item still removes it.
  TzvItem* m = letters.owned[25];
  letters.owned.pop_back();
  // Its watch survived the sort, so releasing it removes it: 26 becomes 25.
  m->Release();
  EXPECT_EQ(letters.collection.Count(), 25);
}

TEST(CollectionTest, SortsRangesAndKeepsDuplicates) {
  Letters letters("zdbbacz");
  // Sorts indices 1 through 5, turning "dbbac" into "abbcd". The z at each end stays put and both
  // b items are kept.
  letters.collection.SortRange(1, 5, NameOf);
  EXPECT_EQ(Names(letters.collection), (std::vector<std::string>{"z", "a", "b", "b", "c", "d", "z"}));
  TzvCollection single;
  TzvItem only("x");
  single.Add(&only);
  // A single item counts as sorted under any predicate.
  EXPECT_TRUE(single.IsSortedBy([](const TzvObject*, const TzvObject*) { return false; }));
}

TEST(CollectionTest, SetOperations) {
  Letters letters("abcde");
  TzvCollection& all = letters.collection;
  TzvCollection some;
  some.Add(letters[1]);
  some.Add(letters[3]);

  TzvCollection copy;
  copy.AddAll(all);
  copy.KeepCommon(some);
  EXPECT_EQ(Names(copy), (std::vector<std::string>{"b", "d"}));
  // Appends, in all's order, each item not yet present: a, c, e after b, d.
  copy.AddMissing(all);
  EXPECT_EQ(Names(copy), (std::vector<std::string>{"b", "d", "a", "c", "e"}));
  // Compares membership only; the differing order does not matter.
  EXPECT_TRUE(copy.SameMembers(all));
  copy.RemoveCommon(some);
  EXPECT_EQ(Names(copy), (std::vector<std::string>{"a", "c", "e"}));
  EXPECT_FALSE(copy.ContainsAny(some));
  // True when copy lacks at least one item of some; all holds both, so the next check is false.
  EXPECT_TRUE(copy.LacksAny(some));
  EXPECT_FALSE(all.LacksAny(some));
  copy.RemoveAll(all);
  EXPECT_TRUE(copy.IsEmpty());

  // An item already present is not added, and -1 is returned.
  EXPECT_EQ(all.AddUnique(letters[0]), -1);
  all.Reverse();
  EXPECT_EQ(Names(all), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
  // After the reverse, inserting a at 1 gives e, a, d, c, b, a, so a is found at 1 from the front
  // and at 5 from the end.
  all.Insert(1, letters[0]);
  EXPECT_EQ(all.IndexOf(letters[0]), 1);
  EXPECT_EQ(all.IndexOfFromEnd(letters[0]), 5);
  // Removes every occurrence of a and returns how many: 2, leaving e, d, c, b.
  EXPECT_EQ(all.RemoveByValue(letters[0]), 2);
  EXPECT_TRUE(all.ReplaceItem(letters[4], letters[0]));
  EXPECT_EQ(Names(all), (std::vector<std::string>{"a", "d", "c", "b"}));
  // Takes the item out without freeing it and drops the collection's watch on it.
  EXPECT_EQ(all.Extract(0), letters[0]);
  EXPECT_EQ(letters[0]->DependentCount(), 0);  // no longer watched
  EXPECT_TRUE(all.ContainsInstance<TzvItem>());
  EXPECT_FALSE(all.ContainsItem(nullptr));
}

TEST(CollectionTest, FreeingEmptiesNestedCollectionsAndRespectsOwners) {
  std::vector<std::string> gone;
  int plainDeleted = 0;
  TzvEventObject owner, stranger;
  auto* nested = new TzvCollection;
  nested->Add(new TzvItem("inner", &gone));
  auto* mine = new TzvManagedObject(&owner);
  auto* theirs = new TzvManagedObject(&stranger);
  TzvItem watcherOfTheirs("w");
  theirs->WatchDeletion(&watcherOfTheirs);

  TzvCollection collection;
  collection.Add(new TzvItem("outer", &gone));
  // A null slot is skipped when freeing.
  collection.Add(nullptr);
  collection.Add(nested);
  collection.Add(new TzvPlainItem(&plainDeleted));
  collection.Add(mine);
  collection.Add(theirs);
  // Items owned by another object refuse to be freed and are only taken out. Everything else,
  // including the nested collection's contents, is freed, so the collection ends empty.
  collection.FreeAllOwnedBy(&owner);

  EXPECT_TRUE(collection.IsEmpty());
  // outer goes before inner: items are freed in collection order, and the nested collection is
  // emptied when it is reached.
  EXPECT_EQ(gone, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_EQ(plainDeleted, 1);
  EXPECT_EQ(theirs->Owner(), &stranger);  // refused: still alive, only taken out
  // theirs was only taken out, so the test releases it through its own owner.
  theirs->ReleaseBy(&stranger);

  TzvCollection flat;
  auto* plain = new TzvPlainItem(&plainDeleted);
  flat.Add(plain);
  flat.Add(new TzvItem("released", &gone));
  // ReleaseAll releases event items but only takes plain items out, so the test deletes plain
  // itself.
  flat.ReleaseAll();
  EXPECT_EQ(gone.back(), "released");
  EXPECT_EQ(plainDeleted, 1);  // plain items are only taken out by ReleaseAll
  delete plain;
}

TEST(CollectionTest, BindingsFollowItemsInAndOut) {
  TzvCollection collection;
  TzvChangeCounter listener;
  TzvItem a("a"), b("b");
  collection.Add(&a);
  // Added while a is already a member, yet b, added later, is bound too.
  collection.AddSignalBinding(TzvItem::SignalMoved, &listener, &TzvChangeCounter::OnMoved);
  collection.Add(&b);
  a.Emit(TzvItem::SignalMoved);
  b.Emit(TzvItem::SignalMoved);
  EXPECT_EQ(listener.moved, (std::vector<std::string>{"a", "b"}));

  // Removing a unbinds it, so its next emit is not heard.
  collection.Remove(&a);
  a.Emit(TzvItem::SignalMoved);
  EXPECT_EQ(listener.moved.size(), 2u);
  EXPECT_EQ(collection.BindingCount(), 1);
  // Matched by signal, callback and target. Afterwards b no longer forwards, and the listener has
  // no supporters left.
  EXPECT_TRUE(collection.RemoveSignalBinding(TzvItem::SignalMoved,
                                             TzvCallback::Method(&listener, &TzvChangeCounter::OnMoved), &listener));
  b.Emit(TzvItem::SignalMoved);
  EXPECT_EQ(listener.moved.size(), 2u);
  EXPECT_EQ(listener.SupporterCount(), 0);
}

TEST(CollectionTest, CloneCopiesClassFlagsAndItems) {
  TzvCollectionOf<TzvItem> typed;
  TzvItem a("a"), b("b");
  typed.Add(&a);
  typed.Add(&b);
  typed.SetKeepSlots(true);
  typed.SetMark(true);
  // The clone keeps the dynamic type TzvCollectionOf<TzvItem>, the flag byte (keep slots and mark)
  // and the items.
  std::unique_ptr<TzvCollection> clone = typed.Clone();
  EXPECT_NE(dynamic_cast<TzvCollectionOf<TzvItem>*>(clone.get()), nullptr);
  EXPECT_EQ(clone->FlagByte(), typed.FlagByte());
  EXPECT_EQ(Names(*clone), (std::vector<std::string>{"a", "b"}));
  std::vector<std::string> iterated;
  for (TzvItem* item : typed) iterated.push_back(item->GetName());
  EXPECT_EQ(iterated, (std::vector<std::string>{"a", "b"}));
  clone.reset();
  // The clone watched a as well; destroying it drops that watch and leaves the original's single
  // one.
  EXPECT_EQ(a.DependentCount(), 1);  // only the original still watches
}

TEST(CollectionTest, CheckedAccess) {
  TzvCollection collection;
  TzvEventObject other;
  collection.Add(&other);
  EXPECT_THROW(collection.ItemAt(1), std::out_of_range);
  // ItemOf throws EzvInvalidCast when the slot does not hold the requested type; other is a plain
  // TzvEventObject.
  EXPECT_THROW(TzvCollection::ItemOf<TzvItem>(collection, 0), EzvInvalidCast);
  EXPECT_EQ(TzvCollection::ItemOf<TzvEventObject>(collection, 0), &other);
  EXPECT_EQ(TzvCollection::CountOf(nullptr), 0);
  EXPECT_EQ(TzvCollection::CountOf(&collection), 1);
}

TEST(ListTest, SortsAndSearchesRawEntries) {
  std::vector<std::string> words{"pear", "apple", "fig", "kiwi"};
  TzvList list;
  // The list stores addresses of the strings in words, which must stay alive while the list is
  // used.
  for (std::string& word : words) list.Add(&word);
  const auto key = [](const void* p) { return *static_cast<const std::string*>(p); };
  list.SortByKey(key);
  std::vector<std::string> sorted;
  for (void* p : list.Items()) sorted.push_back(*static_cast<std::string*>(p));
  EXPECT_EQ(sorted, (std::vector<std::string>{"apple", "fig", "kiwi", "pear"}));
  int index = -1;
  EXPECT_TRUE(list.FindSorted("kiwi", index, key));
  EXPECT_EQ(index, 2);
  // "grape" is not found; it would go between fig (1) and kiwi (2), so the index is 2.
  EXPECT_FALSE(list.FindSorted("grape", index, key));
  EXPECT_EQ(index, 2);
  const auto longer = [&](const void* a, const void* b) { return key(a).size() > key(b).size(); };
  // By descending length: apple (5) first, fig (3) last, and pear and kiwi (4) in between in
  // either order.
  list.SortBy(longer);
  EXPECT_EQ(key(list.Get(0)), "apple");
  EXPECT_EQ(key(list.Get(3)), "fig");
  EXPECT_FALSE(list.IsSortedBy(longer));  // "pear" and "kiwi" are equally long: not strictly before
}

}  // namespace
