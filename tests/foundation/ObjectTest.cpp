/*
 * Exercises the event-object layer by connecting probes and listeners through signal tags, then
 * emitting, releasing, disconnecting or destroying one side and checking the bookkeeping on both
 * sides. TzvProbe counts its own destruction in a shared Life record. TzvListener logs each
 * callback under its tag into an optional shared vector, and it can run any action from inside a
 * delivery. The re-entrant cases use that action to release, disconnect or connect while an emit
 * is running. Later cases cover attribute links, argument packs and their pool, the generic
 * allocator, owned handles, tracing output and text producers.
 */
#include "foundation/ZelObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ZelProcessor.h"

namespace {

// Counts destructions so tests can tell when an object really went.
struct Life {
  // Incremented by TzvProbe's destructor; tests compare it with 0 or 1 to tell a deferred release
  // from an immediate one.
  int destroyed = 0;
  int deletingSeen = 0;
};

// Event object with two signal tags and an optional Life counter; with a null Life nothing is
// counted, so stack instances need no record.
class TzvProbe : public TzvEventObject {
public:
  static constexpr TzvSignalTag SignalPing{"Ping"};
  static constexpr TzvSignalTag SignalPong{"Pong"};

  explicit TzvProbe(Life* life = nullptr) : fLife(life) {}
  ~TzvProbe() override {
    // Counting in the destructor body means destroyed == 1 proves the object was really deleted,
    // not just marked for release.
    if (fLife) ++fLife->destroyed;
  }

private:
  Life* fLife;
};

// A listener that records what it was told and can run an action from inside a callback.
class TzvListener : public TzvEventObject {
public:
  explicit TzvListener(std::string tag, std::vector<std::string>* log = nullptr) : fTag(std::move(tag)), fLog(log) {}

  // Only this handler shape runs action, so every re-entrant test connects OnFull; action runs
  // after Record, so a throwing action leaves calls already incremented.
  void OnFull(TzvEventObject* source, const TzvArguments& args) {
    lastSource = source;
    lastArgs = args;
    Record("full");
    if (action) action();
  }
  // Each narrower shape stores only what it receives, letting tests check which parts of one
  // emission reached which shape.
  void OnArgs(const TzvArguments& args) {
    lastArgs = args;
    Record("args");
  }
  void OnSource(TzvEventObject* source) {
    lastSource = source;
    Record("source");
  }
  void OnNothing() { Record("nothing"); }
  // Called when a source this listener depends on is going away; tests afterwards use the stored
  // pointers only for address comparison.
  void SupporterDeleting(TzvEventObject* supporter) override {
    deletedSupporters.push_back(supporter);
    Record("deleting");
  }

