// Edges, ideals, independent nodes and the placement transform of the flat mesh.

#include <cmath>
#include <cstring>

#include "flatten/ZelMesh.h"
#include "foundation/ZelLine.h"
#include "foundation/ZelPlane.h"

// ---------------------------------------------------------------------------------------------
// Placement transform

TmvTransform TmvMESHConnectedIdealTransform::Value() const {
  // The seed transform (no ideal) is the identity whatever node it was last connected to.
  if (!Ideal || !Node) return Ideal ? Compute() : Identity();
  // Only a dirty node looks at its inputs; otherwise the cached matrix is returned as it stands.
  if (Node->PlacementDirty) {
    // A node is marked dirty at every local solve, yet mostly its sender has not
    // moved: the same inputs give the same matrix (and the same inverse), bit for
    // bit, so the two frames, their product and the inverse are only built again
    // when an input changed.
    const Inputs in = CurrentInputs();
    // The inputs are compared byte for byte, so a change in any bit of any input rebuilds the
    // matrix.
    if (!Node->PlacementInputsKnown || std::memcmp(&in, &Node->PlacementInputs, sizeof in) != 0) {
      Node->PlacementCache = ComputeFrom(in);
      Node->PlacementInputs = in;
      Node->PlacementInputsKnown = true;
      // The inverse is marked stale only when the matrix really changed, so unchanged inputs keep
      // the cached inverse.
      Node->InverseDirty = true;
    }
    Node->PlacementDirty = false;
    // The world matrix is marked stale on every dirty pass, whether or not the placement matrix
    // changed.
    Node->WorldDirty = true;
  }
  return Node->PlacementCache;
}

// Connecting marks all three caches dirty, so the next Value call checks the inputs again.
void TmvMESHConnectedIdealTransform::Connect(TzvMESH2DNode* node) {
  Node = node;
  if (node) {
    node->PlacementDirty = true;
    node->InverseDirty = true;
    node->WorldDirty = true;
  }
}

// Computed fresh each time, with no use of the node's cache.
TmvTransform TmvMESHConnectedIdealTransform::Compute() const {
  if (!Ideal) return Identity();
  return ComputeFrom(CurrentInputs());
}

TmvMESHConnectedIdealTransform::Inputs TmvMESHConnectedIdealTransform::CurrentInputs() const {
  // Directions are measured at the connected node, else at the ideal's receiver, and fall back to
  // the X axis when neither exists.
  const TzvMESH2DNode* b = Node ? Node : Ideal->Receiver();
  return {Ideal->Target(), Ideal->Vector(), b ? b->LocalDirectionTo(Ideal->Sender()) : XAxis()};
}

TmvTransform TmvMESHConnectedIdealTransform::ComputeFrom(const Inputs& in) {
  // B's local origin lands where A wants B, and B's own local direction towards A
  // is turned onto the reverse of A's ideal direction towards B.
  const TmvTransform f1 = FrameFromNormal(in.target, Negate(in.direction));
  const TmvTransform f2 = FrameFromNormal(Origin(), in.local);
  return Multiply(Inverse(f2), f1);
}

// ---------------------------------------------------------------------------------------------
// Ideal

TzvMESH2DNode* TzvMESH2DIdeal::Sender() const { return Next->Owner; }
// The edge's neighbour, which is null for a gap.
TzvMESH2DNode* TzvMESH2DIdeal::Receiver() const { return Next->Neighbour; }
TmvMESHConnectedIdealTransform* TzvMESH2DIdeal::SenderPlacement() const { return Next->OwnerPlacement(); }
TmvTransform TzvMESH2DIdeal::SenderPlacementMatrix() const { return Next->OwnerPlacementMatrix(); }
TmvTransform TzvMESH2DIdeal::SenderWorldMatrix() const { return Next->OwnerWorldMatrix(); }
TmvPoint TzvMESH2DIdeal::LocalTarget() const { return Next->LocalPosition(); }
TmvVector TzvMESH2DIdeal::LocalVector() const { return Next->LocalVector(); }
TmvPoint TzvMESH2DIdeal::PlacedTarget() const { return Next->IdealPlacedTarget(); }
TmvVector TzvMESH2DIdeal::PlacedVector() const { return Next->IdealPlacedVector(); }
TmvPoint TzvMESH2DIdeal::Target() const { return Next->IdealTarget(); }
TmvVector TzvMESH2DIdeal::Vector() const { return Next->IdealVector(); }
bool TzvMESH2DIdeal::SenderPlaced() const { return Next->OwnerPlaced(); }

