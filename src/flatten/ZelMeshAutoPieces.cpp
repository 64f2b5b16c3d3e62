#include "flatten/ZelMeshAutoPieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <unordered_map>
#include <utility>

#include "facemodel/ZelFaceModel.h"
#include "flatten/MeshProgresser.h"
#include "flatten/ZelFaceModelAutoCut.h"
#include "flatten/ZelMeshCoarseCopy.h"
#include "flatten/ZelMeshFaces.h"
#include "flatten/ZelMeshRelaxation.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// A plan made on a simplified copy lets this share of a piece's area be strained beyond
// the limit (a few spots of the copy, which the part does not have; the layout of such
// a spot carried back is mended by the relaxation at full size).
constexpr double kCopyOutliers = 0.003;
// A face of the copy less well shaped than this (4 sqrt 3 area / its sides' squares: 1
// for an equilateral triangle) is measured by its sides, not by its map (AreaBeyond).
constexpr double kSliver = 0.3;
// A piece of a large part that starts from a carried layout is relaxed with its sides
// beyond this share of the limit weighing more (TzvMESHRelaxOptions::PeakLimit).
constexpr double kPeakShare = 0.8;

std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The area of the faces whose flat shape is strained beyond the limit in some
// direction, and the area of all faces (in 3D). A face's strain is that of the affine
// map from its 3D triangle to its flat one: its singular values less 1. Edges measure
// the map only in their own three directions; the edges of a finer mesh over the same
// piece run in every direction and find the largest.
std::pair<double, double> AreaBeyond(const TzvMESHFlatMesh& mesh, double limit) {
  std::pair<double, double> area{0.0, 0.0};
  for (const auto& f : TzvMESHFaces::Of(mesh).Corners) {
    const TzvMESH2DNode *a = mesh.Node(f[0]), *b = mesh.Node(f[1]), *c = mesh.Node(f[2]);
    const TmvVector e1 = VectorBetween(a->Position, b->Position), e2 = VectorBetween(a->Position, c->Position);
    const double l1 = Length(e1), doubleArea = Length(Cross(e1, e2));
    if (!(l1 > 0.0) || !(doubleArea > 0.0)) continue;
    area.second += doubleArea / 2;
    // A sliver's map is ill-conditioned (its flat shape stretches it wildly across its
    // thin side for a small error of a side): its sides' strains are measured instead.
    const double squares = Dot(e1, e1) + Dot(e2, e2) + Dot(VectorBetween(b->Position, c->Position), VectorBetween(b->Position, c->Position));
    if (2 * std::sqrt(3.0) * doubleArea / squares < kSliver) {
      const auto off = [&](const TzvMESH2DNode* u, const TzvMESH2DNode* v) {
        return !(std::fabs(Distance(u->FlatPosition(), v->FlatPosition()) / Distance(u->Position, v->Position) - 1.0) <= limit);
      };
      if (off(a, b) || off(b, c) || off(c, a)) area.first += doubleArea / 2;
      continue;
    }
    // The 3D triangle in a frame of its own: columns (p00, 0) and (p01, p11).
    const double p00 = l1, p01 = Dot(e1, e2) / l1, p11 = doubleArea / l1;
    const TmvPoint fa = a->FlatPosition(), fb = b->FlatPosition(), fc = c->FlatPosition();
    const double q00 = fb.x - fa.x, q10 = fb.y - fa.y, q01 = fc.x - fa.x, q11 = fc.y - fa.y;
    // J = Q P^-1, P upper triangular.
    const double j00 = q00 / p00, j10 = q10 / p00;
    const double j01 = (q01 - j00 * p01) / p11, j11 = (q11 - j10 * p01) / p11;
    const double frobenius = j00 * j00 + j01 * j01 + j10 * j10 + j11 * j11, det = j00 * j11 - j01 * j10;
    const double root = std::sqrt(std::max(0.0, frobenius * frobenius - 4 * det * det));
    const double largest = std::sqrt((frobenius + root) / 2), smallest = std::sqrt(std::max(0.0, (frobenius - root) / 2));
    if (!(largest - 1.0 <= limit && 1.0 - smallest <= limit)) area.first += doubleArea / 2;
  }
  return area;
}

// The part as index arrays: nodes and faces in model order, each face's corner nodes,
// each node's ridge ends in stored fan order with the faces on either side, and the
// faces' neighbours across ridges.
class PartTopology {
 public:
  struct End {
    int Neighbour;  // node
    int Side;       // face on this end's side (the conversion puts a gap after an end without)
    int Other;      // face on the other side; -1 for none
  };
  struct Adjacent {
    int Face;
    double Weight;
  };

  explicit PartTopology(TzvFACModel& model) {
    std::unordered_map<const TzvFACNode*, int> nodeIndex;
    std::unordered_map<const TzvFACFace*, int> faceIndex;
    nodeIndex.reserve(At(model.NodeCount()));
    faceIndex.reserve(At(model.FaceCount()));
    for (int i = 0; i < model.NodeCount(); ++i) {
      Nodes.push_back(model.NodeAt(i));
      Position.push_back(Nodes.back()->GetPosition());
      nodeIndex[Nodes.back()] = i;
    }
    for (int i = 0; i < model.FaceCount(); ++i) {
      Faces.push_back(model.FaceAt(i));
      faceIndex[Faces.back()] = i;
    }
    const auto face = [&](const TzvFACEdge* edge) {
      if (!edge) return -1;
      const auto it = faceIndex.find(edge->Face());
      return it == faceIndex.end() ? -1 : it->second;
    };
    const auto node = [&](const TzvFACNode* n) {
      const auto it = nodeIndex.find(n);
      return it == nodeIndex.end() ? -1 : it->second;
    };
    CornerStart.push_back(0);
    for (TzvFACFace* f : Faces) {
      for (int e = 0; e < f->EdgeCount(); ++e) {
        TzvFACEdge* edge = f->EdgeAt(e);
        // The ridge runs along its first edge and against its second one.
        const TzvFACRidge* ridge = edge->Ridge();
        const int n = ridge ? node(ridge->FirstEdge() == edge ? ridge->StartNode() : ridge->EndNode()) : -1;
        if (n >= 0) Corners.push_back(n);
      }
      CornerStart.push_back(static_cast<int>(Corners.size()));
    }
    EndStart.push_back(0);
    for (TzvFACNode* n : Nodes) {
      for (const TzvFACRidgeEnd* end : n->RidgeEnds()) {
        const TzvFACRidgeEnd* far = end->OppositeEnd();
        const int neighbour = far ? node(far->Node()) : -1;
        const TzvFACRidge* ridge = end->Ridge();
        Ends.push_back({neighbour, face(ridge->EdgeByIndex(end->Side())), face(ridge->EdgeByIndex(1 - end->Side()))});
      }
      EndStart.push_back(static_cast<int>(Ends.size()));
    }
    Geometry();
    Curvature();
  }

  int NodeCount() const { return static_cast<int>(Nodes.size()); }
  int FaceCount() const { return static_cast<int>(Faces.size()); }

  std::vector<TzvFACNode*> Nodes;
  std::vector<TmvPoint> Position;
  std::vector<TzvFACFace*> Faces;
  std::vector<int> CornerStart, Corners;
  std::vector<int> EndStart;
  std::vector<End> Ends;
  std::vector<int> AdjacentStart;
  std::vector<Adjacent> Adjacents;  // weights set by SetMetric
  std::vector<double> Area, K;      // per face: area, share of the angle defects
  std::vector<TmvPoint> Centroid;
  std::vector<TmvVector> Normal;
  double TotalArea = 0.0;

