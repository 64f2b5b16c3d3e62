#include "flatten/ZelMeshRelaxation.h"

#include <Eigen/CholmodSupport>
#include <Eigen/SparseCore>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "flatten/MeshProgresser.h"
#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFaces.h"
#include "flatten/ZelNestedDissection.h"

namespace {

using SparseMatrix = Eigen::SparseMatrix<double>;
// Supernodal Cholesky. The unknowns are numbered for little fill before a matrix is
// made (OrderUnknowns), so the factorization keeps that order (KeepOrder).
using Solver = Eigen::CholmodSupernodalLLT<SparseMatrix, Eigen::Lower>;
using Link = std::pair<int, int>;

// Meshes of at least this many nodes share the work of an iteration between two
// threads; below it a thread costs more than it saves.
constexpr int kParallelNodes = 20000;

// The step of an iteration goes this far past the positions the global step solved
// for (1: exactly there). For fixed rotations the energy is a quadratic with its
// minimum at 1 and the same value at 0 and 2, so any step in (0, 2) lowers it; a
// step past 1 takes fewer iterations on the slowly converging curved surfaces.
constexpr double kOverRelaxation = 1.5;

// Makes the solver factorize in the unknowns' own order, and keep quiet: a matrix
// that is not positive definite (a mesh in pieces) is reported through info(), and
// CHOLMOD's own message would land on the standard output the batch tool's JSON
// goes to.
void KeepOrder(Solver& solver) {
  solver.cholmod().nmethods = 1;
  solver.cholmod().method[0].ordering = CHOLMOD_NATURAL;
  solver.cholmod().print = 0;
}

// Runs a, and b on a thread of its own when `parallel` (otherwise after a); an
// exception of either is thrown here once both have finished.
template <class A, class B>
void RunBoth(bool parallel, const A& a, const B& b) {
  if (!parallel) {
    a();
    b();
    return;
  }
  std::exception_ptr failedB;
  std::thread other([&] {
    try {
      b();
    } catch (...) {
      failedB = std::current_exception();
    }
  });
  std::exception_ptr failedA;
  try {
    a();
  } catch (...) {
    failedA = std::current_exception();
  }
  other.join();
  if (failedA) std::rethrow_exception(failedA);
  if (failedB) std::rethrow_exception(failedB);
}

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

double Cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// One face: its nodes (unknown numbers), its 3D triangle laid flat in its own frame
// with the turning of the pattern, and the cotangent weight of each side (the side
// opposite corner k joins corners k + 1 and k + 2).
struct Face {
  std::array<int, 3> v{};
  std::array<Vec2, 3> x{};
  std::array<double, 3> w{};
};

// The 3D triangle a, b, c laid flat: a at the origin, b on the x axis, c on the
// side the turning asks for. False for a triangle of no area.
bool LayFlat(const TmvPoint& a, const TmvPoint& b, const TmvPoint& c, int turning, Face& face) {
  const TmvVector e1 = VectorBetween(a, b);
  const TmvVector e2 = VectorBetween(a, c);
  const double l1 = Length(e1);
  const double doubleArea = Length(Cross(e1, e2));
  if (!(l1 > 0.0) || !(doubleArea > 1e-12 * l1 * l1)) return false;
  face.x[0] = {0.0, 0.0};
  face.x[1] = {l1, 0.0};
  face.x[2] = {Dot(e1, e2) / l1, turning * doubleArea / l1};
  // Cotangent of the angle at each corner: dot / cross of the two sides leaving it.
  for (int k = 0; k < 3; ++k) {
    const Vec2& p = face.x[static_cast<std::size_t>(k)];
    const Vec2& q = face.x[static_cast<std::size_t>((k + 1) % 3)];
    const Vec2& r = face.x[static_cast<std::size_t>((k + 2) % 3)];
    const double ux = q.x - p.x, uy = q.y - p.y, vx = r.x - p.x, vy = r.y - p.y;
    face.w[static_cast<std::size_t>(k)] = 0.5 * (ux * vx + uy * vy) / doubleArea;
  }
  return true;
}

// Renumbers the unknowns (number[node] >= 0) in nested-dissection order over the
// nodes' 3D positions and the links between them (node pairs; a link to a node that
// is no unknown is left out).
void OrderUnknowns(const TzvMESHFlatMesh& mesh, int unknowns, const std::vector<Link>& links,
                   std::vector<int>& number) {
  std::vector<std::array<double, 3>> points(static_cast<std::size_t>(unknowns));
  std::vector<int> nodeOf(static_cast<std::size_t>(unknowns));
  for (std::size_t i = 0; i < number.size(); ++i) {
    const int k = number[i];
    if (k < 0) continue;
    const TmvPoint& p = mesh.Node(static_cast<int>(i))->Position;
    points[static_cast<std::size_t>(k)] = {p.x, p.y, p.z};
    nodeOf[static_cast<std::size_t>(k)] = static_cast<int>(i);
  }
  std::vector<int> start(static_cast<std::size_t>(unknowns) + 1, 0);
  const auto unknown = [&number](int node) { return number[static_cast<std::size_t>(node)]; };
  for (const Link& link : links)
    if (unknown(link.first) >= 0 && unknown(link.second) >= 0) {
      ++start[static_cast<std::size_t>(unknown(link.first)) + 1];
      ++start[static_cast<std::size_t>(unknown(link.second)) + 1];
    }
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<int> neighbours(static_cast<std::size_t>(start.back()));
  std::vector<int> fill(start.begin(), start.end() - 1);
  for (const Link& link : links) {
    const int a = unknown(link.first), b = unknown(link.second);
    if (a < 0 || b < 0) continue;
    neighbours[static_cast<std::size_t>(fill[static_cast<std::size_t>(a)]++)] = b;
    neighbours[static_cast<std::size_t>(fill[static_cast<std::size_t>(b)]++)] = a;
  }
  const std::vector<int> order = NestedDissectionOrder(points, start, neighbours);
  for (std::size_t k = 0; k < order.size(); ++k)
    number[static_cast<std::size_t>(nodeOf[static_cast<std::size_t>(order[k])])] = static_cast<int>(k);
}

// One mesh side with its 3D length and the weight of its length term.
struct Side {
  int i = 0;
  int j = 0;
  double length = 0.0;
  double w = 0.0;
};

class Relaxation {
 public:
  Relaxation(TzvMESHFlatMesh& mesh, const TzvMESHFaces& faces) : mesh_(mesh), faces_(faces) {}

