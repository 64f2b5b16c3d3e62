#pragma once
// A cutting path for the torch simulation: an ordered chain of line and arc elements with a
// total length, located by distance from its start. Each element carries the torch direction
// along it (vertical, +Z, unless given).

#include <memory>
#include <vector>

#include "foundation/ZelMath.h"
#include "foundation/ZelObject.h"

class TzvCADStream;
class TzvRBTPath;

// Where the torch is and where it points.
struct TzvRBTPose {
  TmvPoint Position = MakePoint(0.0, 0.0, 0.0);
  TmvVector Direction = MakeVector(0.0, 0.0, 1.0);
};

class TzvRBTPathElement {
 public:
  explicit TzvRBTPathElement(const TmvVector& direction) : fDirection(direction) {}
  virtual ~TzvRBTPathElement() = default;
  TzvRBTPathElement(const TzvRBTPathElement&) = delete;
  TzvRBTPathElement& operator=(const TzvRBTPathElement&) = delete;

  virtual double Length() const = 0;
  // The pose `along` length units from the element's start (clamped to 0..Length).
  virtual TzvRBTPose PoseAt(double along) const = 0;
  virtual void Draw(TzvCADStream& stream) const = 0;
  // The same element, not yet on a path.
  virtual std::unique_ptr<TzvRBTPathElement> Clone() const = 0;

  TzvRBTPose StartPose() const { return PoseAt(0.0); }
  TzvRBTPose EndPose() const { return PoseAt(Length()); }
  // Distance of the element's start from the path's start.
  double StartDistance() const { return fStart; }
  int Index() const { return fIndex; }
  TzvRBTPathElement* Next() const;      // none for the last element
  TzvRBTPathElement* Previous() const;  // none for the first element

 protected:
  const TmvVector& Direction() const { return fDirection; }

 private:
  friend class TzvRBTPath;
  TmvVector fDirection;
  const TzvRBTPath* fPath = nullptr;
  int fIndex = 0;
  double fStart = 0.0;
};

class TzvRBTLineElement final : public TzvRBTPathElement {
 public:
  TzvRBTLineElement(const TmvPoint& start, const TmvPoint& end, const TmvVector& direction = MakeVector(0, 0, 1))
      : TzvRBTPathElement(direction), fStart(start), fEnd(end) {}
  double Length() const override { return Distance(fStart, fEnd); }
  TzvRBTPose PoseAt(double along) const override;
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvRBTPathElement> Clone() const override {
    return std::make_unique<TzvRBTLineElement>(fStart, fEnd, Direction());
  }

 private:
  TmvPoint fStart, fEnd;
};

// An arc of a circle in the XY plane of a frame (centre at the frame's origin), from
// StartAngle over Sweep radians (positive counter-clockwise about the frame's Z axis).
class TzvRBTArcElement final : public TzvRBTPathElement {
 public:
  TzvRBTArcElement(const TmvTransform& frame, double radius, double startAngle, double sweep,
                   const TmvVector& direction = MakeVector(0, 0, 1))
      : TzvRBTPathElement(direction), fFrame(frame), fRadius(radius), fStartAngle(startAngle), fSweep(sweep) {}
  double Length() const override { return fRadius * std::fabs(fSweep); }
  TzvRBTPose PoseAt(double along) const override;
  void Draw(TzvCADStream& stream) const override;
  std::unique_ptr<TzvRBTPathElement> Clone() const override {
    return std::make_unique<TzvRBTArcElement>(fFrame, fRadius, fStartAngle, fSweep, Direction());
  }

 private:
  TmvTransform fFrame;
  double fRadius, fStartAngle, fSweep;
};

class TzvRBTPath : public TzvEventObject {
 public:
  // Appends an element (owned); answers it.
  TzvRBTPathElement* Add(std::unique_ptr<TzvRBTPathElement> element);
  TzvRBTPathElement* AddLine(const TmvPoint& start, const TmvPoint& end);
  TzvRBTPathElement* AddArc(const TmvPoint& centre, double radius, double startAngle, double sweep);

  int Count() const { return static_cast<int>(fElements.size()); }
  TzvRBTPathElement* Element(int i) const;  // none outside 0..Count()-1
  TzvRBTPathElement* First() const { return Element(0); }
  TzvRBTPathElement* Last() const { return Element(Count() - 1); }
  double Length() const { return fLength; }
  // A path of copies of the elements.
  std::unique_ptr<TzvRBTPath> Clone() const;

  // The element holding `distance` from the path's start, the pose there and the distance
  // actually located (clamped to 0..Length). An element holds its start up to its end; at a
  // joint the later element holds it, the path's end belongs to the last element. False (out
  // values untouched) for an empty path. O(log elements)
  bool Locate(double distance, TzvRBTPathElement*& element, TzvRBTPose& pose, double& located) const;
  void Draw(TzvCADStream& stream) const;

 private:
  std::vector<std::unique_ptr<TzvRBTPathElement>> fElements;
  double fLength = 0.0;
};
