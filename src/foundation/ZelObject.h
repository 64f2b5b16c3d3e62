#pragma once
// Object base of the framework: the plain root `TzvObject`, the event object `TzvEventObject`
// with its signals, subscriptions (`TzvEventDependent`), argument packs, deletion watches and
// attributes, and a few small framework objects built on it.
//
// Quick guide
//   Declare a signal:   static constexpr TzvSignalTag SignalChanged{"Changed"};   (in the class)
//   Connect:            source->Connect(target, &Target::OnChanged, Source::SignalChanged);
//                       handler shapes: void OnChanged(TzvEventObject* source, const TzvArguments&),
//                       void OnChanged(const TzvArguments&), void OnChanged(TzvEventObject*),
//                       void OnChanged()
//   Emit:               Emit(SignalChanged, TzvArguments::Of(this, 5));   // no allocation
//   Disconnect:         source->Disconnect(target, &Target::OnChanged, Source::SignalChanged);
//   Dispose:            object->Release();   // deferred while a delivery on it is running
//   Own one:            TzvOwned<TzvFoo> foo{new TzvFoo};   // unique_ptr whose deleter calls Release
//   Bracket work:       TzvProcessingFrame frame(object);   // deferred work runs when it closes

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class TzvObject;
class TzvEventObject;
class TzvEventDependent;
class TzvArguments;
class TzvAttributeSpec;
class TzvAttributeToAttributeConnection;
class TzvProcessor;
struct TzvEventObjectExtra;

// Readable class name of a type ("TzvCollection"), for descriptions and diagnostic listings.
std::string TzvClassName(const std::type_info& type);

// Raised where an object does not have the class it is expected to have (checked casts).
class EzvInvalidCast : public std::bad_cast {
public:
  explicit EzvInvalidCast(std::string message) : fMessage(std::move(message)) {}
  const char* what() const noexcept override { return fMessage.c_str(); }

private:
  std::string fMessage;
};

// Plain root of framework objects. Only a virtual destructor and a cheap event-object test.
class TzvObject {
public:
  TzvObject() = default;
  TzvObject(const TzvObject&) = default;
  TzvObject& operator=(const TzvObject&) = default;
  virtual ~TzvObject() = default;

  // The object as an event object, or null. A virtual call instead of dynamic_cast because
  // collections ask it for every item they add.
  virtual TzvEventObject* AsEventObject() noexcept { return nullptr; }
  const TzvEventObject* AsEventObject() const noexcept {
    return const_cast<TzvObject*>(this)->AsEventObject();
  }
  std::string ClassName() const { return TzvClassName(typeid(*this)); }
};

// Identity of a signal. Each signal is one static tag object; its address is the key, so
// keys are stable, unique and compared by one pointer comparison.
//   class TzvPart : public TzvEventObject {
//   public:
//     static constexpr TzvSignalTag SignalMoved{"Moved"};
//   };
class TzvSignalTag {
public:
  explicit constexpr TzvSignalTag(const char* name) noexcept : fName(name) {}
  TzvSignalTag(const TzvSignalTag&) = delete;
  TzvSignalTag& operator=(const TzvSignalTag&) = delete;
  constexpr const char* Name() const noexcept { return fName; }

private:
  const char* fName;
};

// A method bound to an object (or a plain function), callable as R(A...). Type-erased
// without allocation: object pointer, a trampoline and the member-function pointer's bytes.
// Two bindings are equal when they call the same method on the same object.
template <class Sig>
class TzvBound;

template <class R, class... A>
class TzvBound<R(A...)> {
public:
  static constexpr std::size_t kMethodSize = 2 * sizeof(void*);

  TzvBound() noexcept = default;

  // A member function of T. Besides the exact signature R(A...), a handler may drop the
  // leading or trailing parameters (for callbacks: (source), (args) or ()).
  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  static TzvBound Method(T* object, M method) noexcept {
    static_assert(sizeof(M) <= kMethodSize, "member-function pointer larger than expected");
    static_assert(std::is_trivially_copyable_v<M>);
    TzvBound bound;
    bound.fObject = const_cast<void*>(static_cast<const void*>(object));
    std::memcpy(bound.fMethod, &method, sizeof(M));
    bound.fInvoke = &InvokeMethod<T, M>;
    return bound;
  }

  // A plain function.
  static TzvBound Function(R (*function)(A...)) noexcept {
    TzvBound bound;
    std::memcpy(bound.fMethod, &function, sizeof(function));
    bound.fInvoke = &InvokeFunction;
    return bound;
  }