  TzvMESHRelaxResult Run(const TzvMESHRelaxOptions& options, TzvMESHProgresser* progresser) {
    TzvMESHRelaxResult result;
    sideWeight_ = options.SideWeight;
    parallel_ = mesh_.NodeCount() >= kParallelNodes;
    ReadPositions();
    result.FlippedBefore = Flipped(Turning());
    const bool embed = result.FlippedBefore > 0 && IsDisc(mesh_, faces_);
    // The matrix of the global step depends on the 3D mesh alone: it is made while
    // the embedding is solved, and factorized after it (two factors of a million-face
    // mesh at once would take too much memory).
    bool assembled = false;
    RunBoth(
        parallel_, [&] { assembled = MakeFaces() && Assemble(); },
        [&] { result.FromEmbedding = embed && Embed(); });
    if (!assembled || !Factorize()) return result;
    turning_ = Turning();
    Orient();
    std::vector<double> rotation(faces3_.size() * 2);
    std::vector<double> direction(sides_.size() * 2, 0.0);
    double energy = LocalStep(rotation, direction);
    result.EnergyBefore = energy;
    std::vector<double> target(u_.size());
    rhs_.resize(unknowns_, 2);
    for (int round = 0;; ++round) {
      for (int iteration = 0; iteration < options.MaxIterations; ++iteration) {
        if (progresser) {
          progresser->Idle();
          if (progresser->Cancelled) break;
        }
        if (!GlobalStep(rotation, direction, target)) break;
        StepToward(target);
        const double next = LocalStep(rotation, direction);
        ++result.Iterations;
        const double drop = energy - next;
        energy = next;
        // Done when an iteration gains little, or when the pattern is all but exact
        // (a developable surface: the energy is then about the square of a relative
        // side error of 1e-8).
        if (!(drop > options.Tolerance * energy) || energy <= 1e-16 * Scale()) break;
      }
      if (round == options.PeakRounds || !(options.PeakLimit > 0.0) || (progresser && progresser->Cancelled) ||
          !WeighPeaks(options.PeakLimit, options.PeakFactor) || !Assemble(false) || !Factorize())
        break;
      ++result.PeakRounds;
      energy = LocalStep(rotation, direction);
    }
    result.EnergyAfter = energy;
    WritePositions();
    result.Relaxed = true;
    result.FlippedAfter = Flipped(turning_);
    return result;
  }

