/*
 * Checks when finishers queued through the processor manager run relative to processing frames.
 * With no frame open, work runs at once. Inside frames it waits for the outermost frame to close
 * and then runs once per finisher in queue order. Worker threads use their own processor.
 * TzvLoggingFinisher appends its name to a shared log, and TzvActor runs an action inside a signal
 * delivery to nest frames; cases that change the singleton manager undo it.
 */
#include "foundation/ZelProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class TzvSource : public TzvEventObject {
public:
  static constexpr TzvSignalTag SignalPing{"Ping"};
};

// A finisher that records its runs in a shared log.
class TzvLoggingFinisher : public TzvFinisher {
public:
  // Holds the log by reference, so the log must outlive the finisher.
  TzvLoggingFinisher(std::string name, std::vector<std::string>& log) : fName(std::move(name)), fLog(log) {}
  void Run() override {
    fLog.push_back(fName);
    if (action) action();
  }
  std::function<void()> action;

private:
  std::string fName;
  std::vector<std::string>& fLog;
};

// Runs an action from inside a delivery.
class TzvActor : public TzvEventObject {
public:
  void OnPing() { action(); }
  std::function<void()> action;
};

TzvProcessorManager& Manager() { return TzvProcessorManager::Instance(); }

// With no frame open the work runs inside EnqueueOnCurrent and nothing is left queued.
TEST(ProcessorTest, WorkWithoutAnOpenFrameRunsAtOnce) {
  std::vector<std::string> log;
  TzvLoggingFinisher work("now", log);
  Manager().EnqueueOnCurrent(&work);
  EXPECT_EQ(log, std::vector<std::string>{"now"});
  EXPECT_EQ(Manager().CurrentProcessor()->QueueCount(), 0);
}

// Both Emit calls open frames, and closing the inner one runs nothing because the outer is still
// open. The repeated enqueue of first is dropped, so first and second run once each after "outer".
TEST(ProcessorTest, WorkQueuedInNestedDeliveriesRunsOnceAfterTheOuterOneInQueueOrder) {
  std::vector<std::string> log;
  TzvLoggingFinisher first("first", log), second("second", log);
  TzvSource outer, inner;
  TzvActor outerActor, innerActor;
  outer.Connect(&outerActor, &TzvActor::OnPing, TzvSource::SignalPing);
  inner.Connect(&innerActor, &TzvActor::OnPing, TzvSource::SignalPing);
  innerActor.action = [&] {
    Manager().EnqueueOnCurrent(&first);
    Manager().EnqueueOnCurrent(&second);
    Manager().EnqueueOnCurrent(&first);  // already queued: once only
    log.push_back("inner");
  };
  outerActor.action = [&] {
    inner.Emit(TzvSource::SignalPing);
    EXPECT_EQ(Manager().CurrentProcessor()->QueueCount(), 2);  // inner frame closed, outer open
    log.push_back("outer");
  };

  outer.Emit(TzvSource::SignalPing);

  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer", "first", "second"}));
  EXPECT_FALSE(Manager().CurrentProcessor()->InFrame());
}