  explicit operator bool() const noexcept { return fInvoke != nullptr; }
  R operator()(A... args) const { return fInvoke(*this, std::forward<A>(args)...); }
  // The bound object (null for plain functions).
  void* Object() const noexcept { return fObject; }

  friend bool operator==(const TzvBound& a, const TzvBound& b) noexcept {
    return a.fObject == b.fObject && a.fInvoke == b.fInvoke &&
           std::memcmp(a.fMethod, b.fMethod, kMethodSize) == 0;
  }

private:
  using Invoker = R (*)(const TzvBound&, A...);

  template <class T, class M>
  static R InvokeMethod(const TzvBound& bound, A... args) {
    M method;
    std::memcpy(&method, bound.fMethod, sizeof(M));
    T* object = static_cast<T*>(bound.fObject);
    if constexpr (std::is_invocable_v<M, T*, A...>) {
      return std::invoke(method, object, std::forward<A>(args)...);
    } else if constexpr (sizeof...(A) == 2) {
      auto all = std::forward_as_tuple(std::forward<A>(args)...);
      if constexpr (std::is_invocable_v<M, T*, std::tuple_element_t<1, std::tuple<A...>>>)
        return std::invoke(method, object, std::get<1>(all));
      else if constexpr (std::is_invocable_v<M, T*, std::tuple_element_t<0, std::tuple<A...>>>)
        return std::invoke(method, object, std::get<0>(all));
      else
        return std::invoke(method, object);
    } else {
      return std::invoke(method, object);
    }
  }

  static R InvokeFunction(const TzvBound& bound, A... args) {
    R (*function)(A...);
    std::memcpy(&function, bound.fMethod, sizeof(function));
    return function(std::forward<A>(args)...);
  }

  void* fObject = nullptr;
  Invoker fInvoke = nullptr;
  alignas(void*) unsigned char fMethod[kMethodSize] = {};
};

// The callback of a subscription: receives the emitting object and the argument pack.
using TzvCallback = TzvBound<void(TzvEventObject* source, const TzvArguments& args)>;

// The subscriber of a subscription: any object; event objects are told (supporters list).
// Identity is the object's address (for event objects: as a TzvEventObject).
struct TzvTarget {
  const void* Key = nullptr;
  TzvEventObject* Event = nullptr;
  const std::type_info* Type = nullptr;

  TzvTarget() noexcept = default;
  TzvTarget(std::nullptr_t) noexcept {}
  template <class T>
  TzvTarget(T* target) noexcept;  // defined after TzvEventObject

  friend bool operator==(const TzvTarget& a, const TzvTarget& b) noexcept { return a.Key == b.Key; }
};

// Argument pack of a delivery: up to four values, each an integer or an object reference.
// Packs are plain values built on the stack; emitting never allocates one.
class TzvArguments {
public:
  static constexpr int kMaxCount = 4;

  TzvArguments() noexcept = default;

  // A pack of the given values (integers, enumerations, pointers; at most four).
  //   TzvArguments::Of(3, 4), TzvArguments::Of(part, 2), TzvArguments::Of(a, b, c, d)
  template <class... V>
  static TzvArguments Of(V... values) {
    static_assert(sizeof...(V) <= kMaxCount, "an argument pack holds at most four values");
    TzvArguments args;
    (args.Add(values), ...);
    return args;
  }

  int Count() const noexcept { return fCount; }
  // The raw value at i; 0 for a position beyond the count.
  std::intptr_t Value(int i) const noexcept { return i >= 0 && i < fCount ? fValues[i] : 0; }
  std::int32_t Int(int i) const noexcept { return static_cast<std::int32_t>(Value(i)); }
  // The event object stored at i (null when none).
  TzvEventObject* Object(int i) const noexcept { return reinterpret_cast<TzvEventObject*>(Value(i)); }
  // The event object at i as a T (checked: null when it is not a T).
  template <class T>
  T* As(int i) const noexcept { return dynamic_cast<T*>(Object(i)); }
  // A non-event pointer stored at i.
  void* Pointer(int i) const noexcept { return reinterpret_cast<void*>(Value(i)); }

  // Appends a value; a fifth value throws std::length_error (a caller error).
  void AddRaw(std::intptr_t value);
  template <class V>
  void Add(V value);  // defined after TzvEventObject
  void Clear() noexcept { *this = TzvArguments(); }