// The ideal on the neighbour's edge back to the sender; null for a gap or when the neighbour has
// no edge to this sender.
TzvMESH2DIdeal* TzvMESH2DIdeal::ReverseIdeal() const {
  TzvMESH2DNext* reverse = Next->Reverse();
  return reverse ? &reverse->Ideal : nullptr;
}

void TzvMESH2DIdeal::Publish(TzvMESHFlattener& flattener) {
  TzvMESH2DNode* receiver = Receiver();
  // A gap has no receiver, so there is nothing to publish.
  if (!receiver) return;
  // A placed sender's ideal is handed to the receiver, an unplaced one is taken back.
  if (SenderPlaced())
    receiver->ReceiveIdeal(this, flattener);
  else
    receiver->WithdrawIdeal(this, flattener);
}

// ---------------------------------------------------------------------------------------------
// Independent node

void TzvMESH2DIndependentNode::Scale(double factor) {
  // An invalid node keeps its position; a valid one is scaled about the origin.
  if (Valid) Position = ScaleAbout(Position, Origin(), factor);
}

// ---------------------------------------------------------------------------------------------
// Edge

TzvMESHFlatMesh* TzvMESH2DNext::Mesh() const { return Owner->Mesh; }
TmvMESHConnectedIdealTransform* TzvMESH2DNext::OwnerPlacement() const { return Owner->Placement; }
TmvTransform TzvMESH2DNext::OwnerPlacementMatrix() const { return Owner->PlacementMatrix(); }
TmvTransform TzvMESH2DNext::OwnerWorldMatrix() const { return Owner->WorldMatrix(); }
// The local end point through the owner's placement matrix, whereas IdealTarget uses the owner's
// world matrix.
TmvPoint TzvMESH2DNext::IdealPlacedTarget() const { return TransformPoint(Owner->PlacementMatrix(), LocalPosition()); }
TmvPoint TzvMESH2DNext::IdealTarget() const { return TransformPoint(Owner->WorldMatrix(), LocalPosition()); }
bool TzvMESH2DNext::OwnerPlaced() const { return Owner->IsPlaced(); }
TmvVector TzvMESH2DNext::LocalVector() const { return VectorBetween(TzvMESH2DNode::LocalOrigin(), LocalPosition()); }

// Zero for a gap, so the line and length built on it are empty too.
TmvVector TzvMESH2DNext::FlatVector() const {
  if (!Neighbour) return ZeroVector();
  return VectorBetween(Owner->FlatPosition(), Neighbour->FlatPosition());
}

TmvLine TzvMESH2DNext::FlatLine() const { return LineFromPointVector(Owner->FlatPosition(), FlatVector()); }
TmvVector TzvMESH2DNext::IdealPlacedVector() const { return TransformVector(Owner->PlacementMatrix(), LocalVector()); }
TmvVector TzvMESH2DNext::IdealVector() const { return TransformVector(Owner->WorldMatrix(), LocalVector()); }
TmvLine TzvMESH2DNext::IdealLine() const { return LineFromPointVector(Owner->FlatPosition(), IdealVector()); }
int TzvMESH2DNext::IndexInOwner() const { return Owner->IndexOfNext(this); }
TzvMESH2DNext* TzvMESH2DNext::Following() const { return Owner->NextWrapped(IndexInOwner() + 1); }
TzvMESH2DNext* TzvMESH2DNext::Preceding() const { return Owner->NextWrapped(IndexInOwner() - 1); }
// Null for a gap or when the neighbour has no edge back to the owner.
TzvMESH2DNext* TzvMESH2DNext::Reverse() const { return Neighbour ? Neighbour->NextTo(Owner) : nullptr; }

