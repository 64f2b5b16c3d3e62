/*
 * Three cooperating pieces serve a design window. TzvPartsManager follows one design through its
 * Changed signal and deletion watch. It rebuilds the displayed parts and selection groups from it
 * and queues the manager's finisher after each change. TzvCursorPlane keeps an axis plane at a
 * depth and maps screen points onto it. TzvDesignManager owns both, emits selection, file name and
 * design signals, reaches the panel for the view and redraws, and writes text reports;
 * TzvCommandDesignManager adds a command stack refreshed on each design change.
 */
#include "design/DesignManager.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "design/DesignCADPanel.h"
#include "foundation/ZelStream.h"
#include "views/ZelView.h"

// ---------------------------------------------------------------- parts manager

TzvPartsManager::TzvPartsManager(TzvFinisher* changed) : fChanged(changed) {}

// Disconnects from the design and stops watching it before the manager goes.
TzvPartsManager::~TzvPartsManager() { SetDesign(nullptr); }

void TzvPartsManager::SetDesign(Assemblytyp* design) {
  // The same design is only refreshed, without connecting again.
  if (design == fDesign) {
    Refresh();
    return;
  }
  if (fDesign) {
    fDesign->Disconnect(this, &TzvPartsManager::OnDesignChanged, Assemblytyp::SignalChanged);
    fDesign->UnwatchDeletion(this);
  }
  fDesign = design;
  if (fDesign) {
    fDesign->Connect(this, &TzvPartsManager::OnDesignChanged, Assemblytyp::SignalChanged);
    fDesign->WatchDeletion(this);
  }
  Refresh();
}

void TzvPartsManager::Refresh() {
  fDisplayed.Clear();
  if (fDesign)
    for (int i = 1; i <= fDesign->Count(); ++i) fDisplayed.Add(fDesign->Part(i));
  // Parts that are no longer displayed leave every group.
  for (TzvPartsList& group : fGroups)
    for (int i = group.Count(); i-- > 0;)
      if (!fDisplayed.Contains(group.ItemAt(i))) group.Extract(i);
  // Unselected is rebuilt last as the displayed parts minus Selected and Third, so it never shares
  // a part with either.
  RecomputeUnselected();
}

void TzvPartsManager::RecomputeUnselected() {
  fGroups[Unselected].Clear();
  for (Partyp* part : fDisplayed)
    if (!fGroups[Selected].Contains(part) && !fGroups[Third].Contains(part)) fGroups[Unselected].Add(part);
}

void TzvPartsManager::SetSelection(const std::vector<Partyp*>& parts) {
  fGroups[Selected].Clear();
  // Hidden parts and duplicates are skipped; e.g. {a, a, x} with x not displayed selects only a.
  for (Partyp* part : parts)
    if (fDisplayed.Contains(part) && !fGroups[Selected].Contains(part)) fGroups[Selected].Add(part);
  RecomputeUnselected();
}

void TzvPartsManager::OnDesignChanged() {
  Refresh();
  // The finisher is enqueued, not called, so the manager's OnFinish runs later on the current
  // processor.
  if (fChanged) TzvProcessorManager::Instance().EnqueueOnCurrent(fChanged);
}

void TzvPartsManager::SupporterDeleting(TzvEventObject* supporter) {
  if (supporter != fDesign) return;
  // The design is being deleted, so only the pointer is dropped and the displayed parts emptied.
  fDesign = nullptr;
  Refresh();
}

// ---------------------------------------------------------------- cursor plane

void TzvCursorPlane::SetPlaneKind(Kind kind) {
  // The same kind emits nothing; SetDepth emits on every call.
  if (kind == fKind) return;
  fKind = kind;
  Emit(SignalChanged, TzvArguments::Of(this));
}

void TzvCursorPlane::SetDepth(double depth) {
  fDepth = depth;
  Emit(SignalChanged, TzvArguments::Of(this));
}

double TzvCursorPlane::Across(const TmvPoint& p) const {
  // The coordinate along the plane's normal: z for XY, y for XZ, x otherwise.
  return fKind == XY ? p.z : fKind == XZ ? p.y : p.x;
}

TmvPoint TzvCursorPlane::WithAcross(const TmvPoint& p, double value) const {
  TmvPoint q = p;
  (fKind == XY ? q.z : fKind == XZ ? q.y : q.x) = value;
  return q;
}