  // Counts every recorded callback, SupporterDeleting included.
  int calls = 0;
  TzvEventObject* lastSource = nullptr;
  TzvArguments lastArgs;
  std::vector<TzvEventObject*> deletedSupporters;
  std::function<void()> action;

private:
  // Log entries look like "a:full"; with a null log only calls changes.
  void Record(const char* what) {
    ++calls;
    if (fLog) fLog->push_back(fTag + ":" + what);
  }
  std::string fTag;
  std::vector<std::string>* fLog;
};

// Not an event object, so a source can call it but it has no supporter list to register in.
struct PlainTarget {
  int calls = 0;
  void OnPing() { ++calls; }
};

// Pins the base object at 32 bytes or less. Flag 40 starts clear and flag 20 can be set directly.
// Describe yields the demangled class name, with the name in brackets once one is set.
TEST(EventObjectTest, StaysSmallAndStartsInitialised) {
  EXPECT_LE(sizeof(TzvEventObject), 32u);
  TzvProbe probe;
  EXPECT_TRUE(probe.HasFlag(TzvEventObject::FlagInitialised));
  EXPECT_FALSE(probe.HasFlag(40));
  probe.SetFlag(20, true);
  EXPECT_TRUE(probe.HasFlag(20));
  EXPECT_EQ(probe.Describe(), "(anonymous namespace)::TzvProbe");
  probe.SetName("left");
  EXPECT_EQ(probe.Describe(), "(anonymous namespace)::TzvProbe[left]");
}

// Four handler shapes on Ping across two listeners must run in connection order, b's Pong
// connection must stay silent, and the plain target must be called once. EmitValues packs &source
// and 7 into argument positions 0 and 1.
TEST(EventObjectTest, DeliversToEveryHandlerShapeInConnectionOrder) {
  std::vector<std::string> log;
  TzvProbe source;
  TzvListener a("a", &log), b("b", &log);
  PlainTarget plain;
  source.Connect(&a, &TzvListener::OnFull, TzvProbe::SignalPing);
  source.Connect(&b, &TzvListener::OnArgs, TzvProbe::SignalPing);
  source.Connect(&a, &TzvListener::OnSource, TzvProbe::SignalPing);
  source.Connect(&b, &TzvListener::OnNothing, TzvProbe::SignalPing);
  source.Connect(&b, &TzvListener::OnNothing, TzvProbe::SignalPong);  // other signal: not told
  source.Connect(&plain, &PlainTarget::OnPing, TzvProbe::SignalPing);

  source.EmitValues(TzvProbe::SignalPing, &source, 7);

  EXPECT_EQ(log, (std::vector<std::string>{"a:full", "b:args", "a:source", "b:nothing"}));
  EXPECT_EQ(plain.calls, 1);
  EXPECT_EQ(a.lastSource, &source);
  EXPECT_EQ(b.lastArgs.Object(0), &source);
  EXPECT_EQ(b.lastArgs.Int(1), 7);
  EXPECT_EQ(source.DeliveryDepth(), 0);
  // Event targets know their sources; plain targets cannot.
  EXPECT_EQ(a.SupporterCount(), 1);
  // a holds two Ping connections on source but one supporter entry, so supporters are counted per
  // source, not per connection.
  EXPECT_EQ(a.SupporterAt(0), &source);
}

// Connecting the same target, method and signal twice returns the same dependent and keeps one
// entry, but a count is kept. The first Disconnect returns true yet the connection stays, the
// second removes it, and a third returns false.
TEST(EventObjectTest, ConnectingTwiceNeedsTwoDisconnects) {
  TzvProbe source;
  TzvListener a("a");
  TzvEventDependent* first = source.Connect(&a, &TzvListener::OnNothing, TzvProbe::SignalPing);
  EXPECT_EQ(source.Connect(&a, &TzvListener::OnNothing, TzvProbe::SignalPing), first);
  EXPECT_EQ(source.DependentCount(), 1);

  EXPECT_TRUE(source.Disconnect(&a, &TzvListener::OnNothing, TzvProbe::SignalPing));
  EXPECT_TRUE(source.IsConnected(&a, &TzvListener::OnNothing, TzvProbe::SignalPing));
  EXPECT_TRUE(source.Disconnect(&a, &TzvListener::OnNothing, TzvProbe::SignalPing));
  EXPECT_FALSE(source.IsConnected(&a, &TzvListener::OnNothing, TzvProbe::SignalPing));
  EXPECT_FALSE(source.Disconnect(&a, &TzvListener::OnNothing, TzvProbe::SignalPing));
  // The target's supporter link goes only when the last matching connection is removed.
  EXPECT_EQ(a.SupporterCount(), 0);
}

// releaser's action releases the emitter mid-delivery. Destruction waits until Emit unwinds,
// Deleting goes out at once and only once, the second Release is ignored, and later, connected
// after releaser, is never called.
TEST(EventObjectTest, CallbackReleasingTheEmitterSkipsTheRestAndDestroysAfterDelivery) {
  Life life;
  auto* source = new TzvProbe(&life);
  TzvListener releaser("r"), later("l"), watcher("w");
  source->WatchDeletion(&watcher);
  source->Connect(&releaser, &TzvListener::OnFull, TzvProbe::SignalPing);
  source->Connect(&later, &TzvListener::OnFull, TzvProbe::SignalPing);
  releaser.action = [&] {
    source->Release();
    // Still alive while the delivery runs; Deleting already raised.
    EXPECT_EQ(life.destroyed, 0);
    EXPECT_TRUE(source->ReleasePending());
    EXPECT_EQ(watcher.deletedSupporters.size(), 1u);
    source->Release();  // a second release is ignored
  };

  source->Emit(TzvProbe::SignalPing);

  // Once Emit returns, the deferred destruction has happened and every listener has dropped its
  // link to the dead source.
  EXPECT_EQ(life.destroyed, 1);
  EXPECT_EQ(later.calls, 0);
  ASSERT_EQ(watcher.deletedSupporters.size(), 1u);  // Deleting exactly once
  EXPECT_EQ(releaser.SupporterCount(), 0);
  EXPECT_EQ(later.SupporterCount(), 0);
  EXPECT_EQ(watcher.SupporterCount(), 0);
}

// With no delivery running Release destroys at once, and the watcher receives the source's own
// address before it dies.
TEST(EventObjectTest, ReleaseOutsideDeliveryDestroysAtOnceAndTellsWatchers) {
  Life life;
  auto* source = new TzvProbe(&life);
  TzvListener watcher("w");
  source->WatchDeletion(&watcher);
  source->Release();
  EXPECT_EQ(life.destroyed, 1);
  ASSERT_EQ(watcher.deletedSupporters.size(), 1u);
  EXPECT_EQ(watcher.deletedSupporters[0], source);
  EXPECT_EQ(watcher.SupporterCount(), 0);
}

TEST(EventObjectTest, ReleasedObjectIsStillWholeWhenItsDeletionIsAnnounced) {
  // Released objects announce Deleting before any destructor runs, so watchers may still ask
  // them what they are; deleted objects can only be told apart by address.
  std::string describedAs;
  // Local event object whose handler calls Describe on the dying source; this works only because
  // Deleting is raised before destruction.
  struct TzvAsker : TzvEventObject {
    std::string* out;
    void OnDeleting(TzvEventObject* source) { *out = source->Describe(); }
  } asker;
  asker.out = &describedAs;
  auto* probe = new TzvProbe;
  probe->SetName("p");
  probe->Connect(&asker, &TzvAsker::OnDeleting, TzvEventObject::SignalDeleting);
  probe->Release();
  // The expected text keeps both the dynamic type and the name, so both are intact when Deleting
  // is announced.
  EXPECT_EQ(describedAs, "(anonymous namespace)::TzvProbe[p]");
}

// Disconnecting second from inside first's callback nulls its slot instead of erasing it, so third
// keeps index 2 and is still told. DependentCount counts live entries only, giving 2 while three
// slots remain until the delivery ends.
TEST(EventObjectTest, DisconnectingAnotherDuringDeliveryLeavesAHoleThatCloses) {
  TzvProbe source;
  TzvListener first("1"), second("2"), third("3");
  source.Connect(&first, &TzvListener::OnFull, TzvProbe::SignalPing);
  source.Connect(&second, &TzvListener::OnFull, TzvProbe::SignalPing);
  TzvEventDependent* thirdDependent = source.Connect(&third, &TzvListener::OnFull, TzvProbe::SignalPing);
  first.action = [&] {
    source.Disconnect(&second, &TzvListener::OnFull, TzvProbe::SignalPing);
    // Positions do not shift while the delivery runs.
    EXPECT_EQ(source.DependentAt(1), nullptr);
    EXPECT_EQ(source.DependentAt(2), thirdDependent);
    EXPECT_EQ(source.DependentCount(), 2);
  };

  source.Emit(TzvProbe::SignalPing);

  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);
  EXPECT_EQ(third.calls, 1);
  // Dependents() exposes the raw list; after the delivery the null slot is removed and third moves
  // from index 2 to 1.
  ASSERT_EQ(source.Dependents().size(), 2u);  // the hole is gone
  EXPECT_EQ(source.DependentAt(1), thirdDependent);
  EXPECT_EQ(second.SupporterCount(), 0);
}

