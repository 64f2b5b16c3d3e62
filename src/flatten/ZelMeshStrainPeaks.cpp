/*
 * Finds and draws the region of strongest strain on a flattener's mesh. The manager picks the node
 * of largest absolute strain that is outside every peak and builds one peak there. The peak's band
 * 0 spans (0.9·s, s], where s is the node's strain. The band grows breadth first through
 * neighbours whose strain falls in that band. NextContour currently gives no further band, so a
 * peak has a single contour. Each contour keeps its nodes in the order they were reached and also
 * keeps a set for quick membership tests, and Add keeps the two in step. Drawing goes from manager
 * to peaks to contours to each node's cell.
 */
#include "flatten/ZelMeshStrainPeaks.h"

#include <algorithm>
#include <cmath>

#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFlattener.h"
#include "views/ZelCADStream.h"

namespace {
// Band 0 of a peak reaches down to this fraction of the peak strain.
constexpr double kBandFraction = 0.9;
}  // namespace

// ---- contour

TzvMESHFlattener* TzvMESHStrainContour::Flattener() const { return fPeak->Flattener(); }

// The mesh is reached through peak, manager and flattener, so it is null when the manager has no
// flattener.
TzvMESHFlatMesh* TzvMESHStrainContour::Mesh() const { return fPeak->Mesh(); }

// The set decides membership, so adding a node twice is ignored and the list never holds repeats.
void TzvMESHStrainContour::Add(TzvMESH2DNode* node) {
  if (fMembers.insert(node).second) fNodes.push_back(node);
}

TzvMESH2DNode* TzvMESHStrainContour::Node(int i) const {
  return i >= 0 && i < Count() ? fNodes[static_cast<size_t>(i)] : nullptr;
}

void TzvMESHStrainContour::Grow() {
  // An index loop, not iterators: Add may reallocate the vector, and the size is read again on
  // each pass, so newly added nodes get visited too.
  for (size_t i = 0; i < fNodes.size(); ++i) {  // the list grows while it is walked
    const TzvMESH2DNode* node = fNodes[i];
    for (int e = 0; e < node->NextCount(); ++e) {
      TzvMESH2DNode* m = node->Neighbour(e);
      if (m && !Contains(m) && InBand(*m)) Add(m);
    }
  }
}

bool TzvMESHStrainContour::InBand(const TzvMESH2DNode& node) const {
  const double t = fPeak->Manager()->StrainOf(node);
  // Uses the signed strain. For s = 0.2 the band is (0.18, 0.2]. For a negative s, 0.9·s is above
  // s, so the band is empty and only the peak node itself belongs to it.
  return t > fLower && t <= fUpper;
}

void TzvMESHStrainContour::DrawCells(TzvCADStream& stream) const {
  for (const TzvMESH2DNode* node : fNodes) node->DrawCell(stream);
}

void TzvMESHStrainContour::DrawPolygon(TzvCADStream& stream) const {
  std::vector<TmvPoint> points;
  points.reserve(fNodes.size());
  // Nodes are visited in the order they were reached, not in boundary order, so the polygon may
  // cross itself.
  for (const TzvMESH2DNode* node : fNodes) points.push_back(node->FlatPosition());
  stream.Polygon(points);
}

// ---- peak

TzvMESHStrainPeak::TzvMESHStrainPeak(TzvMESHStrainPeakManager* manager, TzvMESH2DNode* node)
    : fManager(manager) {
  // The peak node is added without the band test and the peak grows right away, so a new peak is
  // complete once built.
  const double s = manager->StrainOf(*node);
  auto band = std::make_unique<TzvMESHStrainContour>(this, 0, kBandFraction * s, s);
  band->Add(node);
  AddContour(std::move(band));
  Grow();
}

TzvMESHStrainPeak::~TzvMESHStrainPeak() = default;

TzvMESHFlattener* TzvMESHStrainPeak::Flattener() const { return fManager->Flattener(); }

TzvMESHFlatMesh* TzvMESHStrainPeak::Mesh() const { return fManager->Mesh(); }