 private:
  void Geometry() {
    const int faces = FaceCount();
    Area.assign(At(faces), 0.0);
    Centroid.resize(At(faces));
    Normal.resize(At(faces));
    for (int f = 0; f < faces; ++f) {
      const int a = CornerStart[At(f)], b = CornerStart[At(f + 1)];
      TmvVector sum = ZeroVector(), n = ZeroVector();
      if (b - a < 1) continue;
      const TmvPoint& origin = Position[At(Corners[At(a)])];
      for (int k = a; k < b; ++k) sum = Add(sum, VectorBetween(origin, Position[At(Corners[At(k)])]));
      for (int k = a + 1; k + 1 < b; ++k)
        n = Add(n, Cross(VectorBetween(origin, Position[At(Corners[At(k)])]),
                         VectorBetween(origin, Position[At(Corners[At(k + 1)])])));
      const double count = b - a;
      Centroid[At(f)] = Offset(origin, MakeVector(sum.x / count, sum.y / count, sum.z / count));
      Area[At(f)] = Length(n) / 2;
      Normal[At(f)] = Area[At(f)] > 0 ? Normalize(n) : ZeroVector();
      TotalArea += Area[At(f)];
    }
    // Faces next to each other across a ridge (the two faces of an end's ridge).
    std::vector<std::vector<int>> around(At(faces));
    for (const End& e : Ends)
      if (e.Side >= 0 && e.Other >= 0 && e.Side != e.Other) {
        around[At(e.Side)].push_back(e.Other);
        around[At(e.Other)].push_back(e.Side);
      }
    AdjacentStart.push_back(0);
    for (auto& list : around) {
      std::sort(list.begin(), list.end());
      list.erase(std::unique(list.begin(), list.end()), list.end());
      for (int g : list) Adjacents.push_back({g, 0.0});
      AdjacentStart.push_back(static_cast<int>(Adjacents.size()));
    }
  }

  // Angle defect of every inner node, shared equally among its faces.
  void Curvature() {
    std::vector<double> angle(Nodes.size(), 0.0);
    std::vector<int> faceCount(Nodes.size(), 0);
    for (int f = 0; f < FaceCount(); ++f) {
      const int a = CornerStart[At(f)], b = CornerStart[At(f + 1)], n = b - a;
      for (int k = 0; k < n; ++k) {
        const int v = Corners[At(a + k)];
        const TmvPoint& p = Position[At(v)];
        const TmvVector u = VectorBetween(p, Position[At(Corners[At(a + (k + n - 1) % n)])]);
        const TmvVector w = VectorBetween(p, Position[At(Corners[At(a + (k + 1) % n)])]);
        angle[At(v)] += std::atan2(Length(Cross(u, w)), Dot(u, w));
        ++faceCount[At(v)];
      }
    }
    std::vector<double> defect(Nodes.size(), 0.0);
    for (int v = 0; v < NodeCount(); ++v) {
      bool inner = EndStart[At(v)] < EndStart[At(v + 1)];
      for (int e = EndStart[At(v)]; e < EndStart[At(v + 1)]; ++e)
        inner = inner && Ends[At(e)].Side >= 0 && Ends[At(e)].Other >= 0;
      if (inner) defect[At(v)] = 2 * kPi - angle[At(v)];
    }
    K.assign(Faces.size(), 0.0);
    for (int f = 0; f < FaceCount(); ++f)
      for (int k = CornerStart[At(f)]; k < CornerStart[At(f + 1)]; ++k) {
        const int v = Corners[At(k)];
        K[At(f)] += defect[At(v)] / faceCount[At(v)];
      }
  }
};

// Shortest paths over the faces (across ridges) by the adjacency weights, from several
// seeds at once, within the faces a filter allows; every reached face records its
// seed. Scratch arrays are reused: a run costs only the faces it reaches.
class FaceDijkstra {
 public:
  explicit FaceDijkstra(const PartTopology& t)
      : t_(t), Distance(At(t.FaceCount()), kInfinity), Owner(At(t.FaceCount()), -1) {}

  // Reached faces in order of distance. With keep, earlier distances stay and a face is
  // taken only where a seed comes nearer (farthest-point sampling adds seeds this way).
  template <class Allowed>
  void Run(const std::vector<int>& seeds, const Allowed& allowed, bool keep = false) {
    if (!keep) Clear();
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    for (int s : seeds) {
      if (Distance[At(s)] == kInfinity) Touched.push_back(s);
      Distance[At(s)] = 0.0;
      Owner[At(s)] = s;
      queue.push({0.0, s});
    }
    while (!queue.empty()) {
      const auto [d, f] = queue.top();
      queue.pop();
      if (d > Distance[At(f)]) continue;
      for (int k = t_.AdjacentStart[At(f)]; k < t_.AdjacentStart[At(f + 1)]; ++k) {
        const PartTopology::Adjacent& a = t_.Adjacents[At(k)];
        if (!allowed(a.Face)) continue;
        const double next = d + a.Weight;
        if (next < Distance[At(a.Face)]) {
          if (Distance[At(a.Face)] == kInfinity) Touched.push_back(a.Face);
          Distance[At(a.Face)] = next;
          Owner[At(a.Face)] = Owner[At(f)];
          queue.push({next, a.Face});
        }
      }
    }
  }

  void Clear() {
    for (int f : Touched) {
      Distance[At(f)] = kInfinity;
      Owner[At(f)] = -1;
    }
    Touched.clear();
  }

  // The reached face farthest from every seed (-1 for none).
  int Farthest() const {
    int best = -1;
    for (int f : Touched)
      if (best < 0 || Distance[At(f)] > Distance[At(best)]) best = f;
    return best;
  }

 private:
  const PartTopology& t_;

 public:
  std::vector<double> Distance;
  std::vector<int> Owner;
  std::vector<int> Touched;
};

// A flat position of a part node, for a piece to start its relaxation from.
struct StartPoint {
  int Node;
  double X, Y;
};

struct Chart {
  Chart() = default;
  explicit Chart(std::vector<int> faces, std::vector<StartPoint> start = {})
      : Faces(std::move(faces)), Start(std::move(start)) {}

  std::vector<int> Faces;  // ascending
  // Flat positions (by node, ascending) that a piece of a large part starts its
  // relaxation from instead of its grown pattern: the plan's flat layout carried back,
  // or the layout of the piece it was split from. Empty: the grown pattern.
  std::vector<StartPoint> Start;
  int Label = -1;          // the label it was made of (ChartsOfLabels)
  double K = 0.0;          // summed curvature
  std::unique_ptr<TzvMESHFlatMesh> Mesh;
  std::unique_ptr<TzvMESHUnfoldFlattener> Flattener;
  TzvMESHPieceMeasure Measure;
  std::pair<double, double> Outliers;  // area strained beyond the limit, and all area (see OutlierShare)
};