// The edge just before the reverse in the neighbour's fan; null when there is no reverse.
TzvMESH2DNext* TzvMESH2DNext::ReversePrevious() const {
  TzvMESH2DNext* reverse = Reverse();
  return reverse ? reverse->Preceding() : nullptr;
}

double TzvMESH2DNext::Strain() const {
  // An edge to a gap or to a node not yet placed has no strain.
  if (!Neighbour || !Neighbour->IsPlaced()) return 0.0;
  const TzvMESH2DNext* reverse = Reverse();
  if (!reverse) return 0.0;
  const TmvLine line = FlatLine();
  // An edge whose ends coincide in the flat has no direction to measure along:
  // its strain is taken as 0 rather than dividing by zero.
  if (IsZero(line.length)) return 0.0;
  // The point where the neighbour wants the owner, projected on the flat edge line and divided by
  // the flat length; e.g. a projection of 0.2 on an edge of length 10 gives 0.02.
  return ProjectedDistance(line, reverse->IdealTarget()) / line.length;
}

double TzvMESH2DNext::FlatLength() const { return Neighbour ? Length(FlatVector()) : 0.0; }

// False with a zero offset for a gap or when the owner has received no ideal from this neighbour.
bool TzvMESH2DNext::OffsetFromNeighbourIdeal(TmvVector& v) const {
  v = ZeroVector();
  if (!Neighbour) return false;
  const TzvMESH2DIdeal* ideal = Owner->ReceivedFrom(Neighbour);
  return ideal && Owner->IdealOffset(ideal, v);
}

TmvVector TzvMESH2DNext::Vector3D() const {
  if (!Neighbour) return ZeroVector();
  return VectorBetween(Owner->Position, Neighbour->Position);
}

double TzvMESH2DNext::Chord() const { return Neighbour ? Distance(Owner->Position, Neighbour->Position) : 0.0; }

bool TzvMESH2DNext::PlaneWithFollowing(TmvPlane& plane) const {
  const TzvMESH2DNext* following = Following();
  if (!Neighbour || !following || !following->Neighbour) {
    plane = {0, 0, 0, 0};
    return false;
  }
  // The normal is the cross product of this edge and the following edge in 3D, so it depends on
  // the fan order.
  plane = PlaneFromPointNormal(Owner->Position, Cross(Vector3D(), following->Vector3D()));
  return true;
}

bool TzvMESH2DNext::PlaneWithPreceding(TmvPlane& plane) const {
  const TzvMESH2DNext* preceding = Preceding();
  if (!Neighbour || !preceding || !preceding->Neighbour) {
    plane = {0, 0, 0, 0};
    return false;
  }
  plane = PlaneFromPointNormal(Owner->Position, Cross(preceding->Vector3D(), Vector3D()));
  return true;
}

// Both planes give the normalised sum of their normals, one plane gives its own normal, and none
// leaves normal untouched and returns false.
bool TzvMESH2DNext::MeanNormal(TmvVector& normal) const {
  TmvPlane following;
  TmvPlane preceding;
  const bool hasFollowing = PlaneWithFollowing(following);
  const bool hasPreceding = PlaneWithPreceding(preceding);
  if (hasFollowing && hasPreceding)
    normal = Normalize(Add(PlaneNormal(following), PlaneNormal(preceding)));
  else if (hasFollowing)
    normal = PlaneNormal(following);
  else if (hasPreceding)
    normal = PlaneNormal(preceding);
  return hasFollowing || hasPreceding;
}

void TzvMESH2DNext::NormalSectionPlane(TmvPlane& plane) const {
  TmvVector normal = ZeroVector();
  MeanNormal(normal);
  // The plane through the owner that holds the edge and the mean normal; when MeanNormal fails the
  // normal stays zero, and so does the cross product.
  plane = PlaneFromPointNormal(Owner->Position, Cross(Vector3D(), normal));
}

double TzvMESH2DNext::Angle() const { return Owner->AngleOf(Neighbour); }