 private:
  void ReadPositions() {
    const int n = mesh_.NodeCount();
    u_.assign(static_cast<std::size_t>(2 * n), 0.0);
    for (int i = 0; i < n; ++i) {
      // Reading every position first also brings every placement cache up to date,
      // so that moving one node later cannot move the nodes placed from it.
      const TmvPoint p = mesh_.Node(i)->FlatPosition();
      u_[static_cast<std::size_t>(2 * i)] = p.x;
      u_[static_cast<std::size_t>(2 * i + 1)] = p.y;
    }
  }

  void WritePositions() {
    for (int i = 0; i < mesh_.NodeCount(); ++i) {
      TzvMESH2DNode* node = mesh_.Node(i);
      const TmvPoint p = node->FlatPosition();
      const TmvVector shift = MakeVector(u_[static_cast<std::size_t>(2 * i)] - p.x,
                                         u_[static_cast<std::size_t>(2 * i + 1)] - p.y, 0.0);
      if (shift.x != 0.0 || shift.y != 0.0) node->ApplyMotion(Translation(shift));
    }
  }

  double DoubleArea(const std::array<int, 3>& f, const std::vector<double>& u) const {
    const auto at = [&u](int i, int c) { return u[static_cast<std::size_t>(2 * i + c)]; };
    return Cross2(at(f[1], 0) - at(f[0], 0), at(f[1], 1) - at(f[0], 1), at(f[2], 0) - at(f[0], 0),
                 at(f[2], 1) - at(f[0], 1));
  }

  // Faces whose turning is not the given one (as CountFlippedFaces, on u_).
  int Flipped(int turning) const {
    int flipped = 0;
    for (const auto& f : faces_.Corners)
      if (turning * DoubleArea(f, u_) < 0.0) ++flipped;
    return flipped;
  }

  int Turning() const {
    long balance = 0;
    for (const auto& f : faces_.Corners) {
      const double a = DoubleArea(f, u_);
      balance += a > 0 ? 1 : a < 0 ? -1 : 0;
    }
    return balance >= 0 ? 1 : -1;
  }