class PieceFinder {
 public:
  PieceFinder(PartTopology& t, const TzvMESHAutoPiecesOptions& options, TzvMESHProgresser* progress)
      : t_(t), options_(options), progress_(progress), dijkstra_(t), label_(At(t.FaceCount()), -1),
        stamp_(At(t.FaceCount()), 0), localOf_(At(t.NodeCount()), -1) {
    options_.Flatten.Relaxation = true;
    options_.Flatten.LocalOptions = 1;
    // Re-placing later nodes (the passes) costs a grown piece about the square root of
    // its size per node; every piece is relaxed after its growth, so on a large part,
    // whose pieces are large, they grow in a single pass.
    if (t.FaceCount() > options.PlanOnCopyAbove) {
      options_.Flatten.Passes = 0;
      carry_ = true;
    }
    budget_ = 12 * kPi * options.StrainLimit;
  }

  bool Cancelled() const { return progress_ && progress_->Cancelled; }
  int Tries() const { return tries_; }
  int LayoutsRefused() const { return refused_; }

  // When above 0 (a plan on a simplified copy), a chart passes by the strain of its
  // faces' maps, with up to this share of its area beyond the limit (still with no face
  // upside down and no crossing): the copy keeps slivers that no flattening keeps in
  // shape, and a plan made on it only has to come near the pieces that pass at full
  // size; there every edge is held to the limit.
  double OutlierShare = 0.0;

  // The smoothed integral of |K|: |summed K| over patches of about a piece's size.
  double AbsCurvature() {
    double raw = 0.0;
    for (double k : t_.K) raw += std::fabs(k);
    if (budget_ <= 0) return raw;
    SetMetric(false);
    int patches = std::clamp(static_cast<int>(std::ceil(raw / budget_)), 1, std::max(1, std::min(400, t_.FaceCount() / 8)));
    double smoothed = raw;
    for (int round = 0; round < 2; ++round) {
      const std::vector<int> seeds = SpreadSeeds(patches, [](int) { return true; });
      dijkstra_.Run(seeds, [](int) { return true; });
      std::unordered_map<int, double> sum;
      for (int f = 0; f < t_.FaceCount(); ++f) sum[dijkstra_.Owner[At(f)]] += t_.K[At(f)];
      smoothed = 0.0;
      for (const auto& [seed, k] : sum) smoothed += std::fabs(k);
      const int next = std::clamp(static_cast<int>(std::lround(smoothed / budget_)), 1, std::max(1, t_.FaceCount() / 8));
      if (next == patches) break;
      patches = next;
    }
    return smoothed;
  }

  std::vector<Chart> Find(double bound) {
    std::vector<Chart> done;
    std::vector<int> all(At(t_.FaceCount()));
    for (int f = 0; f < t_.FaceCount(); ++f) all[At(f)] = f;
    // A part whose curvature alone asks for several pieces is not tried whole (at a
    // million faces that flattening would cost as much as all the pieces').
    if (bound < 2) {
      Chart whole = Try(std::move(all));
      if (Cancelled()) return {};
      if (Passes(whole)) {
        done.push_back(std::move(whole));
        return done;
      }
    }
    SetMetric(true);
    return Refine(InitialCharts(std::max(2, static_cast<int>(std::ceil(bound)))), options_.Merge);
  }

  // Charts made of the given face labels (one per face): the borders
  // straightened, and every part of a chart that is cut off from its largest part given
  // to a chart next to it.
  std::vector<Chart> ChartsOfLabels(const std::vector<int>& labels) {
    std::vector<int> all(At(t_.FaceCount()));
    for (int f = 0; f < t_.FaceCount(); ++f) {
      all[At(f)] = f;
      label_[At(f)] = labels[At(f)];
    }
    SetMetric(true);
    SmoothBorders(all);
    int rounds = 0;
    while (rounds++ < 8 && JoinCutOffParts()) continue;
    std::map<int, std::vector<int>> groups;
    for (int f = 0; f < t_.FaceCount(); ++f) groups[label_[At(f)]].push_back(f);
    std::vector<Chart> charts;
    for (auto& [label, faces] : groups) {
      charts.push_back(Chart{std::move(faces)});
      charts.back().Label = label;
    }
    return charts;
  }

  // Flattens and checks the charts, splitting each that fails until every one passes,
  // then (with merge) joins neighbours where the joined piece still passes.
  std::vector<Chart> Refine(std::vector<Chart> queue, bool merge) {
    std::vector<Chart> done;
    while (!queue.empty()) {
      Chart chart = std::move(queue.back());
      queue.pop_back();
      if (!chart.Mesh) chart = Try(std::move(chart.Faces), std::move(chart.Start));
      if (Cancelled()) return {};
      if (Passes(chart) || chart.Faces.size() <= 1) {
        done.push_back(std::move(chart));
        continue;
      }
      // On a large part each half starts from the layout it had in the whole: nearly
      // relaxed already, where its own single-pass growth would be far from it.
      const std::vector<StartPoint> start = carry_ ? LayoutOf(chart) : std::vector<StartPoint>{};
      for (std::vector<int>& half : Bisect(chart.Faces)) queue.push_back(Chart{std::move(half), start});
    }
    if (merge) {
      MergeNeighbours(done);
      DissolveSmallPieces(done);
      StraightenSeams(done);
      TidyBorders(done);
    }
    if (Cancelled()) return {};
    std::sort(done.begin(), done.end(), [](const Chart& a, const Chart& b) { return a.Faces.front() < b.Faces.front(); });
    return done;
  }

  std::unique_ptr<TzvMESHFlatMesh> MeshOf(const std::vector<int>& faces, const TzvMESHOptionsData& options,
                                          bool& disc) {
    ++stampValue_;
    for (int f : faces) stamp_[At(f)] = stampValue_;
    const auto in = [&](int f) { return f >= 0 && stamp_[At(f)] == stampValue_; };
    const std::vector<int> nodes = NodesOf(faces);
    auto mesh = std::make_unique<TzvMESHFlatMesh>();
    mesh->Options = options;
    mesh->Nodes.reserve(nodes.size());
    for (int v : nodes) {
      localOf_[At(v)] = mesh->NodeCount();
      TzvMESH2DNode* node = mesh->AddNode(std::make_unique<TzvMESH2DNode>(t_.Position[At(v)]));
      node->Source = t_.Nodes[At(v)];
    }
    disc = true;
    long ends = 0;
    for (int v : nodes) {
      TzvMESH2DNode* node = mesh->Node(localOf_[At(v)]);
      int gaps = 0;
      for (int e = t_.EndStart[At(v)]; e < t_.EndStart[At(v + 1)]; ++e) {
        const PartTopology::End& end = t_.Ends[At(e)];
        if (!in(end.Side) && !in(end.Other)) continue;
        const int far = end.Neighbour >= 0 ? localOf_[At(end.Neighbour)] : -1;
        node->AddNext(far >= 0 ? mesh->Node(far) : nullptr);
        ++ends;
        if (!in(end.Side)) {
          node->AddNext(nullptr);
          ++gaps;
        }
      }
      // Faces meeting at a node only at their corners (two fans) make no disc.
      if (gaps > 1) disc = false;
    }
    for (int v : nodes) localOf_[At(v)] = -1;
    mesh->Finish();
    const long euler = static_cast<long>(nodes.size()) - ends / 2 + static_cast<long>(faces.size());
    disc = disc && euler == 1 && mesh->BorderCount() == 1;
    return mesh;
  }

  // The part nodes the faces use, ascending: the order of their flat mesh's nodes.
  std::vector<int> NodesOf(const std::vector<int>& faces) const {
    std::vector<int> nodes;
    for (int f : faces)
      for (int k = t_.CornerStart[At(f)]; k < t_.CornerStart[At(f + 1)]; ++k) nodes.push_back(t_.Corners[At(k)]);
    std::sort(nodes.begin(), nodes.end());
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    return nodes;
  }

