// Every action of every window kind shows an icon, and inside one window two different
// operations never look alike; standard and own icons come from drawings compiled into the
// program, so they show without a desktop theme.
#include <QAction>
#include <QImage>
#include <QMap>
#include <QToolBar>

#include "ShellTestSupport.h"
#include "commands/AnimateDialogForm.h"
#include "ui/ActionIcons.h"
#include "ui/AnimateDialogBar.h"
#include "ui/StepperForm.h"
#include "ui/TranscriptWindow.h"

using shelltest::ShellTest;

namespace {

QImage Picture(const QIcon& icon, int size) {
  return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels a drawing actually covers (not transparent).
int CoveredPixels(const QImage& image) {
  int covered = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) covered += qAlpha(image.pixel(x, y)) > 0;
  return covered;
}

// Checks one window: every action has an icon, every tool-bar button is among the checked
// actions, and operations map to pictures one to one. Returns the number of operations seen.
int CheckWindow(QObject* window, const char* kind) {
  const QList<QAction*> actions = IconActions(window);
  for (QToolBar* bar : window->findChildren<QToolBar*>())
    for (QAction* a : bar->actions())
      if (!a->isSeparator()) EXPECT_TRUE(actions.contains(a)) << kind << ": tool button " << a->text().toStdString();
  QMap<QString, QImage> pictures;  // by operation
  for (QAction* a : actions) {
    const std::string name = a->objectName().toStdString();
    EXPECT_FALSE(a->icon().isNull()) << kind << ": " << name << " has no icon";
    if (a->icon().isNull()) continue;
    const QString operation = OperationOf(*a);
    const QImage picture = Picture(a->icon(), 24);
    if (pictures.contains(operation)) {
      EXPECT_TRUE(pictures[operation] == picture) << kind << ": two actions of " << operation.toStdString() << " differ";
      continue;
    }
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
      EXPECT_FALSE(it.value() == picture) << kind << ": " << operation.toStdString() << " and " << it.key().toStdString()
                                     << " share an icon";
    pictures.insert(operation, picture);
  }
  return int(pictures.size());
}

}  // namespace

class ActionIcons : public ShellTest {};

TEST_F(ActionIcons, TheMainWindowWithBothFramesHasOneIconPerOperation) {
  // The main window holds its own menus, the view-manipulation bar and the mesh and layout
  // frames: far more than a handful of operations must have been checked.
  EXPECT_GT(CheckWindow(main.get(), "main window"), 90);
}

TEST_F(ActionIcons, TheOtherWindowsHaveOneIconPerOperation) {
  TTranscriptWindowForm transcript;
  EXPECT_GE(CheckWindow(&transcript, "transcript"), 7);
  TzvStepperGUIForm stepper;
  EXPECT_GE(CheckWindow(&stepper, "stepper"), 7);
  TzvQtPlatform platform;  // the animation's timer
  TzvAnimateDialogForm form;
  TzvAnimateDialogBar bar(form);
  EXPECT_EQ(CheckWindow(&bar, "torch animation"), 8);
}

TEST_F(ActionIcons, OneNameMeansOneOperationExceptWhereTheWindowSaysOtherwise) {
  struct Case {
    QObject* owner;
    const char* name;
    const char* operation;
  } cases[] = {
      {main.get(), "WindowCascade1", "Cascade"},
      {main.get(), "RotateToolButton", "RotateView"},
      {main.get(), "HelpAbout1", "About"},
  };
  for (const Case& c : cases) {
    auto* a = c.owner->findChild<QAction*>(c.name);
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(OperationOf(*a), c.operation) << c.name;
  }
  // The layout window's "Cut" runs the torch; the transcript's cuts text: different pictures.
  QAction* torch = nullptr;
  for (QObject* frame : main->findChildren<QObject*>("TPatternToolBarFrame")) torch = frame->findChild<QAction*>("Cut1");
  ASSERT_NE(torch, nullptr);
  TTranscriptWindowForm transcript;
  QAction* cut = transcript.findChild<QAction*>("Cut1");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(OperationOf(*torch), "TorchCut");
  EXPECT_EQ(OperationOf(*cut), "Cut");
  EXPECT_NE(Picture(torch->icon(), 24), Picture(cut->icon(), 24));
}

TEST_F(ActionIcons, DrawingsAreDrawnAtEachSizeNotScaled) {
  // The 2x picture is a drawing of its own: it covers about four times the pixels of the 1x
  // one (a scaled-up 1x picture would too, but would also not match a fresh drawing; the
  // program icon and one action icon stand for all).
  for (const QIcon& icon : {ApplicationIcon(), OperationIcon("UnfoldAll")}) {
    ASSERT_FALSE(icon.isNull());
    const QImage small = Picture(icon, 24);
    const QImage large = Picture(icon, 48);
    ASSERT_EQ(large.size(), QSize(48, 48));
    EXPECT_GT(CoveredPixels(small), 24 * 24 / 20);
    EXPECT_NE(large, small.scaled(48, 48));
  }
  EXPECT_TRUE(OperationIcon("NoSuchOperation").isNull());
}
