#include "ui/DimensionEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

#include "design/DimensionPart.h"
#include "design/MeshPart.h"
#include "ui/QtPlatform.h"

TzvDimensionEditor::TzvDimensionEditor(QWidget* parent) : QScrollArea(parent) {
  setObjectName("PropertyEditor");
  setAccessibleName("Property Editor");
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  Reload();
}

void TzvDimensionEditor::SetParts(const std::vector<Partyp*>& parts) {
  fParts = parts;
  Reload();
}

void TzvDimensionEditor::Reload() {
  if (fRebuilding) return;
  fRebuilding = true;
  fContent = new QWidget;
  auto* layout = new QVBoxLayout(fContent);
  layout->setContentsMargins(2, 2, 2, 2);
  for (Partyp* part : fParts) {
    auto* dims = dynamic_cast<DimensionPartyp*>(part);
    if (!dims) continue;
    if (auto* mesh = dynamic_cast<MeshPartyp*>(part)) mesh->RefreshGroups();
    for (int g = 0; g < dims->GroupCount(); ++g) {
      DimensionGrouptyp& group = dims->Group(g);
      auto* box = new QGroupBox(ToQString(group.Title()), fContent);
      auto* form = new QFormLayout(box);
      for (int i = 0; i < group.Count(); ++i) {
        Dimensiontyp* p = &group.Parameter(i);
        const QString caption = ToQString(p->Caption());
        QWidget* editor = nullptr;
        // A change can rebuild the part's groups (a mode switch shows other parameters), so
        // the controls are rebuilt after the edit has been applied.
        auto applied = [this] { QTimer::singleShot(0, this, [this] { Reload(); }); };
        switch (p->Kind()) {
          case TzvDimensionKind::Boolean: {
            auto* check = new QCheckBox(box);
            check->setChecked(p->AsBoolean());
            connect(check, &QCheckBox::toggled, box, [p, applied](bool on) {
              p->SetValue(on ? 1.0 : 0.0);
              applied();
            });
            editor = check;
            break;
          }
          case TzvDimensionKind::Integer: {
            auto* spin = new QSpinBox(box);
            spin->setRange(std::numeric_limits<int>::min() / 2, std::numeric_limits<int>::max() / 2);
            spin->setValue(p->AsInteger());
            connect(spin, &QSpinBox::editingFinished, box, [p, spin, applied] {
              p->SetValue(spin->value());
              applied();
            });
            editor = spin;
            break;
          }
          case TzvDimensionKind::Option: {
            auto* combo = new QComboBox(box);
            for (const std::string& c : p->Choices()) combo->addItem(ToQString(c));
            combo->setCurrentIndex(p->AsInteger());
            connect(combo, &QComboBox::activated, box, [p, applied](int index) {
              p->SetValue(index);
              applied();
            });
            editor = combo;
            break;
          }
          case TzvDimensionKind::Float: {
            auto* spin = new QDoubleSpinBox(box);
            spin->setRange(-1e12, 1e12);
            spin->setDecimals(4);
            spin->setValue(p->Value());
            connect(spin, &QDoubleSpinBox::editingFinished, box, [p, spin, applied] {
              p->SetValue(spin->value());
              applied();
            });
            editor = spin;
            break;
          }
        }
        editor->setAccessibleName(caption);
        form->addRow(caption, editor);
      }
      layout->addWidget(box);
    }
  }
  layout->addStretch(1);
  setWidget(fContent);  // deletes the previous content
  fRebuilding = false;
}