  // The flat position of every node of a flattened chart (none without a mesh).
  std::vector<StartPoint> LayoutOf(const Chart& c) const {
    std::vector<StartPoint> layout;
    if (!c.Mesh) return layout;
    const std::vector<int> nodes = NodesOf(c.Faces);
    layout.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const TmvPoint p = c.Mesh->Node(static_cast<int>(i))->FlatPosition();
      layout.push_back({nodes[i], p.x, p.y});
    }
    return layout;
  }

 private:
  bool Passes(const Chart& c) const {
    if (!c.Mesh) return false;
    if (OutlierShare <= 0) return c.Measure.Within(options_.StrainLimit);
    return c.Measure.Flipped == 0 && c.Measure.Crossings == 0 && c.Outliers.first <= OutlierShare * c.Outliers.second;
  }

  Chart Try(std::vector<int> faces, const std::vector<StartPoint>& start = {}) {
    Chart chart;
    chart.Faces = std::move(faces);
    for (int f : chart.Faces) chart.K += t_.K[At(f)];
    if (Cancelled()) return chart;
    bool disc = false;
    auto mesh = MeshOf(chart.Faces, options_.Flatten, disc);
    if (!disc && chart.Faces.size() > 1) return chart;
    if (progress_) progress_->Idle();
    ++tries_;
    auto flattener = std::make_unique<TzvMESHUnfoldFlattener>(mesh.get(), nullptr, progress_, nullptr);
    // With a layout to start from the growth only places the nodes; the relaxation
    // then starts from that layout where it lies the right way up throughout.
    if (!start.empty()) mesh->Options.Relaxation = false;
    const bool grown = flattener->Run();
    mesh->Options.Relaxation = options_.Flatten.Relaxation;
    if (!grown) return chart;
    if (!start.empty()) {
      if (!StartFrom(*mesh, chart.Faces, start)) ++refused_;
      TzvMESHRelaxOptions relax;
      relax.PeakLimit = kPeakShare * options_.StrainLimit;
      flattener->RelaxResult = RelaxFlatMesh(*mesh, relax, progress_);
    }
    chart.Measure = MeasurePiece(*mesh);
    if (OutlierShare > 0) chart.Outliers = AreaBeyond(*mesh, options_.StrainLimit);
    chart.Mesh = std::move(mesh);
    chart.Flattener = std::move(flattener);
    return chart;
  }

  // Moves the grown mesh's nodes to the start layout (turned over as a whole when it
  // turns the other way than the growth) when it has a position for every node and no
  // face of it lies upside down; otherwise the mesh keeps its grown pattern (false).
  bool StartFrom(TzvMESHFlatMesh& mesh, const std::vector<int>& faces, const std::vector<StartPoint>& start) const {
    const std::vector<int> nodes = NodesOf(faces);
    std::vector<TmvPoint> grown(nodes.size()), to(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const auto it = std::lower_bound(start.begin(), start.end(), nodes[i],
                                       [](const StartPoint& p, int node) { return p.Node < node; });
      if (it == start.end() || it->Node != nodes[i]) return false;
      to[i] = MakePoint(it->X, it->Y, 0.0);
      // Every position is read before any node moves: a node's placement may hang on
      // another's.
      grown[i] = mesh.Node(static_cast<int>(i))->FlatPosition();
    }
    const TzvMESHFaces corners = TzvMESHFaces::Of(mesh);
    // Faces turning counter-clockwise and clockwise.
    const auto turnings = [&](const std::vector<TmvPoint>& at) {
      std::pair<std::size_t, std::size_t> count{0, 0};
      for (const auto& f : corners.Corners) {
        const TmvPoint &a = at[At(f[0])], &b = at[At(f[1])], &c = at[At(f[2])];
        const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (area > 0) ++count.first;
        if (area < 0) ++count.second;
      }
      return count;
    };
    const auto [left, right] = turnings(to);
    if (left != corners.Corners.size() && right != corners.Corners.size()) return false;
    const auto [grownLeft, grownRight] = turnings(grown);
    if ((left > right) != (grownLeft >= grownRight))
      for (TmvPoint& p : to) p.y = -p.y;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const TmvVector shift = MakeVector(to[i].x - grown[i].x, to[i].y - grown[i].y, 0.0);
      if (shift.x != 0.0 || shift.y != 0.0) mesh.Node(static_cast<int>(i))->ApplyMotion(Translation(shift));
    }
    return true;
  }

  // Adjacency weights: the step between face centres, scaled by the metric (the square
  // root of the curvature density, plus a little so that flat regions still have a
  // size) and by the crease between the faces.
  void SetMetric(bool curvatureAndCreases) {
    double absK = 0.0;
    for (double k : t_.K) absK += std::fabs(k);
    const double mean = t_.TotalArea > 0 ? absK / t_.TotalArea : 0.0;
    std::vector<double> scale(At(t_.FaceCount()), 1.0);
    if (curvatureAndCreases && mean > 0)
      for (int f = 0; f < t_.FaceCount(); ++f) {
        const double density = t_.Area[At(f)] > 0 ? std::fabs(t_.K[At(f)]) / t_.Area[At(f)] : mean;
        scale[At(f)] = std::sqrt((density + 0.05 * mean) / mean);
      }
    std::vector<PartTopology::Adjacent>& adjacents = t_.Adjacents;
    for (int f = 0; f < t_.FaceCount(); ++f)
      for (int k = t_.AdjacentStart[At(f)]; k < t_.AdjacentStart[At(f + 1)]; ++k) {
        PartTopology::Adjacent& a = adjacents[At(k)];
        double w = Distance(t_.Centroid[At(f)], t_.Centroid[At(a.Face)]) * (scale[At(f)] + scale[At(a.Face)]) / 2;
        if (curvatureAndCreases) w *= 1.0 + 4.0 * (1.0 - Dot(t_.Normal[At(f)], t_.Normal[At(a.Face)]));
        a.Weight = std::max(w, 1e-300);
      }
  }

  // Farthest-point sampling of `count` seeds among the allowed faces (fewer when the
  // faces run out), starting from the face farthest from the first allowed one.
  template <class Allowed>
  std::vector<int> SpreadSeeds(int count, const Allowed& allowed) {
    int start = -1;
    for (int f = 0; f < t_.FaceCount() && start < 0; ++f)
      if (allowed(f)) start = f;
    if (start < 0) return {};
    dijkstra_.Run({start}, allowed);
    std::vector<int> seeds{dijkstra_.Farthest()};
    dijkstra_.Run(seeds, allowed);
    while (static_cast<int>(seeds.size()) < count) {
      const int next = dijkstra_.Farthest();
      if (next < 0 || dijkstra_.Distance[At(next)] <= 0.0) break;
      seeds.push_back(next);
      dijkstra_.Run({next}, allowed, true);
    }
    return seeds;
  }

  // Seeds spread over the part, each moved twice to the face of its chart farthest
  // from the chart's border; every face goes to its nearest seed.
  std::vector<Chart> InitialCharts(int count) {
    const auto any = [](int) { return true; };
    std::vector<int> seeds = SpreadSeeds(std::min(count, t_.FaceCount()), any);
    for (int round = 0; round < 2; ++round) {
      dijkstra_.Run(seeds, any);
      for (int f = 0; f < t_.FaceCount(); ++f) label_[At(f)] = dijkstra_.Owner[At(f)];
      std::vector<int> border;
      for (int f = 0; f < t_.FaceCount(); ++f) {
        bool edge = t_.AdjacentStart[At(f + 1)] - t_.AdjacentStart[At(f)] < 3;
        for (int k = t_.AdjacentStart[At(f)]; k < t_.AdjacentStart[At(f + 1)]; ++k)
          edge = edge || label_[At(t_.Adjacents[At(k)].Face)] != label_[At(f)];
        if (edge) border.push_back(f);
      }
      dijkstra_.Run(border, [&](int) { return true; });
      std::unordered_map<int, int> middle;
      for (int f = 0; f < t_.FaceCount(); ++f) {
        int& best = middle.try_emplace(label_[At(f)], f).first->second;
        if (dijkstra_.Distance[At(f)] > dijkstra_.Distance[At(best)]) best = f;
      }
      for (int& s : seeds) s = middle.count(s) ? middle[s] : s;
      std::sort(seeds.begin(), seeds.end());
      seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
    }
    dijkstra_.Run(seeds, any);
    std::vector<int> all(At(t_.FaceCount()));
    for (int f = 0; f < t_.FaceCount(); ++f) {
      all[At(f)] = f;
      label_[At(f)] = dijkstra_.Owner[At(f)];
    }
    SmoothBorders(all);
    std::map<int, std::vector<int>> groups;
    for (int f = 0; f < t_.FaceCount(); ++f) groups[label_[At(f)]].push_back(f);
    std::vector<Chart> charts;
    for (auto& [seed, faces] : groups) charts.push_back(Chart{std::move(faces)});
    return charts;
  }

  // Two halves around the chart's two farthest faces (each half connected).
  std::vector<std::vector<int>> Bisect(const std::vector<int>& faces) {
    ++stampValue_;
    for (int f : faces) stamp_[At(f)] = stampValue_;
    const auto in = [&](int f) { return stamp_[At(f)] == stampValue_; };
    std::vector<int> seeds = SpreadSeeds(2, in);
    std::vector<std::vector<int>> halves(2);
    if (seeds.size() < 2) {
      // The faces are not connected through ridges: one face against the rest.
      halves[0].assign(faces.begin(), faces.begin() + 1);
      halves[1].assign(faces.begin() + 1, faces.end());
      return halves;
    }
    dijkstra_.Run(seeds, in);
    for (int f : faces) label_[At(f)] = dijkstra_.Owner[At(f)] == seeds[1] ? 1 : 0;  // unreached: the first
    SmoothBorders(faces);
    for (int f : faces) halves[At(label_[At(f)])].push_back(f);
    if (halves[1].empty() || halves[0].empty()) {
      halves[0].assign(faces.begin(), faces.begin() + static_cast<long>(faces.size() / 2));
      halves[1].assign(faces.begin() + static_cast<long>(faces.size() / 2), faces.end());
    }
    return halves;
  }

  // Straightens the borders between the charts of `faces` (their labels in label_): a
  // face that has fewer than two neighbours in its own chart and at least two in another
  // one (a tooth of a zigzag border, or a face alone) goes to that other chart. Such a
  // face hangs on its own chart by one side at most, so every chart stays connected, and
  // none is emptied. Without this the borders that nearest-seed assignment leaves step
  // along the triangles in teeth that nobody could cut or sew along.
  void SmoothBorders(const std::vector<int>& faces) {
    ++stampValue_;
    for (int f : faces) stamp_[At(f)] = stampValue_;
    std::unordered_map<int, int> size;
    for (int f : faces) ++size[label_[At(f)]];
    for (int round = 0; round < 16; ++round) {
      bool changed = false;
      for (int f : faces) {
        const int own = label_[At(f)];
        int same = 0, best = -1, bestCount = 0;
        int labels[8], counts[8], distinct = 0;
        for (int k = t_.AdjacentStart[At(f)]; k < t_.AdjacentStart[At(f + 1)]; ++k) {
          const int g = t_.Adjacents[At(k)].Face;
          if (stamp_[At(g)] != stampValue_) continue;
          const int l = label_[At(g)];
          if (l == own) {
            ++same;
            continue;
          }
          int i = 0;
          while (i < distinct && labels[i] != l) ++i;
          if (i == distinct) {
            if (distinct == 8) continue;
            labels[distinct] = l;
            counts[distinct++] = 0;
          }
          if (++counts[i] > bestCount) {
            bestCount = counts[i];
            best = l;
          }
        }
        if (same >= 2 || bestCount < 2 || bestCount <= same || size[own] <= 1) continue;
        label_[At(f)] = best;
        --size[own];
        ++size[best];
        changed = true;
      }
      if (!changed) break;
    }
  }

  // Gives every part of a chart (in label_) that is cut off from the chart's largest
  // part to the chart of a face next to it; true when one was given.
  bool JoinCutOffParts() {
    const int faces = t_.FaceCount();
    std::vector<int> component(At(faces), -1);
    std::vector<int> size;
    std::unordered_map<int, int> largest;  // label -> its largest component
    std::vector<int> stack;
    for (int f = 0; f < faces; ++f) {
      if (component[At(f)] >= 0) continue;
      const int c = static_cast<int>(size.size());
      size.push_back(0);
      component[At(f)] = c;
      stack.push_back(f);
      while (!stack.empty()) {
        const int g = stack.back();
        stack.pop_back();
        ++size[At(c)];
        for (int k = t_.AdjacentStart[At(g)]; k < t_.AdjacentStart[At(g + 1)]; ++k) {
          const int h = t_.Adjacents[At(k)].Face;
          if (component[At(h)] < 0 && label_[At(h)] == label_[At(f)]) {
            component[At(h)] = c;
            stack.push_back(h);
          }
        }
      }
      auto [it, added] = largest.try_emplace(label_[At(f)], c);
      if (!added && size[At(c)] > size[At(it->second)]) it->second = c;
    }
    std::vector<int> giveTo(size.size(), -1);
    for (int f = 0; f < faces; ++f) {
      const int c = component[At(f)];
      if (largest[label_[At(f)]] == c || giveTo[At(c)] >= 0) continue;
      for (int k = t_.AdjacentStart[At(f)]; k < t_.AdjacentStart[At(f + 1)]; ++k) {
        const int h = t_.Adjacents[At(k)].Face;
        if (label_[At(h)] != label_[At(f)]) {
          giveTo[At(c)] = label_[At(h)];
          break;
        }
      }
    }
    bool given = false;
    for (int f = 0; f < faces; ++f)
      if (const int to = giveTo[At(component[At(f)])]; to >= 0) {
        label_[At(f)] = to;
        given = true;
      }
    return given;
  }

  // Every face's label_ the index of its chart.
  void LabelCharts(const std::vector<Chart>& charts) {
    for (int c = 0; c < static_cast<int>(charts.size()); ++c)
      for (int f : charts[At(c)].Faces) label_[At(f)] = c;
  }

  static void DropEmpty(std::vector<Chart>& charts) {
    charts.erase(std::remove_if(charts.begin(), charts.end(), [](const Chart& c) { return c.Faces.empty(); }),
                 charts.end());
  }

  // Joins neighbouring pieces while the joined piece passes, least curved pairs first.
  void MergeNeighbours(std::vector<Chart>& charts) {
    for (int round = 0; round < 8 && !Cancelled(); ++round) {
      LabelCharts(charts);
      std::map<std::pair<int, int>, int> shared;
      for (int f = 0; f < t_.FaceCount(); ++f)
        for (int k = t_.AdjacentStart[At(f)]; k < t_.AdjacentStart[At(f + 1)]; ++k) {
          const int a = label_[At(f)], b = label_[At(t_.Adjacents[At(k)].Face)];
          if (a < b) ++shared[{a, b}];
        }
      std::vector<std::pair<double, std::pair<int, int>>> candidates;
      for (const auto& [pair, count] : shared) {
        const double k = std::fabs(charts[At(pair.first)].K + charts[At(pair.second)].K);
        if (k <= 1.5 * budget_) candidates.push_back({k, pair});
      }
      std::sort(candidates.begin(), candidates.end());
      std::vector<bool> changed(charts.size(), false);
      bool merged = false;
      for (const auto& [k, pair] : candidates) {
        if (Cancelled()) return;
        if (changed[At(pair.first)] || changed[At(pair.second)]) continue;
        std::vector<int> faces = charts[At(pair.first)].Faces;
        faces.insert(faces.end(), charts[At(pair.second)].Faces.begin(), charts[At(pair.second)].Faces.end());
        std::sort(faces.begin(), faces.end());
        Chart joined = Try(std::move(faces));
        if (!Passes(joined)) continue;
        charts[At(pair.first)] = std::move(joined);
        charts[At(pair.second)].Faces.clear();
        changed[At(pair.first)] = changed[At(pair.second)] = true;
        merged = true;
      }
      DropEmpty(charts);
      if (!merged) break;
    }
  }

  // Shares every small piece out among the pieces around it, smallest first, where each
  // of them still passes with its share. Such a piece mostly sits around a strongly curved
  // node (the tip of an ear, a nostril) that no neighbour can take whole; shared out, the
  // node ends on the seams between the neighbours, where its curvature costs no strain,
  // and nobody has to cut and sew a scrap of a few triangles.
  void DissolveSmallPieces(std::vector<Chart>& charts) {
    if (charts.size() < 3) return;
    const std::size_t small = At(t_.FaceCount()) / (4 * charts.size());  // a quarter of the mean
    std::vector<int> order;
    for (int c = 0; c < static_cast<int>(charts.size()); ++c)
      if (charts[At(c)].Faces.size() <= small) order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return charts[At(a)].Faces.size() < charts[At(b)].Faces.size(); });
    LabelCharts(charts);
    for (int c : order) {
      if (Cancelled()) return;
      // Every face of the piece goes to the neighbour it is nearest to across the piece.
      std::vector<int> seeds;
      for (int f : charts[At(c)].Faces)
        for (int k = t_.AdjacentStart[At(f)]; k < t_.AdjacentStart[At(f + 1)]; ++k)
          if (const int g = t_.Adjacents[At(k)].Face; label_[At(g)] != c) seeds.push_back(g);
      std::sort(seeds.begin(), seeds.end());
      seeds.erase(std::unique(seeds.begin(), seeds.end()), seeds.end());
      if (seeds.empty()) continue;
      dijkstra_.Run(seeds, [&](int f) { return label_[At(f)] == c; });
      std::map<int, std::vector<int>> shares;
      std::size_t shared = 0;
      for (int f : charts[At(c)].Faces)
        if (const int owner = dijkstra_.Owner[At(f)]; owner >= 0) {
          shares[label_[At(owner)]].push_back(f);
          ++shared;
        }
      if (shared != charts[At(c)].Faces.size()) continue;  // not every face reached: keep the piece
      std::vector<std::pair<int, Chart>> grown;
      for (auto& [to, share] : shares) {
        std::vector<int> faces = charts[At(to)].Faces;
        faces.insert(faces.end(), share.begin(), share.end());
        std::sort(faces.begin(), faces.end());
        Chart joined = Try(std::move(faces));
        if (!Passes(joined)) break;
        grown.emplace_back(to, std::move(joined));
      }
      if (grown.size() != shares.size()) continue;
      for (auto& [to, joined] : grown) {
        for (int f : joined.Faces) label_[At(f)] = to;
        charts[At(to)] = std::move(joined);
      }
      charts[At(c)].Faces.clear();
    }
    DropEmpty(charts);
  }

  // Lays every seam between two finished pieces anew along the shortest path over the ridges
  // between its two ends, through the two pieces, and gives the faces on either side of that
  // path to the piece on that side; kept where both pieces still pass. Seams found by nearest
  // seeds wander; a pattern maker cuts the short, straight way. A seam that is not one run
  // with two ends (a ring around a piece, a seam in several runs) stays as it is.
  void StraightenSeams(std::vector<Chart>& charts) {
    LabelCharts(charts);
    std::set<std::pair<int, int>> pairs;
    for (int f = 0; f < t_.FaceCount(); ++f)
      for (int k = t_.AdjacentStart[At(f)]; k < t_.AdjacentStart[At(f + 1)]; ++k)
        if (const int a = label_[At(f)], b = label_[At(t_.Adjacents[At(k)].Face)]; a < b) pairs.insert({a, b});
    for (const auto& [a, b] : pairs) {
      if (Cancelled()) return;
      StraightenSeam(charts, a, b);
    }
  }

  void StraightenSeam(std::vector<Chart>& charts, int a, int b) {
    const auto inPair = [&](int f) { return f >= 0 && (label_[At(f)] == a || label_[At(f)] == b); };
    const auto edgeKey = [](int v, int w) { return std::pair<int, int>(std::min(v, w), std::max(v, w)); };
    // The seam's ridges and how many of them meet at each of its nodes.
    std::set<std::pair<int, int>> seam;
    std::map<int, int> degree;
    double oldLength = 0.0;
    for (int f : charts[At(a)].Faces)
      for (int k = t_.CornerStart[At(f)]; k < t_.CornerStart[At(f + 1)]; ++k) {
        const int v = t_.Corners[At(k)];
        for (int e = t_.EndStart[At(v)]; e < t_.EndStart[At(v + 1)]; ++e) {
          const PartTopology::End& end = t_.Ends[At(e)];
          if (end.Neighbour < 0 || end.Side < 0 || end.Other < 0) continue;
          const int l = label_[At(end.Side)], m = label_[At(end.Other)];
          if (!((l == a && m == b) || (l == b && m == a))) continue;
          if (!seam.insert(edgeKey(v, end.Neighbour)).second) continue;
          ++degree[v];
          ++degree[end.Neighbour];
          oldLength += Length(VectorBetween(t_.Position[At(v)], t_.Position[At(end.Neighbour)]));
        }
      }
    std::vector<int> ends;
    for (const auto& [v, d] : degree) {
      if (d == 1) ends.push_back(v);
      else if (d != 2) return;
    }
    if (ends.size() != 2 || seam.size() + 1 != degree.size()) return;
    // Shortest path from one end to the other over ridges inside the two pieces, through
    // nodes that only the two pieces' faces surround.
    const auto inside = [&](int v) {
      for (int e = t_.EndStart[At(v)]; e < t_.EndStart[At(v + 1)]; ++e)
        if (!inPair(t_.Ends[At(e)].Side) || !inPair(t_.Ends[At(e)].Other)) return false;
      return t_.EndStart[At(v)] < t_.EndStart[At(v + 1)];
    };
    std::unordered_map<int, double> distance;
    std::unordered_map<int, int> previous;
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    distance[ends[0]] = 0.0;
    queue.push({0.0, ends[0]});
    while (!queue.empty()) {
      const auto [d, v] = queue.top();
      queue.pop();
      if (v == ends[1]) break;
      if (d > distance[v]) continue;
      for (int e = t_.EndStart[At(v)]; e < t_.EndStart[At(v + 1)]; ++e) {
        const PartTopology::End& end = t_.Ends[At(e)];
        const int w = end.Neighbour;
        if (w < 0 || !inPair(end.Side) || !inPair(end.Other) || (w != ends[1] && !inside(w))) continue;
        const double next = d + Length(VectorBetween(t_.Position[At(v)], t_.Position[At(w)]));
        if (const auto it = distance.find(w); it == distance.end() || next < it->second) {
          distance[w] = next;
          previous[w] = v;
          queue.push({next, w});
        }
      }
    }
    // A path that is barely shorter (by less than 5 %) is not worth flattening both pieces again.
    const auto reached = distance.find(ends[1]);
    if (reached == distance.end() || reached->second >= oldLength * 0.95) return;
    std::set<std::pair<int, int>> path;
    for (int v = ends[1]; v != ends[0]; v = previous[v]) path.insert(edgeKey(v, previous[v]));
    // The two pieces' faces on either side of the path.
    const auto crossesPath = [&](int f, int g) {
      int shared[2], n = 0;
      for (int i = t_.CornerStart[At(f)]; i < t_.CornerStart[At(f + 1)]; ++i)
        for (int j = t_.CornerStart[At(g)]; j < t_.CornerStart[At(g + 1)]; ++j)
          if (t_.Corners[At(i)] == t_.Corners[At(j)] && n < 2) shared[n++] = t_.Corners[At(i)];
      return n == 2 && path.count(edgeKey(shared[0], shared[1])) > 0;
    };
    std::vector<int> region = charts[At(a)].Faces;
    region.insert(region.end(), charts[At(b)].Faces.begin(), charts[At(b)].Faces.end());
    std::unordered_map<int, int> side;
    std::vector<int> sizeOfA;  // faces of piece a on each side
    for (int start : region) {
      if (side.count(start)) continue;
      const int id = static_cast<int>(sizeOfA.size());
      if (id == 2) return;  // the path does not split the two pieces in two
      sizeOfA.push_back(0);
      std::vector<int> stack{start};
      side[start] = id;
      while (!stack.empty()) {
        const int f = stack.back();
        stack.pop_back();
        if (label_[At(f)] == a) ++sizeOfA[At(id)];
        for (int k = t_.AdjacentStart[At(f)]; k < t_.AdjacentStart[At(f + 1)]; ++k) {
          const int g = t_.Adjacents[At(k)].Face;
          if (!inPair(g) || side.count(g) || crossesPath(f, g)) continue;
          side[g] = id;
          stack.push_back(g);
        }
      }
    }
    if (sizeOfA.size() != 2) return;
    const int sideOfA = sizeOfA[0] >= sizeOfA[1] ? 0 : 1;
    std::vector<int> facesA, facesB;
    for (int f : region) (side[f] == sideOfA ? facesA : facesB).push_back(f);
    if (facesA.empty() || facesB.empty()) return;
    std::sort(facesA.begin(), facesA.end());
    std::sort(facesB.begin(), facesB.end());
    Chart newA = Try(std::move(facesA));
    if (!Passes(newA)) return;
    Chart newB = Try(std::move(facesB));
    if (!Passes(newB)) return;
    for (int f : newA.Faces) label_[At(f)] = a;
    for (int f : newB.Faces) label_[At(f)] = b;
    charts[At(a)] = std::move(newA);
    charts[At(b)] = std::move(newB);
  }

  // Takes the teeth off the seams between the finished pieces as SmoothBorders does between
  // charts: joins, splits and shares leave single triangles sticking out along them. Every piece that
  // changes is flattened again; the moves into or out of a piece that no longer passes are
  // undone (and the pieces they touch tried again), so that every piece still passes.
  void TidyBorders(std::vector<Chart>& charts) {
    if (charts.size() < 2) return;
    const int count = static_cast<int>(charts.size());
    std::vector<int> all(At(t_.FaceCount()));
    for (int f = 0; f < t_.FaceCount(); ++f) all[At(f)] = f;
    LabelCharts(charts);
    const std::vector<int> before(label_.begin(), label_.end());
    SmoothBorders(all);
    struct MoveOf {
      int Face, From, To;
    };
    std::vector<MoveOf> moves;
    for (int f = 0; f < t_.FaceCount(); ++f)
      if (label_[At(f)] != before[At(f)]) moves.push_back({f, before[At(f)], label_[At(f)]});
    std::vector<Chart> tried(At(count));
    std::vector<char> touched(At(count), 0), failed(At(count), 0);
    for (int round = 0; round < 3 && !moves.empty(); ++round) {
      if (Cancelled()) return;
      std::fill(touched.begin(), touched.end(), 0);
      for (const MoveOf& m : moves) touched[At(m.From)] = touched[At(m.To)] = 1;
      std::vector<std::vector<int>> faces(At(count));
      for (int f = 0; f < t_.FaceCount(); ++f)
        if (touched[At(label_[At(f)])]) faces[At(label_[At(f)])].push_back(f);
      bool anyFailed = false;
      for (int c = 0; c < count; ++c) {
        failed[At(c)] = 0;
        if (!touched[At(c)]) continue;
        tried[At(c)] = Try(std::move(faces[At(c)]));
        failed[At(c)] = !Passes(tried[At(c)]);
        anyFailed = anyFailed || failed[At(c)];
      }
      if (!anyFailed) {
        for (int c = 0; c < count; ++c)
          if (touched[At(c)]) charts[At(c)] = std::move(tried[At(c)]);
        return;
      }
      // Undo the moves that touch a failing piece; the rest are tried again.
      std::vector<MoveOf> kept;
      for (const MoveOf& m : moves) {
        if (failed[At(m.From)] || failed[At(m.To)]) label_[At(m.Face)] = m.From;
        else kept.push_back(m);
      }
      moves = std::move(kept);
    }
  }

  PartTopology& t_;
  TzvMESHAutoPiecesOptions options_;
  TzvMESHProgresser* progress_;
  FaceDijkstra dijkstra_;
  std::vector<int> label_;
  std::vector<int> stamp_;
  int stampValue_ = 0;
  std::vector<int> localOf_;
  double budget_ = 0.0;
  int tries_ = 0;
  bool carry_ = false;  // a large part: split pieces start from their whole's layout
  int refused_ = 0;     // start layouts not taken
};

