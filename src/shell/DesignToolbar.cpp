#include "shell/DesignToolbar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <filesystem>

#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "shell/CADChildwin.h"
#include "shell/DesignWork.h"
#include "shell/ZelStartLog.h"
#include "ui/DesignPanel.h"
#include "ui/QtPlatform.h"
#include "ui/UiTexts.h"
#include "ui/UnfoldTexts.h"

namespace {
TzvMainFormUtility* gMain = nullptr;
}

TzvMainFormUtility* TzvMainFormUtility::Instance() { return gMain; }
void TzvMainFormUtility::SetInstance(TzvMainFormUtility* utility) { gMain = utility; }

std::vector<TzvToolbarInstance>& ToolbarRegistry() {
  static std::vector<TzvToolbarInstance> registry;
  return registry;
}

void RegisterFrameClass(std::function<TDesignToolBarFrame*(QWidget* parent)> create) {
  ToolbarRegistry().push_back({std::move(create), nullptr});
}

TDesignToolBarFrame::TDesignToolBarFrame(const QString& kind, QWidget* parent) : QWidget(parent), fKind(kind) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addStretch(1);
}

TDesignToolBarFrame::~TDesignToolBarFrame() { qDeleteAll(fMenus); }

QAction* TDesignToolBarFrame::Action(const QString& name) const { return findChild<QAction*>(name); }

int TDesignToolBarFrame::PreferredHeight() const { return sizeHint().height(); }

QMenu* TDesignToolBarFrame::AddMenu(const QString& title, const QString& name) {
  // The main window's menu bar shows the frame's menus while the frame is active; they belong
  // to the frame (which also makes them part of the main window's translated texts).
  auto* menu = new QMenu(title, this);
  menu->setObjectName(name);
  fMenus.append(menu);
  return menu;
}

QAction* TDesignToolBarFrame::AddMenuAction(QMenu* menu, const QString& name, const QString& caption,
                                            const QString& hint, const QKeySequence& key) {
  QAction* a = Action(name);
  if (!a) a = NewAction(name, caption, hint, key);
  menu->addAction(a);
  return a;
}

QMenu* TDesignToolBarFrame::AddSubMenu(QMenu* menu, const QString& title, const QString& name) {
  QMenu* s = menu->addMenu(title);
  s->setObjectName(name);
  return s;
}

void TDesignToolBarFrame::AddPanMenu(QMenu* view) {
  QMenu* pan = AddSubMenu(view, "Pan", "Pan1");
  AddMenuAction(pan, "PanLeft1", "Pan Left", "Pan Left", QKeySequence("Ctrl+L"));
  AddMenuAction(pan, "PanRight1", "Pan Right", ToQString(ZelText(TzvTextKey::PAN_RIGHT_STR)), QKeySequence("Ctrl+R"));
  AddMenuAction(pan, "PanUp1", "Pan Up", ToQString(ZelText(TzvTextKey::PAN_UP_STR)), QKeySequence("Ctrl+U"));
  AddMenuAction(pan, "PanDown1", "Pan Down", ToQString(ZelText(TzvTextKey::PAN_DOWN_STR)), QKeySequence("Ctrl+D"));
}

void TDesignToolBarFrame::AddStrainMapAction(QMenu* view) {
  QAction* map = AddMenuAction(view, "StrainMap1", UiText(zvUnfoldTexts::StrainMap),
                               UiText(zvUnfoldTexts::ShowStrainMap));
  Bind(map, [] { return TzvOptionVariables::Instance().DrawMeshStrainMap.Value(); },
       [] {
         TzvBooleanGlobalVariable& shown = TzvOptionVariables::Instance().DrawMeshStrainMap;
         shown.SetValue(!shown.Value());
         if (TMDICADChild* window = Main() ? Main()->ActiveDesignWindow() : nullptr)
           for (TzvDesignPanel* panel : window->findChildren<TzvDesignPanel*>()) panel->update();
       },
       TzvControlMode::Tick);
}

QToolBar* TDesignToolBarFrame::AddToolBar(const QString& name) {
  auto* bar = new QToolBar(name, this);
  bar->setObjectName(name);
  bar->setIconSize(QSize(24, 24));
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  auto* layout = static_cast<QHBoxLayout*>(this->layout());
  layout->insertWidget(layout->count() - 1, bar);
  fToolBars.append(bar);
  return bar;
}

QAction* TDesignToolBarFrame::NewAction(const QString& name, const QString& caption, const QString& hint,
                                        const QKeySequence& shortcut) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  if (!hint.isEmpty()) {
    action->setToolTip(hint);
    action->setStatusTip(hint);
  }
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  // Help context of every menu item of the frame.
  action->setWhatsThis("9999");
  return action;
}

