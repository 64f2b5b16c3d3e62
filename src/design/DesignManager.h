#pragma once
// Design managers: the non-visual keeper of what one design window edits.
//
//   TzvPartsManager          the displayed parts and the part groups (selected, unselected, ...)
//   TzvCursorPlane           the plane 3D points are picked on (XY, XZ or YZ at a depth)
//   TzvDesignManager         design, file name, groups, cursor plane, deferred DesignChanged
//   TzvCommandDesignManager  adds the command manager (the running interactive command)
//
// The part, special and mesh managers (PartDesignManager.h, MeshDesignManager.h) add the
// conditions and operations the windows bind their menus to.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "commands/ManagedCommands.h"
#include "commands/ZelOperations.h"
#include "design/Part.h"
#include "foundation/ZelCollection.h"
#include "foundation/ZelProcessor.h"

class TzvDesignCADPanel;
class TzvView;
class TzvStream;

/// An ordered list of parts; a part that is destroyed drops out.
class TzvPartsList : public TzvCollectionOf<Partyp> {};

/// The displayed parts of a design and the four disjoint groups every displayed part is in
/// exactly one of: unselected, two groups other part kinds use, and selected.
class TzvPartsManager : public TzvEventObject {
 public:
  enum Group : int { Unselected = 0, Second = 1, Third = 2, Selected = 3 };

  /// `changed` is called (deferred by the owner) whenever the design reports a change.
  explicit TzvPartsManager(TzvFinisher* changed);
  ~TzvPartsManager() override;

  Assemblytyp* Design() const { return fDesign; }
  /// Stops listening to the old design, listens to the new one, rebuilds the displayed parts
  /// and the groups (the selection keeps the parts still displayed).
  void SetDesign(Assemblytyp* design);
  const TzvPartsList& DisplayedParts() const { return fDisplayed; }
  const TzvPartsList& GroupParts(Group group) const { return fGroups[group]; }
  const TzvPartsList& SelectedParts() const { return fGroups[Selected]; }
  /// Puts the parts (those displayed) in the selected group, every other displayed part that
  /// is not in the third group in the unselected one.
  void SetSelection(const std::vector<Partyp*>& parts);
  /// Rebuilds the displayed parts from the design and drops vanished parts from the groups.
  void Refresh();
  void SupporterDeleting(TzvEventObject* supporter) override;

 private:
  void OnDesignChanged();
  void RecomputeUnselected();
  Assemblytyp* fDesign = nullptr;
  TzvFinisher* fChanged;
  TzvPartsList fDisplayed;
  TzvPartsList fGroups[4];
};

/// The plane a 3D pick lands on: XY, XZ or YZ at a depth (z, y or x respectively).
class TzvCursorPlane : public TzvEventObject {
 public:
  static constexpr TzvSignalTag SignalChanged{"Changed"};
  enum Kind : std::uint8_t { XY = 0, XZ = 1, YZ = 2 };

  Kind PlaneKind() const { return fKind; }
  void SetPlaneKind(Kind kind);
  double Depth() const { return fDepth; }
  void SetDepth(double depth);
  /// The coordinate of `p` across the plane (z for XY, y for XZ, x for YZ).
  double Across(const TmvPoint& p) const;
  /// `p` with its coordinate across the plane replaced.
  TmvPoint WithAcross(const TmvPoint& p, double value) const;
  /// Where the pick line through the screen point meets the plane; false when the view looks
  /// along the plane.
  bool ScreenToPlane(const TzvView& view, double x, double y, TmvPoint& point) const;

 private:
  Kind fKind = XY;
  double fDepth = 0.0;
};

class TzvDesignManager : public TzvOperationsObject {
 public:
  static constexpr TzvSignalTag SignalDesignChanged{"DesignChanged"};
  static constexpr TzvSignalTag SignalFileNameChanged{"FileNameChanged"};
  static constexpr TzvSignalTag SignalSelectRequest{"SelectRequest"};
  static constexpr TzvSignalTag SignalSelectAllRequest{"SelectAllRequest"};
  static constexpr TzvSignalTag SignalUnselectAllRequest{"UnselectAllRequest"};
  static constexpr TzvSignalTag SignalSelectLinkedRequest{"SelectLinkedRequest"};
  /// Raised with (manager, part) when exactly one part became selected.
  static constexpr TzvSignalTag SignalSingleSelection{"SingleSelection"};
  /// Raised with (manager, snap) by the snap operations; the running point pick acts on it.
  static constexpr TzvSignalTag SignalSnapRequest{"SnapRequest"};
  /// Raised with (manager) after every change of the selection.
  static constexpr TzvSignalTag SignalSelectionChanged{"SelectionChanged"};
  static constexpr std::uint8_t OptionUndoHistory = 1;

