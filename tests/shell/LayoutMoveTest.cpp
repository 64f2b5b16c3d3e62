// Moving, turning and duplicating patterns in a layout window: the window's layout design
// manager runs the commands on the parts selected in the panel, and the points, datum and
// angle are typed into the docked "Select Point" forms.

#include "commands/PointCommands.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshPatternPart.h"
#include "design/TransformedPart.h"
#include "design/UnfoldDesign.h"
#include "layout/LayoutDesignManager.h"
#include "shell/DesignChildwin.h"
#include "shell/FormPresenter.h"
#include "shell/PatternToolbar.h"
#include "ui/SelectPointForm.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "../ui/QtTestApplication.h"
#include "LayoutTestSupport.h"
#include <gtest/gtest.h>

namespace {

// The point forms docked in the main window now (the hidden ones are gone once deferred
// deletions ran).
std::vector<TzvSelectPointForm*> Forms(QMainWindow& main) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  std::vector<TzvSelectPointForm*> forms;
  for (TzvSelectPointForm* form : main.findChildren<TzvSelectPointForm*>()) forms.push_back(form);
  return forms;
}

void TypePoint(TzvSelectPointForm& form, double x, double y) {
  form.PointX()->setText(QString::number(x));
  form.PointY()->setText(QString::number(y));
  form.EnterButton()->click();
}

void ExpectBox(const Partyp& part, double x0, double y0, double x1, double y1) {
  const TzvExtents box = part.Extents();
  EXPECT_NEAR(box.Min.x, x0, 1e-6);
  EXPECT_NEAR(box.Min.y, y0, 1e-6);
  EXPECT_NEAR(box.Max.x, x1, 1e-6);
  EXPECT_NEAR(box.Max.y, y1, 1e-6);
}

}  // namespace

TEST(LayoutMoveTest, MovesTurnsAndDuplicatesTheSelectedPatternThroughTheTypedPointForms) {
  TestApplication();
  QMainWindow main;
  TzvDockFormPresenter presenter(main);
  TPatternToolBarFrame frame;
  auto layout = UnfoldedLayout();
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->Count(), 2);
  TMDILayoutChild* window = frame.OpenLayoutDesign(std::move(layout));
  std::unique_ptr<TMDILayoutChild> owned(window);
  TzvLayoutDesignManager* manager = window->Manager();
  ASSERT_NE(manager, nullptr);
  TzvOperation* move = manager->FindOperation(&zvLayoutTags::MoveParts);
  TzvOperation* duplicate = manager->FindOperation(&zvLayoutTags::DuplicateParts);
  ASSERT_TRUE(move && duplicate);
  EXPECT_FALSE(move->IsEnabled());  // nothing selected
  EXPECT_FALSE(duplicate->IsEnabled());

  Assemblytyp* design = window->Design();
  Partyp* square = nullptr;
  Partyp* other = nullptr;
  for (int i = 1; i <= design->Count(); ++i) {
    const TmvVector size = design->Part(i)->Extents().Size();
    (std::abs(size.x - 100) < 1e-6 && std::abs(size.y - 100) < 1e-6 ? square : other) = design->Part(i);
  }
  ASSERT_TRUE(square && other);
  const TzvExtents otherBefore = other->Extents();
  const TmvPoint corner = square->Extents().Min;

  // Selecting in the panel enables the manager's operations.
  window->PanelDesign()->SetSelection({square});
  ASSERT_TRUE(move->IsEnabled());
  ASSERT_TRUE(duplicate->IsEnabled());

  // Move: the from point typed absolute (the square's corner), the to point relative (+50,
  // +20), turned by "<" twice with an increment of 45 degrees.
  move->Execute();
  EXPECT_FALSE(move->IsEnabled());  // the selection is not active while the move runs
  std::vector<TzvSelectPointForm*> forms = Forms(main);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]->Angle(), nullptr);  // the from point has no angle
  TypePoint(*forms[0], corner.x, corner.y);
  forms = Forms(main);
  ASSERT_EQ(forms.size(), 1u);
  TzvSelectPointForm& to = *forms[0];
  ASSERT_NE(to.Angle(), nullptr);
  ASSERT_NE(to.Datum(), nullptr);
  EXPECT_EQ(to.Datum()->currentText(), "Absolute");
  EXPECT_EQ(to.Increment()->text(), "5");
  to.Datum()->setCurrentIndex(1);
  emit to.Datum()->activated(1);
  to.Increment()->setText("45");
  emit to.Increment()->editingFinished();
  to.Anticlockwise()->click();
  to.Anticlockwise()->click();
  EXPECT_EQ(to.Angle()->text(), "90");
  // A bad number changes nothing: the fields show the model's values again.
  to.Increment()->setText("4x5");
  emit to.Increment()->editingFinished();
  EXPECT_EQ(to.Increment()->text(), "45");
  TypePoint(to, 50, 20);

  // The corner went to corner + (50, 20); the square turned 90 degrees anticlockwise about it.
  const double px = corner.x + 50, py = corner.y + 20;
  ExpectBox(*square, px - 100, py, px, py + 100);
  ExpectBox(*other, otherBefore.Min.x, otherBefore.Min.y, otherBefore.Max.x, otherBefore.Max.y);
  EXPECT_EQ(design->Count(), 2);
  EXPECT_TRUE(Forms(main).empty());
  EXPECT_EQ(manager->RunningCommand(), manager->SelectionCommand());
  ASSERT_TRUE(duplicate->IsEnabled());

  // Duplicate: the copy goes 300 up from the moved square, unturned; the source stays.
  duplicate->Execute();
  EXPECT_EQ(design->Count(), 3);
  forms = Forms(main);
  ASSERT_EQ(forms.size(), 1u);
  TypePoint(*forms[0], px - 100, py);
  forms = Forms(main);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0]->Angle()->text(), "0");  // a new command starts unturned
  TypePoint(*forms[0], px - 100, py + 300);
  ASSERT_EQ(design->Count(), 3);
  EXPECT_TRUE(Forms(main).empty());
  Partyp* copy = design->Part(3);
  EXPECT_NE(copy, square);
  ASSERT_NE(dynamic_cast<MeshPatternPartyp*>(copy), nullptr);
  // The copy is the moved square shifted by (0, 300), unturned: compare where both place two
  // local points (a copied pattern does not carry the flat mesh it draws).
  auto* placedSquare = dynamic_cast<TransformedPartyp*>(square);
  auto* placedCopy = dynamic_cast<TransformedPartyp*>(copy);
  ASSERT_TRUE(placedSquare && placedCopy);
  for (const TmvPoint local : {MakePoint(0, 0, 0), MakePoint(1, 0, 0)}) {
    const TmvPoint s = TransformPoint(placedSquare->GetTransform(), local);
    const TmvPoint c = TransformPoint(placedCopy->GetTransform(), local);
    EXPECT_NEAR(c.x, s.x, 1e-6);
    EXPECT_NEAR(c.y, s.y + 300, 1e-6);
  }
  ExpectBox(*square, px - 100, py, px, py + 100);
  EXPECT_EQ(manager->RunningCommand(), manager->SelectionCommand());
}
