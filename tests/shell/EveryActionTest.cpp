// Every control of every kind of window, pressed in turn, leaves the program whole: a model is
// opened and unfolded, then each action of the menus, tool bars and pop-up menu shown for a
// window kind is triggered, every page tab is brought to the front and every property editor
// field is changed. Modal dialogs are closed as the user would close them (Cancel or Escape),
// message boxes and file dialogs are answered by the scripted platform. After each step the
// windows, their designs, selections and the property editor must still agree, every drawing
// panel must paint, and no dialog may be left open. A step that closed the window or emptied
// the design is followed by a fresh window of the same kind.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <filesystem>
#include <map>
#include <set>

#include "ShellTestSupport.h"
#include "design/MeshPatternPart.h"
#include "shell/DesignChildwin.h"
#include "shell/DesignWork.h"
#include "shell/MeshToolbar.h"
#include "shell/PatternToolbar.h"
#include "ui/DesignPanel.h"
#include "ui/DimensionEditor.h"
#include "ui/PagedPanel.h"
#include "ui/ProgressDialogs.h"
#include "ui/QtPrinter.h"

using namespace shelltest;

namespace {

// Closes whatever modal dialog or pop-up menu comes up, shortly after it shows: the user
// pressing Cancel. Progress windows are left alone (closing them would cancel the work).
class DialogCloser {
 public:
  DialogCloser() {
    fTimer.setInterval(5);
    QObject::connect(&fTimer, &QTimer::timeout, [this] { CloseOne(); });
    fTimer.start();
  }
  int closed = 0;

 private:
  void CloseOne() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      ++closed;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || qobject_cast<TzvProgressWindow*>(modal)) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->done(QDialog::Rejected);
    else modal->close();
    ++closed;
  }
  QTimer fTimer;
};

enum class Kind { DesignPage, UnfoldPage, UnfoldPageUnselected, LayoutWindow, NoWindow };

const char* Name(Kind kind) {
  switch (kind) {
    case Kind::DesignPage: return "mesh window, Design page";
    case Kind::UnfoldPage: return "mesh window, Unfold page";
    case Kind::UnfoldPageUnselected: return "mesh window, Unfold page with no pattern selected";
    case Kind::LayoutWindow: return "layout window";
    case Kind::NoWindow: return "no window";
  }
  return "";
}

void CollectMenu(QMenu* menu, std::vector<QPointer<QAction>>& actions) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu()) CollectMenu(a->menu(), actions);
    else actions.emplace_back(a);
  }
}