// Both a gap and the lack of an edge at the opposite angle count as straight (π).
double TzvMESH2DNext::BendAngle() const {
  if (!Neighbour) return kPi;
  TmvVector opposite = ZeroVector();
  const TzvMESH2DNext* across = Owner->DirectionAtAngle(Angle() + kPi, opposite);
  if (!across) return kPi;
  TmvPlane acrossPlane;
  across->PlaneWithFollowing(acrossPlane);
  TmvPlane section;
  NormalSectionPlane(section);
  TmvVector u = ZeroVector();
  TmvRay meet;
  // The line where the edge's section plane meets the opposite edge's face plane; when the planes
  // do not meet, u stays zero.
  if (PlaneIntersection(section, acrossPlane, meet)) u = meet.direction;
  // u is turned to lie within 90° of the opposite direction, so the angle is measured on the far
  // side of the owner.
  if (!IsLessOrEqual(AngleBetween(u, opposite), kPi / 2)) u = Negate(u);
  return AngleBetween(Vector3D(), u);
}

double TzvMESH2DNext::ArcLength() const {
  const double c = Chord();
  const TzvMESH2DNext* reverse = Reverse();
  const double reverseBend = reverse ? reverse->BendAngle() : kPi;
  // Two straight ends (bend π each) give b = π − π/2 − π/2 = 0, and the chord is used.
  const double b = kPi - BendAngle() / 2 - reverseBend / 2;
  if (IsZero(b)) return c;
  // The arc of angle b over chord c has radius (c/2)/sin(b/2); e.g. b = π/3 and c = 1 give radius
  // 1 and arc ≈ 1.047.
  return b * (c / 2) / std::sin(b / 2);
}

// The arc length is used only when the mesh has curvature on; otherwise the straight 3D distance.
double TzvMESH2DNext::IdealLength() const { return Owner->Mesh && Owner->Mesh->Curvature() ? ArcLength() : Chord(); }

void TzvMESH2DNext::ComputeInteriorLocal() {
  const double length = IdealLength();
  const double theta = Owner->InteriorAngleOf(Neighbour);
  // The neighbour's local position sits at the ideal length along the interior angle, in the z = 0
  // plane.
  Local.SetPosition(MakePoint(length * std::cos(theta), length * std::sin(theta), 0));
}

void TzvMESH2DNext::ComputeBorderLocal() {
  // A gap leaves Local as it was; a border edge always uses the arc length, whatever the curvature
  // setting.
  if (!Neighbour) return;
  const double length = ArcLength();
  const double theta = Owner->BorderAngleOf(Neighbour);
  Local.SetPosition(MakePoint(length * std::cos(theta), length * std::sin(theta), 0));
}

bool TzvMESH2DNext::MomentTerms(double& a, double& b) const {
  a = 0.0;
  b = 0.0;
  const TmvVector flat = FlatVector();
  const TmvVector ideal = IdealVector();
  if (IsZeroVector(flat) || IsZeroVector(ideal)) return false;
  const double flatAzimuth = AzimuthXY(flat);
  // d is the flat azimuth minus the ideal azimuth, the latter first normalised with respect to the
  // flat one.
  MomentTermsOf(flatAzimuth - NormalizeAngle(AzimuthXY(ideal), flatAzimuth), Length(ideal), a, b);
  return true;
}

// This overload feeds the general form a lambda that gives the cosine and sine of d.
void TzvMESH2DNext::MomentTermsOf(double d, double idealLength, double& a, double& b) {
  MomentTermsOf(
      d, idealLength,
      [d](double& c, double& s) {
        c = std::cos(d);
        s = std::sin(d);
      },
      a, b);
}

bool TzvMESH2DNext::Displacement(TmvVector& v) const {
  v = ZeroVector();
  if (!Neighbour) return false;
  const TmvVector flat = FlatVector();
  const TmvVector ideal = IdealVector();
  if (IsZeroVector(flat) || IsZeroVector(ideal)) return false;
  // Flat minus ideal; e.g. flat (3, 0) and ideal (2.5, 0.5) give (0.5, −0.5).
  v = Subtract(flat, ideal);
  return true;
}