  // Tutte's embedding of the disc: the border on a circle (spaced by 3D length),
  // every other node at the mean of its neighbours. No face turns over. Writes the
  // positions only when it succeeds.
  bool Embed() {
    const TzvMESHBorder* border = mesh_.Border(0);
    const int m = border->NodeCount();
    if (m < 3) return false;
    const int n = mesh_.NodeCount();
    std::vector<int> number(static_cast<std::size_t>(n), -1);
    std::vector<double> along(static_cast<std::size_t>(m) + 1, 0.0);
    for (int k = 0; k < m; ++k)
      along[static_cast<std::size_t>(k) + 1] =
          along[static_cast<std::size_t>(k)] + Distance(border->Node(k)->Position, border->NodeWrapped(k + 1)->Position);
    const double perimeter = along.back();
    if (!(perimeter > 0.0)) return false;
    const double radius = perimeter / (2.0 * M_PI);
    std::vector<double> u = u_;
    std::vector<bool> fixed(static_cast<std::size_t>(n), false);
    for (int k = 0; k < m; ++k) {
      const int i = border->Node(k)->Index();
      const double angle = 2.0 * M_PI * along[static_cast<std::size_t>(k)] / perimeter;
      u[static_cast<std::size_t>(2 * i)] = radius * std::cos(angle);
      u[static_cast<std::size_t>(2 * i + 1)] = radius * std::sin(angle);
      fixed[static_cast<std::size_t>(i)] = true;
    }
    int unknowns = 0;
    for (int i = 0; i < n; ++i)
      if (!fixed[static_cast<std::size_t>(i)] && mesh_.Node(i)->CountNeighbours() > 0) number[static_cast<std::size_t>(i)] = unknowns++;
    if (unknowns > 0 && !SolveEmbedding(number, unknowns, u)) return false;
    u_.swap(u);
    return true;
  }

  // The inner nodes' positions of the embedding (numbered by `number`) for the border
  // positions in u.
  bool SolveEmbedding(std::vector<int>& number, int unknowns, std::vector<double>& u) const {
    const int n = mesh_.NodeCount();
    {
      std::vector<Link> links;
      for (int i = 0; i < n; ++i) {
        const TzvMESH2DNode* node = mesh_.Node(i);
        for (int k = 0; k < node->NextCount(); ++k)
          if (const TzvMESH2DNode* neighbour = node->Neighbour(k); neighbour && neighbour->Index() > i)
            links.emplace_back(i, neighbour->Index());
      }
      OrderUnknowns(mesh_, unknowns, links, number);
    }
    std::vector<Eigen::Triplet<double>> entries;
    Eigen::MatrixX2d rhs = Eigen::MatrixX2d::Zero(unknowns, 2);
    for (int i = 0; i < n; ++i) {
      const int row = number[static_cast<std::size_t>(i)];
      if (row < 0) continue;
      const TzvMESH2DNode* node = mesh_.Node(i);
      entries.emplace_back(row, row, static_cast<double>(node->CountNeighbours()));
      for (int k = 0; k < node->NextCount(); ++k) {
        const TzvMESH2DNode* neighbour = node->Neighbour(k);
        if (!neighbour) continue;
        const int j = neighbour->Index();
        const int column = number[static_cast<std::size_t>(j)];
        if (column >= 0) {
          if (column < row) entries.emplace_back(row, column, -1.0);
        } else {
          rhs(row, 0) += u[static_cast<std::size_t>(2 * j)];
          rhs(row, 1) += u[static_cast<std::size_t>(2 * j + 1)];
        }
      }
    }
    SparseMatrix matrix(unknowns, unknowns);
    matrix.setFromTriplets(entries.begin(), entries.end());
    std::vector<Eigen::Triplet<double>>().swap(entries);
    Solver solver;
    KeepOrder(solver);
    solver.compute(matrix);
    if (solver.info() != Eigen::Success) return false;
    const Eigen::MatrixX2d solved = solver.solve(rhs);
    if (solver.info() != Eigen::Success || !solved.allFinite()) return false;
    for (int i = 0; i < n; ++i) {
      const int row = number[static_cast<std::size_t>(i)];
      if (row < 0) continue;
      u[static_cast<std::size_t>(2 * i)] = solved(row, 0);
      u[static_cast<std::size_t>(2 * i + 1)] = solved(row, 1);
    }
    return true;
  }