class EveryAction : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The shaded page's GL widget cannot be shown on the offscreen platform.
    TzvOptionVariables::Instance().DisplaySolids.SetValue(false);
    TzvOptionVariables::Instance().SaveConfiguration.SetValue(false);
    QApplication::setQuitOnLastWindowClosed(false);
    // Printing goes to a file, never to a printer of the machine.
    TzvQtPrinter::Global().SetPdfFile(ToQString((SettingsFolder() / "every_action.pdf").string()));
  }

  QList<TMDICADChild*> Windows() const {
    QList<TMDICADChild*> windows;
    for (QMdiSubWindow* w : main->MdiArea()->subWindowList())
      if (auto* c = qobject_cast<TMDICADChild*>(w); c && !c->Closing()) windows.append(c);
    return windows;
  }

  TMDIDesignChild* MeshWindow() const {
    for (TMDICADChild* w : Windows())
      if (auto* m = qobject_cast<TMDIDesignChild*>(w)) return m;
    return nullptr;
  }

  TMDILayoutChild* LayoutWindow() const {
    for (TMDICADChild* w : Windows())
      if (auto* l = qobject_cast<TMDILayoutChild*>(w)) return l;
    return nullptr;
  }

  // Whether the program is in the state the kind needs: its window in front, its design not
  // empty, its parts selected.
  bool Ready(Kind kind) const {
    auto* active = qobject_cast<TMDICADChild*>(main->MdiArea()->activeSubWindow());
    switch (kind) {
      case Kind::NoWindow: return Windows().isEmpty();
      case Kind::DesignPage: {
        TMDIDesignChild* w = MeshWindow();
        return w && active == w && w->Design() && !w->Design()->IsEmpty() && w->ActiveDesign() == w->MainDesign() &&
               !w->Selection().empty();
      }
      case Kind::UnfoldPage:
      case Kind::UnfoldPageUnselected: {
        // The user's road: the part selected on the Design page, then unfolded.
        TMDIDesignChild* w = MeshWindow();
        return w && active == w && w->PatternPageCount() > 0 && w->ActiveDesign() != w->MainDesign() &&
               w->ActiveDesign()->Design() && !w->ActiveDesign()->Design()->IsEmpty() && !w->Selection().empty() &&
               w->ActiveDesign()->Selection().empty() == (kind == Kind::UnfoldPageUnselected);
      }
      case Kind::LayoutWindow: {
        TMDILayoutChild* w = LayoutWindow();
        return w && active == w && w->Design() && !w->Design()->IsEmpty() && !w->PanelDesign()->Selection().empty();
      }
    }
    return false;
  }

  // Brings the program into the kind's state, from scratch when it is not there.
  void Prepare(Kind kind) {
    main->UpdateControls();
    if (Ready(kind)) return;
    // Changed work is discarded (the question about it answered Discard); the other exit
    // questions are answered Yes by the scripted dialogs.
    for (TMDICADChild* w : Windows()) {
      if (auto* mesh = qobject_cast<TMDIDesignChild*>(w); mesh && mesh->Work()) {
        mesh->Work()->Commit();
        if (mesh->Work()->IsModified()) platform.dialogs.answers.push_back(TzvAnswer::No);
      }
      w->close();
    }
    platform.dialogs.answers.clear();
    Settle();
    ASSERT_TRUE(Windows().isEmpty()) << Name(kind);
    if (kind == Kind::NoWindow) return;
    TMDIDesignChild* window = TMeshToolBarFrame::Instance()->OpenDesignFile(Library(kModel));
    ASSERT_NE(window, nullptr);
    window->MainDesign()->SelectAll();
    if (kind != Kind::DesignPage) {
      TzvOptionVariables::Instance().AdditionalCADPages.SetValue(kind != Kind::LayoutWindow);
      main->UpdateControls();
      TMeshToolBarFrame::Instance()->UnfoldAll();
      TzvOptionVariables::Instance().AdditionalCADPages.SetValue(true);
      Settle();
    }
    if (kind == Kind::LayoutWindow) {
      TMDILayoutChild* layout = LayoutWindow();
      ASSERT_NE(layout, nullptr);
      main->MdiArea()->setActiveSubWindow(layout);
      Settle();
      layout->PanelDesign()->SelectAll();
    } else if (kind != Kind::DesignPage) {
      window->PagedPanel()->setCurrentIndex(window->PagedPanel()->count() - 1);
      Settle();
      if (kind == Kind::UnfoldPage) window->ActiveDesign()->SelectAll();
    }
    Settle();
    main->UpdateControls();
    ASSERT_TRUE(Ready(kind)) << Name(kind);
  }

  // Every action the user can reach in this state: the menu bar's menus, the tool bars shown
  // and the active frame's pop-up menu.
  std::vector<QPointer<QAction>> Actions() const {
    std::vector<QPointer<QAction>> actions;
    for (QAction* top : main->menuBar()->actions())
      if (top->menu()) CollectMenu(top->menu(), actions);
    for (QToolBar* bar : main->findChildren<QToolBar*>())
      if (bar->isVisibleTo(main.get()))
        for (QAction* a : bar->actions())
          if (!a->isSeparator() && !a->menu()) actions.emplace_back(a);
    if (auto* active = qobject_cast<TMDICADChild*>(main->MdiArea()->activeSubWindow()); active && active->PageFrame())
      if (auto* popup = active->PageFrame()->findChild<QMenu*>("MultipleSelectedPopupMenu"))
        CollectMenu(popup, actions);
    if (TMeshToolBarFrame* mesh = TMeshToolBarFrame::Instance(); mesh && MeshWindow() == main->MdiArea()->activeSubWindow())
      CollectMenu(mesh->MultipleSelectedPopupMenu(), actions);
    std::set<QAction*> seen;
    std::vector<QPointer<QAction>> unique;
    for (auto& a : actions)
      if (seen.insert(a.data()).second) unique.push_back(a);
    return unique;
  }

  // The windows, designs, selections, menus and the property editor agree; every panel paints.
  void ExpectConsistent(const std::string& step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    auto* active = qobject_cast<TMDICADChild*>(main->MdiArea()->activeSubWindow());
    std::set<const Partyp*> selectable;
    for (TMDICADChild* w : Windows()) {
      EXPECT_NE(w->Frame(), nullptr);
      std::vector<TzvPanelDesign*> designs;
      if (auto* mesh = qobject_cast<TMDIDesignChild*>(w)) {
        ASSERT_NE(mesh->Design(), nullptr);
        designs.push_back(mesh->MainDesign());
        for (int i = 0; i < mesh->PatternPageCount(); ++i) designs.push_back(mesh->PatternPage(i));
      } else if (auto* layout = qobject_cast<TMDILayoutChild*>(w)) {
        ASSERT_NE(layout->Design(), nullptr);
        designs.push_back(layout->PanelDesign());
        EXPECT_TRUE(layout->Master() == nullptr || Windows().contains(layout->Master()));
      }
      for (TzvPanelDesign* d : designs)
        for (Partyp* part : d->Selection()) {
          EXPECT_GT(d->Design()->IndexOf(part), 0) << "a selected part is not in its design";
          if (w == active) selectable.insert(part);
        }
      for (TzvDesignPanel* panel : w->findChildren<TzvDesignPanel*>()) {
        if (panel->isVisibleTo(w)) {
          EXPECT_FALSE(panel->grab().isNull());
        }
      }
    }
    auto* editor = main->findChild<TzvDimensionEditor*>("PropertyEditor");
    ASSERT_NE(editor, nullptr);
    for (Partyp* part : editor->Parts()) EXPECT_TRUE(selectable.count(part)) << "the editor shows a part not selected";
    // The menus are those of the frame serving the page in front.
    if (active && active->PageFrame()) {
      ASSERT_FALSE(active->PageFrame()->Menus().isEmpty());
      EXPECT_TRUE(main->menuBar()->actions().contains(active->PageFrame()->Menus().first()->menuAction()));
    }
  }

  // No two actions offered together answer the same key.
  void ExpectDistinctShortcuts(Kind kind) {
    std::map<QKeySequence, QString> owners;
    for (const auto& a : Actions()) {
      if (!a || !a->isVisible()) continue;
      for (const QKeySequence& key : a->shortcuts()) {
        const auto [it, added] = owners.emplace(key, a->objectName());
        EXPECT_TRUE(added || it->second == a->objectName())
            << Name(kind) << ": " << key.toString().toStdString() << " is both " << it->second.toStdString() << " and "
            << a->objectName().toStdString();
      }
    }
  }

  // Changes every control of the property editor once. The controls are found anew after each
  // change (a mode switch shows other fields); the last one not changed yet goes next, so that
  // a group's mode (its first field) changes after the fields it would hide.
  void ChangeEditorFields(Kind kind) {
    auto* editor = main->findChild<TzvDimensionEditor*>("PropertyEditor");
    std::set<QString> changed;
    for (;;) {
      Prepare(kind);
      if (HasFatalFailure()) return;
      QWidget* field = nullptr;
      for (QWidget* w : editor->widget()->findChildren<QWidget*>())
        if ((qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) &&
            !changed.count(w->accessibleName()))
          field = w;
      if (!field) return;
      changed.insert(field->accessibleName());
      const std::string step = std::string(Name(kind)) + ", editor field " + field->accessibleName().toStdString();
      if (auto* check = qobject_cast<QCheckBox*>(field)) {
        check->click();
      } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        const int next = (combo->currentIndex() + 1) % std::max(combo->count(), 1);
        combo->setCurrentIndex(next);
        emit combo->activated(next);
      } else if (auto* spin = qobject_cast<QSpinBox*>(field)) {
        spin->setValue(spin->value() + 1);
        emit spin->editingFinished();
      } else if (auto* real = qobject_cast<QDoubleSpinBox*>(field)) {
        real->setValue(real->value() + 0.5);
        emit real->editingFinished();
      }
      Settle();
      ExpectConsistent(step);
      ++fieldsChanged;
    }
  }

  void BringEveryTabForward(Kind kind) {
    Prepare(kind);
    TMDIDesignChild* window = MeshWindow();
    if (!window || !window->PagedPanel()) return;
    for (int i = 0; i < window->PagedPanel()->count(); ++i) {
      window->PagedPanel()->setCurrentIndex(i);
      Settle();
      ExpectConsistent(std::string(Name(kind)) + ", tab " + window->PagedPanel()->tabText(i).toStdString());
    }
  }

  static constexpr const char* kModel = "funnel.obj";
  int fieldsChanged = 0;
};

}  // namespace

