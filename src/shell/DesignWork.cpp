#include "shell/DesignWork.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <filesystem>

#include "design/MeshDesignManager.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "layout/LayoutDesignManager.h"
#include "layout/PrintPagesIcon.h"
#include "platform/TzvPlatform.h"
#include "shell/DesignChildwin.h"
#include "shell/PatternToolbar.h"
#include "ui/DesignPanel.h"
#include "ui/PagedPanel.h"
#include "ui/QtPlatform.h"

namespace {

QString T(TzvTextKey key) { return ToQString(ZelText(key)); }

const QEvent::Type kFirstLookEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

std::size_t UndoLimitBytes() {
  const long megabytes = std::max<long>(TzvOptionVariables::Instance().UndoMemory.Value(), 1);
  return static_cast<std::size_t>(megabytes) << 20;
}

// The layout windows that depend on the design window, in the order they were opened.
std::vector<TMDILayoutChild*> LayoutWindows(const TMDIDesignChild& window) {
  std::vector<TMDILayoutChild*> windows;
  for (int i = 0; i < window.DependentCount(); ++i)
    if (auto* layout = qobject_cast<TMDILayoutChild*>(window.Dependent(i)); layout && !layout->Closing())
      windows.push_back(layout);
  return windows;
}

bool CommandRunsIn(TzvPartDesignManager* manager) {
  return manager && manager->RunningCommand() && manager->RunningCommand() != manager->SelectionCommand();
}

// Replaces the parts of a shown design by those of a read one (the design object stays: the
// panel, its manager and its listeners keep it).
void Refill(TzvPanelDesign& shown, Assemblytyp& read) {
  shown.UnselectAll();
  shown.Design()->Clear();
  shown.Design()->TakeAll(read);
  shown.Design()->NotifyChanged();
}

void ApplyGrid(TzvPrintPagesIcon* icon, const std::optional<TzvProjectPageGrid>& grid) {
  if (!icon || !grid) return;
  icon->SetPageSize(grid->PageHeight, grid->PageWidth);
  icon->SetWide(grid->Wide);
  icon->SetHigh(grid->High);
  icon->SetFollowsLayout(grid->FollowsLayout);
}

std::optional<TzvProjectPageGrid> GridOf(const TzvPrintPagesIcon* icon) {
  if (!icon) return std::nullopt;
  return TzvProjectPageGrid{icon->Wide(), icon->High(), icon->PageHeight(), icon->PageWidth(), icon->FollowsLayout()};
}

TzvPrintPagesIcon* IconOf(const TzvDesignPanel* panel) {
  TPatternToolBarFrame* frame = TPatternToolBarFrame::Instance();
  return frame && panel ? frame->PagesIcon(panel) : nullptr;
}

std::optional<TzvProjectNest> NestOf(const TzvDesignPanel* panel) {
  TPatternToolBarFrame* frame = TPatternToolBarFrame::Instance();
  return frame && panel ? frame->Nest(panel) : std::nullopt;
}

// The layout of a page or window shows the project's grid and nest.
void ApplyLayoutState(const TzvDesignPanel* panel, const TzvProjectLayout& layout) {
  ApplyGrid(IconOf(panel), layout.Grid);
  if (TPatternToolBarFrame* frame = TPatternToolBarFrame::Instance()) frame->SetNest(panel, layout.Nest);
}

}  // namespace

TzvDesignWork::TzvDesignWork(TMDIDesignChild& window) : QObject(&window), fWindow(window), fHistory(UndoLimitBytes()) {}

TzvDesignWork::~TzvDesignWork() = default;

std::string TzvDesignWork::Snapshot() const {
  if (!fWindow.Design()) return {};
  std::vector<TzvProjectLayoutRef> layouts;
  for (int i = 0; i < fWindow.PatternPageCount(); ++i) {
    TzvPanelDesign* page = fWindow.PatternPage(i);
    const int tab = fWindow.PagedPanel()->indexOf(page->Panel());
    layouts.push_back({FromQString(fWindow.PagedPanel()->tabText(tab)), page->Design(), GridOf(IconOf(page->Panel())), false,
                       NestOf(page->Panel())});
  }
  for (TMDILayoutChild* layout : LayoutWindows(fWindow))
    layouts.push_back({FromQString(layout->Kind()), layout->Design(), GridOf(IconOf(layout->Panel())), true,
                       NestOf(layout->Panel())});
  return WriteProject(fWindow.FileName(), *fWindow.Design(), layouts);
}