// self disconnects itself and issues 100 connects while it is being called. The 50 odd-i Ping
// connects share one target, method and signal and so collapse into one dependent; the even ones
// become one Pong dependent, giving DependentCount 2.
TEST(EventObjectTest, CallbackDisconnectingItselfAndConnectingNewOnesIsSafe) {
  TzvProbe source;
  TzvListener self("s"), added("a");
  source.Connect(&self, &TzvListener::OnFull, TzvProbe::SignalPing);
  self.action = [&] {
    source.Disconnect(&self, &TzvListener::OnFull, TzvProbe::SignalPing);
    for (int i = 0; i < 100; ++i)  // forces the list to grow during the delivery
      source.Connect(&added, &TzvListener::OnNothing, i % 2 ? TzvProbe::SignalPing : TzvProbe::SignalPong);
  };
  source.Emit(TzvProbe::SignalPing);
  EXPECT_EQ(self.calls, 1);
  EXPECT_EQ(added.calls, 0);  // connected during the delivery: told from the next one on
  source.Emit(TzvProbe::SignalPing);
  EXPECT_EQ(self.calls, 1);
  // The shared Ping dependent yields a single call even though it was connected 50 times.
  EXPECT_EQ(added.calls, 1);
  EXPECT_EQ(source.DependentCount(), 2);
}

