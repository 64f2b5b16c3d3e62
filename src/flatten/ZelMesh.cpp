// The flat mesh: options, nodes, borders and perimeters.

#include "flatten/ZelMesh.h"

#include "flatten/MeshProgresser.h"
#include "flatten/ZelMeshFlattener.h"
#include "flatten/ZelMeshSettings.h"
#include "foundation/ZelGlobals.h"

// ---------------------------------------------------------------------------------------------
// Options

TzvMESHOptionsData TzvMESHOptionsData::SnapshotOptions() {
  // Captures the current global settings as local options. LocalOptions 1 makes the getters below
  // read this snapshot instead of the live settings, and LocalDraw starts at 0.
  TzvMESHOptionsData data;
  data.Thickness = MeshSettings::Thickness();
  data.Curvature = MeshSettings::Curvature();
  data.Passes = static_cast<std::uint8_t>(MeshSettings::Passes());
  data.UnfoldType = static_cast<std::uint8_t>(MeshSettings::UnfoldType());
  data.Relaxation = MeshSettings::Relaxation();
  data.AutoCut = MeshSettings::AutoCut();
  data.AutoPieces = MeshSettings::AutoPieces();
  data.StrainLimit = MeshSettings::StrainLimit();
  data.LocalDraw = 0;
  data.LocalOptions = 1;
  return data;
}

double TzvMESHAbstractMesh::Thickness() const {
  // Each option getter follows this rule: the mesh's snapshot when LocalOptions is 1, otherwise
  // the global setting at the moment of the call.
  return Options.LocalOptions == 1 ? Options.Thickness : MeshSettings::Thickness();
}
bool TzvMESHAbstractMesh::Curvature() const {
  return Options.LocalOptions == 1 ? Options.Curvature : MeshSettings::Curvature();
}
int TzvMESHAbstractMesh::Passes() const { return Options.LocalOptions == 1 ? Options.Passes : MeshSettings::Passes(); }
bool TzvMESHAbstractMesh::Relaxation() const {
  return Options.LocalOptions == 1 ? Options.Relaxation : MeshSettings::Relaxation();
}
bool TzvMESHAbstractMesh::AutoCut() const {
  return Options.LocalOptions == 1 ? Options.AutoCut : MeshSettings::AutoCut();
}
bool TzvMESHAbstractMesh::AutoPieces() const {
  return Options.LocalOptions == 1 ? Options.AutoPieces : MeshSettings::AutoPieces();
}
double TzvMESHAbstractMesh::StrainLimit() const {
  return Options.LocalOptions == 1 ? Options.StrainLimit : MeshSettings::StrainLimit();
}
int TzvMESHAbstractMesh::UnfoldType() const {
  return Options.LocalOptions == 1 ? Options.UnfoldType : MeshSettings::UnfoldType();
}
// Node iterations and damping always come from the global settings, never from the snapshot.
int TzvMESHAbstractMesh::NodeIterations() const { return MeshSettings::NodeIterations(); }
double TzvMESHAbstractMesh::DampingFactor() const { return MeshSettings::DampingFactor(); }
// The abstract mesh does nothing here; the flat mesh scales its node positions.
void TzvMESHAbstractMesh::ScaleModel(const TmvPoint&, double) {}

// ---------------------------------------------------------------------------------------------
// Border

TzvMESH2DNode* TzvMESHBorder::NodeWrapped(int i) const {
  if (Nodes.empty()) return nullptr;
  // Maps i into 0..NodeCount()-1, so the perimeters below can pair the last node with the first
  // through i+1.
  return Node(WrapInteger(i, 0, NodeCount() - 1));
}

bool TzvMESHBorder::Contains(const TzvMESH2DNode* node) const {
  for (const TzvMESH2DNode* n : Nodes)
    if (n == node) return true;
  return false;
}

double TzvMESHBorder::IdealPerimeter() const {
  if (NodeCount() < 2) return 0.0;
  double sum = 0.0;
  // Sums the ideal lengths of consecutive pairs, last to first included; a pair with no Next link
  // between its nodes adds nothing.
  for (int i = 0; i < NodeCount(); ++i)
    if (const TzvMESH2DNext* next = Node(i)->NextTo(NodeWrapped(i + 1))) sum += next->IdealLength();
  return sum;
}