  // Template filling: every zero entry of this pack is replaced, in order, by the next value of
  // `other`; when `other` runs out the remaining zero entries stay 0.
  void FillFrom(const TzvArguments& other) noexcept;

  friend bool operator==(const TzvArguments& a, const TzvArguments& b) noexcept;

private:
  std::int32_t fCount = 0;
  std::intptr_t fValues[kMaxCount] = {};
};

// Pool of reusable objects: Acquire takes the last free item (creating `growth` new ones
// first when none is free) and resets it; Recycle gives it back. Not thread-safe by itself:
// a pool shared by threads is guarded by its user (see TzvSIGArgs).
template <class T>
class TzvAllocater {
public:
  using Factory = std::function<std::unique_ptr<T>()>;
  using Reset = std::function<void(T&)>;

  TzvAllocater(Factory factory, Reset reset, int initialCount, int growth)
      : fFactory(std::move(factory)), fReset(std::move(reset)), fGrowth(growth < 1 ? 1 : growth) {
    Grow(initialCount);
  }
  TzvAllocater(const TzvAllocater&) = delete;
  TzvAllocater& operator=(const TzvAllocater&) = delete;

  T* Acquire() {
    if (fFree.empty()) Grow(fGrowth);
    std::unique_ptr<T> item = std::move(fFree.back());
    fFree.pop_back();
    if (fReset) fReset(*item);
    fInUse.push_back(std::move(item));
    return fInUse.back().get();
  }
  // Gives an item back; false when the item was not in use in this pool. O(items in use),
  // searched from the most recently acquired.
  bool Recycle(T* item) {
    for (auto it = fInUse.rbegin(); it != fInUse.rend(); ++it) {
      if (it->get() != item) continue;
      std::unique_ptr<T> owned = std::move(*it);
      fInUse.erase(std::next(it).base());
      if (fReset) fReset(*owned);
      fFree.push_back(std::move(owned));
      return true;
    }
    return false;
  }
  int FreeCount() const noexcept { return static_cast<int>(fFree.size()); }
  int InUseCount() const noexcept { return static_cast<int>(fInUse.size()); }

private:
  void Grow(int count) {
    for (int i = 0; i < count; ++i) fFree.push_back(fFactory());
  }

  Factory fFactory;
  Reset fReset;
  int fGrowth;
  std::vector<std::unique_ptr<T>> fInUse;
  std::vector<std::unique_ptr<T>> fFree;
};

// An argument pack from the global pool (for packs that must outlive one statement, e.g. to
// be emitted later). Acquire/Recycle take one global lock, so any thread may use them.
class TzvSIGArgs : public TzvArguments {
public:
  static TzvSIGArgs* Acquire();
  static void Recycle(TzvSIGArgs* args);
  // A pooled copy of this pack.
  TzvSIGArgs* Clone() const;
  // Free and in-use counts of the global pool (diagnostics and tests).
  static int PoolFreeCount();
  static int PoolInUseCount();
};

// Attribute values are integers (object references may be stored as integers too).
using TzvAttributeValue = std::int64_t;
using TzvAttributeGetter = TzvBound<TzvAttributeValue()>;
using TzvAttributeSetter = TzvBound<void(TzvAttributeValue)>;

// A named attribute of an object: a getter and a setter bound to the object.
class TzvAttributeSpec {
public:
  TzvAttributeSpec(std::string name, std::int32_t kind, TzvAttributeGetter getter,
                   TzvAttributeSetter setter)
      : fName(std::move(name)), fKind(kind), fGetter(getter), fSetter(setter) {}
  const std::string& Name() const noexcept { return fName; }
  std::int32_t Kind() const noexcept { return fKind; }
  const TzvAttributeGetter& Getter() const noexcept { return fGetter; }
  const TzvAttributeSetter& Setter() const noexcept { return fSetter; }

private:
  std::string fName;
  std::int32_t fKind;
  TzvAttributeGetter fGetter;
  TzvAttributeSetter fSetter;
};

// Link between an attribute of one object and an attribute of another. Registers itself with
// both objects on creation and unregisters on destruction; either object frees it when it goes.
class TzvAttributeToAttributeConnection {
public:
  enum Direction : std::int32_t { OneWay = 0, BothWays = 1 };

  TzvAttributeToAttributeConnection(TzvEventObject* source, std::string sourceName,
                                    TzvEventObject* target, std::string targetName,
                                    Direction direction);
  ~TzvAttributeToAttributeConnection();
  TzvAttributeToAttributeConnection(const TzvAttributeToAttributeConnection&) = delete;
  TzvAttributeToAttributeConnection& operator=(const TzvAttributeToAttributeConnection&) = delete;