// One piece of a plan made on a simplified copy as it lies flat: every face of the
// copy's piece with its corners in 3D and in the flat.
struct PlannedLayout {
  std::vector<std::array<TmvPoint, 3>> Solid, Flat;
  std::vector<TmvPoint> Centre;  // of each face in 3D
};

struct CopyPlan {
  std::vector<int> Labels;  // of the part's faces: the piece of the plan each belongs to
  std::vector<PlannedLayout> Layouts;  // of each piece of the plan
};

// The planned piece's flat layout carried to the part's nodes of a chart: each node is
// projected onto the plane of the piece's face nearest to it and takes the flat point
// with the same barycentric coordinates (the face's affine map, carried a little past
// its sides for a node outside it).
std::vector<StartPoint> CarriedLayout(const PartTopology& t, const std::vector<int>& nodes, const PlannedLayout& layout) {
  std::vector<StartPoint> start;
  if (layout.Centre.empty()) return start;
  std::vector<TmvPoint> at;
  at.reserve(nodes.size());
  for (int v : nodes) at.push_back(t.Position[At(v)]);
  const std::vector<int> nearest = NearestPoints(at, layout.Centre);
  start.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const auto& solid = layout.Solid[At(nearest[i])];
    const auto& flat = layout.Flat[At(nearest[i])];
    const TmvVector e1 = VectorBetween(solid[0], solid[1]), e2 = VectorBetween(solid[0], solid[2]);
    const TmvVector d = VectorBetween(solid[0], at[i]);
    const double a = Dot(e1, e1), b = Dot(e1, e2), c = Dot(e2, e2), p = Dot(d, e1), q = Dot(d, e2);
    const double det = a * c - b * b;
    if (!(std::fabs(det) > 1e-300)) return {};
    const double u = (p * c - q * b) / det, w = (q * a - p * b) / det;
    start.push_back({nodes[i], flat[0].x + u * (flat[1].x - flat[0].x) + w * (flat[2].x - flat[0].x),
                     flat[0].y + u * (flat[1].y - flat[0].y) + w * (flat[2].y - flat[0].y)});
  }
  return start;
}