  // The faces with their 3D triangles laid flat counter-clockwise (Orient turns them
  // to the pattern's turning); faces of no 3D area take no part. Reads the 3D mesh
  // only, not the flat positions.
  bool MakeFaces() {
    faces3_.clear();
    faces3_.reserve(faces_.Corners.size());
    for (const auto& f : faces_.Corners) {
      Face face;
      face.v = f;
      if (!LayFlat(mesh_.Node(f[0])->Position, mesh_.Node(f[1])->Position, mesh_.Node(f[2])->Position, 1, face))
        continue;
      faces3_.push_back(face);
    }
    if (sideWeight_ > 0.0) {
      std::vector<bool> active(static_cast<std::size_t>(mesh_.NodeCount()), false);
      for (const Face& face : faces3_)
        for (int i : face.v) active[static_cast<std::size_t>(i)] = true;
      for (int i = 0; i < mesh_.NodeCount(); ++i) {
        if (!active[static_cast<std::size_t>(i)]) continue;
        const TzvMESH2DNode* node = mesh_.Node(i);
        for (int k = 0; k < node->NextCount(); ++k) {
          const TzvMESH2DNode* m = node->Neighbour(k);
          if (!m || m->Index() <= i || !active[static_cast<std::size_t>(m->Index())]) continue;
          const double length = Distance(node->Position, m->Position);
          // Relative error of every side counts alike: weight 1 / length^2.
          if (length > 0.0) sides_.push_back({i, m->Index(), length, sideWeight_ / (length * length)});
        }
      }
    }
    return !faces3_.empty();
  }

  // The faces' flat triangles mirrored when the pattern turns clockwise (their
  // cotangent weights stay), and the faces that lie the right way up at the start:
  // the ones kept that way.
  void Orient() {
    upright_.clear();
    upright_.reserve(faces3_.size());
    for (Face& face : faces3_) {
      if (turning_ < 0)
        for (Vec2& corner : face.x) corner.y = -corner.y;
      upright_.push_back(turning_ * DoubleArea(face.v, u_) > 0.0);
    }
  }

  // Every side whose length is off by more than `limit` (relative) weighs `factor`
  // times more; false when there is none.
  bool WeighPeaks(double limit, double factor) {
    bool any = false;
    for (Side& side : sides_) {
      const double dx = U(side.i, 0) - U(side.j, 0), dy = U(side.i, 1) - U(side.j, 1);
      if (std::fabs(std::sqrt(dx * dx + dy * dy) / side.length - 1.0) > limit) {
        side.w *= factor;
        any = true;
      }
    }
    return any;
  }

  // The matrix of the global step over every node of a face but the held one; the
  // unknowns are numbered first (again with `order`).
  bool Assemble(bool order = true) {
    if (order) {
      const int n = mesh_.NodeCount();
      number_.assign(static_cast<std::size_t>(n), -1);
      held_ = faces3_.front().v[0];
      int unknowns = 0;
      for (const Face& face : faces3_)
        for (int i : face.v)
          if (i != held_ && number_[static_cast<std::size_t>(i)] < 0) number_[static_cast<std::size_t>(i)] = unknowns++;
      unknowns_ = unknowns;
    }
    const int unknowns = unknowns_;
    if (unknowns == 0) return false;
    if (order) {
      std::vector<Link> links;
      links.reserve(faces3_.size() * 3 + sides_.size());
      ForEachSide([&](int i, int j, double, const Vec2&, const Vec2&) { links.emplace_back(i, j); });
      for (const Side& side : sides_) links.emplace_back(side.i, side.j);
      OrderUnknowns(mesh_, unknowns, links, number_);
    }
    // The diagonal is summed apart: one entry per unknown instead of one per side end
    // keeps the entry list (the largest temporary of a million-face mesh) small.
    std::vector<double> diagonal(static_cast<std::size_t>(unknowns), 0.0);
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(faces3_.size() * 3 + sides_.size() + static_cast<std::size_t>(unknowns));
    const auto add = [&](int i, int j, double w) {
      const int a = number_[static_cast<std::size_t>(i)];
      const int b = number_[static_cast<std::size_t>(j)];
      if (a >= 0) diagonal[static_cast<std::size_t>(a)] += w;
      if (b >= 0) diagonal[static_cast<std::size_t>(b)] += w;
      if (a >= 0 && b >= 0) entries.emplace_back(std::max(a, b), std::min(a, b), -w);
    };
    ForEachSide([&](int i, int j, double w, const Vec2&, const Vec2&) { add(i, j, w); });
    for (const Side& side : sides_) add(side.i, side.j, side.w);
    for (int k = 0; k < unknowns; ++k) entries.emplace_back(k, k, diagonal[static_cast<std::size_t>(k)]);
    matrix_.resize(unknowns, unknowns);
    matrix_.setFromTriplets(entries.begin(), entries.end());
    return true;
  }

