#include "shell/DesignChildwin.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "design/MeshPatternPart.h"
#include "design/SeamPartners.h"
#include "flatten/MeshFormProgresser.h"
#include "flatten/ZelMeshSettings.h"
#include "flatten/ZelMeshStrainMap.h"
#include "foundation/ZelOptions.h"
#include "design/MeshDesignManager.h"
#include "layout/LayoutDesignManager.h"
#include "shell/DesignToolbar.h"
#include "foundation/ZelLangbase.h"
#include "ui/DesignPanel.h"
#include "ui/OpenGLDesignPanel.h"
#include "ui/PagedPanel.h"
#include "ui/ProgressDialogs.h"
#include "ui/QtPlatform.h"
#include "views/ZelScreenPick.h"

/// Forwards a core signal to a function.
class TzvSignalRelay : public TzvEventObject {
 public:
  explicit TzvSignalRelay(std::function<void()> handler) : fHandler(std::move(handler)) {}
  void Fire(TzvEventObject*) {
    if (fHandler) fHandler();
  }

 private:
  std::function<void()> fHandler;
};

namespace {

constexpr TzvColor kSelectedColor = MakeColor(0, 220, 255);

// Passes every drawing on in one colour: the selected parts' highlight.
class TzvHighlightCADStream : public TzvWrapperCADStream {
 public:
  TzvHighlightCADStream(TzvCADStream* target, TzvColor color) : TzvWrapperCADStream(target), fColor(color) {
    target->SetColor(color);
  }
  void SetColor(TzvColor) override { Target()->SetColor(fColor); }

