/*
 * Gives a part design window its named conditions and operations, which frames bind to by tag or
 * by name. Each operation is gated by one condition and starts a command, runs a dialog-driven
 * action, or calls a clipboard or export helper. The selection conditions read the selection
 * command kept in fSelection. That command is watched for deletion, so the pointer is cleared when
 * it goes away. Actions that change the design (scale, delete, cut) run inside RunInFrame and
 * redraw afterwards. Copies go to one process-wide clipboard design, and their report goes to the
 * system clipboard as text.
 */
#include "design/PartDesignManager.h"

#include "commands/MeasureCommand.h"
#include "commands/SpinCommand.h"
#include "commands/ViewCommands.h"
#include "design/DesignCADPanel.h"
#include "design/MeshDxfWriter.h"
#include "design/MeshOutlines.h"
#include "design/TransformedPart.h"
#include "foundation/TranscriptUnit.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "foundation/ZelStream.h"
#include "platform/TzvPlatform.h"

#include <charconv>

namespace T = zvPartTags;

namespace {

using Test = TzvCondition::Test;
using Action = TzvOperation::Action;

/// Scaling by k about c: p -> c + k (p - c).
TmvTransform ScaleAbout(const TmvPoint& c, double k) {
  // The diagonal entries 0, 5 and 10 hold k, and entries 12 to 14 hold the translation (1 - k) c,
  // so c stays fixed. Example: c = (1,0,0) and k = 2 give tx = -1, so x = 1 maps to 2*1 - 1 = 1
  // and x = 2 maps to 3.
  TmvTransform m = Identity();
  m.m[0] = m.m[5] = m.m[10] = k;
  m.m[12] = (1.0 - k) * c.x;
  m.m[13] = (1.0 - k) * c.y;
  m.m[14] = (1.0 - k) * c.z;
  return m;
}

bool ParseFactor(const std::string& text, double& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && *first == ' ') ++first;
  while (last > first && last[-1] == ' ') --last;
  // from_chars stops at the first character it cannot use, so end == last rejects any trailing
  // text left after the trim.
  auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last;
}

/// A snap condition: asks the running command (and its composites) whether it offers the snap
/// or has it on.
class SnapCondition : public TzvCondition {
 public:
  // Keeps a reference to the manager, so the manager must outlive the condition. The empty braces
  // give the base no sub-conditions.
  SnapCondition(const TzvIdentityTag* tag, const TzvPartDesignManager& manager, TzvSnap snap, bool asksOn,
                const char* description, const char* name)
      : TzvCondition(tag, {}, description, name), fManager(manager), fSnap(snap), fAsksOn(asksOn) {}
  // The same row class answers both questions: asksOn picks "has it on" (IsSnap) over "offers it"
  // (CanSnap).
  bool Evaluate() const override { return fAsksOn ? fManager.IsSnap(fSnap) : fManager.CanSnap(fSnap); }

 private:
  const TzvPartDesignManager& fManager;
  TzvSnap fSnap;
  bool fAsksOn;
};

}  // namespace

TzvPartDesignManager::TzvPartDesignManager(Assemblytyp* design, std::uint8_t options)
    : TzvCommandDesignManager(design, options) {}

// Dropping the selection command here removes this manager's deletion watch, so the command never
// calls back into a destroyed manager.
TzvPartDesignManager::~TzvPartDesignManager() { SetSelectionCommand(nullptr); }

// Moves the deletion watch from the old command to the new one. Passing null just drops the old
// one.
void TzvPartDesignManager::SetSelectionCommand(TzvSelectMultipleObjectsCommand* command) {
  if (fSelection) fSelection->UnwatchDeletion(this);
  fSelection = command;
  if (fSelection) fSelection->WatchDeletion(this);
}