void TzvDesignWork::Apply(TzvProject& project) {
  fApplying = true;
  if (fWindow.FileName().empty() && !project.ModelFile.empty()) fWindow.SetFileName(project.ModelFile);
  Refill(*fWindow.MainDesign(), *project.Design);
  std::vector<TzvProjectLayout*> pages, windows;
  for (TzvProjectLayout& layout : project.Layouts) (layout.OwnWindow ? windows : pages).push_back(&layout);
  // Pages are refilled in place, added or removed to match; a window without pages shows the
  // layouts in windows of their own.
  if (!fWindow.PagedPanel()) {
    windows.insert(windows.begin(), pages.begin(), pages.end());
    pages.clear();
  }
  while (fWindow.PatternPageCount() > static_cast<int>(pages.size()))
    fWindow.RemovePatternPage(fWindow.PatternPage(fWindow.PatternPageCount() - 1));
  TPatternToolBarFrame* frame = TPatternToolBarFrame::Instance();
  for (std::size_t i = 0; i < pages.size(); ++i) {
    TzvPanelDesign* page = nullptr;
    if (static_cast<int>(i) < fWindow.PatternPageCount()) {
      page = fWindow.PatternPage(static_cast<int>(i));
      Refill(*page, *pages[i]->Layout);
    } else {
      page = fWindow.AddPatternPage(ToQString(pages[i]->Caption), std::move(pages[i]->Layout), frame);
      if (frame) frame->AttachLayout(*page);
    }
    fWindow.PagedPanel()->setTabText(fWindow.PagedPanel()->indexOf(page->Panel()), ToQString(pages[i]->Caption));
    ApplyLayoutState(page->Panel(), *pages[i]);
  }
  std::vector<TMDILayoutChild*> shown = LayoutWindows(fWindow);
  for (std::size_t i = windows.size(); i < shown.size(); ++i) shown[i]->CloseQuietly();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    TMDICADChild* target = nullptr;
    if (i < shown.size()) {
      Refill(*shown[i]->PanelDesign(), *windows[i]->Layout);
      target = shown[i];
    } else if (frame) {
      target = frame->OpenLayoutDesign(std::move(windows[i]->Layout), &fWindow);
    }
    if (!target) continue;
    ApplyLayoutState(target->Panel(), *windows[i]);
    target->Panel()->update();
  }
  fWindow.Panel()->update();
  fApplying = false;
}

// ---- changes and undo

bool TzvDesignWork::CommandRuns(bool faceModeToo) const {
  // Face mode edits the design while it runs (each deletion is a change of its own); the other
  // commands (node mode, a move) make one change when they end.
  TzvMeshDesignManager* manager = fWindow.Manager();
  if (CommandRunsIn(manager) && (faceModeToo || !manager->IsFaceModeRunning())) return true;
  for (TMDILayoutChild* layout : LayoutWindows(fWindow))
    if (CommandRunsIn(layout->Manager())) return true;
  return false;
}

void TzvDesignWork::ControlRan(const QString& caption) {
  // Only a control that changed something or started a command names the next change (a zoom
  // or a view button does neither).
  if (fDirty || CommandRuns()) {
    QString name = caption;
    name.remove('&');
    if (name.endsWith("...")) name.chop(3);
    fPending = name.trimmed();
  }
  Commit();
}

void TzvDesignWork::Commit() {
  fCommitQueued = false;
  if (fApplying || CommandRuns() || !fWindow.Design()) return;
  if (!fStarted) {
    // The first look after the window was filled: the state every change starts from.
    fStarted = true;
    fHistory.Reset(Snapshot());
    fSaved = fStartsSaved ? fHistory.Current() : std::string();
    fDirty = false;
    emit Changed();
    return;
  }
  if (!fDirty) return;
  fDirty = false;
  // Named after the control that made it; face mode changes a design only by deleting faces;
  // a change without a control (a part's setting in the property editor) is just a change.
  QString name = fPending;
  if (TzvMeshDesignManager* manager = fWindow.Manager(); manager && manager->IsFaceModeRunning())
    name = T(TzvTextKey::DELETE_FACES_ACTION_STR);
  if (name.isEmpty()) name = T(TzvTextKey::DESIGN_CHANGE_ACTION_STR);
  if (fHistory.Commit(FromQString(name), Snapshot())) {
    fPending.clear();
    emit Changed();
  }
}

void TzvDesignWork::DesignEdited() {
  if (fApplying) return;
  fDirty = true;
  CommitLater();
}

void TzvDesignWork::CommitLater() {
  if (fCommitQueued || fApplying) return;
  fCommitQueued = true;
  QTimer::singleShot(0, this, [this] {
    if (fCommitQueued) Commit();
  });
}

// Restoring replaces the parts a running command holds: only between commands.
bool TzvDesignWork::CanUndo() const { return fHistory.CanUndo() && !CommandRuns(true); }
bool TzvDesignWork::CanRedo() const { return fHistory.CanRedo() && !CommandRuns(true); }

QString TzvDesignWork::UndoText() const {
  return fHistory.CanUndo() ? ToQString(SubstituteText(ZelText(TzvTextKey::UNDO_ACTION_STR), {fHistory.UndoName()}))
                            : T(TzvTextKey::UNDO_STR);
}