bool TzvCursorPlane::ScreenToPlane(const TzvView& view, double x, double y, TmvPoint& point) const {
  const TmvPoint onScreen = view.Unproject(MakePoint(x, y, 0.0));
  const TmvLine line = view.ViewLineThrough(onScreen);
  const TmvVector normal = fKind == XY ? MakeVector(0, 0, 1) : fKind == XZ ? MakeVector(0, 1, 0) : MakeVector(1, 0, 0);
  const double along = Dot(line.direction, normal);
  // A view line parallel to the plane never meets it; `point` is left unchanged.
  if (IsZero(along)) return false;
  // Solves Dot(start + t·direction, normal) = depth; e.g. XY at depth 5, start z 10, direction z
  // −2 gives t = 2.5.
  const double t = (fDepth - Dot(MakeVector(line.start.x, line.start.y, line.start.z), normal)) / along;
  point = Offset(line.start, Scale(line.direction, t));
  point = WithAcross(point, fDepth);  // exactly on the plane
  return true;
}

// ---------------------------------------------------------------- design manager

TzvDesignManager::TzvDesignManager(Assemblytyp* design, std::uint8_t options)
    : fOptions(options), fFinisher(new TzvFinisher(this)), fCursorPlane(new TzvCursorPlane) {
  // The finisher calls OnFinish; the parts manager gets it, so design changes queue that call.
  fFinisher->SetCallback(TzvFinisher::Callback::Method(this, &TzvDesignManager::OnFinish));
  fParts.reset(new TzvPartsManager(fFinisher.get()));
  fCursorPlane->Connect(this, &TzvDesignManager::OnPlaneChanged, TzvCursorPlane::SignalChanged);
  // The design is set last, once the finisher and the plane exist.
  fParts->SetDesign(design);
}

TzvDesignManager::~TzvDesignManager() {
  // Stops watching the panel's deletion before the members go.
  SetPanel(nullptr);
  fParts.reset();
  fFinisher.reset();
}

void TzvDesignManager::SetDesign(Assemblytyp* design) {
  fParts->SetDesign(design);
  NotifyDesignChanged();
  Redraw();
}

void TzvDesignManager::SetFileName(std::string name) {
  fFileName = std::move(name);
  Emit(SignalFileNameChanged, TzvArguments::Of(this));
}

Partyp* TzvDesignManager::SingleSelectedPart() const {
  // Null unless exactly one part is selected.
  return SelectedParts().Count() == 1 ? SelectedParts().At(0) : nullptr;
}

void TzvDesignManager::SetSelection(const std::vector<Partyp*>& parts) {
  fParts->SetSelection(parts);
  // SingleSelection is emitted before SelectionChanged, and only for a one-part selection.
  if (Partyp* single = SingleSelectedPart()) EmitValues(SignalSingleSelection, this, single);
  Emit(SignalSelectionChanged, TzvArguments::Of(this));
  NotifyConditionsChanged();
}

void TzvDesignManager::SetPanel(TzvDesignCADPanel* panel) {
  // Deletion watching moves with the pointer, so SupporterDeleting clears fPanel when the panel is
  // destroyed first.
  if (panel == fPanel) return;
  if (fPanel) fPanel->UnwatchDeletion(this);
  fPanel = panel;
  if (fPanel) fPanel->WatchDeletion(this);
}

// Null while no panel is set.
TzvView* TzvDesignManager::View() const { return fPanel ? &fPanel->View() : nullptr; }

void TzvDesignManager::SupporterDeleting(TzvEventObject* supporter) {
  if (supporter == fPanel) fPanel = nullptr;
}

void TzvDesignManager::NotifyDesignChanged() {
  Emit(SignalDesignChanged, TzvArguments::Of(this));
  NotifyConditionsChanged();
}

void TzvDesignManager::Redraw() {
  if (!fPanel) return;
  // Picking is dropped before the repaint, since the parts may have changed.
  fPanel->InvalidatePicking();
  fPanel->Redraw();
}