// Clears fSelection when the selection command is deleted, so later condition tests never read a
// freed command. The base still gets the event.
void TzvPartDesignManager::SupporterDeleting(TzvEventObject* supporter) {
  if (supporter == fSelection) fSelection = nullptr;
  TzvCommandDesignManager::SupporterDeleting(supporter);
}

// The conditions are re-evaluated after fSelection is set, because every selection condition
// depends on it.
TzvSelectMultipleObjectsCommand* TzvPartDesignManager::StartSelection(std::uint8_t mode, TzvSelectObjectsModel* model) {
  auto* command = StartNew(std::make_unique<TzvSelectMultipleObjectsCommand>(mode, 0, model));
  SetSelectionCommand(command);
  NotifyConditionsChanged();
  return command;
}

// Values other than 1 and 2 select nothing.
void TzvPartDesignManager::Preselect(int value) {
  if (value == 1) RequestSelect(1);
  else if (value == 2) RequestSelectAll();
}

// Copies SelectedParts and skips any null entries.
std::vector<Partyp*> TzvPartDesignManager::Selected() const {
  std::vector<Partyp*> parts;
  for (Partyp* p : SelectedParts())
    if (p) parts.push_back(p);
  return parts;
}

// ---------------------------------------------------------------- conditions

bool TzvPartDesignManager::DesignNotEmpty() const { return Design() && !Design()->IsEmpty(); }
// This is the only selection test that also requires the command to be running. The tests below
// only need it to exist.
bool TzvPartDesignManager::SelectIsActive() const { return fSelection && IsRunning(fSelection); }
bool TzvPartDesignManager::SelectSingleSelected() const { return fSelection && SelectedParts().Count() == 1; }
bool TzvPartDesignManager::SelectAnySelected() const { return fSelection && SelectedParts().Count() > 0; }
// Does not check fSelection. Example: 3 parts with 1 selected gives 1 < 3, which is true. An empty
// design gives 0 < 0, which is false.
bool TzvPartDesignManager::SelectAnyUnselected() const {
  return Design() && SelectedParts().Count() < Design()->Count();
}
bool TzvPartDesignManager::SelectedIsLinked() const {
  Partyp* single = SingleSelectedPart();
  return single && single->LinkNodes().Count() > 0;
}

// Walks from the running command up through its parents and answers true at the first one that
// accepts the snap. Without a running command the answer is false.
bool TzvPartDesignManager::CanSnap(TzvSnap snap) const {
  for (TzvCommand* c = RunningCommand(); c; c = c->Parent())
    if (c->AcceptsSnap(snap)) return true;
  return false;
}

bool TzvPartDesignManager::IsSnap(TzvSnap snap) const {
  for (TzvCommand* c = RunningCommand(); c; c = c->Parent())
    if (c->SnapOn(snap)) return true;
  return false;
}