// Destroying the listener removes its three connections from both sources; destroying a source
// removes the listener's supporter entry, so neither side keeps a dangling pointer.
TEST(EventObjectTest, DestroyingEitherSideRemovesTheSubscriptions) {
  TzvProbe sourceA, sourceB;
  {
    TzvListener listener("l");
    sourceA.Connect(&listener, &TzvListener::OnNothing, TzvProbe::SignalPing);
    sourceA.Connect(&listener, &TzvListener::OnArgs, TzvProbe::SignalPong);
    sourceB.Connect(&listener, &TzvListener::OnNothing, TzvProbe::SignalPing);
    // Two sources give two supporters despite three connections.
    EXPECT_EQ(listener.SupporterCount(), 2);
  }
  EXPECT_EQ(sourceA.DependentCount(), 0);
  EXPECT_EQ(sourceB.DependentCount(), 0);
  sourceA.Emit(TzvProbe::SignalPing);  // nothing dangling is called

  TzvListener listener("l");
  {
    TzvProbe source;
    source.Connect(&listener, &TzvListener::OnNothing, TzvProbe::SignalPing);
  }
  EXPECT_EQ(listener.SupporterCount(), 0);
}

TEST(EventObjectTest, ManySourcesOfOneTargetStayConsistent) {
  // Past a few supporters the list is indexed; adding and removing must keep it exact.
  TzvListener listener("l");
  std::vector<std::unique_ptr<TzvProbe>> sources;
  // Each of the 40 sources connects two handlers to listener, yet listener counts one supporter
  // per source.
  for (int i = 0; i < 40; ++i) {
    sources.push_back(std::make_unique<TzvProbe>());
    sources.back()->Connect(&listener, &TzvListener::OnNothing, TzvProbe::SignalPing);
    sources.back()->Connect(&listener, &TzvListener::OnArgs, TzvProbe::SignalPing);
  }
  EXPECT_EQ(listener.SupporterCount(), 40);
  // i = 0, 3, …, 39 resets 14 sources, leaving 40 − 14 = 26 supporters.
  for (int i = 0; i < 40; i += 3) sources[static_cast<std::size_t>(i)].reset();
  EXPECT_EQ(listener.SupporterCount(), 26);
  for (auto& source : sources) {
    if (!source) continue;
    // Each emit calls both of that source's handlers, so 26 sources × 2 gives the 52 calls checked
    // below.
    source->Emit(TzvProbe::SignalPing);
    const auto supporters = listener.Supporters();
    EXPECT_NE(std::find(supporters.begin(), supporters.end(), source.get()), supporters.end());
  }
  EXPECT_EQ(listener.calls, 52);
  // Detaching from the listener's side must also clear every surviving source's dependent list.
  listener.DetachFromSupporters();
  EXPECT_EQ(listener.SupporterCount(), 0);
  for (auto& source : sources) {
    if (source) {
      EXPECT_EQ(source->DependentCount(), 0);
    }
  }
}

// thrower's action throws inside OnFull. EmitAndRecycle must still hand back the pooled pack,
// unwind the delivery depth and close the processor frame before the exception leaves.
TEST(EventObjectTest, ExceptionInCallbackKeepsFramesBalancedAndPropagates) {
  TzvProbe source;
  TzvListener thrower("t");
  thrower.action = [] { throw std::runtime_error("boom"); };
  source.Connect(&thrower, &TzvListener::OnFull, TzvProbe::SignalPing);
  // Acquired before inUse is read, so a returned pack shows as inUse − 1.
  TzvSIGArgs* pooled = TzvSIGArgs::Acquire();
  const int inUse = TzvSIGArgs::PoolInUseCount();
  EXPECT_THROW(source.EmitAndRecycle(pooled, TzvProbe::SignalPing), std::runtime_error);
  EXPECT_EQ(TzvSIGArgs::PoolInUseCount(), inUse - 1);  // the pack came back
  EXPECT_EQ(source.DeliveryDepth(), 0);
  EXPECT_FALSE(TzvProcessorManager::Instance().CurrentProcessor()->InFrame());
}