void TDesignToolBarFrame::Bind(QAction* action, std::function<bool()> condition, std::function<void()> run,
                               TzvControlMode mode) {
  if (mode == TzvControlMode::Tick || mode == TzvControlMode::Untick) action->setCheckable(true);
  connect(action, &QAction::triggered, this, [this, action, condition, run, mode] {
    // A ticked control's condition only shows its state (the option it toggles); the others
    // guard their operation.
    if (mode == TzvControlMode::Tick || condition()) run();
    if (Main()) Main()->UpdateControls();
    (void)action;
  });
  fBindings.push_back({action, std::move(condition), mode});
}

void TDesignToolBarFrame::AddUndoActions(QMenu* edit) {
  QAction* undo = AddMenuAction(edit, "Undo1", ToQString(ZelText(TzvTextKey::UNDO_STR)),
                                ToQString(ZelText(TzvTextKey::UNDO_LAST_DESIGN_CHANGE_STR)), QKeySequence("Ctrl+Z"));
  QAction* redo = AddMenuAction(edit, "Redo1", ToQString(ZelText(TzvTextKey::REDO_STR)), {},
                                QKeySequence("Ctrl+Shift+Z"));
  edit->addSeparator();
  // The condition also shows the name of the change on the item, so the menu always reads
  // what a click would do.
  Bind(undo,
       [this, undo] {
         TzvDesignWork* work = WorkOf(ActiveWindow());
         undo->setText(work ? work->UndoText() : ToQString(ZelText(TzvTextKey::UNDO_STR)));
         return work && work->CanUndo();
       },
       [this] {
         if (TzvDesignWork* work = WorkOf(ActiveWindow())) work->Undo();
       });
  Bind(redo,
       [this, redo] {
         TzvDesignWork* work = WorkOf(ActiveWindow());
         redo->setText(work ? work->RedoText() : ToQString(ZelText(TzvTextKey::REDO_STR)));
         return work && work->CanRedo();
       },
       [this] {
         if (TzvDesignWork* work = WorkOf(ActiveWindow())) work->Redo();
       });
}

void TDesignToolBarFrame::RecordChanges() {
  for (QAction* action : findChildren<QAction*>()) {
    if (action->objectName() == "Undo1" || action->objectName() == "Redo1") continue;
    // Connected after the action's own operation, so it runs once the operation has.
    connect(action, &QAction::triggered, this, [this, action] {
      // An action that opened a window of another frame (an unfold into a layout window of
      // its own) changed the work that window belongs to.
      TMDICADChild* window = ActiveWindow();
      if (!window && Main()) window = Main()->ActiveDesignWindow();
      if (TzvDesignWork* work = WorkOf(window)) work->ControlRan(action->text());
    });
  }
}

void TDesignToolBarFrame::Handle(QAction* action, std::function<void()> run) {
  connect(action, &QAction::triggered, this, [run] {
    run();
    if (Main()) Main()->UpdateControls();
  });
}

void TDesignToolBarFrame::UpdateControls() {
  // Refreshing the panel's operations announces itself, which asks for this update again.
  static bool updating = false;
  if (updating) return;
  updating = true;
  // The active window's panel drives the controls bound to operations components.
  if (TMDICADChild* window = ActiveWindow()) {
    TzvDesignPanel* panel = window->ActivePanel() ? window->ActivePanel() : window->Panel();
    if (panel) panel->Core().RefreshOperations();
  }
  for (const Binding& b : fBindings) {
    const bool holds = b.condition();
    switch (b.mode) {
      case TzvControlMode::Enable: b.action->setEnabled(holds); break;
      case TzvControlMode::Show: b.action->setVisible(holds); break;
      case TzvControlMode::Tick: b.action->setChecked(holds); break;
      case TzvControlMode::Untick: b.action->setChecked(!holds); break;
    }
  }
  updating = false;
}

TMDICADChild* TDesignToolBarFrame::ActiveWindow() const {
  TMDICADChild* w = Main() ? Main()->ActiveDesignWindow() : nullptr;
  // A window's own frame keeps working on it while a page of another frame is in front.
  return w && (w->Frame() == this || w->PageFrame() == this) ? w : nullptr;
}