// The base conditions come first. Each compound below names tags that are registered above it.
void TzvPartDesignManager::CreateConditions() {
  TzvCommandDesignManager::CreateConditions();
  auto self = this;
  // Wraps a const test method of this manager as a condition test bound to this object.
  auto test = [self](bool (TzvPartDesignManager::*m)() const) { return Test::Method(self, m); };
  // Static functions give the conditions whose answer never changes.
  struct Fixed {
    static bool True() { return true; }
    static bool False() { return false; }
  };
  AddCondition(&T::Always, Test::Function(&Fixed::True), "Always execute.", "Always");
  AddCondition(&T::Never, Test::Function(&Fixed::False), "Never execute.", "Never");
  AddCondition(&T::CanPaste, Test::Function(&Fixed::True), "Can paste from the clipboard.", "CanPaste");
  AddCondition(&T::DesignNotEmpty, test(&TzvPartDesignManager::DesignNotEmpty), "The design is not empty.",
               "DesignNotEmpty");
  AddCondition(&T::SelectIsActive, test(&TzvPartDesignManager::SelectIsActive), "The selection is active.",
               "SelectIsActive");
  AddCondition(&T::SelectSingleSelected, test(&TzvPartDesignManager::SelectSingleSelected),
               "A single design part is selected.", "SelectSingleSelected");
  AddCondition(&T::SelectAnySelected, test(&TzvPartDesignManager::SelectAnySelected), "Parts are selected.",
               "SelectAnySelected");
  AddCondition(&T::SelectAnyUnselected, test(&TzvPartDesignManager::SelectAnyUnselected), "Parts are unselected.",
               "SelectAnyUnselected");
  // All requires every listed condition to hold. Any, used for the snap pairs further down,
  // requires at least one.
  AddCompound(&T::SelectActiveAndSingleSelected, TzvCompoundCondition::All,
              "Select is active and single part selected.", "SelectActiveAndSingleSelected",
              {&T::SelectIsActive, &T::SelectSingleSelected});
  // Nests the compound above it together with SelectAnyUnselected.
  AddCompound(&T::SelectActiveAndSingleSelectedAndAnyUnselected, TzvCompoundCondition::All,
              "Select is active and single part selected and other part are unselected.",
              "SelectActiveAndSingleSelectedAndAnyUnselected",
              {&T::SelectActiveAndSingleSelected, &T::SelectAnyUnselected});
  AddCompound(&T::SelectActiveAndAnySelected, TzvCompoundCondition::All, "Select is active and parts are selected.",
              "SelectActiveAndAnySelected", {&T::SelectIsActive, &T::SelectAnySelected});
  AddCompound(&T::DesignNotEmptyAndSelectIsActive, TzvCompoundCondition::All,
              "Design is not empty and select is active.", "DesignNotEmptyAndSelectIsActive",
              {&T::DesignNotEmpty, &T::SelectIsActive});
  AddCondition(&T::SelectedIsLinked, test(&TzvPartDesignManager::SelectedIsLinked), "The selected object is linked.",
               "SelectedIsLinked");

  // The snap questions go to the running command.
  struct SnapRow {
    // Layout of one row: the "can" and "is" tags, the snap kind, and the name and text of each
    // condition.
    const TzvIdentityTag* can;
    const TzvIdentityTag* is;
    TzvSnap snap;
    const char* canName;
    const char* canText;
    const char* isName;
    const char* isText;
  };
  static const SnapRow rows[] = {
      {&T::CanSnapCentreLine, &T::IsSnapCentreLine, TzvSnap::CentreLine, "canSnapCentreLine",
       "Can snap to a centre line.", "isSnapCentreLine", "Is implementing snap to a centre line."},
      {&T::CanSnapNode, &T::IsSnapNode, TzvSnap::Node, "canSnapNode", "Can snap to a node.", "isSnapNode",
       "Is implementing snap to a node."},
      {&T::CanSnapPoint, &T::IsSnapPoint, TzvSnap::Point, "canSnapPoint", "Can snap to a point.", "isSnapPoint",
       "Is implementing snap to a point."},
      {&T::CanAxisSnap, &T::IsAxisSnap, TzvSnap::Axis, "canAxisSnap", "Can snap to a cartesian axis.", "isAxisSnap",
       "Is implementing snap to a cartesian axis."},
      {&T::CanAngleSnap, &T::IsAngleSnap, TzvSnap::Angle, "canAngleSnap", "Can snap to a relative angle.",
       "isAngleSnap", "Is implementing snap to a relative angle."},
      {&T::CanPerpendicularSnap, &T::IsPerpendicularSnap, TzvSnap::Perpendicular, "canPerpendicularSnap",
       "Can snap to a relative perpendicular.", "isPerpendicularSnap",
       "Is implementing snap to a relative perpendicular."},
      {&T::CanLinkedAlignSnap, &T::IsLinkedAlignSnap, TzvSnap::LinkedAlign, "canLinkedAlignSnap",
       "Can snap to alignment with a part.", "isLinkedAlignSnap", "Is implementing snap to alignment with a part."},
  };
  // Each row registers two conditions: asksOn false gives the "can" condition (CanSnap), and
  // asksOn true gives the "is" condition (IsSnap).
  for (const SnapRow& row : rows) {
    Conditions().Add(new SnapCondition(row.can, *this, row.snap, false, row.canText, row.canName));
    Conditions().Add(new SnapCondition(row.is, *this, row.snap, true, row.isText, row.isName));
  }
  AddCompound(&T::CanSnapNodeOrCentreLine, TzvCompoundCondition::Any, "Can snap to a node or a centre line.",
              "canSnapNodeOrCentreLine", {&T::CanSnapCentreLine, &T::CanSnapNode});
  AddCompound(&T::IsSnapNodeOrCentreLine, TzvCompoundCondition::Any,
              "Is implementing snap to a node or a centre line.", "isSnapNodeOrCentreLine",
              {&T::IsSnapCentreLine, &T::IsSnapNode});
  // Parts of this system carry no links, so nothing is ever linked to the remaining parts.
  AddCondition(&T::SelectedLinkedToRemainingParts, Test::Function(&Fixed::False),
               "The selected parts have links to other parts in the design.", "selectedLinkedToRemainingParts");
  // No window of this system keeps an undo history.
  AddCondition(&T::CanUndo, Test::Function(&Fixed::False), "Can undo", "canUndo");
  AddCondition(&T::CanRedo, Test::Function(&Fixed::False), "Can redo", "canRedo");
}