 private:
  TzvColor fColor;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

TzvPanelDesign::TzvPanelDesign(TzvDesignPanel* panel, std::unique_ptr<Assemblytyp> design,
                               std::function<void()> changed)
    : fPanel(panel), fDesign(design.get()), fChanged(std::move(changed)),
      fRelay(std::make_unique<TzvSignalRelay>([this] { OnDesignChanged(); })) {
  fPanel->Core().SetDesign(std::move(design));
  if (fDesign) fDesign->Connect(fRelay.get(), &TzvSignalRelay::Fire, Assemblytyp::SignalChanged);
}

TzvPanelDesign::~TzvPanelDesign() {
  fRelay.reset();  // stops listening before the design goes
  if (fPanel) fPanel->SetDrawFunction({});
}

bool TzvPanelDesign::IsSelected(const Partyp* part) const {
  return std::find(fSelection.begin(), fSelection.end(), part) != fSelection.end();
}

void TzvPanelDesign::SetSelection(std::vector<Partyp*> parts) {
  fSelection = std::move(parts);
  if (fPanel) fPanel->update();
  if (fChanged) fChanged();
}

void TzvPanelDesign::FollowManager(TzvEventObject& manager) {
  manager.Connect(fRelay.get(), &TzvSignalRelay::Fire, TzvDesignManager::SignalDesignChanged);
}

void TzvPanelDesign::SelectAll() {
  std::vector<Partyp*> all;
  for (int i = 1; fDesign && i <= fDesign->Count(); ++i) all.push_back(fDesign->Part(i));
  SetSelection(std::move(all));
}

// A part that left the design leaves the selection too.
void TzvPanelDesign::OnDesignChanged() {
  std::erase_if(fSelection, [this](Partyp* p) { return !fDesign || fDesign->IndexOf(p) == 0; });
  if (fPanel) fPanel->update();
  if (fChanged) fChanged();
  if (fEdited) fEdited();
}

Partyp* TzvPanelDesign::PartAt(double x, double y) const {
  if (!fDesign || !fPanel) return nullptr;
  const double tolerance = TzvOptionVariables::Instance().SelectionTolerance.Value();
  Partyp* best = nullptr;
  Partyp* around = nullptr;
  double bestDistance = tolerance;
  for (int i = 1; i <= fDesign->Count(); ++i) {
    TzvScreenPickStream pick(fPanel->View(), x, y);
    fDesign->Part(i)->Draw(pick);
    if (pick.Nearest() <= bestDistance) {
      bestDistance = pick.Nearest();
      best = fDesign->Part(i);
    }
    if (pick.Inside()) around = fDesign->Part(i);  // the last drawn lies on top
  }
  // A line within the tolerance wins; else the pattern whose outline holds the point.
  return best ? best : around;
}

void TzvPanelDesign::Draw(TzvCADStream& stream) const {
  if (!fDesign) return;
  for (int i = 1; i <= fDesign->Count(); ++i) {
    const Partyp* part = fDesign->Part(i);
    if (IsSelected(part)) {
      TzvHighlightCADStream highlight(&stream, kSelectedColor);
      part->Draw(highlight);
    } else {
      part->Draw(stream);
    }
  }
  DrawSeamPartners(stream, *fDesign, fSelection);
  DrawStrainMapLegend(stream);
}

// While the strain map shows, a page of patterns explains its colours below them.
void TzvPanelDesign::DrawStrainMapLegend(TzvCADStream& stream) const {
  if (!MeshSettings::DrawStrainMap()) return;
  bool patterns = false;
  for (int i = 1; i <= fDesign->Count() && !patterns; ++i)
    patterns = dynamic_cast<const MeshPatternPartyp*>(fDesign->Part(i)) != nullptr;
  if (!patterns) return;
  // The labels in the canvas's font colour: white on the panel's black.
  TzvCanvas* canvas = stream.View() ? stream.View()->Canvas() : nullptr;
  const TzvColor font = canvas ? canvas->FontColor() : zvColors::White;
  if (canvas) canvas->SetFontColor(zvColors::White);
  DrawStrainLegendBelow(stream, fDesign->Extents(), MeshSettings::StrainLimit());
  if (canvas) canvas->SetFontColor(font);
}

void PreparePanel(TzvPanelDesign& design, int viewIndex) {
  TzvDesignPanel* panel = design.Panel();
  panel->SetDrawFunction([&design](TzvCADStream& s) { design.Draw(s); });
  panel->SetPressHook([&design, panel](const TzvMouseEvent& e) {
    // In select mode a left click picks a part: alone, or added and removed with Ctrl or Shift.
    if (e.Button != zvLeftButton || panel->CADSystem().MouseMode(e.Shift) != TzvViewManipulator::SelectMode)
      return false;
    // Another command (zoom window, node mode, a move) takes the clicks while it runs.
    auto* manager = dynamic_cast<TzvPartDesignManager*>(panel->Core().DesignManager());
    if (manager && manager->RunningCommand() != manager->SelectionCommand()) return false;
    Partyp* part = design.PartAt(e.X, e.Y);
    std::vector<Partyp*> selection = design.Selection();
    if (e.Shift.Ctrl) {
      if (part && design.IsSelected(part))
        std::erase(selection, part);
      else if (part)
        selection.push_back(part);
    } else {
      selection.clear();
      if (part) selection.push_back(part);
    }
    design.SetSelection(std::move(selection));
    // Held down on a selected part, the press may become a drag of the selection.
    if (part && design.IsSelected(part)) panel->Core().ArmPartDrag(e);
    return true;
  });
  panel->CADSystem().View().SetViewDirection(viewIndex);
  panel->CADSystem().ZoomExtents();
}

// ---------------------------------------------------------------------------------------------

TMDIDesignChild::TMDIDesignChild(bool paged, QWidget* parent)
    : TMDICADChild(paged, parent), fWork(new TzvDesignWork(*this)) {
  setObjectName("TMDIDesignChild");
  connect(fWork, &TzvDesignWork::Changed, this, [this] {
    UpdateCaption();
    if (TzvMainFormUtility::Instance()) TzvMainFormUtility::Instance()->UpdateControls();
  });
  if (PagedPanel())
    connect(PagedPanel(), &QTabWidget::currentChanged, this, [this] { Changed(); });
}

TMDIDesignChild::~TMDIDesignChild() {
  fPages.clear();
  fMain.reset();
}

void TMDIDesignChild::SetDesign(std::unique_ptr<Assemblytyp> design) {
  fMain = std::make_unique<TzvPanelDesign>(Panel(), std::move(design), [this] { Changed(); });
  fMain->SetEditedHook([this] { fWork->DesignEdited(); });
  auto manager = TzvOperationsObject::Make<TzvMeshDesignManager>(fMain->Design());
  manager->SetProgress(&MeshProgresser());
  Panel()->Core().SetDesignManager(std::move(manager));
  fMain->FollowManager(*Manager());
  Manager()->StartSelection(TzvSelectMultipleObjectsCommand::Toggle);
  PreparePanel(*fMain, TzvOptionVariables::Instance().DesignViewDefault.Value());
  // The shaded solid on the page beside "Design"; it collects the design again when it is
  // shown after a change.
  if (PagedPanel() && TzvOptionVariables::Instance().DisplaySolids.Value() &&
      !PagedPanel()->findChild<TzvOpenGLDesignPanel*>()) {
    auto* solid = new TzvOpenGLDesignPanel;
    solid->SetDesign(fMain->Design());
    PagedPanel()->insertTab(1, solid, ToQString(ZelText(TzvTextKey::SOLID_STR)));
    connect(this, &TMDIDesignChild::DesignChanged, solid, &TzvOpenGLDesignPanel::MarkChanged);
  }
}

TzvPanelDesign* TMDIDesignChild::ActiveDesign() const {
  if (PagedPanel()) {
    TzvDesignPanel* active = PagedPanel()->ActivePanel();
    for (const auto& page : fPages)
      if (page->Panel() == active) return page.get();
  }
  return fMain.get();
}

const std::vector<Partyp*>& TMDIDesignChild::Selection() const {
  static const std::vector<Partyp*> none;
  return fMain ? fMain->Selection() : none;
}

TzvMeshDesignManager* TMDIDesignChild::Manager() const {
  return dynamic_cast<TzvMeshDesignManager*>(Panel()->Core().DesignManager());
}

TzvMeshFormProgresser& TMDIDesignChild::MeshProgresser() {
  if (!fProgresser) fProgresser = NewMeshFormProgresser();
  return *fProgresser;
}

void TMDIDesignChild::ShowDesign() { Panel()->CADSystem().ZoomExtents(); }

void MakeLayoutManager(TzvPanelDesign& design) {
  TzvDesignCADPanel& core = design.Panel()->Core();
  core.SetDesignManager(TzvOperationsObject::Make<TzvLayoutDesignManager>(design.Design()));
  design.FollowManager(*core.DesignManager());
  LayoutManager(design)->StartSelection(TzvSelectMultipleObjectsCommand::Toggle);
}

TzvLayoutDesignManager* LayoutManager(const TzvPanelDesign& design) {
  return design.Panel() ? dynamic_cast<TzvLayoutDesignManager*>(design.Panel()->Core().DesignManager()) : nullptr;
}

void SyncManagerSelection(const TzvPanelDesign& design) {
  TzvLayoutDesignManager* manager = LayoutManager(design);
  if (manager && manager->RunningCommand() == manager->SelectionCommand()) manager->SetSelection(design.Selection());
}

TzvPanelDesign* TMDIDesignChild::AddPatternPage(const QString& caption, std::unique_ptr<Assemblytyp> design,
                                                TDesignToolBarFrame* layoutFrame) {
  auto* panel = new TzvDesignPanel;
  ++fUnfoldPages;
  // A second unfold gets a page of its own name, never a second tab of the same name.
  const QString name = fUnfoldPages == 1 ? caption : caption + " " + QString::number(fUnfoldPages);
  fLayoutFrame = layoutFrame;
  PagedPanel()->AddPage(name, panel);
  fPages.push_back(std::make_unique<TzvPanelDesign>(panel, std::move(design), [this] { Changed(); }));
  TzvPanelDesign* page = fPages.back().get();
  page->SetEditedHook([this] { fWork->DesignEdited(); });
  MakeLayoutManager(*page);
  PreparePanel(*page, TzvViewManager::XY);
  Changed();
  fWork->DesignEdited();
  return page;
}

TzvPanelDesign* TMDIDesignChild::ActivePatternPage() const {
  if (!PagedPanel()) return nullptr;
  TzvDesignPanel* active = PagedPanel()->ActivePanel();
  for (const auto& page : fPages)
    if (page->Panel() == active) return page.get();
  return nullptr;
}

void TMDIDesignChild::RemovePatternPage(TzvPanelDesign* page) {
  const auto found = std::find_if(fPages.begin(), fPages.end(), [page](const auto& p) { return p.get() == page; });
  if (found == fPages.end()) return;
  TzvDesignPanel* panel = page->Panel();
  fPages.erase(found);  // stops drawing before the panel and its design go
  if (PagedPanel()) PagedPanel()->removeTab(PagedPanel()->indexOf(panel));
  delete panel;
  Changed();
  fWork->DesignEdited();
}

TDesignToolBarFrame* TMDIDesignChild::PageFrame() const {
  return fLayoutFrame && ActivePatternPage() ? fLayoutFrame : Frame();
}

void TMDIDesignChild::UpdateCaption() {
  QString title = windowTitle();
  if (title.endsWith(" *")) title.chop(2);
  // A project names the window after itself, like an opened model names it after the file.
  if (!fWork->ProjectFile().empty()) title = ToQString(ZelText(TzvTextKey::MESH_DESIGN_STR)) + ": " + PanelTitle();
  setWindowTitle(title + (fWork->IsModified() ? " *" : ""));
}

QString TMDIDesignChild::Title() const {
  return TMDICADChild::Title() + (fWork->IsModified() ? " *" : "");
}

TzvCloseAnswer TMDIDesignChild::ConfirmChanges() { return fWork->ConfirmClose(); }

QString TMDIDesignChild::PanelTitle() const {
  if (!fWork->ProjectFile().empty()) return ToQString(std::filesystem::path(fWork->ProjectFile()).filename().string());
  return FileName().empty() ? ToQString(Design() ? Design()->Name() : std::string()) : ToQString(FileName());
}

// The manager's commands work on the parts selected in the "Design" page while the selection
// command runs (a running mode keeps its part).
void TMDIDesignChild::Changed() {
  if (TzvMeshDesignManager* manager = Manager(); manager && fMain && manager->RunningCommand() == manager->SelectionCommand())
    manager->SetSelection(fMain->Selection());
  for (const auto& page : fPages) SyncManagerSelection(*page);
  emit DesignChanged();
  if (TzvMainFormUtility::Instance()) TzvMainFormUtility::Instance()->DesignChanged(this);
}

// ---------------------------------------------------------------------------------------------

TMDILayoutChild::TMDILayoutChild(QWidget* parent) : TMDICADChild(false, parent) {
  setObjectName("TMDILayoutChild");
}

TMDILayoutChild::~TMDILayoutChild() { fDesign.reset(); }

void TMDILayoutChild::SetDesign(std::unique_ptr<Assemblytyp> design) {
  fDesign = std::make_unique<TzvPanelDesign>(Panel(), std::move(design), [this] { Changed(); });
  // A layout window's changes belong to the work of the design window it was unfolded from.
  fDesign->SetEditedHook([this] {
    if (TzvDesignWork* work = WorkOf(this)) work->DesignEdited();
  });
  MakeLayoutManager(*fDesign);
  PreparePanel(*fDesign, TzvViewManager::XY);
  Changed();
}

TzvLayoutDesignManager* TMDILayoutChild::Manager() const {
  return dynamic_cast<TzvLayoutDesignManager*>(Panel()->Core().DesignManager());
}

// The manager's commands work on the parts selected in the panel; a running move keeps the
// parts it started with.
void TMDILayoutChild::Changed() {
  if (fDesign) SyncManagerSelection(*fDesign);
  emit DesignChanged();
  if (TzvMainFormUtility::Instance()) TzvMainFormUtility::Instance()->DesignChanged(this);
}

QString TMDILayoutChild::Title() const {
  int number = 1;
  QString masterFile;
  if (TMDICADChild* master = Master()) {
    for (int i = 0; i < master->DependentCount(); ++i)
      if (master->Dependent(i) == this) number = i + 1;
    masterFile = ToQString(master->FileName());
  }
  return Kind() + ": " + QString::number(number) + " of [" + masterFile + "]";
}