namespace {

void ReportPart(TzvStream& stream, const Partyp& part) {
  // Writes the part's class, ID and owner class, then, indented, its link-node set's class and,
  // one level deeper, each node's class.
  std::string line = part.ClassName();
  line += part.Owner() ? " [ID:" : "[ID:";
  line += std::to_string(part.ID());
  line += part.Owner() ? " Owner:" + part.Owner()->ClassName() + "]" : std::string(" Owner:nil]");
  stream.WriteLine(line);
  stream.Indent();
  const LinkNodeSetyp& nodes = part.LinkNodes();
  stream.WriteLine(nodes.ClassName());
  stream.Indent();
  for (int i = 0; i < nodes.Count(); ++i) stream.WriteLine(nodes.Node(i).ClassName());
  stream.Outdent();
  stream.Outdent();
}

}  // namespace

void TzvDesignManager::ReportDesign(TzvStream& stream) const {
  const Assemblytyp* design = Design();
  // Writes nothing without a design; each part's lines sit one level deeper than the design line.
  if (!design) return;
  stream.EndLine();
  stream.Indent();
  stream.WriteLine("Manager:" + ClassName());
  stream.WriteLine(design->ClassName());
  for (int i = 1; i <= design->Count(); ++i) {
    stream.Indent();
    ReportPart(stream, *design->Part(i));
    stream.Outdent();
  }
  stream.Outdent();
  stream.EndLine();
}

void TzvDesignManager::ReportSelected(TzvStream& stream) const {
  const Assemblytyp* design = Design();
  if (!design) return;
  stream.EndLine();
  stream.WriteLine("Manager:" + ClassName());
  int sets = 0;
  // Counts the parts with at least one link node for the header; the loop below lists only those
  // parts' node sets.
  for (int i = 1; i <= design->Count(); ++i)
    if (design->Part(i)->LinkNodes().Count() > 0) ++sets;
  stream.WriteLine(design->ClassName() + " [Node-Sets:" + std::to_string(sets) + "]");
  for (int i = 1; i <= design->Count(); ++i) {
    const LinkNodeSetyp& nodes = design->Part(i)->LinkNodes();
    if (nodes.Count() == 0) continue;
    stream.WriteLine(nodes.ClassName());
    stream.Indent();
    for (int n = 0; n < nodes.Count(); ++n) stream.WriteLine(nodes.Node(n).ClassName());
    stream.Outdent();
  }
  stream.EndLine();
}

std::string TzvDesignManager::TemporaryFolder() {
  // TEMP wins when set and non-empty; then the library's temp directory; /tmp when that fails.
  if (const char* temp = std::getenv("TEMP"); temp && *temp) return temp;
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return error ? std::string("/tmp") : folder.string();
}

std::string TzvDesignManager::TemporaryExportFileName(const std::string& folderName) {
  namespace fs = std::filesystem;
  const fs::path folder = folderName.empty() ? fs::path(TemporaryFolder()) : fs::path(folderName);
  static constexpr std::string_view kStem = "_TBtoCAD_TEMP";
  std::error_code error;
  // Removes earlier exports in the folder, meaning regular files whose names start with the stem
  // and end in .dxf; errors while listing or removing are ignored.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() >= kStem.size() + 4 && name.compare(0, kStem.size(), kStem) == 0 &&
        name.compare(name.size() - 4, 4, ".dxf") == 0 && it->is_regular_file()) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The stem gets milliseconds, seconds, minutes and hour, unpadded; e.g. 7 ms at 14:05:09 gives
  // _TBtoCAD_TEMP79514.dxf.
  const long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::string stamp = std::to_string(ms) + std::to_string(local.tm_sec) + std::to_string(local.tm_min) +
                            std::to_string(local.tm_hour);
  return (folder / (std::string(kStem) + stamp + ".dxf")).string();
}

// ---------------------------------------------------------------- command design manager

TzvCommandDesignManager::TzvCommandDesignManager(Assemblytyp* design, std::uint8_t options)
    : TzvDesignManager(design, options), fCommands(std::make_unique<TzvCommandManager>(this)) {}

// The command stack goes before the base class's parts manager and finisher.
TzvCommandDesignManager::~TzvCommandDesignManager() { fCommands.reset(); }

TzvCommand* TzvCommandDesignManager::StartCommand(TzvOwned<TzvCommand> command) {
  return fCommands->Push(std::move(command));
}

bool TzvCommandDesignManager::Cancel(int) { return fCommands->CancelCurrent(); }

void TzvCommandDesignManager::NotifyDesignChanged() {
  // The base signals go out first; then the commands refresh against the changed design, when the
  // stack still exists.
  TzvDesignManager::NotifyDesignChanged();
  if (fCommands) fCommands->Refresh();
}
