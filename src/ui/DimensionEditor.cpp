/*
 * A scroll-area property panel that shows the parameter groups of those chosen parts that are
 * dimension parts. SetParts stores the parts. Reload filters them, refreshes the groups of mesh
 * parts, and compares a shape signature: the same shape only refreshes control values, while a
 * different one rebuilds every group box and editor. Edits go through Apply, which sets the
 * parameter and schedules a deferred reload. fApplying, fReloading and fReloadPending keep signals
 * raised during these steps from re-entering a reload or freeing a control in use.
 */
#include "ui/DimensionEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "design/DimensionPart.h"
#include "design/MeshPart.h"
#include "ui/QtPlatform.h"

TzvDimensionEditor::TzvDimensionEditor(QWidget* parent) : QScrollArea(parent) {
  setObjectName("PropertyEditor");
  setAccessibleName("Property Editor");
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Reload();
}

void TzvDimensionEditor::SetParts(const std::vector<Partyp*>& parts) {
  // Compares pointer by pointer and in order, so the same parts in another order count as a
  // change.
  const bool same = parts == fParts;
  fParts = parts;
  // Asked while reloading (a part's refresh announced a change): other parts follow later.
  if (fReloading) {
    // An unchanged list needs nothing more, because the running reload already works on those
    // parts.
    if (!same) ScheduleReload();
    return;
  }
  Reload();
}

void TzvDimensionEditor::Reload() {
  if (fApplying > 0) {
    // A control's signal is running and its parameter is being applied: refilling the groups
    // now would free that parameter. The editor follows once the signal is over.
    ScheduleReload();
    return;
  }
  // Refreshing a part's groups announces a change, which asks for this reload again.
  if (fReloading) return;
  fReloading = true;
  fShown.clear();
  // Works on a copy, because a group refresh may call SetParts and replace fParts during the loop.
  const std::vector<Partyp*> parts = fParts;
  for (Partyp* part : parts) {
    auto* dims = dynamic_cast<DimensionPartyp*>(part);
    if (!dims) continue;
    if (auto* mesh = dynamic_cast<MeshPartyp*>(part)) mesh->RefreshGroups();
    fShown.push_back(dims);
  }
  std::vector<std::string> shape = Shape();
  // With no content yet (the first call) or a changed shape, all controls are rebuilt; the same
  // shape only refreshes their values.
  if (fContent && shape == fShape) {
    ShowValues();
  } else {
    fShape = std::move(shape);
    Rebuild();
  }
  fReloading = false;
}

std::vector<std::string> TzvDimensionEditor::Shape() const {
  std::vector<std::string> shape;
  for (DimensionPartyp* dims : fShown)
    for (int g = 0; g < dims->GroupCount(); ++g) {
      const DimensionGrouptyp& group = dims->Group(g);
      // Each group adds a header entry of part address and group index, then one entry per
      // parameter of kind, caption and choices. For example, an Option "Mode" with choices A and B
      // gives "<kind>:Mode|A|B". A new value leaves the shape alone, but a new parameter, caption
      // or choice changes it.
      shape.push_back("[" + std::to_string(reinterpret_cast<std::uintptr_t>(dims)) + ":" + std::to_string(g));
      for (int i = 0; i < group.Count(); ++i) {
        const Dimensiontyp& p = group.Parameter(i);
        std::string entry = std::to_string(int(p.Kind())) + ":" + p.Caption();
        for (const std::string& c : p.Choices()) entry += "|" + c;
        shape.push_back(std::move(entry));
      }
    }
  return shape;
}

Dimensiontyp* TzvDimensionEditor::ParameterOf(const Row& row) const {
  // Only parts still shown: a part that left the editor may be gone.
  if (std::find(fShown.begin(), fShown.end(), row.part) == fShown.end()) return nullptr;
  // The part's groups or their parameters may have shrunk since the row was built.
  if (row.group >= row.part->GroupCount()) return nullptr;
  DimensionGrouptyp& group = row.part->Group(row.group);
  return row.index < group.Count() ? &group.Parameter(row.index) : nullptr;
}

void TzvDimensionEditor::Apply(const Row& row, double value) {
  Dimensiontyp* p = ParameterOf(row);
  if (!p) return;
  // SetValue may lead to this editor being deleted; in that case the guard returns before any
  // member is touched.
  QPointer<TzvDimensionEditor> self(this);
  ++fApplying;
  p->SetValue(value);
  if (!self) return;
  --fApplying;
  // The part may show other parameters now (a switch to local settings): shown once the
  // control's signal is over.
  ScheduleReload();
}