QString TzvDesignWork::RedoText() const {
  return fHistory.CanRedo() ? ToQString(SubstituteText(ZelText(TzvTextKey::REDO_ACTION_STR), {fHistory.RedoName()}))
                            : T(TzvTextKey::REDO_STR);
}

void TzvDesignWork::Restore(const std::string& state) {
  TzvProject project;
  std::string error;
  // The states are this program's own bytes: a failure here is a fault, shown, never hidden.
  if (!ReadProject(state, FromQString(fWindow.windowTitle()), project, error)) {
    TzvPlatform::Dialogs().Message(TzvMessageKind::Error, "", error, TzvMessageButtons::Ok);
    return;
  }
  Apply(project);
}

bool TzvDesignWork::Undo() {
  Commit();  // a change not looked at yet is recorded first, so it is the one undone
  if (!CanUndo()) return false;
  Restore(*fHistory.Undo());
  emit Changed();
  return true;
}

bool TzvDesignWork::Redo() {
  if (!CanRedo()) return false;
  Restore(*fHistory.Redo());
  emit Changed();
  return true;
}

// ---- saving

bool TzvDesignWork::IsModified() const { return fStarted && fHistory.Current() != fSaved; }

void TzvDesignWork::Open(TzvProject& project, const std::string& projectFile) {
  Apply(project);
  fProjectFile = projectFile;
  StartFresh(!projectFile.empty());
}

void TzvDesignWork::Forget(bool saved) {
  fHistory.SetLimit(UndoLimitBytes());
  fStarted = false;
  fStartsSaved = saved;
  fPending.clear();
  fDirty = false;
}

void TzvDesignWork::StartFresh(bool saved) {
  Forget(saved);
  Commit();
}

void TzvDesignWork::StartFreshAfterPaint() {
  Forget(true);
  QWidget* panel = fWindow.Panel();
  if (!panel || !panel->isVisible()) {
    Commit();
    return;
  }
  panel->installEventFilter(this);
}

bool TzvDesignWork::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && watched == fWindow.Panel()) {
    // Posted during the paint, the look is taken once the paint has ended.
    watched->removeEventFilter(this);
    QCoreApplication::postEvent(this, new QEvent(kFirstLookEvent));
  }
  return false;
}

void TzvDesignWork::customEvent(QEvent* event) {
  if (event->type() == kFirstLookEvent && !fStarted) Commit();
}

bool TzvDesignWork::Save(const std::string& fileName, std::string& error) {
  Commit();
  const std::string state = fHistory.Current().empty() ? Snapshot() : fHistory.Current();
  if (!SaveProjectBytes(fileName, state, error)) return false;
  fProjectFile = fileName;
  fSaved = state;
  emit Changed();
  return true;
}

bool TzvDesignWork::SaveInteractively(bool askName) {
  std::string name = fProjectFile;
  if (askName || name.empty()) {
    // Suggested: the model's name with the project extension, beside the model.
    name = fProjectFile.empty() && !fWindow.FileName().empty()
               ? std::filesystem::path(fWindow.FileName()).replace_extension(kProjectExtension).string()
               : fProjectFile;
    const std::vector<TzvFileFilter> filters = {{ZelText(TzvTextKey::PROJECT_FILES_STR), {"*.ovenna"}}};
    if (!TzvPlatform::Dialogs().SaveFileName(ZelText(TzvTextKey::SAVE_PROJECT_STR), name, filters, name)) return false;
    if (!IsProjectFileName(name)) name += kProjectExtension;
  }
  std::string error;
  if (Save(name, error)) return true;
  TzvPlatform::Dialogs().Message(TzvMessageKind::Error, "", error, TzvMessageButtons::Ok);
  return false;
}

TzvCloseAnswer TzvDesignWork::ConfirmClose() {
  Commit();
  if (!IsModified()) return TzvCloseAnswer::Unchanged;
  // Named as the caption names it, without the changed mark.
  QString caption = fWindow.windowTitle();
  if (caption.endsWith(" *")) caption.chop(2);
  const std::string title = FromQString(caption);
  const std::string ask = SubstituteText(ZelText(TzvTextKey::SAVE_CHANGES_STR), {title});
  switch (TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, "", ask, TzvMessageButtons::SaveDiscardCancel)) {
    case TzvAnswer::Yes: return SaveInteractively(false) ? TzvCloseAnswer::Close : TzvCloseAnswer::Stay;
    case TzvAnswer::No: return TzvCloseAnswer::Close;
    default: return TzvCloseAnswer::Stay;
  }
}

TzvDesignWork* WorkOf(TMDICADChild* window) {
  if (auto* design = qobject_cast<TMDIDesignChild*>(window)) return design->Work();
  if (auto* layout = qobject_cast<TMDILayoutChild*>(window))
    if (auto* master = qobject_cast<TMDIDesignChild*>(layout->Master())) return master->Work();
  return nullptr;
}