  bool Factorize() {
    KeepOrder(solver_);
    solver_.compute(matrix_);
    matrix_ = SparseMatrix();
    return solver_.info() == Eigen::Success;
  }

  template <class Visit>
  void ForEachSide(const Visit& visit) const {
    for (const Face& face : faces3_)
      for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t p = (k + 1) % 3, q = (k + 2) % 3;
        visit(face.v[p], face.v[q], face.w[k], face.x[p], face.x[q]);
      }
  }

  // Runs work(first, last, part) over [0, count) in two parts, the second on a thread
  // of its own when the mesh is large. The parts depend on the mesh only, so sums
  // combined part by part come out the same on every run.
  template <class Work>
  void ForHalves(std::size_t count, const Work& work) const {
    const std::size_t mid = parallel_ ? count / 2 : count;
    RunBoth(parallel_, [&] { work(std::size_t{0}, mid, 0); }, [&] { work(mid, count, 1); });
  }

  // The best rotation of every face (cos, sin) and the best direction of every side
  // for the current positions; returns the energy with them.
  double LocalStep(std::vector<double>& rotation, std::vector<double>& direction) const {
    std::array<double, 2> faceEnergy{}, sideEnergy{};
    ForHalves(faces3_.size(), [&](std::size_t first, std::size_t last, int part) {
      faceEnergy[static_cast<std::size_t>(part)] = RotateFaces(first, last, rotation);
    });
    ForHalves(sides_.size(), [&](std::size_t first, std::size_t last, int part) {
      sideEnergy[static_cast<std::size_t>(part)] = DirectSides(first, last, direction);
    });
    return faceEnergy[0] + faceEnergy[1] + sideEnergy[0] + sideEnergy[1];
  }

