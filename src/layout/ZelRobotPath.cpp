/*
 * Implements the path elements and the path that chains them. Add stamps each element with its
 * owning path, its index and its start distance, and keeps a running total length. Locate
 * binary-searches those start distances to find the element holding a distance, then asks that
 * element for its pose. Next and Previous go through the path's Element, which answers null
 * outside the path's range.
 */
#include "layout/ZelRobotPath.h"

#include <algorithm>
#include <cmath>

#include "views/ZelCADStream.h"

TzvRBTPathElement* TzvRBTPathElement::Next() const { return fPath ? fPath->Element(fIndex + 1) : nullptr; }

TzvRBTPathElement* TzvRBTPathElement::Previous() const { return fPath ? fPath->Element(fIndex - 1) : nullptr; }

TzvRBTPose TzvRBTLineElement::PoseAt(double along) const {
  const double length = Length();
  // A zero-length element always answers its start.
  const double t = length > 0.0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
  return {Offset(fStart, Scale(VectorBetween(fStart, fEnd), t)), Direction()};
}

void TzvRBTLineElement::Draw(TzvCADStream& stream) const { stream.Line(fStart, fEnd); }

TzvRBTPose TzvRBTArcElement::PoseAt(double along) const {
  const double length = Length();
  const double t = length > 0.0 ? std::clamp(along / length, 0.0, 1.0) : 0.0;
  // A negative sweep runs clockwise, while the length uses its absolute value.
  const double angle = fStartAngle + t * fSweep;
  const TmvPoint local = MakePoint(fRadius * std::cos(angle), fRadius * std::sin(angle), 0.0);
  return {TransformPoint(fFrame, local), Direction()};
}

void TzvRBTArcElement::Draw(TzvCADStream& stream) const {
  // Segments of at most five degrees.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(fSweep) / DegToRad(5.0))));
  stream.MoveTo(PoseAt(0.0).Position);
  for (int i = 1; i <= segments; ++i) stream.LineTo(PoseAt(Length() * i / segments).Position);
}

TzvRBTPathElement* TzvRBTPath::Add(std::unique_ptr<TzvRBTPathElement> element) {
  element->fPath = this;
  element->fIndex = Count();
  // The start distance is recorded before the total grows, so each element starts where the
  // previous one ended.
  element->fStart = fLength;
  fLength += element->Length();
  fElements.push_back(std::move(element));
  return fElements.back().get();
}

TzvRBTPathElement* TzvRBTPath::AddLine(const TmvPoint& start, const TmvPoint& end) {
  return Add(std::make_unique<TzvRBTLineElement>(start, end));
}

TzvRBTPathElement* TzvRBTPath::AddArc(const TmvPoint& centre, double radius, double startAngle, double sweep) {
  // A pure translation to the centre, so the arc lies parallel to world XY at the centre's height.
  return Add(std::make_unique<TzvRBTArcElement>(Translation(VectorBetween(MakePoint(0, 0, 0), centre)), radius,
                                                startAngle, sweep));
}

TzvRBTPathElement* TzvRBTPath::Element(int i) const {
  return i >= 0 && i < Count() ? fElements[static_cast<size_t>(i)].get() : nullptr;
}

bool TzvRBTPath::Locate(double distance, TzvRBTPathElement*& element, TzvRBTPose& pose, double& located) const {
  if (fElements.empty()) return false;
  located = std::clamp(distance, 0.0, fLength);
  // The last element whose start is at or before the distance.
  auto it = std::upper_bound(fElements.begin(), fElements.end(), located,
                             [](double d, const std::unique_ptr<TzvRBTPathElement>& e) { return d < e->StartDistance(); });
  element = it == fElements.begin() ? fElements.front().get() : std::prev(it)->get();
  pose = element->PoseAt(located - element->StartDistance());
  return true;
}

std::unique_ptr<TzvRBTPath> TzvRBTPath::Clone() const {
  auto copy = std::make_unique<TzvRBTPath>();
  // Re-adding the clones rebuilds the indices and start distances for the new path.
  for (const auto& e : fElements) copy->Add(e->Clone());
  return copy;
}

void TzvRBTPath::Draw(TzvCADStream& stream) const {
  for (const auto& e : fElements) e->Draw(stream);
}