  TzvEventObject* Source() const noexcept { return fSource; }
  const std::string& SourceName() const noexcept { return fSourceName; }
  TzvEventObject* Target() const noexcept { return fTarget; }
  const std::string& TargetName() const noexcept { return fTargetName; }
  Direction GetDirection() const noexcept { return fDirection; }
  bool Copying() const noexcept { return fCopying; }

  // Copies the value from the source attribute to the target (forward) or back. Does nothing
  // while this connection is already copying (stops cycles) or when a getter or setter is
  // missing. The receiving object propagates the value further.
  void Copy(bool forward);

private:
  TzvEventObject* fSource;
  std::string fSourceName;
  TzvEventObject* fTarget;
  std::string fTargetName;
  Direction fDirection;
  bool fCopying = false;
};

// One subscription: owned by its source (the emitting object) and destroyed only by it.
class TzvEventDependent {
public:
  bool Enabled() const noexcept { return fEnabled; }
  void SetEnabled(bool enabled) noexcept { fEnabled = enabled; }

  bool MatchesSignal(const TzvSignalTag& signal) const noexcept { return fSignal == &signal; }
  bool MatchesTarget(const TzvTarget& target) const noexcept { return fTarget.Key == target.Key; }
  bool Matches(const TzvTarget& target, const TzvCallback& callback,
               const TzvSignalTag& signal) const noexcept {
    return MatchesSignal(signal) && MatchesTarget(target) && fCallback == callback;
  }
  bool MatchesTargetSignal(const TzvTarget& target, const TzvSignalTag& signal) const noexcept {
    return MatchesSignal(signal) && MatchesTarget(target);
  }
  bool MatchesTargetCallback(const TzvTarget& target, const TzvCallback& callback) const noexcept {
    return MatchesTarget(target) && fCallback == callback;
  }
  bool MatchesSource(const TzvEventObject* source) const noexcept { return fSource == source; }

  // Calls the callback with (source, args). Touches nothing of the dependent after the call,
  // so a callback may disconnect its own subscription.
  void Fire(const TzvArguments& args) const;
  // "Source:" source class " Target:" target class
  std::string Describe() const;
  // Writes "  Event - " + Describe() to the diagnostic output when tracing is on.
  void Trace() const;
  void IncrementUse() noexcept { ++fUseCount; }
  void DecrementUse() noexcept { --fUseCount; }

  TzvEventObject* Source() const noexcept { return fSource; }
  const TzvSignalTag& Signal() const noexcept { return *fSignal; }
  const TzvTarget& Target() const noexcept { return fTarget; }
  const TzvCallback& Callback() const noexcept { return fCallback; }
  std::uint8_t Kind() const noexcept { return fKind; }
  std::int32_t Extra() const noexcept { return fExtra; }
  std::int32_t UseCount() const noexcept { return fUseCount; }

private:
  friend class TzvEventObject;
  TzvEventDependent(TzvEventObject* source, const TzvSignalTag& signal, const TzvTarget& target,
                    const TzvCallback& callback, std::uint8_t kind, std::int32_t extra) noexcept
      : fSource(source), fSignal(&signal), fTarget(target), fCallback(callback), fExtra(extra),
        fKind(kind) {}
  ~TzvEventDependent() = default;

  TzvEventObject* fSource;
  const TzvSignalTag* fSignal;
  TzvTarget fTarget;
  TzvCallback fCallback;
  std::int32_t fExtra;
  std::int32_t fUseCount = 0;
  std::uint8_t fKind;
  bool fEnabled = true;
};

// Root of framework objects: name, flags, signals with subscribers, automatic disconnection
// when either side goes, deferred release during a delivery, attributes, processing frames.
// Lean by design: vptr, one pointer to a block of rarely used state created on first use,
// the delivery depth and the flags.
class TzvEventObject : public TzvObject {
public:
  static constexpr TzvSignalTag SignalDeleting{"Deleting"};
  static constexpr TzvSignalTag SignalModified{"Modified"};

  // Flag bits. Subclasses use bits from FlagFirstFree up to 31.
  static constexpr int FlagInitialised = 0;
  static constexpr int FlagReleasePending = 1;
  static constexpr int FlagModifiedAnnounced = 2;
  static constexpr int FlagFirstFree = 3;