// ---------------------------------------------------------------- operations

void TzvPartDesignManager::CreateOperations() {
  // The base operations come first. Each one below is enabled only while its condition tag holds.
  TzvCommandDesignManager::CreateOperations();
  // Binds the action method to this manager and looks up the caption text from its key.
  auto op = [this](const TzvIdentityTag& tag, const TzvIdentityTag& condition, void (TzvPartDesignManager::*action)(TzvOperation*),
                   TzvTextKey caption, const char* name) {
    AddOperation(&tag, &condition, Action::Method(this, action), ZelText(caption), name);
  };
  using M = TzvPartDesignManager;
  // Gated by Never, so this operation is never enabled.
  op(T::DoNothing, T::Never, &M::OnNothing, TzvTextKey::DO_NOTHING_STR, "DoNothing");
  op(T::Paste, T::CanPaste, &M::OnNothing, TzvTextKey::PASTE_FROM_CLIPBOARD_STR, "Paste");
  // Selection operations need a selection command that is running, plus a non-empty design or some
  // selected parts.
  op(T::SelectAll, T::DesignNotEmptyAndSelectIsActive, &M::OnSelectAll, TzvTextKey::SELECT_ALL_PARTS_STR, "SelectAll");
  op(T::UnselectAll, T::SelectActiveAndAnySelected, &M::OnUnselectAll, TzvTextKey::UNSELECT_ALL_PARTS_STR,
     "UnselectAll");
  op(T::SelectLinked, T::SelectActiveAndAnySelected, &M::OnSelectLinked,
     TzvTextKey::SELECT_PARTS_LINKED_TO_SELECTED_PARTS_STR, "SelectLinked");
  op(T::DeleteParts, T::SelectActiveAndAnySelected, &M::OnDeleteParts, TzvTextKey::DELETE_PARTS_STR, "DeleteParts");
  op(T::Measure, T::DesignNotEmptyAndSelectIsActive, &M::OnMeasure, TzvTextKey::MEASURE_POINTS_ON_ENTITIES_STR,
     "Measure");
  op(T::ScaleDesign, T::DesignNotEmptyAndSelectIsActive, &M::OnScaleDesign, TzvTextKey::SCALE_THE_DESIGN_STR,
     "ScaleDesign");
  op(T::SnapCentreLine, T::CanSnapCentreLine, &M::OnSnapCentreLine, TzvTextKey::SNAP_TO_CENTRE_LINE_STR,
     "SnapCentreLine");
  op(T::SnapNode, T::CanSnapNode, &M::OnSnapNode, TzvTextKey::SNAP_TO_NODE_STR, "SnapNode");
  op(T::SnapPoint, T::CanSnapPoint, &M::OnSnapPoint, TzvTextKey::SNAP_TO_POINT_STR, "SnapPoint");
  op(T::SnapAlignLinked, T::CanLinkedAlignSnap, &M::OnSnapAlignLinked,
     TzvTextKey::SNAP_TO_ALIGNMENT_WITH_LINKED_PART_STR, "SnapAlignLinked");
  op(T::AxisSnap, T::CanAxisSnap, &M::OnAxisSnap, TzvTextKey::SNAP_TO_CARTESIAN_AXIS_STR, "AxisSnap");
  op(T::AngleSnap, T::CanAngleSnap, &M::OnAngleSnap, TzvTextKey::SNAP_TO_RELATIVE_ANGLE_STR, "AngleSnap");
  op(T::PerpendicularSnap, T::CanPerpendicularSnap, &M::OnPerpendicularSnap,
     TzvTextKey::SNAP_TO_RELATIVE_PERPENDICULAR_STR, "PerpendicularSnap");
  // Spin, rotate and the exports need only a non-empty design, not a running selection.
  op(T::SpinDesign, T::DesignNotEmpty, &M::OnSpin, TzvTextKey::SPIN_THE_DESIGN_STR, "SpinDesign");
  op(T::Rotate, T::DesignNotEmpty, &M::OnRotate, TzvTextKey::ROTATE_DESIGN_STR, "Rotate");
  op(T::ExportToCAD, T::DesignNotEmpty, &M::OnExportToCAD, TzvTextKey::EXPORT_3D_WIRE_DESIGN_TO_CAD_STR,
     "ExportToCAD");
  op(T::ExportFacesToCAD, T::DesignNotEmpty, &M::OnExportFacesToCAD, TzvTextKey::EXPORT_3D_FACE_DESIGN_TO_CAD_STR,
     "ExportFacesToCAD");
  op(T::ExportWireToApplication, T::DesignNotEmpty, &M::OnExportWireToApplication,
     TzvTextKey::EXPORT_3D_WIRE_DESIGN_TO_APPLICATION_STR, "ExportWireToApplication");
  op(T::ExportFacesToApplication, T::DesignNotEmpty, &M::OnExportFacesToApplication,
     TzvTextKey::EXPORT_3D_SOLID_DESIGN_TO_APPLICATION_STR, "ExportFacesToApplication");
  // Undo, redo and unlink are gated by conditions whose tests always answer false.
  op(T::UnlinkSelected, T::SelectedLinkedToRemainingParts, &M::OnNothing,
     TzvTextKey::UNLINK_SELECTED_PARTS_FROM_DESIGN_STR, "UnlinkSelected");
  op(T::Undo, T::CanUndo, &M::OnNothing, TzvTextKey::UNDO_LAST_DESIGN_CHANGE_STR, "Undo");
  op(T::Redo, T::CanRedo, &M::OnNothing, TzvTextKey::REDO_LAST_DESIGN_CHANGE_STR, "Redo");
  // Reporting the whole design is always enabled.
  op(T::ReportDesign, T::Always, &M::OnReportDesign, TzvTextKey::REPORT_DESIGN_TO_TRANSCRIPT_STR, "ReportDesign");
  op(T::ReportSelected, T::SelectActiveAndAnySelected, &M::OnReportSelected,
     TzvTextKey::REPORT_SELECTED_TO_TRANSCRIPT_STR, "ReportSelected");
}

