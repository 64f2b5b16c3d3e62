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
  if (!group || !parameter) return;
  ApplyParameter(*group, *parameter);
  EmitValues(SignalChanged, static_cast<TzvEventObject*>(this), static_cast<TzvEventObject*>(parameter));
  if (Owner()) Owner()->NotifyChanged(this);
}