// DisableDependents disables a's one Ping connection, so Ping reaches only b and Pong reaches a,
// leaving one call each. From a's side DisableOnSupporters then disables only the still-enabled
// Pong (1), and EnableOnSupporters re-enables both (2), so the next Ping reaches a again.
TEST(EventObjectTest, DisabledSubscriptionsAreSkipped) {
  TzvProbe source;
  TzvListener a("a"), b("b");
  source.Connect(&a, &TzvListener::OnNothing, TzvProbe::SignalPing);
  source.Connect(&a, &TzvListener::OnArgs, TzvProbe::SignalPong);
  source.Connect(&b, &TzvListener::OnNothing, TzvProbe::SignalPing);
  EXPECT_EQ(source.DisableDependents(&a, &TzvProbe::SignalPing), 1);
  source.Emit(TzvProbe::SignalPing);
  source.Emit(TzvProbe::SignalPong);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 1);
  EXPECT_EQ(a.DisableOnSupporters(), 1);  // only Pong was still enabled
  EXPECT_EQ(a.EnableOnSupporters(), 2);
  source.Emit(TzvProbe::SignalPing);
  EXPECT_EQ(a.calls, 2);
}

// The 5 in the first Connect is the value CountDependentsMatching matches on. (Ping, 0) matches at
// least one connection and (Pong, 5) matches none. DisconnectTargetSignal removes a's Pong
// connection, DisconnectTarget removes a's remaining Ping one, and b is untouched.
TEST(EventObjectTest, TargetQueriesAndBulkDisconnects) {
  TzvProbe source;
  TzvListener a("a"), b("b");
  source.Connect(&a, &TzvListener::OnNothing, TzvProbe::SignalPing, 5);
  source.Connect(&a, &TzvListener::OnArgs, TzvProbe::SignalPong);
  source.Connect(&b, &TzvListener::OnNothing, TzvProbe::SignalPing);
  EXPECT_EQ(source.CountDependentsFor(&a), 2);
  EXPECT_EQ(source.CountDependentsFor(&a, TzvProbe::SignalPong), 1);
  EXPECT_EQ(source.CountDependentsMatching(TzvProbe::SignalPing, 5), 1);
  EXPECT_TRUE(source.AnyDependentMatches(TzvProbe::SignalPing, 0));
  EXPECT_FALSE(source.AnyDependentMatches(TzvProbe::SignalPong, 5));
  EXPECT_EQ(source.DisconnectTargetSignal(&a, TzvProbe::SignalPong), 1);
  EXPECT_EQ(source.DisconnectTarget(&a), 1);
  EXPECT_FALSE(source.HasDependentFor(&a));
  EXPECT_TRUE(source.HasAnyDependent());
  EXPECT_EQ(a.SupporterCount(), 0);
  EXPECT_EQ(b.SupporterCount(), 1);
}

// left and right watch each other's modification. The announced flag stops the loop, so one
// announce reaches observer through both objects (2 calls). A second announce does nothing until
// both flags are cleared, and after unwatching only left's own connection fires, giving 3.
TEST(EventObjectTest, ModificationWatchedBothWaysIsAnnouncedOnce) {
  TzvProbe left, right;
  TzvListener observer("o");
  left.WatchModifiedBoth(&right);
  right.Connect(&observer, &TzvListener::OnNothing, TzvEventObject::SignalModified);
  left.Connect(&observer, &TzvListener::OnSource, TzvEventObject::SignalModified);

  left.AnnounceModified();  // left -> right -> left stops at the announced flag

  EXPECT_EQ(observer.calls, 2);
  left.AnnounceModified();
  EXPECT_EQ(observer.calls, 2);
  left.ClearModified();
  right.ClearModified();
  left.UnwatchModifiedBoth(&right);
  left.AnnounceModified();
  EXPECT_EQ(observer.calls, 3);
}

// An object with one integer attribute "Value".
class TzvValued : public TzvEventObject {
public:
  // Registers "Value" with default 0 and a getter and setter bound to this, so every SetAttribute
  // reaching this object goes through Set and bumps sets.
  TzvValued() { AddAttribute("Value", 0, this, &TzvValued::Get, &TzvValued::Set); }
  TzvAttributeValue Get() { return value; }
  void Set(TzvAttributeValue v) {
    value = v;
    ++sets;
  }
  TzvAttributeValue value = 0;
  int sets = 0;
};