// The labels of a plan made on a simplified copy of a large part, carried back to the
// part's faces (each takes the piece of the copy's face nearest to it); empty when no
// copy could be made, and each planned piece's flat layout. The copy is planned by the
// strain of its faces' maps in every direction (AreaBeyond), which the finer edges of
// the part find, so that the pieces carried back still pass mostly as they are.
CopyPlan PlanOnCopy(const TzvFACModel& model, PartTopology& topology, double bound, const TzvMESHAutoPiecesOptions& options,
                    TzvMESHProgresser* progress, int& tries) {
  std::vector<std::array<int, 3>> triangles;
  triangles.reserve(At(topology.FaceCount()));
  for (int f = 0; f < topology.FaceCount(); ++f) {
    const int a = topology.CornerStart[At(f)], b = topology.CornerStart[At(f + 1)];
    if (b - a != 3) return {};
    triangles.push_back({topology.Corners[At(a)], topology.Corners[At(a + 1)], topology.Corners[At(a + 2)]});
  }
  std::unique_ptr<TzvFACModel> copy = SimplifiedCopy(topology.Position, triangles, options.CopyFaces);
  if (!copy || copy->BorderCount() != model.BorderCount()) return {};
  std::vector<std::array<int, 3>>().swap(triangles);
  PartTopology coarse(*copy);
  TzvMESHAutoPiecesOptions copyOptions = options;
  copyOptions.Flatten.Passes = 0;  // as the pieces of the large part itself grow
  PieceFinder planner(coarse, copyOptions, progress);
  planner.OutlierShare = kCopyOutliers;
  const std::vector<Chart> charts = planner.Find(bound);
  tries += planner.Tries();
  if (planner.Cancelled() || charts.empty()) return {};
  std::vector<int> pieceOf(At(coarse.FaceCount()), -1);
  for (std::size_t c = 0; c < charts.size(); ++c)
    for (int f : charts[c].Faces) pieceOf[At(f)] = static_cast<int>(c);
  const std::vector<int> nearest = NearestPoints(topology.Centroid, coarse.Centroid);
  CopyPlan plan;
  plan.Labels.assign(nearest.size(), 0);
  for (std::size_t f = 0; f < nearest.size(); ++f) plan.Labels[f] = nearest[f] >= 0 ? pieceOf[At(nearest[f])] : 0;
  plan.Layouts.resize(charts.size());
  for (std::size_t c = 0; c < charts.size(); ++c) {
    const Chart& chart = charts[c];
    if (!chart.Mesh) continue;
    const std::vector<int> nodes = planner.NodesOf(chart.Faces);
    PlannedLayout& layout = plan.Layouts[c];
    for (int f : chart.Faces) {
      std::array<TmvPoint, 3> solid, flat;
      for (int k = 0; k < 3; ++k) {
        const int v = coarse.Corners[At(coarse.CornerStart[At(f)] + k)];
        solid[At(k)] = coarse.Position[At(v)];
        const auto local = std::lower_bound(nodes.begin(), nodes.end(), v) - nodes.begin();
        flat[At(k)] = chart.Mesh->Node(static_cast<int>(local))->FlatPosition();
      }
      layout.Solid.push_back(solid);
      layout.Flat.push_back(flat);
      layout.Centre.push_back(coarse.Centroid[At(f)]);
    }
  }
  return plan;
}

}  // namespace

