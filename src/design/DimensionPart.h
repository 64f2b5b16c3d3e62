#pragma once
// A transformed part with groups of editable parameters: when a parameter changes, the part
// applies it (`ApplyParameter`, per class) and announces its change with (part, parameter).

#include "design/Dimension.h"
#include "design/TransformedPart.h"

#include <memory>
#include <vector>

class DimensionPartyp : public TransformedPartyp {
 public:
  DimensionPartyp() = default;
  ~DimensionPartyp() override;

  /// Takes the group and listens to it; returns it.
  DimensionGrouptyp& AddGroup(std::unique_ptr<DimensionGrouptyp> group);
  int GroupCount() const { return static_cast<int>(FGroups.size()); }
  DimensionGrouptyp& Group(int index) const { return *FGroups.at(static_cast<size_t>(index)); }  // 0-based
  /// 0-based position, -1 when absent.
  int IndexOfGroup(const DimensionGrouptyp* group) const;
  /// Drops every group (a part rebuilds its groups when what they show changes).
  void ClearGroups();
  /// Draws every group as a dimension block titled by the group, one labelled value per
  /// parameter (float, boolean, integer or option with its choices) at `anchor`.
  void DrawGroups(TzvCADStream& stream, const TmvPoint& anchor) const;

 protected:
  /// Applies a changed parameter to the field it stands for; nothing here.
  virtual void ApplyParameter(DimensionGrouptyp& /*group*/, Dimensiontyp& /*parameter*/) {}

 private:
  void OnGroupChanged(const TzvArguments& args);
  std::vector<std::unique_ptr<DimensionGrouptyp>> FGroups;
};
