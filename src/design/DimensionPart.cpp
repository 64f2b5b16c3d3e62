/*
 * A part's parameter groups are owned here, and a group's change becomes a part change. AddGroup
 * connects OnGroupChanged to the group. That handler applies the parameter through the virtual
 * ApplyParameter, re-emits with (part, parameter) and tells the owner. ClearGroups disconnects
 * before freeing, and the destructor runs it.
 */
#include "design/DimensionPart.h"

DimensionPartyp::~DimensionPartyp() { ClearGroups(); }

DimensionGrouptyp& DimensionPartyp::AddGroup(std::unique_ptr<DimensionGrouptyp> group) {
  group->Connect(this, &DimensionPartyp::OnGroupChanged, DimensionGrouptyp::SignalChanged);
  FGroups.push_back(std::move(group));
  return *FGroups.back();
}

int DimensionPartyp::IndexOfGroup(const DimensionGrouptyp* group) const {
  for (size_t i = 0; i < FGroups.size(); ++i)
    if (FGroups[i].get() == group) return static_cast<int>(i);
  return -1;
}

void DimensionPartyp::ClearGroups() {
  for (auto& group : FGroups) group->Disconnect(this, &DimensionPartyp::OnGroupChanged, DimensionGrouptyp::SignalChanged);
  FGroups.clear();
}

void DimensionPartyp::OnGroupChanged(const TzvArguments& args) {
  auto* group = args.As<DimensionGrouptyp>(0);
  auto* parameter = args.As<Dimensiontyp>(1);
  // When either argument is absent, the change is dropped.
  if (!group || !parameter) return;
  // The field is updated before listeners and the owner hear of the change, so they see the
  // applied value.
  ApplyParameter(*group, *parameter);
  EmitValues(SignalChanged, static_cast<TzvEventObject*>(this), static_cast<TzvEventObject*>(parameter));
  if (Owner()) Owner()->NotifyChanged(this);
}

void DimensionPartyp::DrawGroups(TzvCADStream& stream, const TmvPoint& anchor) const {
  for (const auto& group : FGroups) {
    stream.BeginDimensions(group->Title());
    // Parameters are written in order, each through the stream call for its kind. Integers and
    // options go out as truncated ints.
    for (int i = 0; i < group->Count(); ++i) {
      const Dimensiontyp& p = group->Parameter(i);
      switch (p.Kind()) {
        case TzvDimensionKind::Float: stream.ValueDimension(p.Caption(), p.Value(), "", anchor); break;
        case TzvDimensionKind::Boolean: stream.BooleanValue(p.Caption(), p.AsBoolean(), anchor); break;
        case TzvDimensionKind::Integer: stream.IntegerValue(p.Caption(), p.AsInteger(), anchor); break;
        case TzvDimensionKind::Option: stream.OptionValue(p.Caption(), p.AsInteger(), p.Choices(), anchor); break;
      }
    }
    stream.EndDimensions();
  }
}