void TDesignToolBarFrame::CreateBaseActions() {
  auto always = [] { return true; };
  auto main = [](void (TzvMainFormUtility::*op)()) { return [op] { (Main()->*op)(); }; };
  Bind(NewAction("New1", "New", ToQString(ZelText(TzvTextKey::NEW_STR)), QKeySequence::New),
       [] { return TzvStartLogLibrary::NewLibrary().Count() > 0; },
       [] { Main()->ShowStartDialog(TzvStartLogLibrary::NewLibrary()); }, TzvControlMode::Show);
  Bind(NewAction("Open1", "Open", ToQString(ZelText(TzvTextKey::OPEN_STR)), QKeySequence::Open),
       [] { return TzvStartLogLibrary::OpenLibrary().Count() > 0; },
       [] { Main()->ShowStartDialog(TzvStartLogLibrary::OpenLibrary()); }, TzvControlMode::Show);
  Bind(NewAction("Cascade1", "Cascade", ToQString(ZelText(TzvTextKey::CASCADE_STR))), always,
       main(&TzvMainFormUtility::Cascade));
  Bind(NewAction("TileHorizontally1", "Tile Horizontally", ToQString(ZelText(TzvTextKey::TILEHORIZONTALLY_STR))),
       always, main(&TzvMainFormUtility::TileHorizontally));
  Bind(NewAction("TileVertically1", "Tile Vertically", ToQString(ZelText(TzvTextKey::TILEVERTICALLY_STR))), always,
       main(&TzvMainFormUtility::TileVertically));
  Bind(NewAction("MinimizeAll1", "Minimize All", ToQString(ZelText(TzvTextKey::MINIMIZEALL_STR))), always,
       main(&TzvMainFormUtility::MinimizeAll));
  Bind(NewAction("ArrangeAll1", "Arrange All", ToQString(ZelText(TzvTextKey::ARRANGEALL_STR))), always,
       main(&TzvMainFormUtility::ArrangeAll));
  Bind(NewAction("Exit1", "Exit", ToQString(ZelText(TzvTextKey::EXIT_STR))), always, main(&TzvMainFormUtility::Exit));
  Bind(NewAction("Close1", "Close", ToQString(ZelText(TzvTextKey::CLOSE_STR))), always,
       main(&TzvMainFormUtility::CloseActive));
  Bind(NewAction("CloseAll1", "Close All", ToQString(ZelText(TzvTextKey::CLOSEALL_STR))), always,
       main(&TzvMainFormUtility::CloseAll));
  Bind(NewAction("SaveAll1", "Save All", ToQString(ZelText(TzvTextKey::SAVEALL_STR))), always,
       main(&TzvMainFormUtility::SaveAll));
  Bind(NewAction("ShowEditor1", "Show Editor", ToQString(ZelText(TzvTextKey::TOGGLEEDITORVISIBILITY_STR))),
       [] { return Main()->EditorVisible(); }, [] { Main()->ToggleEditorVisibility(); }, TzvControlMode::Tick);
}

std::string TDesignToolBarFrame::ChangeToDesignExtension(const std::string& name) const {
  return std::filesystem::path(name).replace_extension(".dxf").string();
}

std::vector<TzvFileFilter> TDesignToolBarFrame::DesignFileFilter() const {
  return {{FromQString(UiText(zvUiTexts::AnyFiles)), {"*.*"}}};
}

std::vector<TzvFileFilter> TDesignToolBarFrame::DxfFilter() { return {{FromQString(UiText(zvUiTexts::DxfFiles)), {"*.dxf"}}}; }

std::vector<TzvFileFilter> TDesignToolBarFrame::TextFilter() {
  return {{FromQString(UiText(zvUiTexts::TextFiles)), {"*.txt"}}};
}

std::string TDesignToolBarFrame::DialogTitle(const char* actionName) {
  QAction* action = Action(actionName);
  return action ? FromQString(action->text().remove('&')) : std::string();
}

bool TDesignToolBarFrame::SaveAsDialog(TMDICADChild& window) {
  std::string name = ChangeToDesignExtension(window.FileName());
  if (!TzvPlatform::Dialogs().SaveFileName(FromQString(UiText(zvUiTexts::SaveAsTitle)), name, DesignFileFilter(), name)) return false;
  if (std::filesystem::exists(name) &&
      TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "",
                                     SubstituteText(ZelText(TzvTextKey::FILE_ALREADY_EXISTS_STR), {name}),
                                     TzvMessageButtons::YesNo) != TzvAnswer::Yes)
    return false;
  std::string error;
  if (!SaveDesignAs(window, name, error)) {
    TzvPlatform::Dialogs().Message(TzvMessageKind::Error, "", error, TzvMessageButtons::Ok);
    return false;
  }
  return true;
}

bool TDesignToolBarFrame::SaveWindow(TMDICADChild& window) {
  if (window.FileName().empty() || !CanSave(window)) return SaveAsDialog(window);
  std::string error;
  if (SaveDesignAs(window, window.FileName(), error)) return true;
  TzvPlatform::Dialogs().Message(TzvMessageKind::Error, "", error, TzvMessageButtons::Ok);
  return false;
}

bool TDesignToolBarFrame::CanClose(TMDICADChild& window) {
  if (!AskToSave) {
    if (!AskToExit) return true;
    const std::string ask = SubstituteText(ZelText(TzvTextKey::EXIT_THE_DESIGN_STR), {FromQString(fKind)});
    return TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "", ask, TzvMessageButtons::YesNo) ==
           TzvAnswer::Yes;
  }
  std::string ask = ZelText(TzvTextKey::SAVE_FILE_STR);
  if (!window.FileName().empty()) ask += "<" + window.FileName() + ">?";
  switch (TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "", ask, TzvMessageButtons::YesNoCancel)) {
    case TzvAnswer::No: return true;
    case TzvAnswer::Yes: return SaveWindow(window);
    default: return false;
  }
}