void TzvPartDesignManager::OnSelectAll(TzvOperation*) { RequestSelectAll(); }
void TzvPartDesignManager::OnUnselectAll(TzvOperation*) { RequestUnselectAll(); }
void TzvPartDesignManager::OnSelectLinked(TzvOperation*) { RequestSelectLinked(); }
void TzvPartDesignManager::OnDeleteParts(TzvOperation*) { DeleteSelected(); }
void TzvPartDesignManager::OnMeasure(TzvOperation*) { StartMeasure(); }
void TzvPartDesignManager::OnScaleDesign(TzvOperation*) { ScaleDesign(); }
void TzvPartDesignManager::OnSnapCentreLine(TzvOperation*) { RequestSnap(TzvSnap::CentreLine); }
void TzvPartDesignManager::OnSnapNode(TzvOperation*) { RequestSnap(TzvSnap::Node); }
void TzvPartDesignManager::OnSnapPoint(TzvOperation*) { RequestSnap(TzvSnap::Point); }
void TzvPartDesignManager::OnSnapAlignLinked(TzvOperation*) { RequestSnap(TzvSnap::LinkedAlign); }
void TzvPartDesignManager::OnAxisSnap(TzvOperation*) { RequestSnap(TzvSnap::Axis); }
void TzvPartDesignManager::OnAngleSnap(TzvOperation*) { RequestSnap(TzvSnap::Angle); }
void TzvPartDesignManager::OnPerpendicularSnap(TzvOperation*) { RequestSnap(TzvSnap::Perpendicular); }
void TzvPartDesignManager::OnSpin(TzvOperation*) { StartSpin(); }
void TzvPartDesignManager::OnRotate(TzvOperation*) { StartRotate(); }
// The flag picks faces (true) or wire frame (false). The next three handlers follow the same rule.
void TzvPartDesignManager::OnExportToCAD(TzvOperation*) { ExportToCAD(false); }
void TzvPartDesignManager::OnExportFacesToCAD(TzvOperation*) { ExportToCAD(true); }
void TzvPartDesignManager::OnExportWireToApplication(TzvOperation*) { ExportToApplication(false); }
void TzvPartDesignManager::OnExportFacesToApplication(TzvOperation*) { ExportToApplication(true); }
// Both reports go to the current transcript.
void TzvPartDesignManager::OnReportDesign(TzvOperation*) { ReportDesign(TzvTranscript::Current()); }
void TzvPartDesignManager::OnReportSelected(TzvOperation*) { ReportSelected(TzvTranscript::Current()); }

