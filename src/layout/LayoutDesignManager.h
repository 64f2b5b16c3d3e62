#pragma once
// The design manager of layout windows and the commands that move, turn and duplicate the
// patterns on a layout.
//
//   TzvLayoutRelativePointFormModel      "Select Point" with "Angle", "Increment", "<" and ">"
//   TzvLayoutPartMovePointSelectCommand  move the selected parts, turned about the vertical
//                                        through the cursor point by the dialog's angle
//   TzvLayoutPartDuplicatePointSelectCommand  the same with copies of the selected parts
//   TzvLayoutDesignManager               "MoveParts", "DuplicateParts", "RobotCut"
//   TzvPatternDesignManager / TzvMeshPatternDesignManager  the pattern windows' managers
#include <functional>
#include <memory>
#include <string>

#include "commands/MoveCommands.h"
#include "design/PartDesignManager.h"
#include "layout/LayoutPart.h"

namespace zvLayoutTags {
inline constexpr TzvIdentityTag MoveParts{}, DuplicateParts{}, RobotCut{}, ExportSelectedToCAD{};
}  // namespace zvLayoutTags

/// The layout window's caption: window name + ": " + (index + 1) + " of [" + design name + "]".
std::string LayoutWindowCaption(const std::string& windowName, int index, const std::string& designName);

/// "Select Point" of a layout move: "Point:" (2D), "Datum:" ("Absolute", "Relative"), "Angle"
/// and "Increment" (shown in degrees, held in radians), "<" (angle + increment) and ">"
/// (angle - increment).
class TzvLayoutRelativePointFormModel : public TzvSelectPointFormModel {
 public:
  static constexpr TzvSignalTag SignalAngleChanged{"AngleChanged"};

  TzvLayoutRelativePointFormModel() : TzvSelectPointFormModel(true) {}
  double Angle() const { return fAngle; }          ///< radians
  double Increment() const { return fIncrement; }  ///< radians
  double AngleDegrees() const;
  double IncrementDegrees() const;
  /// Typed degrees.
  void EnterAngle(double degrees);
  void EnterIncrement(double degrees);
  /// "<": anticlockwise by the increment; ">": clockwise.
  void Anticlockwise();
  void Clockwise();
  /// "Point:" accepted (x, y on the layout).
  void EnterPoint2D(double x, double y) { EnterPoint(MakePoint(x, y, 0)); }

 private:
  void SetAngle(double radians);
  double fAngle = 0.0;
  double fIncrement = DegToRad(5.0);
};

class TzvLayoutPartMovePointSelectCommand : public TzvPartMovePointSelectCommand {
 public:
  TzvLayoutPartMovePointSelectCommand(std::uint8_t snapMode, std::uint8_t options, const std::vector<Partyp*>& parts,
                                      Assemblytyp* design);
  ~TzvLayoutPartMovePointSelectCommand() override;
  TzvLayoutRelativePointFormModel& LayoutForm() { return *fForm; }
  double Angle() const { return fForm->Angle(); }

 private:
  void OnPlacementChanged();
  void OnAngleChanged();
  TzvLayoutRelativePointFormModel* fForm;  // owned by the base as its to-point form
  bool fTurning = false;
};

/// Copies the selected parts into the design first; the copies are moved and turned.
/// Cancelling takes the copies out again.
class TzvLayoutPartDuplicatePointSelectCommand : public TzvLayoutPartMovePointSelectCommand {
 public:
  /// Adds copies of `parts` to `design`; `Copies` lists them.
  static std::unique_ptr<TzvLayoutPartDuplicatePointSelectCommand> Create(std::uint8_t snapMode, std::uint8_t options,
                                                                          const std::vector<Partyp*>& parts,
                                                                          Assemblytyp& design);
  TzvLayoutPartDuplicatePointSelectCommand(std::uint8_t snapMode, std::uint8_t options,
                                           const std::vector<Partyp*>& copies, Assemblytyp& design);
  ~TzvLayoutPartDuplicatePointSelectCommand() override;
  const TzvPartsList& Copies() const { return fCopies; }
  Assemblytyp* Source() const { return fSource; }

 protected:
  void CancelledHook() override;

 private:
  void SupporterDeleting(TzvEventObject* supporter) override;
  Assemblytyp* fSource;
  TzvPartsList fCopies;
};

class TzvLayoutDesignManager : public TzvPartDesignManager {
 public:
  using RobotCutFactory = std::function<TzvOwned<TzvCommand>(LayoutPartyp& part)>;

  explicit TzvLayoutDesignManager(Assemblytyp* design = nullptr, std::uint8_t options = 0);
  LayoutAssemblytyp* Layout() const { return dynamic_cast<LayoutAssemblytyp*>(Design()); }

  TzvLayoutPartMovePointSelectCommand* StartMoveParts();
  TzvLayoutPartDuplicatePointSelectCommand* StartDuplicateParts();
  /// Starts the torch animation of the single selected layout part that has a cutting path;
  /// false otherwise.
  bool StartRobotCut();
  /// Dragging selected patterns moves them.
  bool StartPartDrag() override { return StartMoveParts() != nullptr; }
  /// Who makes the torch animation command (installed by the cutting simulation).
  static void SetRobotCutFactory(RobotCutFactory factory);

 protected:
  void CreateOperations() override;
  /// The pattern DXF of the layout's patterns.
  bool WriteExport(const std::string& fileName, bool faces, std::string& error) override;

 private:
  void OnMoveParts(TzvOperation*) { StartMoveParts(); }
  void OnDuplicateParts(TzvOperation*) { StartDuplicateParts(); }
  void OnRobotCut(TzvOperation*) { StartRobotCut(); }
};

class TzvPatternDesignManager : public TzvLayoutDesignManager {
 public:
  using TzvLayoutDesignManager::TzvLayoutDesignManager;

 protected:
  void CreateOperations() override;

 private:
  void OnNothing(TzvOperation*) {}
};

/// The unfolded mesh patterns' manager; adds nothing.
class TzvMeshPatternDesignManager : public TzvPatternDesignManager {
 public:
  using TzvPatternDesignManager::TzvPatternDesignManager;
};