double TzvMESHBorder::FlatPerimeter() const {
  if (NodeCount() < 2) return 0.0;
  double sum = 0.0;
  // Sums straight flat distances, closing segment included: nodes at (0,0), (3,0) and (3,4) give 3
  // + 4 + 5 = 12.
  for (int i = 0; i < NodeCount(); ++i) sum += Distance(Node(i)->FlatPosition(), NodeWrapped(i + 1)->FlatPosition());
  return sum;
}

// ---------------------------------------------------------------------------------------------
// Mesh

TzvMESHFlatMesh::TzvMESHFlatMesh() { WatchDrawOptions(); }

TzvMESHFlatMesh::~TzvMESHFlatMesh() {
  // Borders hold pointers to the nodes, so they are freed first.
  FreeBorders();
  Nodes.clear();
}

// The subscriptions end by themselves when the mesh goes (the object base
// disconnects a destroyed listener).
void TzvMESHFlatMesh::WatchDrawOptions() {
  for (TzvGlobalVariable* option : MeshSettings::DrawOptions())
    option->Connect(this, &TzvMESHFlatMesh::OptionsChanged, TzvGlobalVariable::SignalValueChanged);
}

void TzvMESHFlatMesh::ScaleModel(const TmvPoint& centre, double factor) {
  for (auto& node : Nodes) node->ScalePosition(centre, factor);
}

void TzvMESHFlatMesh::SetDrawItem(int i, bool on) {
  // DrawSet has eight bits, so other indexes are ignored. SetDrawItem(3, true) on 0x01 gives 0x09,
  // and SetDrawItem(0, false) then gives 0x08.
  if (i < 0 || i > 7) return;
  const auto bit = static_cast<std::uint8_t>(1u << i);
  DrawSet = on ? static_cast<std::uint8_t>(DrawSet | bit) : static_cast<std::uint8_t>(DrawSet & ~bit);
}

double TzvMESHFlatMesh::FlatPerimeter() const {
  double sum = 0.0;
  for (const auto& border : Borders) sum += border->FlatPerimeter();
  return sum;
}

double TzvMESHFlatMesh::IdealPerimeter() const {
  double sum = 0.0;
  for (const auto& border : Borders) sum += border->IdealPerimeter();
  return sum;
}

double TzvMESHFlatMesh::PerimeterRatio() const {
  const double flat = FlatPerimeter();
  // Ideal over flat border length, above 1 when the flat borders are shorter than ideal. The
  // result is 1.0 when the flat perimeter is zero, as with no borders.
  return IsZero(flat) ? 1.0 : IdealPerimeter() / flat;
}

void TzvMESHFlatMesh::FreeBorders() {
  Borders.clear();
  // One false flag per node, indexed like Nodes.
  BorderMember.assign(Nodes.size(), false);
}

void TzvMESHFlatMesh::AddBorder(std::unique_ptr<TzvMESHBorder> border) {
  // Grown in case nodes were added since FreeBorders; new flags start false.
  BorderMember.resize(Nodes.size(), false);
  // Relies on each node's index being its place in Nodes, as AddNode sets it.
  for (const TzvMESH2DNode* node : border->Nodes) BorderMember[static_cast<std::size_t>(node->Index())] = true;
  Borders.push_back(std::move(border));
}

bool TzvMESHFlatMesh::OnBorder(const TzvMESH2DNode* node) const {
  const auto i = static_cast<std::size_t>(node->Index());
  // A node of another mesh, or one whose index lies past the flags, counts as off every border.
  return node->Mesh == this && i < BorderMember.size() && BorderMember[i];
}

TzvMESH2DNode* TzvMESHFlatMesh::NextBorderStart() const {
  // Returns the first node that has a gap and is on no border yet; the scan starts from the first
  // node on every call.
  for (const auto& node : Nodes)
    if (node->FirstAfterGap() != -1 && !OnBorder(node.get())) return node.get();
  return nullptr;
}