// Links run a → b one way and b ↔ c both ways. Setting a to 4 reaches b, then c. Setting c to 9
// reaches b, but b's link from a is incoming only, so a keeps 4. c.sets is 2, one from a's chain
// and one from its own set, because b's echo back to c is stopped.
TEST(EventObjectTest, AttributesPropagateAlongLinksAndStopAtCycles) {
  TzvValued a, b, c;
  a.ConnectAttribute("Value", TzvAttributeToAttributeConnection::OneWay, &b, "Value");
  b.ConnectAttribute("Value", TzvAttributeToAttributeConnection::BothWays, &c, "Value");

  a.SetAttribute("Value", 4);
  EXPECT_EQ(b.value, 4);
  EXPECT_EQ(c.value, 4);

  c.SetAttribute("Value", 9);  // back to b through the two-way link, but not on to a
  EXPECT_EQ(b.value, 9);
  EXPECT_EQ(a.value, 4);
  EXPECT_EQ(c.sets, 2);  // the cycle b <-> c stopped after one round

  EXPECT_EQ(a.GetAttribute("Value"), 4);
  // An unknown attribute name throws invalid_argument, and names are matched case-sensitively.
  EXPECT_THROW(a.SetAttribute("Width", 1), std::invalid_argument);
  EXPECT_EQ(a.FindAttribute("value"), nullptr);  // exact comparison
  EXPECT_NE(b.FindAttributeConnection(&c, "Value", "Value"), nullptr);
  EXPECT_NE(c.FindAttributeConnection(&b, "Value", "Value"), nullptr);
  // Deleting by key on b removes both of its links, and the partners a and c lose their side of
  // each.
  EXPECT_EQ(b.DeleteAttributeConnectionsByKey("Value"), 2);
  EXPECT_TRUE(a.AttributeConnections().empty());
  EXPECT_TRUE(c.AttributeConnections().empty());
}

// Destroying b removes a's link to it, so the later set touches only a.
TEST(EventObjectTest, AttributeLinksGoWithEitherObject) {
  TzvValued a;
  {
    TzvValued b;
    a.ConnectAttribute("Value", TzvAttributeToAttributeConnection::OneWay, &b, "Value");
    EXPECT_EQ(a.AttributeConnections().size(), 1u);
  }
  EXPECT_TRUE(a.AttributeConnections().empty());
  a.SetAttribute("Value", 2);  // no dangling link is followed
  EXPECT_EQ(a.value, 2);
}

// Of builds a pack from mixed values. Positions past Count read as 0, As<T> gives null when the
// stored object is not a T, and a fifth Add throws length_error. FillFrom puts 10 and 20 into the
// template's zero slots 0 and 2 in order and keeps 7.
TEST(ArgumentsTest, PacksHoldUpToFourValuesAndFillTemplates) {
  TzvProbe probe;
  int plain = 0;
  const TzvArguments pack = TzvArguments::Of(&probe, 3, &plain);
  EXPECT_EQ(pack.Count(), 3);
  EXPECT_EQ(pack.Object(0), &probe);
  EXPECT_EQ(pack.As<TzvProbe>(0), &probe);
  EXPECT_EQ(pack.As<TzvListener>(0), nullptr);
  EXPECT_EQ(pack.Int(1), 3);
  EXPECT_EQ(pack.Pointer(2), &plain);
  EXPECT_EQ(pack.Value(3), 0);

  TzvArguments full = TzvArguments::Of(1, 2, 3, 4);
  EXPECT_THROW(full.Add(5), std::length_error);

  TzvArguments templ = TzvArguments::Of(0, 7, 0, 0);
  templ.FillFrom(TzvArguments::Of(10, 20));
  EXPECT_EQ(templ, TzvArguments::Of(10, 7, 20, 0));
}

// Recycling and then acquiring returns the same pack, emptied, so freed packs are handed out
// last-in first-out.
TEST(ArgumentsTest, PooledPacksAreReused) {
  TzvSIGArgs* first = TzvSIGArgs::Acquire();
  first->Add(5);
  TzvSIGArgs* copy = first->Clone();
  EXPECT_EQ(*copy, *first);
  const int inUse = TzvSIGArgs::PoolInUseCount();
  TzvSIGArgs::Recycle(copy);
  EXPECT_EQ(TzvSIGArgs::PoolInUseCount(), inUse - 1);
  TzvSIGArgs* again = TzvSIGArgs::Acquire();
  EXPECT_EQ(again, copy);          // the last freed pack is taken first
  EXPECT_EQ(again->Count(), 0);    // and comes back empty
  TzvSIGArgs::Recycle(again);
  TzvSIGArgs::Recycle(first);
}