TzvMESHAutoPiecesResult MakeAutoPieces(TzvFACModel& model, const TzvMESHAutoPiecesOptions& options,
                                       TzvMESHProgresser* progress) {
  TzvMESHAutoPiecesResult result;
  if (model.BorderCount() >= 2) result.CutChains = CutToDisc(model).Chains;
  if (model.FaceCount() == 0) return result;
  PartTopology topology(model);
  PieceFinder finder(topology, options, progress);
  result.AbsCurvature = finder.AbsCurvature();
  result.CurvatureBound = options.StrainLimit > 0 ? result.AbsCurvature / (12 * kPi * options.StrainLimit) : 0.0;
  std::vector<Chart> charts;
  int copyTries = 0;
  if (topology.FaceCount() > options.PlanOnCopyAbove && result.CurvatureBound >= 2) {
    // Every try at full size would flatten a large share of the part: the cuts are
    // planned on a simplified copy, and only the pieces carried back are flattened
    // here (and split further where one still fails).
    const CopyPlan plan = PlanOnCopy(model, topology, result.CurvatureBound, options, progress, copyTries);
    if (!plan.Labels.empty()) {
      // Each piece starts its relaxation from the plan's flat layout: a big piece lies
      // nearly flat within the limit at once instead of after many iterations.
      std::vector<Chart> initial = finder.ChartsOfLabels(plan.Labels);
      for (Chart& c : initial)
        if (c.Label >= 0 && At(c.Label) < plan.Layouts.size())
          c.Start = CarriedLayout(topology, finder.NodesOf(c.Faces), plan.Layouts[At(c.Label)]);
      result.PlannedPieces = static_cast<int>(initial.size());
      charts = finder.Refine(std::move(initial), false);
      result.PlannedOnCopy = !charts.empty();
    }
  }
  if (charts.empty() && !finder.Cancelled()) charts = finder.Find(result.CurvatureBound);
  result.Tries = finder.Tries() + copyTries;
  result.LayoutsRefused = finder.LayoutsRefused();
  if (finder.Cancelled()) {
    result.Cancelled = true;
    return result;
  }
  for (Chart& c : charts)
    result.Pieces.push_back({std::move(c.Faces), std::move(c.Mesh), std::move(c.Flattener), c.Measure});
  return result;
}

std::unique_ptr<TzvMESHFlatMesh> FlatMeshFromFaces(TzvFACModel& model, const std::vector<int>& faces,
                                                   const TzvMESHOptionsData& options) {
  PartTopology topology(model);
  PieceFinder finder(topology, TzvMESHAutoPiecesOptions{}, nullptr);
  // Indexes the model no longer has (it was changed since) are left out.
  std::vector<int> kept;
  for (int f : faces)
    if (f >= 0 && f < topology.FaceCount()) kept.push_back(f);
  bool disc = false;
  return finder.MeshOf(kept, options, disc);
}
