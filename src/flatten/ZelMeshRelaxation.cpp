#include "flatten/ZelMeshRelaxation.h"

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "flatten/MeshProgresser.h"
#include "flatten/ZelMesh.h"
#include "flatten/ZelMeshFaces.h"

namespace {

using SparseMatrix = Eigen::SparseMatrix<double>;
using Solver = Eigen::SimplicialLDLT<SparseMatrix>;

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
    ReadPositions();
    result.FlippedBefore = Flipped(Turning());
    if (result.FlippedBefore > 0 && IsDisc(mesh_, faces_) && Embed()) result.FromEmbedding = true;
    turning_ = Turning();
    if (!MakeFaces() || !Factorize()) return result;
    std::vector<double> rotation(faces3_.size() * 2);
    std::vector<double> direction(sides_.size() * 2, 0.0);
    double energy = LocalStep(rotation, direction);
    result.EnergyBefore = energy;
    std::vector<double> target(u_.size());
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
  // every other node at the mean of its neighbours. No face turns over.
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
    std::vector<bool> fixed(static_cast<std::size_t>(n), false);
    for (int k = 0; k < m; ++k) {
      const int i = border->Node(k)->Index();
      const double angle = 2.0 * M_PI * along[static_cast<std::size_t>(k)] / perimeter;
      u_[static_cast<std::size_t>(2 * i)] = radius * std::cos(angle);
      u_[static_cast<std::size_t>(2 * i + 1)] = radius * std::sin(angle);
      fixed[static_cast<std::size_t>(i)] = true;
    }
    int unknowns = 0;
    for (int i = 0; i < n; ++i)
      if (!fixed[static_cast<std::size_t>(i)] && mesh_.Node(i)->CountNeighbours() > 0) number[static_cast<std::size_t>(i)] = unknowns++;
    if (unknowns == 0) return true;
    std::vector<Eigen::Triplet<double>> entries;
    Eigen::MatrixX2d rhs = Eigen::MatrixX2d::Zero(unknowns, 2);
    for (int i = 0; i < n; ++i) {
      const int row = number[static_cast<std::size_t>(i)];
      if (row < 0) continue;
      const TzvMESH2DNode* node = mesh_.Node(i);
      for (int k = 0; k < node->NextCount(); ++k) {
        const TzvMESH2DNode* neighbour = node->Neighbour(k);
        if (!neighbour) continue;
        entries.emplace_back(row, row, 1.0);
        const int j = neighbour->Index();
        const int column = number[static_cast<std::size_t>(j)];
        if (column >= 0) {
          if (column < row) entries.emplace_back(row, column, -1.0);
        } else {
          rhs(row, 0) += u_[static_cast<std::size_t>(2 * j)];
          rhs(row, 1) += u_[static_cast<std::size_t>(2 * j + 1)];
        }
      }
    }
    SparseMatrix matrix(unknowns, unknowns);
    matrix.setFromTriplets(entries.begin(), entries.end());
    Solver solver(matrix);
    if (solver.info() != Eigen::Success) return false;
    const Eigen::MatrixX2d solved = solver.solve(rhs);
    if (solver.info() != Eigen::Success || !solved.allFinite()) return false;
    for (int i = 0; i < n; ++i) {
      const int row = number[static_cast<std::size_t>(i)];
      if (row < 0) continue;
      u_[static_cast<std::size_t>(2 * i)] = solved(row, 0);
      u_[static_cast<std::size_t>(2 * i + 1)] = solved(row, 1);
    }
    return true;
  }

  // The faces with their flat 3D triangles; faces of no 3D area take no part. The
  // faces that lie the right way up at the start are the ones kept that way.
  bool MakeFaces() {
    faces3_.clear();
    faces3_.reserve(faces_.Corners.size());
    for (const auto& f : faces_.Corners) {
      Face face;
      face.v = f;
      if (!LayFlat(mesh_.Node(f[0])->Position, mesh_.Node(f[1])->Position, mesh_.Node(f[2])->Position, turning_,
                   face))
        continue;
      faces3_.push_back(face);
      upright_.push_back(turning_ * DoubleArea(f, u_) > 0.0);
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

  // The matrix of the global step over every node of a face but the held one.
  bool Factorize() {
    const int n = mesh_.NodeCount();
    number_.assign(static_cast<std::size_t>(n), -1);
    held_ = faces3_.front().v[0];
    int unknowns = 0;
    for (const Face& face : faces3_)
      for (int i : face.v)
        if (i != held_ && number_[static_cast<std::size_t>(i)] < 0) number_[static_cast<std::size_t>(i)] = unknowns++;
    unknowns_ = unknowns;
    if (unknowns == 0) return false;
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(faces3_.size() * 9);
    ForEachSide([&](int i, int j, double w, const Vec2&, const Vec2&) {
      const int a = number_[static_cast<std::size_t>(i)];
      const int b = number_[static_cast<std::size_t>(j)];
      if (a >= 0) entries.emplace_back(a, a, w);
      if (b >= 0) entries.emplace_back(b, b, w);
      if (a >= 0 && b >= 0) entries.emplace_back(std::max(a, b), std::min(a, b), -w);
    });
    for (const Side& side : sides_) {
      const int a = number_[static_cast<std::size_t>(side.i)];
      const int b = number_[static_cast<std::size_t>(side.j)];
      if (a >= 0) entries.emplace_back(a, a, side.w);
      if (b >= 0) entries.emplace_back(b, b, side.w);
      if (a >= 0 && b >= 0) entries.emplace_back(std::max(a, b), std::min(a, b), -side.w);
    }
    SparseMatrix matrix(unknowns, unknowns);
    matrix.setFromTriplets(entries.begin(), entries.end());
    std::vector<Eigen::Triplet<double>>().swap(entries);
    solver_.compute(matrix);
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

  // The best rotation of every face for the current positions (cos, sin); returns
  // the energy with them.
  double LocalStep(std::vector<double>& rotation, std::vector<double>& direction) const {
    double energy = 0.0;
    for (std::size_t f = 0; f < faces3_.size(); ++f) {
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
    for (std::size_t e = 0; e < sides_.size(); ++e) {
      const Side& side = sides_[e];
      const double dx = U(side.i, 0) - U(side.j, 0), dy = U(side.i, 1) - U(side.j, 1);
      const double length = std::sqrt(dx * dx + dy * dy);
      double& cx = direction[2 * e];
      double& cy = direction[2 * e + 1];
      if (length > 0.0) {
        cx = dx / length;
        cy = dy / length;
      }
      energy += side.w * (length - side.length) * (length - side.length);
    }
    return energy;
  }

  // The positions that minimise the energy for the given rotations.
  bool GlobalStep(const std::vector<double>& rotation, const std::vector<double>& direction,
                  std::vector<double>& target) {
    Eigen::MatrixX2d rhs = Eigen::MatrixX2d::Zero(unknowns_, 2);
    const double hx = U(held_, 0), hy = U(held_, 1);
    for (std::size_t f = 0; f < faces3_.size(); ++f) {
      const Face& face = faces3_[f];
      const double c = rotation[2 * f], s = rotation[2 * f + 1];
      for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t p = (k + 1) % 3, q = (k + 2) % 3;
        const double w = face.w[k];
        const double dx = face.x[p].x - face.x[q].x, dy = face.x[p].y - face.x[q].y;
        const double bx = w * (c * dx - s * dy), by = w * (s * dx + c * dy);
        const int a = number_[static_cast<std::size_t>(face.v[p])];
        const int b = number_[static_cast<std::size_t>(face.v[q])];
        if (a >= 0) {
          rhs(a, 0) += bx;
          rhs(a, 1) += by;
          if (b < 0) {
            rhs(a, 0) += w * hx;
            rhs(a, 1) += w * hy;
          }
        }
        if (b >= 0) {
          rhs(b, 0) -= bx;
          rhs(b, 1) -= by;
          if (a < 0) {
            rhs(b, 0) += w * hx;
            rhs(b, 1) += w * hy;
          }
        }
      }
    }
    for (std::size_t e = 0; e < sides_.size(); ++e) {
      const Side& side = sides_[e];
      const double bx = side.w * side.length * direction[2 * e], by = side.w * side.length * direction[2 * e + 1];
      const int a = number_[static_cast<std::size_t>(side.i)];
      const int b = number_[static_cast<std::size_t>(side.j)];
      if (a >= 0) {
        rhs(a, 0) += bx + (b < 0 ? side.w * hx : 0.0);
        rhs(a, 1) += by + (b < 0 ? side.w * hy : 0.0);
      }
      if (b >= 0) {
        rhs(b, 0) += -bx + (a < 0 ? side.w * hx : 0.0);
        rhs(b, 1) += -by + (a < 0 ? side.w * hy : 0.0);
      }
    }
    const Eigen::MatrixX2d solved = solver_.solve(rhs);
    if (solver_.info() != Eigen::Success || !solved.allFinite()) return false;
    target = u_;
    for (std::size_t i = 0; i < number_.size(); ++i) {
      const int row = number_[i];
      if (row < 0) continue;
      target[2 * i] = solved(row, 0);
      target[2 * i + 1] = solved(row, 1);
    }
    return true;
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

  // Moves toward the target as far as it goes (at most all the way) without a face
  // that lies the right way up reaching zero area.
  void StepToward(const std::vector<double>& target) {
    double step = 1.0;
    for (std::size_t f = 0; f < faces3_.size(); ++f)
      if (upright_[f]) step = std::min(step, 0.8 * FirstZero(faces3_[f], target));
    std::vector<double>& next = scratch_;
    for (int attempt = 0; attempt < 60 && step > 0.0; ++attempt, step *= 0.5) {
      next.resize(u_.size());
      for (std::size_t i = 0; i < u_.size(); ++i) next[i] = u_[i] + step * (target[i] - u_[i]);
      // Rounding can still put a nearly flat face on zero: check, and halve.
      bool upright = true;
      for (std::size_t f = 0; f < faces3_.size() && upright; ++f)
        if (upright_[f] && !(turning_ * DoubleArea(faces3_[f].v, next) > 0.0)) upright = false;
      if (upright) {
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
  int held_ = 0;
  int unknowns_ = 0;
  int turning_ = 1;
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