// Built with initial count 1 and growth count 3, the pool makes 1 at construction. The first
// Acquire takes it; the second finds the pool empty and makes 3 more (made 4), leaving 2 free.
// Recycling the same pointer twice fails the second time.
TEST(AllocaterTest, GrowsByTheGrowthCountWhenEmpty) {
  int made = 0;
  int resets = 0;
  TzvAllocater<int> pool([&] { ++made; return std::make_unique<int>(0); }, [&](int&) { ++resets; }, 1, 3);
  EXPECT_EQ(made, 1);
  int* a = pool.Acquire();
  int* b = pool.Acquire();
  EXPECT_EQ(made, 4);
  EXPECT_EQ(pool.FreeCount(), 2);
  EXPECT_TRUE(pool.Recycle(a));
  EXPECT_FALSE(pool.Recycle(a));
  EXPECT_EQ(pool.InUseCount(), 1);
  EXPECT_EQ(resets, 3);
  (void)b;
}

// TzvOwned releases its object at scope end. A managed object can be released only by its owner: a
// stranger's ReleaseBy returns false, and the owner's succeeds and raises Deleting once.
TEST(EventObjectTest, OwnedHandleReleasesAndManagedObjectsRespectTheirOwner) {
  Life life;
  { TzvOwned<TzvProbe> owned(new TzvProbe(&life)); }
  EXPECT_EQ(life.destroyed, 1);

  TzvProbe owner, stranger;
  auto* managed = new TzvManagedObject(&owner);
  EXPECT_TRUE(managed->OwnedBy(&owner));
  EXPECT_FALSE(managed->OwnedBy(nullptr));
  EXPECT_FALSE(managed->ReleaseBy(&stranger));
  TzvListener watcher("w");
  managed->WatchDeletion(&watcher);
  EXPECT_TRUE(managed->ReleaseBy(&owner));
  EXPECT_EQ(watcher.deletedSupporters.size(), 1u);
}

// Diagnostic output and tracing are global, so both are reset at the end to keep later tests
// silent. Without tracing ListConnections writes nothing. With it, source lists its event and
// outgoing attribute link, other lists the incoming link, Emit adds an indented event line, and
// IntegrityOK reports that integrity testing is off.
TEST(EventObjectTest, ListingWritesConnectionsOnlyWhileTracing) {
  std::vector<std::string> lines;
  TzvEventObject::SetDiagnosticOutput([&](std::string_view line) { lines.emplace_back(line); });
  TzvValued source, other;
  TzvListener listener("l");
  source.Connect(&listener, &TzvListener::OnNothing, TzvProbe::SignalPing);
  source.ConnectAttribute("Value", TzvAttributeToAttributeConnection::OneWay, &other, "Value");
  source.ListConnections();
  EXPECT_TRUE(lines.empty());

  TzvEventObject::SetTracing(true);
  source.ListConnections();
  other.ListConnections();
  source.Emit(TzvProbe::SignalPing);
  EXPECT_TRUE(source.IntegrityOK());
  TzvEventObject::SetTracing(false);
  TzvEventObject::SetDiagnosticOutput(nullptr);

  const std::string valued = "(anonymous namespace)::TzvValued";
  const std::string listenerClass = "(anonymous namespace)::TzvListener";
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Listing: " + valued,
                       "Source:" + valued + " Target:" + listenerClass,
                       "Attribute - From:" + valued + "[Value] to:" + valued + "[Value]",
                       "Listing: " + valued,
                       "Attribute - To:" + valued + "[Value] from:" + valued + "[Value]",
                       "  Event - Source:" + valued + " Target:" + listenerClass,
                       "Integrity testing is switched off.",
                   }));
}

// Create with no text yields an empty string, and the produced text reads the same through a
// TzvText base reference.
TEST(TextTest, ProducersYieldTheirText) {
  EXPECT_EQ(TzvText::Create()->Text(), "");
  auto text = TzvReturnText::Create("Mesh Design");
  EXPECT_EQ(text->Text(), "Mesh Design");
  const TzvText& base = *text;
  EXPECT_EQ(base.Text(), "Mesh Design");
}

}  // namespace
