// User coordinates, the registered view directions and the draw colour packets.

#include "views/ZelCADStream.h"
#include "views/ZelView.h"

#include <cmath>

// ---------------------------------------------------------------------------------------------
// TzvUserCoordinates

TzvUserCoordinates::~TzvUserCoordinates() { WatchSource(nullptr); }

// Switches which plane source this object listens to for deletion. The early return stops an
// unwatch and rewatch of the same source. The old source is released before the new one is stored,
// and a null source, as the destructor passes, just ends the subscription.
void TzvUserCoordinates::WatchSource(TzvPlaneSource* source) {
  if (source == FPlaneSource) return;
  if (FPlaneSource) FPlaneSource->UnwatchDeletion(this);
  FPlaneSource = source;
  if (FPlaneSource) FPlaneSource->WatchDeletion(this);
}

// Called as a watched source is deleted. Clearing the pointer makes PlaneTransform fall back to
// FOwnPlane instead of reaching a freed source.
void TzvUserCoordinates::SupporterDeleting(TzvEventObject* supporter) {
  if (supporter == FPlaneSource) FPlaneSource = nullptr;
}

// Each setter that changes the frame clears FDepthLocked, so the next DepthOffset call captures a
// fresh locked depth in the new frame.
void TzvUserCoordinates::SetUserTransform(const TmvTransform& t) {
  FUserTransform = t;
  FDepthLocked = false;
}

void TzvUserCoordinates::SetPlaneKind(std::uint8_t kind) {
  FPlaneKind = kind;
  FDepthLocked = false;
}

void TzvUserCoordinates::SetLockDepth(bool on) {
  FLockDepth = on;
  FDepthLocked = false;
}

// The kind becomes CustomPlane because only the default branch of PlaneTransform consults the
// source.
void TzvUserCoordinates::SetPlaneSource(TzvPlaneSource* source) {
  WatchSource(source);
  FPlaneKind = CustomPlane;
  FDepthLocked = false;
}

// FOwnPlane is only read when no source is watched, so a watched source still takes precedence
// over this plane.
void TzvUserCoordinates::SetCustomPlane(const TmvTransform& t) {
  FOwnPlane = t;
  FPlaneKind = CustomPlane;
  FDepthLocked = false;
}

// The three fixed kinds return standard frames. Any other kind takes the watched source's plane,
// or FOwnPlane when there is none.
TmvTransform TzvUserCoordinates::PlaneTransform() const {
  switch (FPlaneKind) {
    case XYPlane: return XYFrame();
    case ZXPlane: return ZXFrame();
    case YZPlane: return YZFrame();
    default: return FPlaneSource ? FPlaneSource->PlaneTransform() : FOwnPlane;
  }
}

TmvTransform TzvUserCoordinates::CoordinateTransform() const { return Multiply(PlaneTransform(), FUserTransform); }

// Maps p into the local frame of CoordinateTransform and takes its local z, or 0 when FUseDepth is
// off. It returns that depth as a world vector along the frame's own z axis. With FLockDepth on,
// the first call after a reset stores the depth. A later depth within IsEqual tolerance snaps to
// the stored value, and a different depth replaces it: stored 2.0, new 5.0 gives 5.0 and stores
// 5.0.
TmvVector TzvUserCoordinates::DepthOffset(const TmvPoint& p) {
  const TmvTransform coordinates = CoordinateTransform();
  const TmvPoint local = TransformPoint(Inverse(coordinates), p);
  double depth = FUseDepth ? local.z : 0.0;
  if (FLockDepth) {
    if (!FDepthLocked) {
      FLockedDepth = depth;
      FDepthLocked = true;
    } else if (IsEqual(depth, FLockedDepth)) {
      depth = FLockedDepth;
    } else {
      FLockedDepth = depth;
    }
  }
  return TransformVector(coordinates, MakeVector(0.0, 0.0, depth));
}

// Not const because DepthOffset may update the locked depth. It combines the coordinate frame with
// a translation by p's depth offset.
TmvTransform TzvUserCoordinates::PlaneThrough(const TmvPoint& p) {
  return Multiply(CoordinateTransform(), Translation(DepthOffset(p)));
}

// The self-assignment guard keeps WatchSource from running on itself. The source goes through
// WatchSource so this copy registers its own deletion watch instead of only copying the pointer.
void TzvUserCoordinates::Assign(const TzvUserCoordinates& other) {
  if (&other == this) return;
  FUserTransform = other.FUserTransform;
  FPlaneKind = other.FPlaneKind;
  FLockDepth = other.FLockDepth;
  FUseDepth = other.FUseDepth;
  FDepthLocked = other.FDepthLocked;
  FLockedDepth = other.FLockedDepth;
  WatchSource(other.FPlaneSource);
  FOwnPlane = other.FOwnPlane;
}

std::unique_ptr<TzvUserCoordinates> TzvUserCoordinates::Clone() const {
  auto copy = std::make_unique<TzvUserCoordinates>();
  copy->Assign(*this);
  return copy;
}

// ---------------------------------------------------------------------------------------------
// TzvViewManager

