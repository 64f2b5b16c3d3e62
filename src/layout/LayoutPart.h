#pragma once
// The layout design: parts placed side by side on the XY plane (their transform is their
// placement), ready to be printed on sheets or exported.

#include "design/DimensionPart.h"
#include "layout/LayoutArrange.h"

class TzvEventObject;

/// A part that a layout can place.
class LayoutPartyp : public DimensionPartyp {
 public:
  /// The provider of the part's cutting path; none for the base class.
  virtual TzvEventObject* CutContour() const { return nullptr; }
  /// The path the provider supplies; none without a provider.
  virtual TzvEventObject* CutPath() const { return nullptr; }
  /// The part this one was made from (a pattern's mesh part); none here.
  virtual Partyp* Source() const { return nullptr; }
  int32_t SourceID() const { return Source() ? Source()->ID() : 0; }
  /// A layout part with the same fields.
  std::unique_ptr<Partyp> Clone() const override;
};

/// The design of a layout or pattern window.
class LayoutAssemblytyp : public Assemblytyp {
 public:
  /// (sum of the widths of the parts with extents, the largest height, 0), each part measured
  /// without its placement.
  TmvVector RowSize() const;
  /// (largest width, largest height, 0).
  TmvVector LargestPartSize() const;
  /// Lays the layout parts out in one row along +X, bottoms on the X axis, with a gap of a tenth
  /// of the mean part width; every placement is replaced (earlier turns are lost).
  void Arrange();

 private:
  std::vector<TzvRowEntry> RowEntries() const;
};