void TzvDimensionEditor::ScheduleReload() {
  // Requests made before the event loop comes back collapse into one reload.
  if (fReloadPending) return;
  fReloadPending = true;
  QTimer::singleShot(0, this, [this] {
    fReloadPending = false;
    Reload();
  });
}

QWidget* TzvDimensionEditor::NewEditor(const Row& row, Dimensiontyp& p, QWidget* parent) {
  switch (p.Kind()) {
    case TzvDimensionKind::Boolean: {
      auto* check = new QCheckBox(parent);
      connect(check, &QCheckBox::toggled, this, [this, row](bool on) { Apply(row, on ? 1.0 : 0.0); });
      return check;
    }
    case TzvDimensionKind::Integer: {
      auto* spin = new QSpinBox(parent);
      spin->setRange(std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2);
      // Applies the value only when editing ends (Enter or loss of focus), not on each arrow step.
      connect(spin, &QSpinBox::editingFinished, this, [this, row, spin] { Apply(row, spin->value()); });
      return spin;
    }
    case TzvDimensionKind::Option: {
      auto* combo = new QComboBox(parent);
      for (const std::string& c : p.Choices()) combo->addItem(ToQString(c));
      // activated fires only on the user's choice, so an index set by ShowValues does not come
      // back here; the index itself is the applied value.
      connect(combo, &QComboBox::activated, this, [this, row](int index) { Apply(row, index); });
      return combo;
    }
    case TzvDimensionKind::Float: {
      auto* spin = new QDoubleSpinBox(parent);
      spin->setRange(-1e12, 1e12);
      // Values show and apply rounded to four decimals, for example 0.123456 as 0.1235.
      spin->setDecimals(4);
      connect(spin, &QDoubleSpinBox::editingFinished, this, [this, row, spin] { Apply(row, spin->value()); });
      return spin;
    }
  }
  return nullptr;
}

void TzvDimensionEditor::Rebuild() {
  fRows.clear();
  fBoxes.clear();
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(2, 2, 2, 2);
  for (DimensionPartyp* dims : fShown) {
    for (int g = 0; g < dims->GroupCount(); ++g) {
      DimensionGrouptyp& group = dims->Group(g);
      auto* box = new QGroupBox(content);
      auto* form = new QFormLayout(box);
      // Remembered so that ShowValues can retitle the box without a rebuild.
      fBoxes.push_back({dims, g, box});
      for (int i = 0; i < group.Count(); ++i) {
        Dimensiontyp& p = group.Parameter(i);
        const QString caption = ToQString(p.Caption());
        // The editor's lambdas copy the row before its editor exists; they need only the part,
        // group and index.
        Row row{dims, g, i, nullptr};
        row.editor = NewEditor(row, p, box);
        row.editor->setAccessibleName(caption);
        // The panel is narrow: the controls give way to its width.
        row.editor->setMinimumWidth(40);
        row.editor->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        form->addRow(caption, row.editor);
        fRows.push_back(row);
      }
      layout->addWidget(box);
    }
  }
  layout->addStretch(1);
  // The old controls go once the event loop is back: one of them may be inside its signal.
  if (QWidget* old = takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  fContent = content;
  // The scroll area takes ownership of the new content.
  setWidget(fContent);
  ShowValues();
}

void TzvDimensionEditor::ShowValues() {
  for (const Box& b : fBoxes)
    if (b.group < b.part->GroupCount()) b.box->setTitle(ToQString(b.part->Group(b.group).Title()));
  for (const Row& row : fRows) {
    Dimensiontyp* p = ParameterOf(row);
    if (!p) continue;
    // Blocks the editor's signals so that showing a value does not call Apply.
    const QSignalBlocker quiet(row.editor);
    if (auto* check = qobject_cast<QCheckBox*>(row.editor)) {
      // Sets the control only when the value differs, so a control already showing it is left
      // untouched.
      if (check->isChecked() != p->AsBoolean()) check->setChecked(p->AsBoolean());
    } else if (auto* spin = qobject_cast<QSpinBox*>(row.editor)) {
      if (spin->value() != p->AsInteger()) spin->setValue(p->AsInteger());
    } else if (auto* combo = qobject_cast<QComboBox*>(row.editor)) {
      if (combo->currentIndex() != p->AsInteger()) combo->setCurrentIndex(p->AsInteger());
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(row.editor)) {
      if (real->value() != p->Value()) real->setValue(p->Value());
    }
  }
}
