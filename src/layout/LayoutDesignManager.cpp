/*
 * Provides the layout commands and their manager. A relative-point form keeps an angle and a step
 * in radians. The move command rotates the moved parts by the form's angle about the vertical
 * through the target point, reacting both to the mover's placement signal and to the form's angle
 * signal. The duplicate command clones the selected parts into the design before it starts, moves
 * the clones, and deletes them again when cancelled. The manager registers move, duplicate and
 * robot-cut operations and exports the layout's finished pattern outlines as DXF.
 */
#include "layout/LayoutDesignManager.h"

#include "design/DesignCADPanel.h"
#include "design/PatternDxfWriter.h"
#include "design/PatternOutlines.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelLine.h"
#include "layout/PatternFinish.h"

namespace L = zvLayoutTags;
namespace T = zvPartTags;

// Index is zero-based. Example: index 0, window "Layout" and design "Shirt" give "Layout: 1 of
// [Shirt]".
std::string LayoutWindowCaption(const std::string& windowName, int index, const std::string& designName) {
  return windowName + ": " + std::to_string(index + 1) + " of [" + designName + "]";
}

// ---------------------------------------------------------------- form

double TzvLayoutRelativePointFormModel::AngleDegrees() const { return fAngle / kPi * 180.0; }
// Angle and increment are held in radians; these accessors give degrees for the form.
double TzvLayoutRelativePointFormModel::IncrementDegrees() const { return fIncrement / kPi * 180.0; }

void TzvLayoutRelativePointFormModel::SetAngle(double radians) {
  fAngle = radians;
  // The move command connects to this signal to re-place the parts at the new angle.
  EmitValues(SignalAngleChanged, this);
  Changed();
}

void TzvLayoutRelativePointFormModel::EnterAngle(double degrees) { SetAngle(DegToRad(degrees)); }

void TzvLayoutRelativePointFormModel::EnterIncrement(double degrees) {
  fIncrement = DegToRad(degrees);
  Changed();
}

// Example: angle 0 with a 15 degree increment becomes 15 degrees; Clockwise then returns it to 0.
void TzvLayoutRelativePointFormModel::Anticlockwise() { SetAngle(fAngle + fIncrement); }
void TzvLayoutRelativePointFormModel::Clockwise() { SetAngle(fAngle - fIncrement); }

// ---------------------------------------------------------------- move with rotation

TzvLayoutPartMovePointSelectCommand::TzvLayoutPartMovePointSelectCommand(std::uint8_t snapMode, std::uint8_t options,
                                                                         const std::vector<Partyp*>& parts,
                                                                         Assemblytyp* design)
    : TzvPartMovePointSelectCommand(snapMode, options, parts, design,
                                    TzvOwned<TzvSelectPointFormModel>(new TzvLayoutRelativePointFormModel)) {
  // The cast relies on ToForm returning the form model passed to the base class above.
  fForm = static_cast<TzvLayoutRelativePointFormModel*>(&ToForm());
  Move()->Mover().Connect(this, &TzvLayoutPartMovePointSelectCommand::OnPlacementChanged,
                          TzvTransformEntityAction::SignalPlacementChanged);
  fForm->Connect(this, &TzvLayoutPartMovePointSelectCommand::OnAngleChanged,
                 TzvLayoutRelativePointFormModel::SignalAngleChanged);
}

TzvLayoutPartMovePointSelectCommand::~TzvLayoutPartMovePointSelectCommand() = default;

void TzvLayoutPartMovePointSelectCommand::OnPlacementChanged() {
  // Move first, then turn about the vertical through the point the parts are moved to.
  TzvTransformEntityAction& mover = Move()->Mover();
  const TmvLine vertical = LineFromPointDirection(mover.To(), ZAxis(), 1.0);
  // The axis passes through the target point, so the picked point stays on the target while the
  // parts turn about it.
  mover.SetTransform(Multiply(mover.Transform(), RotateAboutLine(vertical, fForm->Angle())));
}

void TzvLayoutPartMovePointSelectCommand::OnAngleChanged() {
  TzvTransformEntityAction& mover = Move()->Mover();
  mover.SetTo(mover.To());  // recompute: the placement handler turns by the new angle
  // A redraw happens only when a panel is attached.
  if (Panel()) Panel()->Redraw();
}

// ---------------------------------------------------------------- duplicate

std::unique_ptr<TzvLayoutPartDuplicatePointSelectCommand> TzvLayoutPartDuplicatePointSelectCommand::Create(
    std::uint8_t snapMode, std::uint8_t options, const std::vector<Partyp*>& parts, Assemblytyp& design) {
  // The copies join the design before the command exists, so the command moves the copies and
  // leaves the originals in place. Null parts and failed clones are skipped, which can leave the
  // list empty.
  std::vector<Partyp*> copies;
  for (Partyp* part : parts) {
    if (!part) continue;
    std::unique_ptr<Partyp> copy = part->Clone();
    if (!copy) continue;
    Partyp* raw = copy.get();
    design.AddPart(std::move(copy));
    copies.push_back(raw);
  }
  // A single notification is sent after all copies are added.
  design.NotifyChanged();
  return std::make_unique<TzvLayoutPartDuplicatePointSelectCommand>(snapMode, options, copies, design);
}

TzvLayoutPartDuplicatePointSelectCommand::TzvLayoutPartDuplicatePointSelectCommand(std::uint8_t snapMode,
                                                                                   std::uint8_t options,
                                                                                   const std::vector<Partyp*>& copies,
                                                                                   Assemblytyp& design)
    : TzvLayoutPartMovePointSelectCommand(snapMode, options, copies, &design), fSource(&design) {
  // fCopies remembers the clones, so a cancel can remove them.
  for (Partyp* p : copies) fCopies.Add(p);
  // SupporterDeleting clears fSource if the design goes first; the destructor unwatches only a
  // design that is still alive.
  design.WatchDeletion(this);
}