TEST_F(EveryAction, EveryControlOfEveryWindowKindLeavesTheProgramConsistent) {
  DialogCloser closer;
  std::map<Kind, int> triggered;
  for (Kind kind : {Kind::DesignPage, Kind::UnfoldPage, Kind::UnfoldPageUnselected, Kind::LayoutWindow, Kind::NoWindow}) {
    Prepare(kind);
    ASSERT_FALSE(HasFatalFailure()) << Name(kind);
    ExpectDistinctShortcuts(kind);
    const std::vector<QPointer<QAction>> actions = Actions();
    EXPECT_GT(actions.size(), kind == Kind::NoWindow ? 5u : 40u) << Name(kind);
    for (const QPointer<QAction>& action : actions) {
      Prepare(kind);
      ASSERT_FALSE(HasFatalFailure()) << Name(kind);
      if (!action || !action->isEnabled()) continue;
      const std::string step = std::string(Name(kind)) + ": " + action->objectName().toStdString() + " (" +
                               action->text().toStdString() + ")";
      action->trigger();
      Settle();
      // A command the action started (move, snap, zoom window) is cancelled as Escape would.
      if (TMDICADChild* w = main->ActiveDesignWindow(); w && w->ActivePanel() && w->ActivePanel()->Core().DesignManager()) {
        TzvKeyEvent escape;
        escape.Key = TzvDesignCADPanel::KeyEscape;
        w->ActivePanel()->Core().KeyDown(escape);
      }
      Settle();
      ExpectConsistent(step);
      ++triggered[kind];
    }
    if (kind == Kind::DesignPage || kind == Kind::UnfoldPage || kind == Kind::UnfoldPageUnselected) {
      ChangeEditorFields(kind);
      BringEveryTabForward(kind);
    }
  }
  for (Kind kind : {Kind::DesignPage, Kind::UnfoldPage, Kind::UnfoldPageUnselected, Kind::LayoutWindow, Kind::NoWindow})
    EXPECT_GT(triggered[kind], kind == Kind::NoWindow ? 3 : 30) << Name(kind);
  // The mesh part's flatten fields (options, thickness, curvature, passes, unfold, relaxation,
  // auto cut) and draw fields (draw options, mesh lines, border); the patterns have none.
  EXPECT_GE(fieldsChanged, 10);
  // The options window, the start dialog, the printer dialogs and the about box came up.
  EXPECT_GT(closer.closed, 5);
}
