/*
 * Defers work per thread: finishers queued on a processor while frames are open run in order when
 * the outermost frame closes, and a finisher records the processor holding it so its destructor
 * can unlink it. Each processor keeps a queue and a running list under one mutex, plus an atomic
 * hint for lock-free checks. The manager resolves the calling thread's processor through a
 * per-thread cache and a registry of worker threads, and runs the main processor's queue directly
 * or posts the run to the main thread. TzvBaseThread registers its processor for the worker's
 * lifetime and keeps an escaped exception for Join.
 */
#include "foundation/ZelProcessor.h"

#include <algorithm>
#include <exception>

namespace {

// The calling thread's processor, found once per thread (see CurrentProcessor).
thread_local TzvProcessor* tCurrentProcessor = nullptr;

// Linear search, so the duplicate check in Enqueue costs O(queue length).
bool Holds(const std::vector<TzvFinisher*>& list, const TzvFinisher* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// ---------------------------------------------------------------- finisher

TzvFinisher::~TzvFinisher() {
  // Removes the pointer from the queue or running list so neither keeps the destroyed object.
  if (fQueuedOn) fQueuedOn->Dequeue(this);
}

void TzvFinisher::Run() {
  // A null callback makes Run do nothing.
  if (fCallback) fCallback(this);
}

// ---------------------------------------------------------------- processor

TzvProcessor::TzvProcessor() noexcept = default;

TzvProcessor::~TzvProcessor() {
  std::lock_guard lock(fQueueLock);
  // Clears back-pointers so finishers that outlive the processor do not call Dequeue on it.
  for (TzvFinisher* item : fQueue) item->fQueuedOn = nullptr;
  for (TzvFinisher* item : fRunning) item->fQueuedOn = nullptr;
}

int TzvProcessor::QueueCount() const {
  std::lock_guard lock(fQueueLock);
  return static_cast<int>(fQueue.size());
}

TzvFinisher* TzvProcessor::FirstQueued() const {
  std::lock_guard lock(fQueueLock);
  return fQueue.empty() ? nullptr : fQueue.front();
}

bool TzvProcessor::IsQueuedOrRunning(const TzvFinisher* item) const {
  std::lock_guard lock(fQueueLock);
  return item == fRunningItem || Holds(fQueue, item) || Holds(fRunning, item);
}

void TzvProcessor::MoveQueueToRunning() {
  std::lock_guard lock(fQueueLock);
  fRunning.insert(fRunning.end(), fQueue.begin(), fQueue.end());
  fQueue.clear();
  fHasQueued = false;
}

void TzvProcessor::Enqueue(TzvFinisher* item) {
  if (!item) return;
  // Runs at once only with no frame open and only on the thread whose processor this is; work from
  // other threads is always queued.
  if (fFrameCount == 0 && TzvProcessorManager::Instance().CurrentProcessor() == this) {
    item->Run();
    return;
  }
  std::lock_guard lock(fQueueLock);
  // Duplicates are ignored: the same finisher enqueued twice in one frame runs once.
  if (item == fRunningItem || Holds(fQueue, item) || Holds(fRunning, item)) return;
  fQueue.push_back(item);
  item->fQueuedOn = this;
  fHasQueued = true;
}

void TzvProcessor::Dequeue(TzvFinisher* item) {
  std::lock_guard lock(fQueueLock);
  // The item may be in either list, so both are searched.
  std::erase(fQueue, item);
  std::erase(fRunning, item);
  if (fRunningItem == item) fRunningItem = nullptr;
  item->fQueuedOn = nullptr;
  fHasQueued = !fQueue.empty();
}

void TzvProcessor::RunQueue() {
  // Lock-free early exit through the atomic hint.
  if (!fHasQueued && fRunning.empty()) return;
  std::unique_lock lock(fQueueLock);
  const bool nested = !fRunning.empty();
  fRunning.insert(fRunning.end(), fQueue.begin(), fQueue.end());
  fQueue.clear();
  fHasQueued = false;
  // A run further up the stack takes the items over, keeping the order.
  if (nested) return;
  while (!fRunning.empty()) {
    TzvFinisher* item = fRunning.front();
    fRunning.erase(fRunning.begin());
    // Marks the item so Enqueue ignores it while it runs; fQueuedOn is cleared because the item is
    // no longer in either list.
    fRunningItem = item;
    item->fQueuedOn = nullptr;
    // Run may call Enqueue or Dequeue, which take the same non-recursive mutex.
    lock.unlock();
    try {
      item->Run();  // may destroy the item
    } catch (...) {
      lock.lock();
      // Keep the work that has not run: it runs when the next outermost frame closes.
      fQueue.insert(fQueue.begin(), fRunning.begin(), fRunning.end());
      for (TzvFinisher* waiting : fRunning) waiting->fQueuedOn = this;
      fRunning.clear();
      fRunningItem = nullptr;
      fHasQueued = !fQueue.empty();
      throw;
    }
    lock.lock();
    fRunningItem = nullptr;
    // Work queued during Run goes behind what remains: running [B] and queue [X] become [B, X].
    fRunning.insert(fRunning.end(), fQueue.begin(), fQueue.end());
    fQueue.clear();
    fHasQueued = false;
  }
}

void TzvProcessor::Leave(TzvEventObject* sender) {
  // Only the outermost frame runs the queue, while the count is still 1, so items enqueued from a
  // callback are queued rather than run at once.
  if (fFrameCount == 1) {
    try {
      RunQueue();
    } catch (...) {
      // Keeps frames balanced when a queued item throws.
      --fFrameCount;
      throw;
    }
  }
  --fFrameCount;
  if (fFrameCount != 0) return;
  TzvProcessorManager::Instance().FlushMain();
  if (sender != this && !fNotifying) {
    // The guard clears fNotifying even if a handler throws; the flag stops an Idle handler that
    // closes another outermost frame from raising Idle again.
    fNotifying = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{fNotifying};
    EmitValues(SignalIdle, this);
  }
}

// ---------------------------------------------------------------- manager

TzvProcessorManager::TzvProcessorManager() : fMainThread(std::this_thread::get_id()) {}

TzvProcessorManager& TzvProcessorManager::Instance() {
  // Never destroyed: event objects with static lifetime deliver their Deleting during program
  // exit, possibly after every other static is gone.
  static TzvProcessorManager* const manager = new TzvProcessorManager;
  return *manager;
}

TzvProcessor* TzvProcessorManager::CurrentProcessor() {
  // The first call on a thread searches the registry and caches the result; a thread that calls
  // this before it is registered keeps the main processor until SetCurrentProcessor changes it.
  if (tCurrentProcessor) return tCurrentProcessor;
  TzvProcessor* found = FindThreadProcessor(std::this_thread::get_id());
  tCurrentProcessor = found ? found : &fMain;
  return tCurrentProcessor;
}

void TzvProcessorManager::SetCurrentProcessor(TzvProcessor* processor) {
  // Null clears the cache, so the next CurrentProcessor call searches again.
  tCurrentProcessor = processor;
}

void TzvProcessorManager::EnqueueOnCurrent(TzvFinisher* item) { CurrentProcessor()->Enqueue(item); }

void TzvProcessorManager::EnqueueOnMain(TzvFinisher* item) {
  fMain.Enqueue(item);
  // On the main thread the queued item waits for a frame to close or a flush.
  if (!IsMainThread()) FlushMain();
}

void TzvProcessorManager::FlushMain() {
  // Skipped inside a frame: the outermost Leave on this thread calls FlushMain again.
  if (!fMain.HasQueued() || CurrentProcessor()->InFrame()) return;
  if (IsMainThread()) {
    fMain.RunQueue();
    return;
  }
  std::lock_guard lock(fPosterLock);
  // The posted call reruns FlushMain on the main thread, where it takes the direct branch.
  if (fPoster) fPoster([this] { FlushMain(); });
}

void TzvProcessorManager::SetMainThreadPoster(std::function<void(std::function<void()>)> poster) {
  std::lock_guard lock(fPosterLock);
  fPoster = std::move(poster);
}

void TzvProcessorManager::RegisterThread(std::thread::id id, TzvProcessor* processor) {
  std::unique_lock lock(fThreadsLock);
  for (Registered& entry : fThreads) {
    // Registering an id again replaces its processor.
    if (entry.Id == id) {
      entry.Processor = processor;
      return;
    }
  }
  fThreads.push_back({id, processor});
}

void TzvProcessorManager::UnregisterThread(std::thread::id id) {
  std::unique_lock lock(fThreadsLock);
  std::erase_if(fThreads, [&](const Registered& entry) { return entry.Id == id; });
}

TzvProcessor* TzvProcessorManager::FindThreadProcessor(std::thread::id id) const {
  std::shared_lock lock(fThreadsLock);
  for (const Registered& entry : fThreads)
    if (entry.Id == id) return entry.Processor;
  return nullptr;
}

// ---------------------------------------------------------------- threads

TzvBaseThread::~TzvBaseThread() {
  // An exception kept in fFailure is dropped unless Join is called.
  if (fThread.joinable()) fThread.join();
}

void TzvBaseThread::Start(std::function<void()> body) {
  fFailure = nullptr;
  fThread = std::thread([this, body = std::move(body)]() mutable { ThreadMain(std::move(body)); });
}

void TzvBaseThread::Join() {
  if (fThread.joinable()) fThread.join();
  // Exchange clears the failure, so a second Join does not rethrow.
  if (fFailure) std::rethrow_exception(std::exchange(fFailure, nullptr));
}

void TzvBaseThread::ThreadMain(std::function<void()> body) {
  TzvProcessorManager& manager = TzvProcessorManager::Instance();
  const std::thread::id id = std::this_thread::get_id();
  // Registered before the body, so deliveries inside it defer to this thread's processor.
  manager.RegisterThread(id, fCurrent);
  manager.SetCurrentProcessor(fCurrent);
  try {
    if (body)
      body();
    else
      Execute();
    // Runs only when the body succeeds; an exception from it is kept like one from the body.
    if (fOnComplete) fOnComplete();
  } catch (...) {
    fFailure = std::current_exception();
  }
  manager.SetCurrentProcessor(nullptr);
  manager.UnregisterThread(id);
}