TzvLayoutPartDuplicatePointSelectCommand::~TzvLayoutPartDuplicatePointSelectCommand() {
  if (fSource) fSource->UnwatchDeletion(this);
}

void TzvLayoutPartDuplicatePointSelectCommand::SupporterDeleting(TzvEventObject* supporter) {
  if (supporter == fSource) fSource = nullptr;
  TzvLayoutPartMovePointSelectCommand::SupporterDeleting(supporter);
}

void TzvLayoutPartDuplicatePointSelectCommand::CancelledHook() {
  TzvLayoutPartMovePointSelectCommand::CancelledHook();
  // A cancelled duplicate leaves the design as it was.
  if (!fSource) return;
  // The list is copied before any part is deleted.
  const std::vector<TzvObject*> copies = fCopies.Items();
  for (TzvObject* item : copies)
    if (const int index = fSource->IndexOf(static_cast<Partyp*>(item)); index > 0) fSource->DeletePart(index);
  fSource->NotifyChanged();
}

// ---------------------------------------------------------------- manager

namespace {
// A function-local static shared by all managers; it stays empty until SetRobotCutFactory is
// called, and StartRobotCut fails while it is empty.
TzvLayoutDesignManager::RobotCutFactory& Factory() {
  static TzvLayoutDesignManager::RobotCutFactory factory;
  return factory;
}
}  // namespace

void TzvLayoutDesignManager::SetRobotCutFactory(RobotCutFactory factory) { Factory() = std::move(factory); }

TzvLayoutDesignManager::TzvLayoutDesignManager(Assemblytyp* design, std::uint8_t options)
    : TzvPartDesignManager(design, options) {}

// Base operations come first. Move and duplicate need at least one selected part; robot cut needs
// exactly one.
void TzvLayoutDesignManager::CreateOperations() {
  TzvPartDesignManager::CreateOperations();
  using M = TzvLayoutDesignManager;
  using Action = TzvOperation::Action;
  AddOperation(&L::MoveParts, &T::SelectActiveAndAnySelected, Action::Method(this, &M::OnMoveParts),
               ZelText(TzvTextKey::MOVE_SELECTED_PARTS_STR), "MoveParts");
  AddOperation(&L::DuplicateParts, &T::SelectActiveAndAnySelected, Action::Method(this, &M::OnDuplicateParts),
               ZelText(TzvTextKey::DUPLICATE_SELECTED_PARTS_STR), "DuplicateParts");
  AddOperation(&L::RobotCut, &T::SelectActiveAndSingleSelected, Action::Method(this, &M::OnRobotCut),
               ZelText(TzvTextKey::PATTERN_ROBOT_CUT_STR), "RobotCut");
}

TzvLayoutPartMovePointSelectCommand* TzvLayoutDesignManager::StartMoveParts() {
  // Returns null when there is no design or nothing is selected.
  if (!Design() || SelectedParts().IsEmpty()) return nullptr;
  std::vector<Partyp*> parts;
  for (Partyp* p : SelectedParts()) parts.push_back(p);
  return StartNew(std::make_unique<TzvLayoutPartMovePointSelectCommand>(0, 0, parts, Design()));
}

TzvLayoutPartDuplicatePointSelectCommand* TzvLayoutDesignManager::StartDuplicateParts() {
  if (!Design() || SelectedParts().IsEmpty()) return nullptr;
  std::vector<Partyp*> parts;
  for (Partyp* p : SelectedParts()) parts.push_back(p);
  // Create clones the parts at this point, so the design already holds the copies when the command
  // starts.
  return StartNew(TzvLayoutPartDuplicatePointSelectCommand::Create(0, 0, parts, *Design()));
}

bool TzvLayoutDesignManager::StartRobotCut() {
  auto* part = dynamic_cast<LayoutPartyp*>(SingleSelectedPart());
  // Needs a layout part with a cut path and a registered factory; a factory that returns no
  // command also gives false.
  if (!part || !part->CutPath() || !Factory()) return false;
  TzvOwned<TzvCommand> command = Factory()(*part);
  if (!command) return false;
  StartCommand(std::move(command));
  return true;
}

bool TzvLayoutDesignManager::WriteExport(const std::string& fileName, bool, std::string& error) {
  const LayoutAssemblytyp* layout = Layout();
  if (!layout) {
    error = "The design is not a layout.";
    return false;
  }
  // The outlines are built with the mesh-line setting, finished with the finishing settings, then
  // written; the second parameter is not used.
  const TzvPatternDxfOptions options = TzvPatternDxfOptions::FromSettings();
  std::vector<TzvPatternOutline> outlines = LayoutPatternOutlines(*layout, options.MeshLines);
  FinishPatterns(outlines, TzvPatternFinishOptions::FromSettings());
  return WritePatternDxf(fileName, outlines, options, error);
}

// Adds the layout operations, then ExportSelectedToCAD with an action that does nothing.
void TzvPatternDesignManager::CreateOperations() {
  TzvLayoutDesignManager::CreateOperations();
  // The pattern tool bar exports the selected patterns itself.
  AddOperation(&L::ExportSelectedToCAD, &T::SelectActiveAndAnySelected,
               TzvOperation::Action::Method(this, &TzvPatternDesignManager::OnNothing),
               "Export the selected patterns to CAD.", "ExportSelectedToCAD");
}