  double RotateFaces(std::size_t first, std::size_t last, std::vector<double>& rotation) const {
    double energy = 0.0;
    for (std::size_t f = first; f < last; ++f) {
      const Face& face = faces3_[f];
      double m00 = 0, m01 = 0, m10 = 0, m11 = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t p = (k + 1) % 3, q = (k + 2) % 3;
        const double ex = U(face.v[p], 0) - U(face.v[q], 0), ey = U(face.v[p], 1) - U(face.v[q], 1);
        const double dx = face.x[p].x - face.x[q].x, dy = face.x[p].y - face.x[q].y;
        const double w = face.w[k];
        m00 += w * ex * dx;
        m01 += w * ex * dy;
        m10 += w * ey * dx;
        m11 += w * ey * dy;
      }
      double c = m00 + m11, s = m10 - m01;
      const double norm = std::sqrt(c * c + s * s);
      if (norm > 0.0) {
        c /= norm;
        s /= norm;
      } else {
        c = 1.0;
        s = 0.0;
      }
      rotation[2 * f] = c;
      rotation[2 * f + 1] = s;
      for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t p = (k + 1) % 3, q = (k + 2) % 3;
        const double ex = U(face.v[p], 0) - U(face.v[q], 0), ey = U(face.v[p], 1) - U(face.v[q], 1);
        const double dx = face.x[p].x - face.x[q].x, dy = face.x[p].y - face.x[q].y;
        const double rx = ex - (c * dx - s * dy), ry = ey - (s * dx + c * dy);
        energy += face.w[k] * (rx * rx + ry * ry);
      }
    }
    return energy;
  }

  double DirectSides(std::size_t first, std::size_t last, std::vector<double>& direction) const {
    double energy = 0.0;
    for (std::size_t e = first; e < last; ++e) {
      const Side& side = sides_[e];
      const double dx = U(side.i, 0) - U(side.j, 0), dy = U(side.i, 1) - U(side.j, 1);
      const double length = std::sqrt(dx * dx + dy * dy);
      if (length > 0.0) {
        direction[2 * e] = dx / length;
        direction[2 * e + 1] = dy / length;
      }
      energy += side.w * (length - side.length) * (length - side.length);
    }
    return energy;
  }

  // The positions that minimise the energy for the given rotations and directions,
  // into target. The two coordinates' right-hand sides are made at once; one
  // back-substitution takes both.
  bool GlobalStep(const std::vector<double>& rotation, const std::vector<double>& direction,
                  std::vector<double>& target) {
    RunBoth(
        parallel_, [&] { MakeRightHandSide(0, rotation, direction); },
        [&] { MakeRightHandSide(1, rotation, direction); });
    solved_ = solver_.solve(rhs_);
    if (solver_.info() != Eigen::Success || !solved_.allFinite()) return false;
    for (std::size_t i = 0; i < number_.size(); ++i) {
      const int row = number_[i];
      for (std::size_t c = 0; c < 2; ++c) target[2 * i + c] = row >= 0 ? solved_(row, static_cast<Eigen::Index>(c)) : u_[2 * i + c];
    }
    return true;
  }

  // Column c (0: x, 1: y) of the global step's right-hand side; touches that column
  // only.
  void MakeRightHandSide(int c, const std::vector<double>& rotation, const std::vector<double>& direction) {
    auto rhs = rhs_.col(c);
    rhs.setZero();
    const double held = U(held_, c);
    // Adds the side from a to b with weight w and target vector component d.
    const auto add = [&](int a, int b, double w, double d) {
      if (a >= 0) rhs(a) += d + (b < 0 ? w * held : 0.0);
      if (b >= 0) rhs(b) += -d + (a < 0 ? w * held : 0.0);
    };
    for (std::size_t f = 0; f < faces3_.size(); ++f) {
      const Face& face = faces3_[f];
      const double cs = rotation[2 * f], sn = rotation[2 * f + 1];
      for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t p = (k + 1) % 3, q = (k + 2) % 3;
        const double w = face.w[k];
        const double dx = face.x[p].x - face.x[q].x, dy = face.x[p].y - face.x[q].y;
        const double d = c == 0 ? cs * dx - sn * dy : sn * dx + cs * dy;
        add(number_[static_cast<std::size_t>(face.v[p])], number_[static_cast<std::size_t>(face.v[q])], w, w * d);
      }
    }
    for (std::size_t e = 0; e < sides_.size(); ++e) {
      const Side& side = sides_[e];
      add(number_[static_cast<std::size_t>(side.i)], number_[static_cast<std::size_t>(side.j)], side.w,
          side.w * side.length * direction[2 * e + static_cast<std::size_t>(c)]);
    }
  }

  // The first t in (0, inf) at which the face's area along the step reaches zero
  // (inf when it never does); the face is the right way up at t = 0.
  double FirstZero(const Face& face, const std::vector<double>& target) const {
    const auto& v = face.v;
    const auto d = [&](int i, int c) { return target[static_cast<std::size_t>(2 * i + c)] - U(i, c); };
    const double e1x = U(v[1], 0) - U(v[0], 0), e1y = U(v[1], 1) - U(v[0], 1);
    const double e2x = U(v[2], 0) - U(v[0], 0), e2y = U(v[2], 1) - U(v[0], 1);
    const double f1x = d(v[1], 0) - d(v[0], 0), f1y = d(v[1], 1) - d(v[0], 1);
    const double f2x = d(v[2], 0) - d(v[0], 0), f2y = d(v[2], 1) - d(v[0], 1);
    const double a = turning_ * Cross2(f1x, f1y, f2x, f2y);
    const double b = turning_ * (Cross2(e1x, e1y, f2x, f2y) + Cross2(f1x, f1y, e2x, e2y));
    const double c = turning_ * Cross2(e1x, e1y, e2x, e2y);
    const double inf = std::numeric_limits<double>::infinity();
    if (std::fabs(a) <= 1e-300) return b < 0.0 ? -c / b : inf;
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) return inf;
    // Both roots without cancellation; the smallest positive one.
    const double qv = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    double t = inf;
    for (double root : {qv / a, qv != 0.0 ? c / qv : inf})
      if (root > 0.0) t = std::min(t, root);
    return t;
  }

  // Moves toward the target and past it (kOverRelaxation) as far as it goes without
  // a face that lies the right way up reaching zero area.
  void StepToward(const std::vector<double>& target) {
    std::array<double, 2> longest{};
    ForHalves(faces3_.size(), [&](std::size_t first, std::size_t last, int part) {
      double step = kOverRelaxation;
      for (std::size_t f = first; f < last; ++f)
        if (upright_[f]) step = std::min(step, 0.8 * FirstZero(faces3_[f], target));
      longest[static_cast<std::size_t>(part)] = step;
    });
    double step = std::min(longest[0], longest[1]);
    std::vector<double>& next = scratch_;
    next.resize(u_.size());
    for (int attempt = 0; attempt < 60 && step > 0.0; ++attempt, step *= 0.5) {
      // Rounding can still put a nearly flat face on zero: check, and halve.
      std::array<bool, 2> upright{};
      ForHalves(next.size(), [&](std::size_t first, std::size_t last, int) {
        for (std::size_t i = first; i < last; ++i) next[i] = u_[i] + step * (target[i] - u_[i]);
      });
      ForHalves(faces3_.size(), [&](std::size_t first, std::size_t last, int part) {
        bool all = true;
        for (std::size_t f = first; f < last && all; ++f)
          if (upright_[f] && !(turning_ * DoubleArea(faces3_[f].v, next) > 0.0)) all = false;
        upright[static_cast<std::size_t>(part)] = all;
      });
      if (upright[0] && upright[1]) {
        u_.swap(next);
        return;
      }
    }
  }

  // The energy a pattern shrunk to a point would have: the measure of "small".
  double Scale() const {
    double scale = 0.0;
    for (const Face& face : faces3_)
      for (std::size_t k = 0; k < 3; ++k) {
        const Vec2& p = face.x[(k + 1) % 3];
        const Vec2& q = face.x[(k + 2) % 3];
        scale += std::fabs(face.w[k]) * ((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
      }
    for (const Side& side : sides_) scale += side.w * side.length * side.length;
    return scale;
  }

  double U(int i, int c) const { return u_[static_cast<std::size_t>(2 * i + c)]; }

  TzvMESHFlatMesh& mesh_;
  const TzvMESHFaces& faces_;
  std::vector<double> u_;
  std::vector<double> scratch_;
  std::vector<Face> faces3_;
  std::vector<Side> sides_;
  double sideWeight_ = 0.0;
  std::vector<bool> upright_;
  std::vector<int> number_;
  Eigen::MatrixX2d rhs_;     // right-hand side of the global step (x, y)
  Eigen::MatrixX2d solved_;  // and its solution
  bool parallel_ = false;
  int held_ = 0;
  int unknowns_ = 0;
  int turning_ = 1;
  SparseMatrix matrix_;  // from Assemble to Factorize
  Solver solver_;
};

}  // namespace

TzvMESHRelaxResult RelaxFlatMesh(TzvMESHFlatMesh& mesh, const TzvMESHRelaxOptions& options,
                                 TzvMESHProgresser* progresser) {
  for (int i = 0; i < mesh.NodeCount(); ++i)
    if (!mesh.Node(i)->IsPlaced()) return {};
  const TzvMESHFaces faces = TzvMESHFaces::Of(mesh);
  if (faces.Corners.empty()) return {};
  Relaxation relaxation(mesh, faces);
  return relaxation.Run(options, progresser);
}