  // Subscription kinds (recorded with each subscription).
  static constexpr std::uint8_t KindGeneral = 0;  // collections' bindings, plain connections
  static constexpr std::uint8_t KindWatch = 1;    // deletion and modification watches

  TzvEventObject() noexcept;
  TzvEventObject(const TzvEventObject&) = delete;
  TzvEventObject& operator=(const TzvEventObject&) = delete;
  // Raises Deleting (unless Release already did), disconnects everything and frees the block.
  // Delete an object directly only when no delivery on it can be running; otherwise Release.
  ~TzvEventObject() override;

  TzvEventObject* AsEventObject() noexcept final { return this; }

  // ---- the four lists (empty when never used; nothing is created by reading them)
  std::span<TzvEventDependent* const> Dependents() const noexcept;  // entries may be null
  std::span<TzvEventObject* const> Supporters() const noexcept;
  std::span<const std::unique_ptr<TzvAttributeSpec>> Attributes() const noexcept;
  std::span<TzvAttributeToAttributeConnection* const> AttributeConnections() const noexcept;

  // ---- name and flags
  const std::string& GetName() const noexcept;
  virtual void SetName(std::string_view name);
  bool HasFlag(int bit) const noexcept { return bit >= 0 && bit < 32 && (fFlags >> bit) & 1u; }
  void SetFlag(int bit, bool on) noexcept;
  std::uint32_t Flags() const noexcept { return fFlags; }
  // Class name, followed by "[" name "]" when the name is not empty.
  virtual std::string Describe() const;

  // ---- subscriptions
  // Frees every attribute connection the object takes part in, detaches it from every object
  // it listens to and frees all of its own subscriptions.
  void DisconnectAll();
  void AddSupporter(TzvEventObject* supporter);  // no duplicates
  void RemoveSupporter(TzvEventObject* supporter);
  int SupporterCount() const noexcept;
  TzvEventObject* SupporterAt(int i) const noexcept;
  // Number of live subscriptions (null entries left by a running delivery are not counted).
  int DependentCount() const noexcept;
  // The entry at i of the dependents list (may be null while a delivery is running).
  TzvEventDependent* DependentAt(int i) const noexcept;
  // Frees a subscription of this object (during a delivery its entry becomes null).
  void RemoveDependent(TzvEventDependent* dependent);
  bool HasDependentFor(const TzvTarget& target) const noexcept;
  bool HasAnyDependent() const noexcept;
  // Every object this one listens to, last first, drops its subscriptions aimed at this one.
  void DetachFromSupporters();
  // Frees every subscription aimed at the target (last to first); returns how many.
  int DisconnectTarget(const TzvTarget& target);
  int DisconnectTargetSignal(const TzvTarget& target, const TzvSignalTag& signal);
  bool AnyDependentMatches(const TzvSignalTag& signal, std::int32_t extra) const noexcept;
  TzvEventDependent* FindDependent(const TzvTarget& target, const TzvCallback& callback,
                                   const TzvSignalTag& signal) const noexcept;
  int CountDependentsFor(const TzvTarget& target) const noexcept;
  int CountDependentsFor(const TzvTarget& target, const TzvSignalTag& signal) const noexcept;
  int CountDependentsMatching(const TzvSignalTag& signal, std::int32_t extra) const noexcept;

  // Subscribes `callback` (bound to `target`) to `signal` of this object. Connecting the same
  // (target, callback, signal) again only counts one more use: it takes as many Disconnects.
  TzvEventDependent* Connect(const TzvTarget& target, std::uint8_t kind,
                             const TzvCallback& callback, const TzvSignalTag& signal,
                             std::int32_t extra = 0);
  // Subscribes a member function of the target: source->Connect(view, &TView::OnMoved, SignalMoved)
  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  TzvEventDependent* Connect(T* target, M method, const TzvSignalTag& signal,
                             std::int32_t extra = 0, std::uint8_t kind = KindGeneral) {
    return Connect(TzvTarget(target), kind, TzvCallback::Method(target, method), signal, extra);
  }
  // Undoes one Connect: frees the subscription when its use count is 0, else counts one use
  // down. False when there is no such subscription.
  bool Disconnect(const TzvTarget& target, const TzvCallback& callback, const TzvSignalTag& signal);
  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  bool Disconnect(T* target, M method, const TzvSignalTag& signal) {
    return Disconnect(TzvTarget(target), TzvCallback::Method(target, method), signal);
  }
  bool IsConnected(const TzvTarget& target, const TzvCallback& callback,
                   const TzvSignalTag& signal) const noexcept {
    return FindDependent(target, callback, signal) != nullptr;
  }
  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  bool IsConnected(T* target, M method, const TzvSignalTag& signal) const noexcept {
    return IsConnected(TzvTarget(target), TzvCallback::Method(target, method), signal);
  }