std::unique_ptr<TzvViewManager> TzvViewManager::WithStandardDirections() {
  // Directions are registered in this order, so their indexes run from 0 to 7. The isometric views
  // turn about Z by a multiple of pi/4, then tilt about X by the shared elevation.
  auto manager = std::make_unique<TzvViewManager>();
  const double e = zvIsometricElevation;
  manager->Register("Isometric", Multiply(RotationZ(-3.0 * kPi / 4.0), RotationX(e)));
  manager->Register("XY", Multiply(RotationZ(-kPi / 2.0), RotationX(kPi)));
  manager->Register("XZ", Multiply(RotationY(kPi), RotationX(-kPi / 2.0)));
  manager->Register("YZ", Multiply(RotationZ(-kPi / 2.0), RotationX(kPi / 2.0)));
  manager->Register("Y+X+", RotationX(kPi));
  manager->Register("Isometric X+Y-Z+", Multiply(RotationZ(-kPi / 4.0), RotationX(e)));
  manager->Register("Isometric X-Y-Z+", Multiply(RotationZ(kPi / 4.0), RotationX(e)));
  manager->Register("Isometric X-Y+Z+", Multiply(RotationZ(3.0 * kPi / 4.0), RotationX(e)));
  return manager;
}

// Built once on the first call as a function-local static and shared by every caller afterwards.
TzvViewManager& TzvViewManager::Instance() {
  static const std::unique_ptr<TzvViewManager> instance = WithStandardDirections();
  return *instance;
}

// Returns the new direction's index, one less than the count after the push.
int TzvViewManager::Add(std::unique_ptr<TzvViewDirection> direction) {
  FDirections.push_back(std::move(direction));
  return Count() - 1;
}

// Names are not checked, so registering the same name twice adds a second entry.
int TzvViewManager::Register(std::string name, const TmvTransform& t) {
  return Add(std::make_unique<TzvViewDirection>(std::move(name), t));
}

// Any index outside [0, Count()) throws instead of reading past the list.
const TzvViewDirection& TzvViewManager::Direction(int index) const {
  if (index < 0 || index >= Count()) throw EzvInvalidViewException();
  return *FDirections[static_cast<std::size_t>(index)];
}

// Linear search returning the first direction whose transform matches, or -1. With duplicates, the
// earliest registered one wins.
int TzvViewManager::IndexOfTransform(const TmvTransform& t) const {
  for (int i = 0; i < Count(); ++i)
    if (SameTransform(FDirections[static_cast<std::size_t>(i)]->Transform(), t)) return i;
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Draw colours

namespace {
// Normal, selected, marked, highlighted, ...; state 8 is the axis icon.
constexpr std::array<TzvColor, TzvDrawColorPacket::StateCount> kDefaultColors = {
    zvColors::White, zvColors::Lime,   zvColors::Aqua, zvColors::Red,  zvColors::Fuchsia,
    zvColors::Gray,  zvColors::Yellow, zvColors::Blue, zvColors::White};

// Copies the defaults and changes only slots 1 and 3, to Yellow and Fuchsia.
std::array<TzvColor, TzvDrawColorPacket::StateCount> SecondColors() {
  auto colors = kDefaultColors;
  colors[1] = zvColors::Yellow;
  colors[3] = zvColors::Fuchsia;
  return colors;
}
}  // namespace

TzvDrawColorPacket::TzvDrawColorPacket() : TzvDrawColorPacket(kDefaultColors) {}

// Pen and fill colours start out identical. SetColors can split them afterwards.
TzvDrawColorPacket::TzvDrawColorPacket(const std::array<TzvColor, StateCount>& colors)
    : FPens(colors), FFills(colors) {}

// Keeps the low seven bits of the state and sends anything past the table to the last slot. For
// example, 0x85 maps to slot 5, and 100 maps to StateCount - 1.
int TzvDrawColorPacket::Slot(int state) {
  const int s = state & 0x7F;
  return s < StateCount ? s : StateCount - 1;
}

void TzvDrawColorPacket::SetColor(int state, TzvColor c) { SetColors(state, c, c); }

void TzvDrawColorPacket::SetColors(int state, TzvColor pen, TzvColor fill) {
  FPens[Slot(state)] = pen;
  FFills[Slot(state)] = fill;
}

// Each shared packet is a function-local static built once on first use.
const TzvDrawColorPacket& TzvDrawColorPacket::Default() {
  static const TzvDrawColorPacket packet;
  return packet;
}

const TzvDrawColorPacket& TzvDrawColorPacket::Second() {
  static const TzvDrawColorPacket packet(SecondColors());
  return packet;
}

const TzvDrawColorPacket& TzvDrawColorPacket::AllBlack() {
  // The array is value-initialised, so every pen and fill slot holds a zeroed colour.
  static const TzvDrawColorPacket packet(std::array<TzvColor, StateCount>{});
  return packet;
}

// A packet targets either a view or a stream, never both. Each setter clears the other target and
// reapplies the colours at once.
void TzvDrawPacket::SetTargetView(TzvView* view) {
  FView = view;
  FStream = nullptr;
  Apply();
}

void TzvDrawPacket::SetTargetStream(TzvCADStream* stream) {
  FStream = stream;
  FView = nullptr;
  Apply();
}

void TzvDrawPacket::SetState(std::uint8_t state) {
  FState = state;
  Apply();
}

void TzvDrawPacket::SetColorPacket(const TzvDrawColorPacket& packet) {
  FColors = &packet;
  Apply();
}

// Falls back to 1.0 when no scale provider is set.
double TzvDrawPacket::ScaleFactor() const { return FScale ? FScale->SymbolSize() : 1.0; }

// The view's canvas gets both pen and brush colours, and is skipped when the view has no canvas
// yet. The stream only takes the pen colour.
void TzvDrawPacket::Apply() {
  if (FView && FView->Canvas()) {
    FView->Canvas()->SetPenColor(FColors->PenColor(FState));
    FView->Canvas()->SetBrushColor(FColors->FillColor(FState));
  }
  if (FStream) FStream->SetColor(FColors->PenColor(FState));
}
