#pragma once
// Deferred work and processing frames. Every signal delivery opens a frame on the calling
// thread's processor; work queued while a frame is open runs once, in queue order, when the
// outermost frame closes. This is how many change signals of one command become one rebuild.
//
//   TzvFinisher* rebuild = new TzvFinisher(manager, TzvFinisher::Callback::Method(manager, &TMgr::Rebuild));
//   TzvProcessorManager::Instance().EnqueueOnCurrent(rebuild);   // runs now, or when the frame closes

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "foundation/ZelObject.h"

class TzvProcessor;

// A piece of deferred work. `Run` calls the callback with the finisher; subclasses may
// override `Run` instead. A finisher destroyed while queued is taken out of its queue.
class TzvFinisher : public TzvEventObject {
public:
  using Callback = TzvBound<void(TzvFinisher* finisher)>;

  explicit TzvFinisher(TzvEventObject* owner = nullptr, Callback callback = {}) noexcept
      : fOwner(owner), fCallback(callback) {}
  ~TzvFinisher() override;

  TzvEventObject* Owner() const noexcept { return fOwner; }
  void SetCallback(Callback callback) noexcept { fCallback = callback; }
  virtual void Run();

private:
  friend class TzvProcessor;
  TzvEventObject* fOwner;
  Callback fCallback;
  TzvProcessor* fQueuedOn = nullptr;  // the processor whose queue or running list holds it
};

// Queue of deferred work of one thread, with the frame count of the open processing frames.
class TzvProcessor : public TzvEventObject {
public:
  // Raised when the outermost frame has closed and the queue has run.
  static constexpr TzvSignalTag SignalIdle{"Idle"};

  TzvProcessor() noexcept;
  ~TzvProcessor() override;

  int QueueCount() const;
  // Lock-free hint: something is queued.
  bool HasQueued() const noexcept { return fHasQueued.load(std::memory_order_acquire); }
  TzvFinisher* FirstQueued() const;
  // Runs the queued items in order; items queued meanwhile run after the remaining ones. When a
  // run is already in progress further up the stack, only hands the queue over to it.
  void RunQueue();
  bool IsQueuedOrRunning(const TzvFinisher* item) const;
  // Appends the queue to the running list.
  void MoveQueueToRunning();
  // Runs the item at once when this is the calling thread's processor and no frame is open;
  // otherwise queues it (once: an item already queued, running or now running is not added).
  void Enqueue(TzvFinisher* item);
  // Takes an item out of the queue and the running list (done by a finisher that goes).
  void Dequeue(TzvFinisher* item);
  void Enter() noexcept { ++fFrameCount; }
  // Closes a frame: the outermost one runs the queue and flushes the main processor, then, when
  // the processor is not `sender` and not already announcing, raises Idle.
  void Leave(TzvEventObject* sender);
  bool InFrame() const noexcept { return fFrameCount > 0; }
  int FrameCount() const noexcept { return fFrameCount; }

private:
  int fFrameCount = 0;
  bool fNotifying = false;
  TzvFinisher* fRunningItem = nullptr;
  std::atomic<bool> fHasQueued{false};
  mutable std::mutex fQueueLock;  // the main processor's queue also receives work from workers
  std::vector<TzvFinisher*> fQueue;
  std::vector<TzvFinisher*> fRunning;
};

// The processor of a worker thread.
class TzvThreadProcessor : public TzvProcessor {};

// One global instance: holds the main thread's processor and finds the processor of the
// calling thread (a registered worker's own, otherwise the main one).
class TzvProcessorManager : public TzvEventObject {
public:
  static TzvProcessorManager& Instance();

  // The calling thread's processor. O(1): cached per thread; the registry of worker threads
  // is looked up (under its read lock) once per thread. A thread that uses framework objects
  // must be a TzvBaseThread: any other thread shares the main processor.
  TzvProcessor* CurrentProcessor();
  // Makes `processor` the calling thread's processor (null: back to the default).
  void SetCurrentProcessor(TzvProcessor* processor);
  TzvProcessor* MainProcessor() noexcept { return &fMain; }
  bool IsMainThread() const noexcept { return std::this_thread::get_id() == fMainThread; }
  // The thread whose processor is the main one (default: the thread that first used the manager).
  void SetMainThread(std::thread::id id) noexcept { fMainThread = id; }
  void EnqueueOnCurrent(TzvFinisher* item);
  void EnqueueOnMain(TzvFinisher* item);
  // When the calling thread has no open frame, runs the main queue now on the main thread, or
  // posts the run to the main thread from a worker (through the poster; without one, the queue
  // runs when the main thread next closes its outermost frame).
  void FlushMain();
  // How a run is posted to the main thread's message loop (installed by the platform).
  void SetMainThreadPoster(std::function<void(std::function<void()>)> poster);

  // Registry of worker threads (TzvBaseThread does this itself).
  void RegisterThread(std::thread::id id, TzvProcessor* processor);
  void UnregisterThread(std::thread::id id);
  TzvProcessor* FindThreadProcessor(std::thread::id id) const;

private:
  TzvProcessorManager();
  struct Registered {
    std::thread::id Id;
    TzvProcessor* Processor;
  };
  TzvProcessor fMain;
  std::thread::id fMainThread;
  mutable std::shared_mutex fThreadsLock;  // many readers, one writer
  std::vector<Registered> fThreads;
  std::mutex fPosterLock;
  std::function<void(std::function<void()>)> fPoster;
};

// A worker thread over std::thread with its own processor: deliveries inside it defer work to
// its own queue. `Start` runs `body` on the new thread; `Join` waits; the completion callback
// runs on the worker after the body.
class TzvBaseThread {
public:
  TzvBaseThread() = default;
  virtual ~TzvBaseThread();  // joins
  TzvBaseThread(const TzvBaseThread&) = delete;
  TzvBaseThread& operator=(const TzvBaseThread&) = delete;

  void Start(std::function<void()> body = {});
  // Waits for the thread; rethrows an exception that escaped its body.
  void Join();
  void SetOnComplete(std::function<void()> onComplete) { fOnComplete = std::move(onComplete); }
  TzvThreadProcessor& Processor() noexcept { return fProcessor; }
  // The processor deliveries of this thread use (its own unless changed).
  TzvProcessor* CurrentProcessor() const noexcept { return fCurrent; }

protected:
  // The thread's work when Start is given no body.
  virtual void Execute() {}

private:
  void ThreadMain(std::function<void()> body);

  TzvThreadProcessor fProcessor;
  TzvProcessor* fCurrent = &fProcessor;
  std::function<void()> fOnComplete;
  std::exception_ptr fFailure;
  std::thread fThread;
};