// ---------------------------------------------------------------- commands

void TzvPartDesignManager::StartRotate() {
  // Without a design nothing starts.
  if (!Design()) return;
  std::vector<Partyp*> parts = Selected();
  // When nothing is selected, the rotation takes every displayed part. For example, no selection
  // and 3 displayed parts rotates those 3.
  if (parts.empty())
    for (Partyp* p : DisplayedParts())
      if (p) parts.push_back(p);
  StartNew(std::make_unique<TzvRotatePartsCommand>(parts));
}

void TzvPartDesignManager::StartSpin() {
  // Spin and measure need a design. Zoom and pan below start without one.
  if (Design()) StartNew(std::make_unique<TzvSpinDesignCommand>());
}

void TzvPartDesignManager::StartMeasure() {
  if (Design()) StartNew(std::make_unique<TzvMeasureCommand>());
}

void TzvPartDesignManager::StartZoomWindow() { StartNew(std::make_unique<TzvZoomCommand>()); }

void TzvPartDesignManager::StartPan() { StartNew(std::make_unique<TzvPanCommand>()); }

bool TzvPartDesignManager::ScaleDesign() {
  Assemblytyp* design = Design();
  if (!design) return false;
  // The dialog opens with "1" filled in. Cancelling it returns false with nothing changed.
  std::string text = "1";
  const std::string caption = ZelText(TzvTextKey::SCALE_DESIGN_STR);
  if (!TzvPlatform::Dialogs().InputText(caption, ZelText(TzvTextKey::SCALE_FACTOR_STR), text)) return false;
  double factor = 0.0;
  // The negated test also rejects NaN, because every comparison with NaN is false.
  if (!ParseFactor(text, factor) || !(factor > 0.0)) {
    TzvPlatform::Dialogs().Message(TzvMessageKind::Error, caption, "Not a positive number: " + text,
                                   TzvMessageButtons::Ok);
    return false;
  }
  const TzvExtents box = design->Extents();
  // Scales about the centre of the design's extents, or about the origin when the extents are
  // invalid (nothing drawn).
  const TmvTransform scale = ScaleAbout(box.Valid ? box.Center() : MakePoint(0, 0, 0), factor);
  bool scaled = false;
  // Only parts drawn through their own transform are scaled, and each one announces its change.
  // Other parts stay as they are.
  RunInFrame([&] {
    for (int i = 1; i <= design->Count(); ++i)
      if (auto* part = dynamic_cast<TransformedPartyp*>(design->Part(i))) {
        part->ApplyTransform(scale);
        part->NotifyChanged();
        scaled = true;
      }
  });
  // Redraws even when nothing was scaled.
  Redraw();
  // Returns false when the design holds no transformed part.
  return scaled;
}