  /// The design is not owned (the drawing panel owns it).
  explicit TzvDesignManager(Assemblytyp* design = nullptr, std::uint8_t options = 0);
  ~TzvDesignManager() override;

  Assemblytyp* Design() const { return fParts->Design(); }
  /// The parts manager takes the design; then DesignChanged and a redraw.
  virtual void SetDesign(Assemblytyp* design);
  const std::string& FileName() const { return fFileName; }
  void SetFileName(std::string name);
  std::uint8_t Options() const { return fOptions; }
  std::uint8_t State() const { return fState; }
  void SetState(std::uint8_t state) { fState = state; }
  TzvPartsManager& Parts() { return *fParts; }
  const TzvPartsList& SelectedParts() const { return fParts->SelectedParts(); }
  const TzvPartsList& DisplayedParts() const { return fParts->DisplayedParts(); }
  /// The only selected part when exactly one is selected; else none.
  Partyp* SingleSelectedPart() const;
  /// Sets the selected group; emits SingleSelection for one part and SelectionChanged.
  void SetSelection(const std::vector<Partyp*>& parts);
  TzvCursorPlane& CursorPlane() { return *fCursorPlane; }
  bool HasUndoHistory() const { return (fOptions & OptionUndoHistory) != 0; }

  /// The drawing panel showing the design (set by the panel; not owned).
  TzvDesignCADPanel* Panel() const { return fPanel; }
  void SetPanel(TzvDesignCADPanel* panel);
  /// The panel's view, or none.
  TzvView* View() const;

  /// Emits DesignChanged now.
  virtual void NotifyDesignChanged();
  /// Rebuilds the design's drawing and asks the view to repaint.
  void Redraw();
  /// Writes the design report (nothing without a design).
  void ReportDesign(TzvStream& stream) const;
  /// Writes the link report of the design (nothing without a design).
  void ReportSelected(TzvStream& stream) const;

  /// The requests the selection command acts on.
  void RequestSelect(int index) { EmitValues(SignalSelectRequest, this, index); }
  void RequestSelectAll() { EmitValues(SignalSelectAllRequest, this); }
  void RequestUnselectAll() { EmitValues(SignalUnselectAllRequest, this); }
  void RequestSelectLinked() { EmitValues(SignalSelectLinkedRequest, this); }
  void RequestSnap(TzvSnap snap) { EmitValues(SignalSnapRequest, this, static_cast<int>(snap)); }

  /// A fresh temporary export file name in `folder` (TEMP, else the system temporary folder
  /// when empty): every "_TBtoCAD_TEMP*.dxf" there is deleted first; the name is
  /// "_TBtoCAD_TEMP" + milliseconds, seconds, minutes, hours of `now` + ".dxf".
  static std::string TemporaryExportFileName(const std::string& folder = {});
  static std::string TemporaryFolder();

  void SupporterDeleting(TzvEventObject* supporter) override;

 private:
  void OnFinish(TzvFinisher*) { NotifyDesignChanged(); }
  void OnPlaneChanged() { NotifyConditionsChanged(); }

  std::string fFileName;
  std::uint8_t fOptions;
  std::uint8_t fState = 0;
  TzvOwned<TzvFinisher> fFinisher;
  TzvOwned<TzvPartsManager> fParts;
  TzvOwned<TzvCursorPlane> fCursorPlane;
  TzvDesignCADPanel* fPanel = nullptr;
};

class TzvCommandDesignManager : public TzvDesignManager {
 public:
  explicit TzvCommandDesignManager(Assemblytyp* design = nullptr, std::uint8_t options = 0);
  ~TzvCommandDesignManager() override;

  TzvCommandManager& CommandManager() { return *fCommands; }
  /// Starts the command on top of the running one (the tree owns it from now on).
  TzvCommand* StartCommand(TzvOwned<TzvCommand> command);
  template <class C>
  C* StartNew(std::unique_ptr<C> command) {
    C* c = command.release();
    StartCommand(TzvOwned<TzvCommand>(c));
    return c;
  }
  TzvCommand* RunningCommand() const { return fCommands ? fCommands->Current() : nullptr; }
  bool IsRunning(const TzvCommand* command) const { return command && RunningCommand() == command; }
  bool HasRunningCommand() const { return RunningCommand() != nullptr; }
  /// Escape: cancels the outermost cancellable command of the running chain; true when one
  /// was cancelled (the key is handled only then).
  bool Cancel(int key = 0);
  /// Emits DesignChanged and asks the running command to refresh.
  void NotifyDesignChanged() override;

 private:
  std::unique_ptr<TzvCommandManager> fCommands;
};