  // ---- emission
  // Delivers `signal` to every enabled subscription, in connection order, inside a processing
  // frame. Allocation-free. Survives callbacks that disconnect others (their entries become
  // null and are skipped) and callbacks that release this object (the remaining subscriptions
  // are skipped; the object goes when the delivery ends). An exception from a callback closes
  // the frame and propagates. `sender` (default this) is the object whose frame is closing,
  // which stops a processor from announcing its own Idle to itself.
  void Emit(const TzvSignalTag& signal, const TzvArguments& args = {},
            TzvEventObject* sender = nullptr) {
    if (fExtra) EmitToDependents(signal, args, sender ? sender : this);
  }
  // Same, then gives the pooled pack back (also when a callback throws).
  void EmitAndRecycle(TzvSIGArgs* args, const TzvSignalTag& signal, TzvEventObject* sender = nullptr);
  // Emit with a pack of the given values: EmitValues(SignalMoved, this, 3).
  template <class... V>
  void EmitValues(const TzvSignalTag& signal, V... values) {
    if (fExtra) EmitToDependents(signal, TzvArguments::Of(values...), this);
  }
  // After a delivery: when no delivery is open, drops null entries and, when release is
  // pending, destroys the object. The caller must not touch the object after a true result.
  bool FinishDelivery();
  std::int32_t DeliveryDepth() const noexcept { return fDepth; }

  // ---- deletion and modification watches
  // `other` is told (its SupporterDeleting) when this object is about to be destroyed.
  void WatchDeletion(TzvEventObject* other);
  void UnwatchDeletion(TzvEventObject* other);
  template <class T, class M>
  void ConnectDeleting(T* target, M handler) { Connect(target, handler, SignalDeleting, 0, KindWatch); }
  template <class T, class M>
  void DisconnectDeleting(T* target, M handler) { Disconnect(target, handler, SignalDeleting); }
  // Raises Deleting with the pack (this, value).
  void Deleting(std::int32_t value = 0);
  // Handler of a watched object's Deleting. The base does nothing.
  virtual void SupporterDeleting(TzvEventObject* supporter);

  // `other` is told (its SupporterModified) when this object raises Modified.
  void WatchModified(TzvEventObject* other);
  void UnwatchModified(TzvEventObject* other);
  void WatchModifiedBoth(TzvEventObject* other);
  void UnwatchModifiedBoth(TzvEventObject* other);
  // Raises Modified with the pack (this, value).
  void Modified(std::int32_t value = 0);
  // Handler of a watched object's Modified: announces this object's own modification.
  virtual void SupporterModified(TzvEventObject* supporter, const TzvArguments& args);
  // Raises Modified once until ClearModified (flag FlagModifiedAnnounced).
  void AnnounceModified();
  void ClearModified() noexcept { SetFlag(FlagModifiedAnnounced, false); }

  // Enables or disables the subscriptions aimed at this object on every object it listens to;
  // returns the number changed.
  int EnableOnSupporters();
  int DisableOnSupporters();
  // Enables or disables this object's subscriptions aimed at `target` (and with `signal` when
  // given); returns the number changed.
  int EnableDependents(const TzvTarget& target, const TzvSignalTag* signal = nullptr);
  int DisableDependents(const TzvTarget& target, const TzvSignalTag* signal = nullptr);

  // ---- disposal
  // The way to dispose of an event object: destroys it now, or, while a delivery on it is
  // running, raises Deleting, disconnects it and destroys it when the outermost delivery ends.
  // Deleting is raised exactly once; a second Release is ignored.
  void Release();
  bool ReleasePending() const noexcept { return HasFlag(FlagReleasePending); }
  static bool SameObject(const TzvObject* a, const TzvObject* b) noexcept { return a == b; }