bool TzvPartDesignManager::DeleteSelected() {
  Assemblytyp* design = Design();
  if (!design || SelectedParts().IsEmpty()) return false;
  const std::string text = ZelText(TzvTextKey::DELETE_PARTS_STR);
  // The same text serves as caption and message. Any answer but Ok cancels the deletion.
  if (TzvPlatform::Dialogs().Message(TzvMessageKind::Confirmation, text, text, TzvMessageButtons::OkCancel) !=
      TzvAnswer::Ok)
    return false;
  // Copies the selected pointers before RemoveParts clears the selection. Reading the selection
  // after the clear would give an empty list.
  const std::vector<Partyp*> doomed = Selected();
  RemoveParts(*design, doomed);
  return true;
}

// Clears the selection first, so it keeps no pointer to a part that is about to be freed.
void TzvPartDesignManager::RemoveParts(Assemblytyp& design, const std::vector<Partyp*>& parts) {
  RunInFrame([&] {
    SetSelection({});
    for (Partyp* part : parts)
      if (const int index = design.IndexOf(part); index > 0) {
        design.DeletePart(index);
        // Notifies once per deleted part, with no part named.
        design.NotifyChanged();
      }
  });
  Redraw();
}

// ---------------------------------------------------------------- clipboard

namespace {
// A function-local static, created on first use and shared by every manager. It stays null until
// the first Copy.
std::unique_ptr<Assemblytyp>& ClipboardDesign() {
  static std::unique_ptr<Assemblytyp> clipboard;
  return clipboard;
}
}  // namespace

Assemblytyp* TzvPartDesignManager::Clipboard() { return ClipboardDesign().get(); }

// With an empty or uncopyable list, the clipboard becomes an empty design rather than null.
void TzvPartDesignManager::Copy(const std::vector<Partyp*>& parts) {
  auto copy = std::make_unique<Assemblytyp>();
  for (Partyp* part : parts)
    if (part)
      if (auto clone = part->Clone()) copy->AddPartKeepID(std::move(clone));
  TzvStringStream text;
  copy->Report(text);
  // Replacing the holder frees the previous clipboard design.
  ClipboardDesign() = std::move(copy);
  TzvPlatform::Desktop().SetClipboardText(text.Text());
}

// Copies the displayed parts, not the design's own list.
void TzvPartDesignManager::CopyAllToClipboard() {
  std::vector<Partyp*> all;
  for (Partyp* p : DisplayedParts())
    if (p) all.push_back(p);
  Copy(all);
}

void TzvPartDesignManager::CopySelectedToClipboard() { Copy(Selected()); }

void TzvPartDesignManager::CutSelectedToClipboard() {
  Assemblytyp* design = Design();
  if (!design) return;
  const std::vector<Partyp*> parts = Selected();
  // Must clone before RemoveParts frees the originals. Reversing the two calls would clone freed
  // parts.
  Copy(parts);
  RemoveParts(*design, parts);
}