bool TzvMESHStrainPeak::Contains(const TzvMESH2DNode* node) const {
  return std::any_of(fContours.begin(), fContours.end(), [node](const auto& c) { return c->Contains(node); });
}

TzvMESHStrainContour* TzvMESHStrainPeak::AddContour(std::unique_ptr<TzvMESHStrainContour> contour) {
  fContours.push_back(std::move(contour));
  return fContours.back().get();
}

TzvMESHStrainContour* TzvMESHStrainPeak::Contour(int i) const {
  return i >= 0 && i < ContourCount() ? fContours[static_cast<size_t>(i)].get() : nullptr;
}

int TzvMESHStrainPeak::IndexOfContour(const TzvMESHStrainContour* contour) const {
  for (int i = 0; i < ContourCount(); ++i)
    if (fContours[static_cast<size_t>(i)].get() == contour) return i;
  return -1;
}

void TzvMESHStrainPeak::Grow() {
  if (fContours.empty()) return;
  TzvMESHStrainContour* band = fContours.front().get();
  band->Grow();
  // Stops at the first null; since NextContour always gives null, only band 0 is grown.
  while (auto next = NextContour(*band)) {
    band = AddContour(std::move(next));
    band->Grow();
  }
}

std::unique_ptr<TzvMESHStrainContour> TzvMESHStrainPeak::NextContour(const TzvMESHStrainContour&) {
  return nullptr;
}

void TzvMESHStrainPeak::Draw(TzvCADStream& stream) const {
  for (const auto& contour : fContours) contour->Draw(stream);
}

// ---- manager

TzvMESHStrainPeakManager::~TzvMESHStrainPeakManager() = default;

TzvMESHFlatMesh* TzvMESHStrainPeakManager::Mesh() const { return fFlattener ? fFlattener->Mesh() : nullptr; }

bool TzvMESHStrainPeakManager::InAnyPeak(const TzvMESH2DNode* node) const {
  return std::any_of(fPeaks.begin(), fPeaks.end(), [node](const auto& p) { return p->Contains(node); });
}

TzvMESHStrainPeak* TzvMESHStrainPeakManager::AddPeak(std::unique_ptr<TzvMESHStrainPeak> peak) {
  fPeaks.push_back(std::move(peak));
  return fPeaks.back().get();
}

TzvMESHStrainPeak* TzvMESHStrainPeakManager::Peak(int i) const {
  return i >= 0 && i < PeakCount() ? fPeaks[static_cast<size_t>(i)].get() : nullptr;
}

void TzvMESHStrainPeakManager::FindPeaks() {
  // The old peaks are cleared first, so their nodes count as free again and at most one peak
  // remains.
  FreePeaks();
  if (TzvMESH2DNode* node = StrongestFreeNode()) AddPeak(std::make_unique<TzvMESHStrainPeak>(this, node));
}

TzvMESH2DNode* TzvMESHStrainPeakManager::StrongestFreeNode() const {
  TzvMESHFlatMesh* mesh = Mesh();
  if (!mesh) return nullptr;
  TzvMESH2DNode* best = nullptr;
  // Because the best starts at 0 and the test is a strict >, a mesh with all zero strains gives
  // null, and among equal strains the first one wins.
  double bestStrain = 0.0;
  for (int i = 0; i < mesh->NodeCount(); ++i) {
    TzvMESH2DNode* node = mesh->Node(i);
    if (InAnyPeak(node)) continue;
    const double s = std::abs(StrainOf(*node));
    if (s > bestStrain) {
      best = node;
      bestStrain = s;
    }
  }
  return best;
}

// Virtual, so a subclass can base the peaks on another strain measure. Both the peak search and
// the band tests go through this method.
double TzvMESHStrainPeakManager::StrainOf(const TzvMESH2DNode& node) const { return node.Strain(); }

void TzvMESHStrainPeakManager::Draw(TzvCADStream& stream) const {
  for (const auto& peak : fPeaks) peak->Draw(stream);
}
