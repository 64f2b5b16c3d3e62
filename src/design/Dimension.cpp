/*
 * Values are normalised by kind, and each real change travels from a parameter through its group.
 * Add connects the group to the parameter's Changed signal, and OnParameterChanged re-emits it
 * with (group, parameter). Truncate disconnects parameters before freeing them.
 */
#include "design/Dimension.h"

#include <algorithm>

Dimensiontyp::Dimensiontyp(std::string caption, TzvDimensionKind kind, double value, int tag,
                           std::vector<std::string> choices)
    : FCaption(std::move(caption)), FKind(kind), FTag(tag), FChoices(std::move(choices)) {
  // FValue is seeded first so that a value that is already normal ends at the equality test
  // without emitting.
  FValue = value;
  SetValue(value);  // normalises; nobody listens yet
}

void Dimensiontyp::SetValue(double value) {
  switch (FKind) {
    case TzvDimensionKind::Boolean: value = value != 0.0 ? 1.0 : 0.0; break;
    case TzvDimensionKind::Integer: value = static_cast<double>(static_cast<long long>(value)); break;
    case TzvDimensionKind::Option:
      // The value is truncated, then clamped to 0..size-1, so 5 with three choices gives 2. With
      // no choices the bound is 0.
      value = std::clamp(static_cast<double>(static_cast<long long>(value)), 0.0,
                         std::max(0.0, static_cast<double>(FChoices.size()) - 1.0));
      break;
    case TzvDimensionKind::Float: break;
  }
  // Setting the same value twice announces it once.
  if (value == FValue) return;
  FValue = value;
  EmitValues(SignalChanged, static_cast<TzvEventObject*>(this));
}

DimensionGrouptyp::~DimensionGrouptyp() { Clear(); }

Dimensiontyp* DimensionGrouptyp::FindTag(int tag) const {
  for (const auto& item : FItems)
    if (item->Tag() == tag) return item.get();
  return nullptr;
}

Dimensiontyp& DimensionGrouptyp::Add(std::unique_ptr<Dimensiontyp> parameter) {
  parameter->Connect(this, &DimensionGrouptyp::OnParameterChanged, Dimensiontyp::SignalChanged);
  FItems.push_back(std::move(parameter));
  return *FItems.back();
}

void DimensionGrouptyp::Truncate(int count) {
  // A negative count keeps nothing. A count at or past the size changes nothing.
  const size_t keep = static_cast<size_t>(std::max(0, count));
  if (keep >= FItems.size()) return;
  for (size_t i = keep; i < FItems.size(); ++i)
    FItems[i]->Disconnect(this, &DimensionGrouptyp::OnParameterChanged, Dimensiontyp::SignalChanged);
  FItems.resize(keep);
}

void DimensionGrouptyp::OnParameterChanged(TzvEventObject* parameter) {
  EmitValues(SignalChanged, static_cast<TzvEventObject*>(this), parameter);
}