  // ---- attributes
  TzvAttributeSpec* AddAttribute(std::string name, std::int32_t kind, TzvAttributeGetter getter,
                                 TzvAttributeSetter setter);
  // AddAttribute("Width", 0, this, &TBox::Width, &TBox::SetWidth)  (getter or setter may be null)
  template <class T, class G, class S>
  TzvAttributeSpec* AddAttribute(std::string name, std::int32_t kind, T* object, G getter, S setter) {
    TzvAttributeGetter get;
    TzvAttributeSetter set;
    if constexpr (!std::is_null_pointer_v<G>) get = TzvAttributeGetter::Method(object, getter);
    if constexpr (!std::is_null_pointer_v<S>) set = TzvAttributeSetter::Method(object, setter);
    return AddAttribute(std::move(name), kind, get, set);
  }
  bool HasAttribute(std::string_view name) const noexcept { return FindAttribute(name) != nullptr; }
  // Exact name comparison; null when no attribute has the name.
  TzvAttributeSpec* FindAttribute(std::string_view name) const noexcept;
  // Registration used by TzvAttributeToAttributeConnection.
  void AddAttributeConnection(TzvAttributeToAttributeConnection* connection);
  void RemoveAttributeConnection(TzvAttributeToAttributeConnection* connection);
  // Links this object's attribute `name` to `otherName` of `other`.
  TzvAttributeToAttributeConnection* ConnectAttribute(
      std::string_view name, TzvAttributeToAttributeConnection::Direction direction,
      TzvEventObject* other, std::string_view otherName);
  // The connection between this object's `name` and `other`'s `otherName` (either direction).
  TzvAttributeToAttributeConnection* FindAttributeConnection(TzvEventObject* other,
                                                             std::string_view name,
                                                             std::string_view otherName) const;
  void DeleteAttributeConnection(TzvAttributeToAttributeConnection* connection);
  // Frees every connection of this object's attribute `name`; returns how many.
  int DeleteAttributeConnectionsByKey(std::string_view name);
  // Sets the attribute and passes the value along its connections inside a processing frame.
  // Throws std::invalid_argument when there is no such attribute.
  void SetAttribute(std::string_view name, TzvAttributeValue value);
  // Throws std::invalid_argument when there is no such attribute or it has no getter.
  TzvAttributeValue GetAttribute(std::string_view name) const;
  void PropagateAttribute(std::string_view name);

  // ---- processing frames (deferred work runs when the outermost frame of a processor closes)
  TzvProcessor* BeginFrame();
  void EndFrame(TzvProcessor* processor, TzvEventObject* sender = nullptr);
  // Runs `work()` inside a processing frame (closed also when work throws).
  template <class F>
  void RunInFrame(F&& work);

  // ---- diagnostics (written only while tracing is on)
  static void SetTracing(bool on) noexcept;
  static bool Tracing() noexcept;
  // Where diagnostic lines go (default: standard error). Null restores the default.
  static void SetDiagnosticOutput(std::function<void(std::string_view line)> output);
  static void WriteDiagnostic(std::string_view line);
  void ListConnections() const;
  void DebugWrite(std::string_view prefix) const;
  bool IntegrityOK() const;

private:
  friend class TzvEventDependent;
  TzvEventObjectExtra& Extra();
  void EmitToDependents(const TzvSignalTag& signal, const TzvArguments& args, TzvEventObject* sender);
  void FreeDependentAt(std::size_t index);
  int SetDependentsEnabled(const TzvTarget& target, const TzvSignalTag* signal, bool enabled);
  int SetEnabledOnSupporters(bool enabled);

  std::unique_ptr<TzvEventObjectExtra> fExtra;
  std::int32_t fDepth = 0;
  std::uint32_t fFlags = 0;
  std::uint8_t fState = 0;  // internal bits: destroying, dependents list has null entries
};

static_assert(sizeof(TzvEventObject) <= 32, "TzvEventObject must stay small");

// Deleter for std::unique_ptr that releases instead of deleting.
struct TzvReleaser {
  void operator()(TzvEventObject* object) const noexcept {
    if (object) object->Release();
  }
};
// An owned event object: its owner going releases it (deferred while it delivers a signal).
template <class T>
using TzvOwned = std::unique_ptr<T, TzvReleaser>;

// A processing frame for the lifetime of the scope:
//   { TzvProcessingFrame frame(manager); ...many changes... }  // deferred work runs here
// Closing the frame runs the deferred work, which may throw: the exception leaves the
// destructor, except while the scope is already being left by another exception (that one
// wins; the work that did not run stays queued).
class TzvProcessingFrame {
public:
  explicit TzvProcessingFrame(TzvEventObject* object)
      : fObject(object), fProcessor(object->BeginFrame()), fExceptions(std::uncaught_exceptions()) {}
  ~TzvProcessingFrame() noexcept(false) {
    if (std::uncaught_exceptions() == fExceptions) {
      fObject->EndFrame(fProcessor);
      return;
    }
    try {
      fObject->EndFrame(fProcessor);
    } catch (...) {
    }
  }
  TzvProcessingFrame(const TzvProcessingFrame&) = delete;
  TzvProcessingFrame& operator=(const TzvProcessingFrame&) = delete;

private:
  TzvEventObject* fObject;
  TzvProcessor* fProcessor;
  int fExceptions;
};

