// The property editor from the user's side: with a part of an open model selected, every
// flatten field of the part is changed through its own control, as a click would, while the
// main window follows the design's changes (which reloads the editor inside the control's
// signal). Each change reaches the part, the editor shows it, and the controls stay usable.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>

#include "ShellTestSupport.h"
#include "design/MeshPart.h"
#include "design/MeshPartPatterns.h"
#include "shell/DesignChildwin.h"
#include "shell/MeshToolbar.h"
#include "ui/DimensionEditor.h"

using namespace shelltest;

namespace {

// The editor's control of the parameter with this caption in the part's flatten group.
template <class Control>
Control* Field(TzvDimensionEditor& editor, const QString& caption) {
  for (Control* c : editor.widget()->findChildren<Control*>())
    if (c->accessibleName() == caption && c->isVisibleTo(editor.widget())) return c;
  return nullptr;
}

// Chooses an item as the user does: the combo box reports it as activated.
void Choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

}  // namespace

TEST_F(ShellTest, ThePropertyEditorChangesEveryFlattenFieldOfTheSelectedPart) {
  TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(Library("dome.stl"));
  ASSERT_NE(window, nullptr);
  TMeshToolBarFrame::Instance()->Action("SelectAll1")->trigger();
  Settle();
  ASSERT_EQ(window->Selection().size(), 1u);
  auto* part = dynamic_cast<MeshPartyp*>(window->Selection().front());
  ASSERT_NE(part, nullptr);
  auto* editor = main->findChild<TzvDimensionEditor*>("PropertyEditor");
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(editor->Parts().size(), 1u);
  const TzvMESHOptionsData& o = part->Patterns().Options;
  ASSERT_EQ(o.LocalOptions, 1);

  struct Flag {
    const char* caption;
    bool TzvMESHOptionsData::*field;
  };
  for (Flag f : {Flag{"Curvature", &TzvMESHOptionsData::Curvature}, Flag{"Relaxation", &TzvMESHOptionsData::Relaxation},
                 Flag{"Auto Cut", &TzvMESHOptionsData::AutoCut}}) {
    for (int round = 0; round < 2; ++round) {
      QPointer<QCheckBox> box = Field<QCheckBox>(*editor, f.caption);
      ASSERT_TRUE(box) << f.caption;
      const bool before = o.*f.field;
      EXPECT_EQ(box->isChecked(), before) << f.caption;
      box->click();
      Settle();
      EXPECT_EQ(o.*f.field, !before) << f.caption;
      QCheckBox* shown = Field<QCheckBox>(*editor, f.caption);
      ASSERT_NE(shown, nullptr) << f.caption;
      EXPECT_EQ(shown->isChecked(), !before) << f.caption;
    }
  }

  struct Choice {
    const char* caption;
    std::uint8_t TzvMESHOptionsData::*field;
    int count;
  };
  for (Choice c : {Choice{"Passes", &TzvMESHOptionsData::Passes, 3}, Choice{"Unfold", &TzvMESHOptionsData::UnfoldType, 2}})
    for (int index = 0; index < c.count; ++index) {
      QComboBox* combo = Field<QComboBox>(*editor, c.caption);
      ASSERT_NE(combo, nullptr) << c.caption;
      EXPECT_EQ(combo->count(), c.count) << c.caption;
      const int next = (int(o.*c.field) + 1) % c.count;
      Choose(combo, next);
      Settle();
      EXPECT_EQ(int(o.*c.field), next) << c.caption;
      EXPECT_EQ(Field<QComboBox>(*editor, c.caption)->currentIndex(), next) << c.caption;
    }

  QDoubleSpinBox* thickness = Field<QDoubleSpinBox>(*editor, "Thickness");
  ASSERT_NE(thickness, nullptr);
  thickness->setValue(2.5);
  emit thickness->editingFinished();
  Settle();
  EXPECT_DOUBLE_EQ(o.Thickness, 2.5);

  // Global settings hide the part's own fields; Local shows them again with the part's values.
  QComboBox* options = Field<QComboBox>(*editor, "Options");
  ASSERT_NE(options, nullptr);
  Choose(options, 0);
  Settle();
  EXPECT_EQ(o.LocalOptions, 0);
  EXPECT_EQ(Field<QCheckBox>(*editor, "Curvature"), nullptr);
  Choose(Field<QComboBox>(*editor, "Options"), 1);
  Settle();
  EXPECT_EQ(o.LocalOptions, 1);
  ASSERT_NE(Field<QDoubleSpinBox>(*editor, "Thickness"), nullptr);
  EXPECT_DOUBLE_EQ(Field<QDoubleSpinBox>(*editor, "Thickness")->value(), 2.5);
}
