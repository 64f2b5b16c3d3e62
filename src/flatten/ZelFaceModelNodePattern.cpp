/*
 * Holds the node chain picked in node mode and grows it click by click: a selected node trims the
 * chain, a neighbour of the selection is appended, and a farther node is reached by a greedy walk
 * over ridges. The chain can then be checked, drawn as markers or segments, or handed to a
 * separate splitter that cuts the model along it and returns the pieces.
 */
#include "flatten/ZelFaceModelNodePattern.h"

#include <algorithm>

#include "foundation/ZelLine.h"
#include "views/ZelCADStream.h"

namespace {
// Size of the marker drawn at a selected node (the node marker of the face model).
constexpr double kNodeMarkerSize = 1.0;

// The node across the ridge from this end; null when the end or its opposite end is missing.
TzvFACNode* NeighbourAt(const TzvFACRidgeEnd* end) {
  const TzvFACRidgeEnd* far = end ? end->OppositeEnd() : nullptr;
  return far ? far->Node() : nullptr;
}
}  // namespace

TzvFACNode* TzvFACNodePatch::Node(int i) const {
  return i >= 0 && i < Count() ? fNodes[static_cast<size_t>(i)] : nullptr;
}

int TzvFACNodePatch::IndexOf(const TzvFACNode* node) const {
  auto it = std::find(fNodes.begin(), fNodes.end(), node);
  return it == fNodes.end() ? -1 : static_cast<int>(it - fNodes.begin());
}

void TzvFACNodePatch::TruncateFrom(const TzvFACNode* node) {
  if (const int i = IndexOf(node); i >= 0) fNodes.resize(static_cast<size_t>(i));
}

bool TzvFACNodePatch::TouchesSelection(const TzvFACNode* node) const {
  return std::any_of(fNodes.begin(), fNodes.end(),
                     [node](const TzvFACNode* n) { return n->IsNeighbour(node); });
}

bool TzvFACNodePatch::ExtendTo(TzvFACNode* target) {
  TzvFACNode* current = Last();
  if (!current || !target || current == target) return false;
  const TmvPoint goal = target->GetPosition();
  if (SamePoint(current->GetPosition(), goal)) return false;

  std::vector<TzvFACNode*> walked;
  for (;;) {
    const TmvPoint here = current->GetPosition();
    const TmvLine line = LineFromPoints(goal, here);
    TzvFACNode* best = nullptr;
    double bestScore = 0.0;
    for (const TzvFACRidgeEnd* end : current->RidgeEnds()) {
      TzvFACNode* m = NeighbourAt(end);
      if (!m) continue;
      const TmvPoint mPos = m->GetPosition();
      // Each neighbour is projected onto the line through here and the goal. a is how far its foot
      // still lies from the goal, s how far the foot has advanced from here, and p how far the
      // neighbour lies off the line.
      const TmvPoint foot = FootOnLine(line, mPos);
      const double a = Distance(goal, foot);
      const double s = Distance(here, foot);
      const double p = Distance(mPos, foot);
      // Qualifies when the step moves along the line towards the target.
      if (!IsLess(0.0, s) || !IsGreater(line.length, a)) continue;
      // Sideways offset per unit of advance: a neighbour 1 along and 0.5 aside scores 0.5 and
      // beats one 2 along and 2 aside, which scores 1.0.
      const double score = p / s;
      if (!best || score < bestScore) {
        best = m;
        bestScore = score;
      }
    }
    if (!best) return false;
    // Meeting a walked node again means the walk would circle; nothing has been added yet, so the
    // selection stays as it was.
    if (std::find(walked.begin(), walked.end(), best) != walked.end()) return false;
    if (best == target) {
      for (TzvFACNode* n : walked)
        if (!Contains(n)) Add(n);
      if (!Contains(target)) Add(target);
      return true;
    }
    walked.push_back(best);
    current = best;
  }
}

bool TzvFACNodePatch::ToggleNode(TzvFACNode* node) {
  if (!node) return false;
  if (Contains(node)) {
    TruncateFrom(node);
    return true;
  }
  // Only a node adjacent to some selected node is appended directly; a failed walk leaves the
  // chain unchanged and returns false.
  if (!fNodes.empty() && !TouchesSelection(node)) return ExtendTo(node);
  Add(node);
  return true;
}

bool TzvFACNodePatch::IsChain() const {
  if (Count() < 2) return false;
  for (size_t i = 0; i + 1 < fNodes.size(); ++i)
    if (!fNodes[i]->IsNeighbour(fNodes[i + 1])) return false;
  return true;
}

bool TzvFACNodePatch::HasOpenRidges() const {
  if (Count() > 3) return false;
  bool openForward = false;
  bool openBackward = false;
  for (size_t i = 0; i + 1 < fNodes.size(); ++i) {
    const TzvFACRidgeEnd* end = fNodes[i]->EndTowards(fNodes[i + 1]);
    if (!end) continue;
    openForward = openForward || !end->ForwardEdge();
    openBackward = openBackward || !end->BackwardEdge();
  }
  return openForward && openBackward;
}

std::vector<std::unique_ptr<TzvFACModel>> TzvFACNodePatch::Separate() {
  auto splitter = CreateSeparateSplitter(nullptr);
  if (!splitter || !splitter->Execute()) return {};
  Clear();
  // The pieces are moved out before the splitter is destroyed at the end of this scope.
  return splitter->ClearResults();
}

std::unique_ptr<TzvFACSeparateSplitter> TzvFACNodePatch::CreateSeparateSplitter(
    std::unique_ptr<TzvFACProgresser> progresser) {
  if (!CanSplit()) return nullptr;  // the progresser goes with this scope
  return std::make_unique<TzvFACSeparateSplitter>(fModel, fNodes, std::move(progresser));
}

void TzvFACNodePatch::DrawNodes(TzvCADStream& stream) const {
  for (const TzvFACNode* node : fNodes) stream.Marker(node->GetPosition(), kNodeMarkerSize);
}

void TzvFACNodePatch::DrawChain(TzvCADStream& stream) const {
  if (fNodes.empty()) return;
  if (fNodes.size() == 1) {
    stream.Marker(fNodes.front()->GetPosition(), kNodeMarkerSize);
    return;
  }
  for (size_t i = 0; i + 1 < fNodes.size(); ++i)
    stream.Line(fNodes[i]->GetPosition(), fNodes[i + 1]->GetPosition());
}