template <class F>
void TzvEventObject::RunInFrame(F&& work) {
  TzvProcessor* processor = BeginFrame();
  try {
    std::forward<F>(work)();
  } catch (...) {
    EndFrame(processor);
    throw;
  }
  EndFrame(processor);
}

template <class T>
TzvTarget::TzvTarget(T* target) noexcept : Type(target ? &typeid(*target) : nullptr) {
  if constexpr (std::is_base_of_v<TzvEventObject, T>) {
    Event = const_cast<TzvEventObject*>(static_cast<const TzvEventObject*>(target));
    Key = Event;
  } else {
    Key = static_cast<const void*>(target);
  }
}

template <class V>
void TzvArguments::Add(V value) {
  if constexpr (std::is_pointer_v<V> &&
                std::is_base_of_v<TzvEventObject, std::remove_cv_t<std::remove_pointer_t<V>>>) {
    AddRaw(reinterpret_cast<std::intptr_t>(static_cast<const TzvEventObject*>(value)));
  } else if constexpr (std::is_pointer_v<V>) {
    AddRaw(reinterpret_cast<std::intptr_t>(static_cast<const volatile void*>(value)));
  } else if constexpr (std::is_null_pointer_v<V>) {
    AddRaw(0);
  } else {
    static_assert(std::is_integral_v<V> || std::is_enum_v<V>, "integers, enums or pointers only");
    AddRaw(static_cast<std::intptr_t>(value));
  }
}

// An event object owned by a manager object. `ReleaseBy(owner)` refuses to release an object
// that belongs to another owner.
class TzvManagedObject : public TzvEventObject {
public:
  explicit TzvManagedObject(TzvEventObject* owner = nullptr, std::int32_t mode = 0) noexcept
      : fOwner(owner), fMode(mode) {}
  TzvEventObject* Owner() const noexcept { return fOwner; }
  void SetOwner(TzvEventObject* owner) noexcept { fOwner = owner; }
  std::int32_t Mode() const noexcept { return fMode; }
  void SetMode(std::int32_t mode) noexcept { fMode = mode; }
  // True only when both are set and equal.
  bool OwnedBy(const TzvEventObject* owner) const noexcept { return owner && fOwner == owner; }
  // False (and nothing happens) when the object has an owner other than `owner`; otherwise
  // clears the owner and releases the object.
  bool ReleaseBy(const TzvEventObject* owner);

private:
  TzvEventObject* fOwner;
  std::int32_t fMode;
};

// An event object carrying one plain object (not owned).
class TzvMessenger : public TzvEventObject {
public:
  explicit TzvMessenger(TzvObject* payload = nullptr) noexcept : fPayload(payload) {}
  TzvObject* Payload() const noexcept { return fPayload; }

private:
  TzvObject* fPayload;
};

// One integer and one flag.
class TzvObjectHolder : public TzvObject {
public:
  explicit TzvObjectHolder(std::int32_t value = 0, bool flag = false) noexcept
      : fValue(value), fFlag(flag) {}
  std::int32_t Value() const noexcept { return fValue; }
  void SetValue(std::int32_t value) noexcept { fValue = value; }
  bool Flag() const noexcept { return fFlag; }
  void SetFlag(bool flag) noexcept { fFlag = flag; }

private:
  std::int32_t fValue;
  bool fFlag;
};

// Produces a text on request (lazily); the base produces the empty text.
class TzvText : public TzvObject {
public:
  virtual std::string Text() const { return {}; }
  static std::unique_ptr<TzvText> Create() { return std::make_unique<TzvText>(); }
};

// Holds a text and produces it.
class TzvReturnText : public TzvText {
public:
  explicit TzvReturnText(std::string text = {}) : fText(std::move(text)) {}
  std::string Text() const override { return fText; }
  void SetText(std::string text) { fText = std::move(text); }
  static std::unique_ptr<TzvReturnText> Create(std::string text) {
    return std::make_unique<TzvReturnText>(std::move(text));
  }

private:
  std::string fText;
};
