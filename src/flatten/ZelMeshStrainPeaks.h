#pragma once
// Strain peaks of an unfolded pattern: the most strained node and the region around it whose
// strain lies within 90 % of the peak (one contour band), drawn as the union of the nodes' cells.
// One manager belongs to each flattener; FindPeaks replaces the previous peak.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "foundation/ZelObject.h"

class TzvCADStream;
class TzvMESHFlattener;
class TzvMESHFlatMesh;
class TzvMESH2DNode;
class TzvMESHStrainPeak;
class TzvMESHStrainPeakManager;

// One band of a peak: the nodes reached from the peak node through nodes whose strain t
// satisfies Lower < t <= Upper, in the order they were reached.
class TzvMESHStrainContour : public TzvEventObject {
 public:
  TzvMESHStrainContour(TzvMESHStrainPeak* peak, int32_t band, double lower, double upper)
      : fPeak(peak), fBand(band), fLower(lower), fUpper(upper) {}

  TzvMESHStrainPeak* Peak() const { return fPeak; }
  TzvMESHFlattener* Flattener() const;
  TzvMESHFlatMesh* Mesh() const;
  int32_t Band() const { return fBand; }
  double Lower() const { return fLower; }
  double Upper() const { return fUpper; }

  void Add(TzvMESH2DNode* node);
  int Count() const { return static_cast<int>(fNodes.size()); }
  TzvMESH2DNode* Node(int i) const;  // null outside 0..Count()-1
  const std::vector<TzvMESH2DNode*>& Nodes() const { return fNodes; }
  bool Contains(const TzvMESH2DNode* node) const { return fMembers.contains(node); }
  // Bands are not nested yet: every node counts as inside the lower bands.
  bool InLowerBands(const TzvMESH2DNode*) const { return true; }
  // Breadth first from the nodes held: appends every neighbour in the band. O(band x valence)
  void Grow();
  // Lower < strain <= Upper, plain comparisons (for a negative peak no other node qualifies).
  bool InBand(const TzvMESH2DNode& node) const;

  void Draw(TzvCADStream& stream) const { DrawCells(stream); }
  // The cell of every node (the polygon through the midpoints to its neighbours).
  void DrawCells(TzvCADStream& stream) const;
  // One closed polygon through the nodes' flat positions in band order.
  void DrawPolygon(TzvCADStream& stream) const;

 private:
  TzvMESHStrainPeak* fPeak;
  int32_t fBand;
  double fLower;
  double fUpper;
  std::vector<TzvMESH2DNode*> fNodes;
  std::unordered_set<const TzvMESH2DNode*> fMembers;
};

class TzvMESHStrainPeak : public TzvEventObject {
 public:
  // A peak at the node: band 0 is (0.9 s, s] with s the node's strain, grown from the node.
  TzvMESHStrainPeak(TzvMESHStrainPeakManager* manager, TzvMESH2DNode* node);
  ~TzvMESHStrainPeak() override;

  TzvMESHStrainPeakManager* Manager() const { return fManager; }
  TzvMESHFlattener* Flattener() const;
  TzvMESHFlatMesh* Mesh() const;
  bool Contains(const TzvMESH2DNode* node) const;
  TzvMESHStrainContour* AddContour(std::unique_ptr<TzvMESHStrainContour> contour);
  int ContourCount() const { return static_cast<int>(fContours.size()); }
  TzvMESHStrainContour* Contour(int i) const;  // null outside 0..ContourCount()-1
  int IndexOfContour(const TzvMESHStrainContour* contour) const;  // -1 when absent
  // Grows band 0, then asks NextContour for further bands until it answers none.
  void Grow();
  // The band after the given one; none: a peak has exactly one band.
  std::unique_ptr<TzvMESHStrainContour> NextContour(const TzvMESHStrainContour& contour);
  void Draw(TzvCADStream& stream) const;

 private:
  TzvMESHStrainPeakManager* fManager;
  std::vector<std::unique_ptr<TzvMESHStrainContour>> fContours;
};

class TzvMESHStrainPeakManager : public TzvEventObject {
 public:
  explicit TzvMESHStrainPeakManager(TzvMESHFlattener* flattener) : fFlattener(flattener) {}
  ~TzvMESHStrainPeakManager() override;

  TzvMESHFlattener* Flattener() const { return fFlattener; }
  TzvMESHFlatMesh* Mesh() const;
  void FreePeaks() { fPeaks.clear(); }
  bool InAnyPeak(const TzvMESH2DNode* node) const;
  TzvMESHStrainPeak* AddPeak(std::unique_ptr<TzvMESHStrainPeak> peak);
  int PeakCount() const { return static_cast<int>(fPeaks.size()); }
  TzvMESHStrainPeak* Peak(int i) const;  // null outside 0..PeakCount()-1
  // Replaces the peaks by at most one: the peak at StrongestFreeNode, when there is one.
  void FindPeaks();
  // The node of largest absolute strain outside every peak (the first of equal ones); none when
  // every strain is 0. O(nodes)
  TzvMESH2DNode* StrongestFreeNode() const;
  void Draw(TzvCADStream& stream) const;
  // The strain the peaks are made of: the node's Strain (average or peak edge strain by the
  // option "Mesh Strain Value").
  virtual double StrainOf(const TzvMESH2DNode& node) const;

 private:
  TzvMESHFlattener* fFlattener;
  std::vector<std::unique_ptr<TzvMESHStrainPeak>> fPeaks;
};
