#pragma once
// A design window without a window: a panel with a part design manager over three 10 x 10
// squares placed at x = 0, 30 and 60, the selection command running, a frame binding a few
// operations to scripted controls, and helpers that click and drag at design points.
#include <gtest/gtest.h>

#include "CommandFixtures.h"
#include "design/PartDesignManager.h"
#include "platform/TzvScriptedPlatform.h"
#include "views/ZelView.h"

/// Binds the selection operations and the snap operation to scripted tool buttons.
class TestFrame : public TzvCADComponentFrame {
 public:
  TzvScriptedControl selectAll{TzvControlKind::ToolButton};
  TzvScriptedControl unselectAll{TzvControlKind::MenuItem};
  TzvScriptedControl deleteParts{TzvControlKind::ToolButton};
  TzvScriptedControl snapPoint{TzvControlKind::SpeedButton};
  TzvScriptedControl snapPointOn{TzvControlKind::SpeedButton};

 protected:
  void CreateBindings() override {
    Bind(&zvPartTags::SelectAll, TzvDisplayMode::Enable, {&selectAll});
    Bind(&zvPartTags::UnselectAll, TzvDisplayMode::Enable, {&unselectAll});
    Bind(&zvPartTags::DeleteParts, TzvDisplayMode::Enable, {&deleteParts});
    Bind(&zvPartTags::SnapPoint, TzvDisplayMode::Show, {&snapPoint});
    // A button that shows whether the point snap is on: bound to an operation whose
    // condition is "isSnapPoint" (the frame's own, as windows do for their toggles).
    if (!ServedDesign()) return;
    TzvCondition* isOn = ServedDesign()->Conditions().FindByTag(&zvPartTags::IsSnapPoint);
    TzvOperation* show = Served()->AddOperation(
        std::make_unique<TzvOperation>(&fShowSnap, isOn, TzvOperation::Action{}, "", "ShowSnapPoint"));
    Served()->AddComponent(std::make_unique<TzvOperationComponent>(show, TzvDisplayMode::Tick))
        ->AddControl(&snapPointOn);
  }

 private:
  static constexpr TzvIdentityTag fShowSnap{};
};

struct DesignWindow {
  TzvScriptedPlatform platform;
  RecordingDisplayer displayer;
  TranscriptCapture transcript;
  CountingWindow window;
  TestFrame frame;
  std::unique_ptr<TzvDesignCADPanel> panel = MakePanel(&window);
  TzvSpecialDesignManager* manager = nullptr;
  TzvSelectObjectsModel list;
  std::vector<SquarePart*> parts;

  explicit DesignWindow(int view = TzvViewManager::XY) {
    auto design = std::make_unique<Assemblytyp>();
    for (double x : {0.0, 30.0, 60.0}) {
      auto part = std::make_unique<SquarePart>();
      part->SetTransform(Translation(x, 0, 0));
      parts.push_back(part.get());
      design->AddPart(std::move(part));
    }
    panel->SetDesign(std::move(design));
    auto owned = TzvOperationsObject::Make<TzvSpecialDesignManager>();
    manager = owned.get();
    panel->SetDesignManager(std::move(owned));
    panel->SetFrame(&frame);
    manager->StartSelection(TzvSelectMultipleObjectsCommand::Toggle, &list);
    panel->CADSystem().SetStandardView(view);
  }
  ~DesignWindow() { panel.reset(); }

  Tmv2DPoint Screen(double x, double y, double z = 0) { return panel->View().Project(MakePoint(x, y, z)); }
  void Click(Tmv2DPoint at, bool shift = false) {
    panel->MouseMove(MoveTo(at.x, at.y));
    panel->MouseDown(LeftAt(at.x, at.y, shift));
    panel->MouseUp(LeftAt(at.x, at.y, shift));
  }
  /// Clicks on the left side of part i (a point on its outline).
  void ClickPart(int i, bool shift = false) { Click(Screen(30.0 * i, 5), shift); }
  void Drag(Tmv2DPoint from, Tmv2DPoint to, bool shift = false) {
    panel->MouseDown(LeftAt(from.x, from.y, shift));
    TzvMouseEvent move = MoveTo(to.x, to.y);
    move.Shift.Left = true;
    panel->MouseMove(move);
    panel->MouseUp(LeftAt(to.x, to.y, shift));
  }
  void Move(Tmv2DPoint at) { panel->MouseMove(MoveTo(at.x, at.y)); }
  bool Escape() {
    TzvKeyEvent e;
    e.Key = TzvDesignCADPanel::KeyEscape;
    return panel->KeyDown(e);
  }
  std::vector<Partyp*> Selected() const {
    std::vector<Partyp*> s;
    for (Partyp* p : manager->SelectedParts()) s.push_back(p);
    return s;
  }
  bool Condition(const TzvIdentityTag& tag) { return manager->FindCondition(&tag)->Evaluate(); }
  bool Execute(const char* name) {
    TzvOperation* op = manager->FindOperation(std::string(name));
    if (!op || !op->IsEnabled()) return false;
    op->Execute();
    return true;
  }
};
