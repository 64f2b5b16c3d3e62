#include "flatten/ZelNestedDissection.h"

#include <algorithm>
#include <numeric>

namespace {

// Parts this small are eliminated in the order they stand: their fill stays small.
constexpr int kLeafSize = 8;

struct Range {
  int lo = 0;
  int hi = 0;
};

}  // namespace

std::vector<int> NestedDissectionOrder(const std::vector<std::array<double, 3>>& points, const std::vector<int>& start,
                                       const std::vector<int>& neighbours) {
  const int n = static_cast<int>(points.size());
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // The part each unknown was last put in; a split gives its two halves new numbers,
  // so a test against the high half's number sees only the part being split.
  std::vector<int> part(static_cast<std::size_t>(n), 0);
  int parts = 1;
  std::vector<Range> pending{{0, n}};
  std::vector<int> lowInner, lowTouching, highInner, highTouching, arranged;
  while (!pending.empty()) {
    const Range range = pending.back();
    pending.pop_back();
    if (range.hi - range.lo <= kLeafSize) continue;
    const auto first = order.begin() + range.lo, last = order.begin() + range.hi;
    std::array<double, 3> least = points[static_cast<std::size_t>(*first)], most = least;
    for (auto it = first; it != last; ++it)
      for (std::size_t c = 0; c < 3; ++c) {
        least[c] = std::min(least[c], points[static_cast<std::size_t>(*it)][c]);
        most[c] = std::max(most[c], points[static_cast<std::size_t>(*it)][c]);
      }
    std::size_t axis = 0;
    for (std::size_t c = 1; c < 3; ++c)
      if (most[c] - least[c] > most[axis] - least[axis]) axis = c;
    const int mid = range.lo + (range.hi - range.lo) / 2;
    // Ties broken by number: the order never depends on the sort's own choices.
    std::nth_element(first, order.begin() + mid, last, [&](int a, int b) {
      const double pa = points[static_cast<std::size_t>(a)][axis], pb = points[static_cast<std::size_t>(b)][axis];
      return pa < pb || (pa == pb && a < b);
    });
    const int lowPart = parts++, highPart = parts++;
    for (int k = range.lo; k < range.hi; ++k) part[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] = k < mid ? lowPart : highPart;
    // The nodes of a half with a neighbour in the other half separate the halves;
    // the smaller of the two such sets is taken.
    const auto split = [&](int from, int to, int otherPart, std::vector<int>& inner, std::vector<int>& touching) {
      inner.clear();
      touching.clear();
      for (int k = from; k < to; ++k) {
        const int v = order[static_cast<std::size_t>(k)];
        bool touches = false;
        for (int e = start[static_cast<std::size_t>(v)]; e < start[static_cast<std::size_t>(v) + 1] && !touches; ++e)
          touches = part[static_cast<std::size_t>(neighbours[static_cast<std::size_t>(e)])] == otherPart;
        (touches ? touching : inner).push_back(v);
      }
    };
    split(range.lo, mid, highPart, lowInner, lowTouching);
    split(mid, range.hi, lowPart, highInner, highTouching);
    const bool lowSeparates = lowTouching.size() <= highTouching.size();
    if (lowSeparates) {
      lowInner.insert(lowInner.end(), order.begin() + mid, last);  // the whole high half
      lowInner.swap(arranged);
    } else {
      arranged.assign(first, order.begin() + mid);  // the whole low half
      arranged.insert(arranged.end(), highInner.begin(), highInner.end());
    }
    const std::vector<int>& separator = lowSeparates ? lowTouching : highTouching;
    // Both halves, then the separator: it is eliminated after them.
    const int lowEnd = lowSeparates ? range.lo + static_cast<int>(arranged.size() - static_cast<std::size_t>(range.hi - mid)) : mid;
    const int highEnd = range.lo + static_cast<int>(arranged.size());
    std::copy(arranged.begin(), arranged.end(), first);
    std::copy(separator.begin(), separator.end(), order.begin() + highEnd);
    pending.push_back({range.lo, lowEnd});
    pending.push_back({lowEnd, highEnd});
  }
  return order;
}