void TzvMESHFlatMesh::BuildBorders() {
  FreeBorders();
  // Each walk starts at the first node (in node order) that has a gap and lies on
  // no border yet; nodes before the previous start have been looked at already,
  // so the search resumes there and the whole build is linear.
  std::vector<int> walkStamp(Nodes.size(), -1);
  std::size_t resume = 0;
  for (;;) {
    TzvMESH2DNode* start = nullptr;
    for (; resume < Nodes.size(); ++resume) {
      TzvMESH2DNode* node = Nodes[resume].get();
      if (node->FirstAfterGap() != -1 && !OnBorder(node)) {
        start = node;
        break;
      }
    }
    if (!start) break;
    // The stamp is the index the new border will take.
    const int stamp = BorderCount();
    auto border = std::make_unique<TzvMESHBorder>();
    border->Add(start);
    // walkStamp keeps, per node, the number of the border whose walk last added it. A repeat
    // within the current walk is then found in constant time, without clearing between walks.
    walkStamp[static_cast<std::size_t>(start->Index())] = stamp;
    // At a node with several gaps the walk can enter a loop that does not lead
    // back to its start; it then stops at the first node it has already added
    // (or at a missing neighbour) and the border keeps the nodes walked so far.
    for (TzvMESH2DNode* n = start->NextBorderNode(); n && n != start; n = n->NextBorderNode()) {
      int& seen = walkStamp[static_cast<std::size_t>(n->Index())];
      if (seen == stamp) break;
      seen = stamp;
      border->Add(n);
    }
    // AddBorder flags the walked nodes, so the next search passes over them.
    AddBorder(std::move(border));
  }
}

void TzvMESHFlatMesh::ComputeMeanEdgeLength() {
  double sum = 0.0;
  std::size_t count = 0;
  for (const auto& node : Nodes)
    for (const auto& next : node->Nexts)
      if (next->Neighbour) {
        sum += Distance(node->Position, next->Neighbour->Position);
        ++count;
      }
  // A link stored at both of its nodes is counted once from each side; a mesh with no links gets
  // 0.
  MeanEdgeLength = count == 0 ? 0.0 : sum / static_cast<double>(count);
}

void TzvMESHFlatMesh::UpdateNeighbourCounts() {
  for (auto& node : Nodes) node->UpdateNeighbourCount();
}

void TzvMESHFlatMesh::ShrinkAllIdeals() {
  for (auto& node : Nodes) node->ShrinkIdeals();
}

void TzvMESHFlatMesh::Clear() {
  FreeBorders();
  Nodes.clear();
  // Borders are dropped before the nodes they point to.
  BorderMember.clear();
}

void TzvMESHFlatMesh::ResetPlacement(TzvMESHFlattener& flattener) {
  for (auto& node : Nodes) node->Unplace(flattener);
}

void TzvMESHFlatMesh::Finish() {
  // Meant to run once the last node is added; borders are built last, from the gaps of the
  // finished nodes.
  UpdateNeighbourCounts();
  ComputeMeanEdgeLength();
  BuildBorders();
}

TzvMESH2DNode* TzvMESHFlatMesh::AddNode(std::unique_ptr<TzvMESH2DNode> node) {
  node->Mesh = this;
  // The index is the node's place in Nodes; BorderMember and walkStamp are indexed by it.
  node->fIndex = NodeCount();
  Nodes.push_back(std::move(node));
  return Nodes.back().get();
}

bool TzvMESHFlatMesh::ComputeAllLocalIdeals(TzvMESHProgresser& progresser) {
  progresser.Phase1Begin();
  for (int i = 0; i < NodeCount(); ++i) {
    Node(i)->ComputeLocalIdeals();
    progresser.SetPhase1Position(i + 1);
    // Progress counts the nodes done; on cancel the method returns false at once, without calling
    // Phase1End.
    if (progresser.Cancelled) return false;
  }
  progresser.Phase1End();
  return true;
}

bool TzvMESHFlatMesh::FlattenPlain(TzvMESHPattern* pattern, TzvMESHProgresser* progresser,
                                   TzvStream* report) {
  // A new flattener is made for each call, and its run decides the result.
  TzvMESHFlattener flattener(this, report, progresser, pattern);
  return flattener.Run();
}

void TzvMESHFlatMesh::ResetAllCorrections() {
  for (auto& node : Nodes) node->ClearCorrection();
}

void TzvMESHFlatMesh::ScaleFlat(const TmvPoint& centre, double factor) {
  for (auto& node : Nodes) node->MoveFlat(centre, factor);
}

void TzvMESHFlatMesh::SnapshotAllStrain() {
  for (auto& node : Nodes) node->SnapshotStrain();
}

// Linear search that returns the first node made from this source, or null.
TzvMESH2DNode* TzvMESHFlatMesh::FindNode(const void* source) const {
  for (const auto& node : Nodes)
    if (node->Source == source) return node.get();
  return nullptr;
}