// While a runs it enqueues c and itself; a is skipped because it is running, and c joins after b.
TEST(ProcessorTest, WorkQueuedByRunningWorkRunsAfterTheRemainingItems) {
  std::vector<std::string> log;
  TzvLoggingFinisher a("a", log), b("b", log), c("c", log);
  a.action = [&] {
    Manager().EnqueueOnCurrent(&c);
    Manager().EnqueueOnCurrent(&a);  // the running item is not queued again
  };
  TzvSource source;
  source.RunInFrame([&] {
    Manager().EnqueueOnCurrent(&a);
    Manager().EnqueueOnCurrent(&b);
    EXPECT_TRUE(Manager().CurrentProcessor()->IsQueuedOrRunning(&b));
  });
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

// dropped is destroyed at the end of the lambda while it is still at the head of the queue, yet
// only kept runs when the frame closes.
TEST(ProcessorTest, FinisherDestroyedWhileQueuedDoesNotRun) {
  std::vector<std::string> log;
  TzvSource source;
  auto kept = std::make_unique<TzvLoggingFinisher>("kept", log);
  source.RunInFrame([&] {
    auto dropped = std::make_unique<TzvLoggingFinisher>("dropped", log);
    Manager().EnqueueOnCurrent(dropped.get());
    Manager().EnqueueOnCurrent(kept.get());
    EXPECT_EQ(Manager().CurrentProcessor()->FirstQueued(), dropped.get());
  });
  EXPECT_EQ(log, std::vector<std::string>{"kept"});
}

// A finisher bound to a method runs once when the explicit frame object leaves scope, despite
// being enqueued twice.
TEST(ProcessorTest, FinisherCallsItsBoundCallback) {
  struct TzvManagerLike : TzvEventObject {
    int rebuilds = 0;
    void Rebuild(TzvFinisher*) { ++rebuilds; }
  } manager;
  TzvFinisher finisher(&manager, TzvFinisher::Callback::Method(&manager, &TzvManagerLike::Rebuild));
  {
    TzvProcessingFrame frame(&manager);
    Manager().EnqueueOnCurrent(&finisher);
    Manager().EnqueueOnCurrent(&finisher);
    EXPECT_EQ(manager.rebuilds, 0);
  }
  EXPECT_EQ(manager.rebuilds, 1);
  EXPECT_EQ(finisher.Owner(), &manager);
}

// Idle fires when the outer frame closes but not the nested one. The connection is removed
// afterwards because the processor is shared by later tests.
TEST(ProcessorTest, IdleIsRaisedWhenTheOutermostFrameCloses) {
  struct TzvIdleCounter : TzvEventObject {
    int idles = 0;
    void OnIdle() { ++idles; }
  } counter;
  TzvProcessor* processor = Manager().CurrentProcessor();
  processor->Connect(&counter, &TzvIdleCounter::OnIdle, TzvProcessor::SignalIdle);
  TzvSource source;
  source.RunInFrame([&] {
    source.RunInFrame([] {});
    EXPECT_EQ(counter.idles, 0);
  });
  EXPECT_EQ(counter.idles, 1);
  processor->DisconnectTarget(&counter);
}

// bad throws when the closing frame runs the queue. Frames and delivery depth still unwind, and
// good stays queued until the next frame closes.
TEST(ProcessorTest, FailingWorkKeepsFramesBalancedAndTheRestQueued) {
  std::vector<std::string> log;
  TzvLoggingFinisher bad("bad", log), good("good", log);
  bad.action = [] { throw std::runtime_error("work failed"); };
  TzvSource source;
  EXPECT_THROW(source.RunInFrame([&] {
    Manager().EnqueueOnCurrent(&bad);
    Manager().EnqueueOnCurrent(&good);
  }),
               std::runtime_error);
  TzvProcessor* processor = Manager().CurrentProcessor();
  EXPECT_FALSE(processor->InFrame());
  EXPECT_EQ(source.DeliveryDepth(), 0);
  EXPECT_EQ(processor->QueueCount(), 1);  // "good" waits for the next closing frame
  source.RunInFrame([] {});
  EXPECT_EQ(log, (std::vector<std::string>{"bad", "good"}));
}

// Inside the worker, CurrentProcessor is the thread's own, and its deferred work waits for the
// worker's frame to close. After Join the main thread sees the main processor again.
TEST(ProcessorTest, WorkerThreadsDeferToTheirOwnProcessor) {
  TzvBaseThread worker;
  TzvProcessor* seen = nullptr;
  std::vector<std::string> log;
  TzvLoggingFinisher deferred("worker-work", log);
  bool ranBeforeFrameClosed = true;
  worker.Start([&] {
    seen = Manager().CurrentProcessor();
    TzvSource source;  // objects used only on this thread
    source.RunInFrame([&] {
      Manager().EnqueueOnCurrent(&deferred);
      ranBeforeFrameClosed = !log.empty();
    });
  });
  worker.Join();
  EXPECT_EQ(seen, &worker.Processor());
  EXPECT_NE(seen, Manager().MainProcessor());
  EXPECT_FALSE(ranBeforeFrameClosed);
  EXPECT_EQ(log, std::vector<std::string>{"worker-work"});
  EXPECT_EQ(Manager().CurrentProcessor(), Manager().MainProcessor());
}

// From a worker, EnqueueOnMain hands a closure to the installed poster instead of running the
// work; the test then plays the message loop.
TEST(ProcessorTest, WorkForTheMainThreadFromAWorkerIsPostedToIt) {
  std::vector<std::function<void()>> posted;
  Manager().SetMainThreadPoster([&](std::function<void()> run) { posted.push_back(std::move(run)); });
  std::vector<std::string> log;
  TzvLoggingFinisher work("main-work", log);
  TzvBaseThread worker;
  worker.Start([&] { Manager().EnqueueOnMain(&work); });
  worker.Join();
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(posted.size(), 1u);
  posted[0]();  // what the main thread's message loop does
  EXPECT_EQ(log, std::vector<std::string>{"main-work"});
  Manager().SetMainThreadPoster(nullptr);
}

// An exception from the worker body is rethrown by Join, and the completion callback is not run.
TEST(ProcessorTest, ThreadFailuresReachJoin) {
  TzvBaseThread worker;
  bool completed = false;
  worker.SetOnComplete([&] { completed = true; });
  worker.Start([] { throw std::runtime_error("worker failed"); });
  EXPECT_THROW(worker.Join(), std::runtime_error);
  EXPECT_FALSE(completed);
}

}  // namespace
