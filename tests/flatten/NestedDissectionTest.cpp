// The elimination order of the relaxation's factorizations: a permutation, the same on
// every call, and far less fill than the grid's own row-by-row numbering, with the
// same solution.
#include "flatten/ZelNestedDissection.h"

#include <gtest/gtest.h>

#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#include <algorithm>
#include <vector>

namespace {

// A triangulated n x n grid (one diagonal per cell) numbered row by row.
struct Graph {
  // One (x, y, z) point per node, indexed row by row as r * n + c.
  std::vector<std::array<double, 3>> points;
  // Compressed adjacency with node count + 1 entries: node i's neighbours are neighbours[start[i]]
  // up to, but not including, neighbours[start[i + 1]].
  std::vector<int> start;
  std::vector<int> neighbours;
  // Each undirected edge is stored once, as right, up or diagonal from its lower-numbered end.
  std::vector<std::pair<int, int>> links;
};

// For n = 3: 9 points; 6 horizontal, 6 vertical and 4 diagonal links, 16 in all. Each link appears
// twice in the neighbour lists.
Graph TriangleGrid(int n) {
  Graph g;
  const auto at = [n](int r, int c) { return r * n + c; };
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      g.points.push_back({static_cast<double>(c), static_cast<double>(r), 0.1 * r * c / n});
      if (c + 1 < n) g.links.emplace_back(at(r, c), at(r, c + 1));
      if (r + 1 < n) g.links.emplace_back(at(r, c), at(r + 1, c));
      if (r + 1 < n && c + 1 < n) g.links.emplace_back(at(r, c), at(r + 1, c + 1));
    }
  std::vector<std::vector<int>> lists(g.points.size());
  // Each link is entered at both ends so that the adjacency is symmetric.
  for (const auto& [a, b] : g.links) {
    lists[static_cast<std::size_t>(a)].push_back(b);
    lists[static_cast<std::size_t>(b)].push_back(a);
  }
  g.start.push_back(0);
  for (const auto& list : lists) {
    g.neighbours.insert(g.neighbours.end(), list.begin(), list.end());
    // A running total, so each start entry is where the next node's list begins.
    g.start.push_back(static_cast<int>(g.neighbours.size()));
  }
  return g;
}

// The graph's Laplacian plus the identity, its unknowns renumbered: unknown order[k]
// becomes k.
Eigen::SparseMatrix<double> Matrix(const Graph& g, const std::vector<int>& order) {
  // number inverts the permutation. For example, order {2, 0, 1} gives number {1, 2, 0}.
  std::vector<int> number(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) number[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
  std::vector<Eigen::Triplet<double>> entries;
  for (std::size_t i = 0; i < order.size(); ++i) entries.emplace_back(number[i], number[i], 1.0);
  for (const auto& [a, b] : g.links) {
    const int i = number[static_cast<std::size_t>(a)], j = number[static_cast<std::size_t>(b)];
    // setFromTriplets sums duplicate entries, so each diagonal ends up as 1 plus the node's
    // degree.
    entries.emplace_back(i, i, 1.0);
    entries.emplace_back(j, j, 1.0);
    // Only the lower triangle is stored, which is the half the Eigen::Lower solver reads.
    entries.emplace_back(std::max(i, j), std::min(i, j), -1.0);
  }
  Eigen::SparseMatrix<double> m(static_cast<Eigen::Index>(order.size()), static_cast<Eigen::Index>(order.size()));
  m.setFromTriplets(entries.begin(), entries.end());
  return m;
}

using NaturalLDLT = Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::NaturalOrdering<int>>;

}  // namespace

TEST(NestedDissection, OrdersEveryUnknownOnceAndTheSameEveryTime) {
  const Graph g = TriangleGrid(40);
  // Sorting and comparing with 0..n-1 proves a permutation; the second call checks that the result
  // repeats.
  const std::vector<int> order = NestedDissectionOrder(g.points, g.start, g.neighbours);
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  ASSERT_EQ(sorted.size(), g.points.size());
  for (std::size_t k = 0; k < sorted.size(); ++k) ASSERT_EQ(sorted[k], static_cast<int>(k));
  EXPECT_EQ(NestedDissectionOrder(g.points, g.start, g.neighbours), order);
}

TEST(NestedDissection, FillsFarLessThanTheRowOrderAndSolvesTheSame) {
  const Graph g = TriangleGrid(60);
  std::vector<int> rows(g.points.size());
  for (std::size_t k = 0; k < rows.size(); ++k) rows[k] = static_cast<int>(k);
  const std::vector<int> order = NestedDissectionOrder(g.points, g.start, g.neighbours);
  // NaturalOrdering keeps Eigen from reordering, so the fill reflects only the given numbering.
  NaturalLDLT byRows(Matrix(g, rows)), dissected(Matrix(g, order));
  ASSERT_EQ(byRows.info(), Eigen::Success);
  ASSERT_EQ(dissected.info(), Eigen::Success);
  // The count of stored nonzeros in the L factor, which is the fill being compared.
  const auto fill = [](const NaturalLDLT& s) { return s.matrixL().nestedExpression().nonZeros(); };
  // Row order fills the whole band (about 60 per row); the dissection a fraction.
  EXPECT_LT(fill(dissected), fill(byRows) / 2);
  Eigen::VectorXd b(static_cast<Eigen::Index>(rows.size()));
  // An arbitrary right-hand side with values from -6 to 6.
  for (Eigen::Index i = 0; i < b.size(); ++i) b(i) = static_cast<double>((i * 7) % 13) - 6.0;
  const Eigen::VectorXd x = byRows.solve(b);
  Eigen::VectorXd permuted(b.size());
  // Unknown order[k] became k, so row k takes b(order[k]), and y(k) must match x(order[k]).
  for (std::size_t k = 0; k < order.size(); ++k) permuted(static_cast<Eigen::Index>(k)) = b(order[k]);
  const Eigen::VectorXd y = dissected.solve(permuted);
  for (std::size_t k = 0; k < order.size(); ++k) EXPECT_NEAR(y(static_cast<Eigen::Index>(k)), x(order[k]), 1e-9);
}