// ---------------------------------------------------------------- exports

bool TzvPartDesignManager::WriteExport(const std::string& fileName, bool faces, std::string& error) {
  // Dereferences Design() without a check, so callers test for a design first. The FaceEdges
  // option is passed through to the writer.
  const std::vector<TzvMeshOutline> outlines = DesignMeshOutlines(*Design());
  return WriteMeshDxf(fileName, outlines, faces ? TzvMeshDxfKind::Faces : TzvMeshDxfKind::Wire,
                      TzvOptionVariables::Instance().FaceEdges.Value(), error);
}

bool TzvPartDesignManager::ExportToCAD(bool faces) {
  if (!Design()) return false;
  // The name is stored before writing, so LastExportFile names the file even when the write fails.
  fLastExport = TemporaryExportFileName();
  std::string error;
  if (!WriteExport(fLastExport, faces, error)) {
    TzvPlatform::Dialogs().Message(TzvMessageKind::Error, "Export", error, TzvMessageButtons::Ok);
    return false;
  }
  // The file goes to the program registered for DXF files.
  return TzvPlatform::Desktop().OpenWithRegisteredProgram(fLastExport);
}

// Writes the file first, so a cancelled program prompt still leaves the export on disk.
bool TzvPartDesignManager::ExportToApplication(bool faces) {
  if (!Design()) return false;
  fLastExport = TemporaryExportFileName();
  std::string error;
  if (!WriteExport(fLastExport, faces, error)) {
    TzvPlatform::Dialogs().Message(TzvMessageKind::Error, "Export", error, TzvMessageButtons::Ok);
    return false;
  }
  // "Open Application": the user names the program; it is started with the file as its one
  // argument (never through a shell, so the name cannot change what runs).
  std::string program = TzvOptionVariables::Instance().SelectedCADApplication.Value();
  // The prompt shows the file name and starts with the saved program name. Cancelling, or an empty
  // name, returns false.
  if (!TzvPlatform::Dialogs().InputText("Open Application", fLastExport, program) || program.empty()) return false;
  // The name is saved before the start is tried, so it is kept even if the program fails to start.
  TzvOptionVariables::Instance().SelectedCADApplication.SetValue(program);
  return TzvPlatform::Desktop().StartProgram(program, {fLastExport});
}

// ---------------------------------------------------------------- special manager

void TzvSpecialDesignManager::CreateOperations() {
  // Adds the weld and outline operations after the base set, gated like the other selection
  // operations.
  TzvPartDesignManager::CreateOperations();
  using M = TzvSpecialDesignManager;
  AddOperation(&T::WeldAll, &T::DesignNotEmptyAndSelectIsActive, Action::Method(this, &M::OnWeldAll),
               ZelText(TzvTextKey::WELD_ALL_PARTS_STR), "WeldAll");
  AddOperation(&T::WeldSelected, &T::SelectActiveAndAnySelected, Action::Method(this, &M::OnWeldSelected),
               ZelText(TzvTextKey::WELD_SELECTED_PARTS_STR), "WeldSelected");
  AddOperation(&T::OutlineAll, &T::DesignNotEmptyAndSelectIsActive, Action::Method(this, &M::OnOutlineAll),
               ZelText(TzvTextKey::OUTLINE_ALL_PARTS_STR), "OutlineAll");
  AddOperation(&T::OutlineSelected, &T::SelectActiveAndAnySelected, Action::Method(this, &M::OnOutlineSelected),
               ZelText(TzvTextKey::OUTLINE_SELECTED_PARTS_STR), "OutlineSelected");
}

// Both ignore the flag and only announce that the design changed.
void TzvSpecialDesignManager::Weld(bool) { NotifyDesignChanged(); }
void TzvSpecialDesignManager::Outline(bool) { NotifyDesignChanged(); }
