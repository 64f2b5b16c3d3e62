/*
 * Drives the interactive commands through the fixture's scripted mouse, keys, dialogs and desktop:
 * zoom window, pan, spin, scale, moves with point picks and snapping, typed points, measure and
 * the exports. Each command runs on top of the selection command, and the tests expect the
 * selection command to be running again, unchanged, once the command completes or Escape cancels
 * it. Prompts are read from the recording displayer as " > "-joined paths of the nested commands.
 * Dialog answers are queued in platform.dialogs.inputs before the call that asks for them.
 */
#include <cmath>
#include <filesystem>
#include <fstream>

#include "DesignFixture.h"
#include "commands/MoveCommands.h"
#include "commands/SpinCommand.h"
#include "commands/ViewCommands.h"
#include "foundation/ZelOptions.h"

namespace {

using V = std::vector<Partyp*>;

TEST(InteractiveCommands, ZoomWindowDisablesTheSelectionOperationsUntilItEnds) {
  DesignWindow w;
  w.ClickPart(0);
  // The scale before zooming, kept for comparison once the window is chosen.
  const double scale = w.panel->View().Scale();
  w.manager->StartZoomWindow();
  // While zoom runs SelectIsActive is false, so the frame's Enable-bound SelectAll and DeleteParts
  // buttons turn off.
  EXPECT_FALSE(w.Condition(zvPartTags::SelectIsActive));
  EXPECT_FALSE(w.frame.selectAll.enabled);
  EXPECT_FALSE(w.frame.deleteParts.enabled);
  EXPECT_EQ(w.displayer.Last(), "Select Window > Select First Point");

  w.Click({50, 20});
  EXPECT_EQ(w.displayer.Last(), "Select Window > Select Second Point");
  // While the second point is sought the rubber band follows the cursor.
  auto& canvas = static_cast<TzvRecordingCanvas&>(*w.panel->CADSystem().Canvas());
  // Cleared so that only the lines of the next paint are counted.
  canvas.Clear();
  w.Move({90, 60});
  w.panel->CADSystem().Paint();
  int bandLines = 0;
  // A band from the corner (50, 20) to the cursor at (90, 60) has corners (90, 20), (90, 60), (50,
  // 60) and (50, 20); four or more such LineTo lines show that the band was drawn.
  for (const std::string& line : canvas.Lines())
    if (line == "LineTo 90 20" || line == "LineTo 90 60" || line == "LineTo 50 60" || line == "LineTo 50 20")
      ++bandLines;
  EXPECT_GE(bandLines, 4);

  w.Click({90, 60});
  EXPECT_GT(w.panel->View().Scale(), scale * 2);  // a 40 x 40 window of a 200 x 100 panel
  EXPECT_TRUE(w.Condition(zvPartTags::SelectIsActive));
  EXPECT_TRUE(w.frame.selectAll.enabled);
  EXPECT_EQ(w.Selected(), V{w.parts[0]});  // the selection command resumed unchanged
  EXPECT_EQ(w.displayer.Last(), "Select Objects");
}

TEST(InteractiveCommands, EscapeDuringTheSecondStepCancelsTheWholeZoom) {
  DesignWindow w;
  const double scale = w.panel->View().Scale();
  w.manager->StartZoomWindow();
  w.Click({50, 20});
  // Escape during the second-point step ends the whole zoom, not just that step: the scale is
  // unchanged and only the selection command remains in the root.
  EXPECT_TRUE(w.Escape());
  EXPECT_EQ(w.panel->View().Scale(), scale);
  EXPECT_EQ(w.manager->RunningCommand(), w.manager->SelectionCommand());
  EXPECT_EQ(w.manager->CommandManager().Root().Count(), 1);
  EXPECT_FALSE(w.Escape());  // the selection command is never cancelled
}

TEST(InteractiveCommands, PanFollowsTheCursorAndCancellingPutsTheViewBack) {
  // The same run is made once completing and once cancelling; SCOPED_TRACE labels any failure with
  // which run it came from.
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "completed");
    DesignWindow w;
    const TmvPoint origin = w.panel->View().Origin();
    w.manager->StartPan();
    EXPECT_EQ(w.displayer.Last(), "Pan View > Select Pan From Point");
    EXPECT_EQ(w.panel->CommandCursor(), TzvPanCommand::MoveCursor);
    w.Click({100, 50});
    EXPECT_EQ(w.displayer.Last(), "Pan View > Select Pan To Point");
    // Going from (100, 50) to (110, 45) moves the origin by +10 in x and -5 in y before the second
    // click, so the view pans live as the cursor moves.
    w.Move({110, 45});
    EXPECT_NEAR(w.panel->View().Origin().x, origin.x + 10, 1e-9);
    EXPECT_NEAR(w.panel->View().Origin().y, origin.y - 5, 1e-9);
    if (cancel) {
      EXPECT_TRUE(w.Escape());
      EXPECT_NEAR(w.panel->View().Origin().x, origin.x, 1e-9);
      EXPECT_NEAR(w.panel->View().Origin().y, origin.y, 1e-9);
    } else {
      // Completing at (120, 50), 20 right of the start, leaves the origin shifted by 20 in x.
      w.Click({120, 50});
      EXPECT_NEAR(w.panel->View().Origin().x, origin.x + 20, 1e-9);
    }
    // The command cursor goes back to 0 whether the pan was completed or cancelled.
    EXPECT_EQ(w.panel->CommandCursor(), 0);
    EXPECT_EQ(w.manager->RunningCommand(), w.manager->SelectionCommand());
  }
}

TEST(InteractiveCommands, SpinTurnsAboutTheConfiguredAxisThroughTheCentreAndStopsWhenSuspended) {
  // The spin options are global, so their values are saved here and put back at the end for later
  // tests.
  auto& options = TzvOptionVariables::Instance();
  const int axis = options.GlobalSpinAxis.Value();
  const TmvVector vector = options.GlobalSpinVector.Value();
  options.GlobalSpinAxis.SetValue(3);
  options.GlobalSpinVector.SetValue(MakeVector(1, 0, 0));
  {
    DesignWindow w;
    ASSERT_TRUE(w.Execute("SpinDesign"));
    auto* spin = dynamic_cast<TzvSpinDesignCommand*>(w.manager->RunningCommand());
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(w.displayer.Last(), "Spin Design");
    TzvSpinFormModel& form = spin->Form();
    EXPECT_TRUE(form.Shown());
    EXPECT_TRUE(form.Spin());
    EXPECT_FALSE(form.StepEnabled());
    EXPECT_TRUE(form.TimerRunning());
    // The spin line runs along X through the centre of the extents (35, 5, 0).
    EXPECT_NEAR(spin->SpinLine().start.x, 35, 1e-9);
    EXPECT_NEAR(spin->SpinLine().start.y, 5, 1e-9);
    EXPECT_NEAR(spin->SpinLine().direction.x, 1, 1e-9);

    // One tick turns by the 5-degree increment; the point (35, 15, 0) lies 10 from the line, so
    // its z becomes 10 sin 5°.
    form.Tick();
    const TmvPoint after = TransformPoint(spin->Spun(), MakePoint(35, 15, 0));
    EXPECT_NEAR(after.z, 10 * std::sin(DegToRad(5)), 1e-9);  // 5 degrees about the line
    // Reverse and tick bring the angle back to 0; two more reverses leave the direction backwards,
    // so the next tick reaches -5 degrees and z = -after.z.
    form.Reverse();
    form.Tick();
    form.Reverse();
    form.Reverse();  // twice more: back to backwards
    form.Tick();
    EXPECT_NEAR(TransformPoint(spin->Spun(), MakePoint(35, 15, 0)).z, -after.z, 1e-9);
    // Forwards again with a 90-degree increment: with the timer off Tick does nothing, and Step
    // turns -5 to 85 degrees.
    form.Reverse();
    form.SetIncrement(90);
    form.SetSpin(false);
    EXPECT_FALSE(form.TimerRunning());
    form.Tick();  // no timer, no step
    form.Step();
    EXPECT_NEAR(TransformPoint(spin->Spun(), MakePoint(35, 15, 0)).z, 10 * std::sin(DegToRad(85)), 1e-9);

    // Another command on top suspends the spin: the timer stops and the design is drawn again.
    form.SetSpin(true);
    w.manager->StartZoomWindow();
    EXPECT_FALSE(form.TimerRunning());
    EXPECT_FALSE(form.Spin());
    EXPECT_FALSE(w.panel->HasDrawOverride());
    // Escape cancels only the zoom: spin becomes the running command again and its draw override
    // returns.
    EXPECT_TRUE(w.Escape());
    EXPECT_EQ(w.manager->RunningCommand(), spin);
    EXPECT_TRUE(w.panel->HasDrawOverride());
    // Cancelling the form ends the spin: selection runs again, the override is gone and the form
    // is hidden.
    form.Cancel();
    EXPECT_EQ(w.manager->RunningCommand(), w.manager->SelectionCommand());
    EXPECT_FALSE(w.panel->HasDrawOverride());
    EXPECT_FALSE(form.Shown());
  }
  options.GlobalSpinAxis.SetValue(axis);
  options.GlobalSpinVector.SetValue(vector);
}

TEST(InteractiveCommands, ScaleAsksForAFactorAndScalesAboutTheCentreOfTheExtents) {
  DesignWindow w;
  EXPECT_FALSE(w.manager->ScaleDesign());  // no answer scripted: cancelled, nothing changes
  // Max x is still 70, so the squares were not scaled.
  EXPECT_NEAR(w.panel->Design()->Extents().Max.x, 70, 1e-9);
  w.platform.dialogs.inputs.push_back("2");
  // A factor of 2 about the centre (35, 5) turns x 0..70 into 35 ± 70, that is -35..105, and y
  // 0..10 into 5 ± 10, that is -5..15.
  EXPECT_TRUE(w.manager->ScaleDesign());
  EXPECT_EQ(w.platform.dialogs.asked.back().caption, "Scale Design");
  EXPECT_EQ(w.platform.dialogs.asked.back().text, "Scale Factor");
  const TzvExtents box = w.panel->Design()->Extents();
  EXPECT_NEAR(box.Min.x, -35, 1e-9);
  EXPECT_NEAR(box.Max.x, 105, 1e-9);
  EXPECT_NEAR(box.Min.y, -5, 1e-9);
  w.platform.dialogs.inputs.push_back("two");
  EXPECT_FALSE(w.manager->ScaleDesign());  // a bad number is an error box, not a change
  EXPECT_EQ(w.platform.dialogs.asked.back().text, "Not a positive number: two");
  // Max x stays at the 105 left by the factor-2 scale.
  EXPECT_NEAR(w.panel->Design()->Extents().Max.x, 105, 1e-9);
}

TEST(InteractiveCommands, MovingPartsByClicksAndCancellingHalfWay) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "completed");
    DesignWindow w;
    w.ClickPart(1);
    // The move is built directly for the square at x = 30; StartNew returns it typed, so its forms
    // and picks can be reached.
    auto* move = w.manager->StartNew(std::make_unique<TzvPartMovePointSelectCommand>(
        0, 0, std::vector<Partyp*>{w.parts[1]}, w.panel->Design()));
    EXPECT_EQ(w.displayer.Last(), "Move Parts > Select From Point > Select Point");
    EXPECT_TRUE(move->FromForm().Shown());
    // The from point (30, 0) is that square's lower-left corner.
    w.Click(w.Screen(30, 0));
    EXPECT_EQ(w.displayer.Last(), "Move Parts > Move Parts > Select To Point > Select Point");
    // With the cursor at (35, 20) the offset is (5, 20); m[12] and m[13] hold the x and y
    // translation, as the square at x = 30 shows with m[12] = 30.
    w.Move(w.Screen(35, 20));
    // The parts' drawing follows; the form shows the point.
    EXPECT_NEAR(move->Move()->Mover().Transform().m[13], 20, 1e-6);
    EXPECT_NEAR(move->ToForm().Point().y, 20, 1e-6);
    EXPECT_NEAR(w.parts[1]->GetTransform().m[13], 0, 1e-9);  // the part itself has not moved
    if (cancel) {
      // Escape leaves the square at its original (30, 0).
      EXPECT_TRUE(w.Escape());
      EXPECT_NEAR(w.parts[1]->GetTransform().m[12], 30, 1e-9);
      EXPECT_NEAR(w.parts[1]->GetTransform().m[13], 0, 1e-9);
    } else {
      // Clicking at (35, 20) commits the offset (5, 20), which moves the square from (30, 0) to
      // (35, 20).
      w.Click(w.Screen(35, 20));
      EXPECT_NEAR(w.parts[1]->GetTransform().m[12], 35, 1e-6);
      EXPECT_NEAR(w.parts[1]->GetTransform().m[13], 20, 1e-6);
    }
    EXPECT_EQ(w.manager->RunningCommand(), w.manager->SelectionCommand());
    EXPECT_FALSE(move == nullptr);
  }
}

TEST(InteractiveCommands, PointSnapIsOfferedOnlyWhileAPickRunsAndFollowsItsToggle) {
  DesignWindow w;
  // With no pick running CanSnapPoint is false, so the Show-bound SnapPoint button is hidden.
  EXPECT_FALSE(w.Condition(zvPartTags::CanSnapPoint));
  EXPECT_FALSE(w.frame.snapPoint.visible);
  auto* move = w.manager->StartNew(std::make_unique<TzvPartMovePointSelectCommand>(
      0, 0, std::vector<Partyp*>{w.parts[0]}, w.panel->Design()));
  EXPECT_TRUE(w.Condition(zvPartTags::CanSnapPoint));
  EXPECT_TRUE(w.frame.snapPoint.visible);
  // The Tick-bound button follows IsSnapPoint through the frame's ShowSnapPoint operation.
  EXPECT_FALSE(w.frame.snapPointOn.checked);
  EXPECT_TRUE(w.frame.snapPoint.Click());  // the "SnapPoint" operation
  EXPECT_TRUE(w.Condition(zvPartTags::IsSnapPoint));
  EXPECT_TRUE(w.frame.snapPointOn.checked);
  // Turning the snap on puts a point-snap pick on top of the from pick as the running command.
  EXPECT_EQ(w.manager->RunningCommand(), move->FromPick()->SnapPick(TzvSnap::Point));

  // With the snap on, a click near a corner takes the corner exactly.
  const Tmv2DPoint corner = w.Screen(10, 10);
  // A click 3 right of and 2 off the corner's screen position takes exactly (10, 10), the corner
  // of part 0.
  w.Click({corner.x + 3, corner.y - 2});
  EXPECT_NEAR(move->FromPick()->Point().x, 10, 1e-9);
  EXPECT_NEAR(move->FromPick()->Point().y, 10, 1e-9);
  EXPECT_EQ(move->FromPick()->SnapPick(TzvSnap::Point)->SnappedPart(), w.parts[0]);
  // The to-point pick starts without a snap; toggling twice switches it on and off.
  EXPECT_FALSE(w.Condition(zvPartTags::IsSnapPoint));
  w.frame.snapPoint.Click();
  w.frame.snapPoint.Click();
  EXPECT_FALSE(w.frame.snapPointOn.checked);
  // Escape ends the move; with no pick running CanSnapPoint is false again and the button hides.
  w.Escape();
  EXPECT_FALSE(w.frame.snapPoint.visible);
}

TEST(InteractiveCommands, TypedPointsAndThePlaneFieldOfTheSelectPointForm) {
  DesignWindow w;
  auto* move = w.manager->StartNew(std::make_unique<TzvPartMovePointSelectCommand>(
      0, 0, std::vector<Partyp*>{w.parts[0]}, w.panel->Design()));
  TzvSelectPointFormModel& from = move->FromForm();
  // Choosing a plane on the form sets the manager's cursor plane, which the form shares.
  from.ChoosePlane(TzvCursorPlane::XZ);
  EXPECT_EQ(w.manager->CursorPlane().PlaneKind(), TzvCursorPlane::XZ);
  from.ChoosePlane(TzvCursorPlane::XY);
  // Back on XY, moving the cursor to (4, 6) shows up in the form's point.
  w.Move(w.Screen(4, 6));
  EXPECT_NEAR(from.Point().x, 4, 1e-9);
  EXPECT_GT(from.FocusRequests(), 0);
  from.EnterPlaneValue(3);  // z of the XY plane
  EXPECT_NEAR(from.Point().z, 3, 1e-9);
  // Typing a point completes the from pick without a click.
  from.EnterPoint(MakePoint(1, 2, 0));
  EXPECT_NEAR(move->FromPick()->Point().x, 1, 1e-9);
  // The to-point: typed relative to the from point.
  TzvSelectPointFormModel& to = move->ToForm();
  // With a Relative datum, (5, 0, 0) is the offset from (1, 2, 0), so part 0 moves from x 0 to 5
  // and the command ends.
  to.ChooseDatum(TzvSelectPointFormModel::Relative);
  to.EnterPoint(MakePoint(5, 0, 0));
  EXPECT_NEAR(w.parts[0]->GetTransform().m[12], 5, 1e-9);
  EXPECT_EQ(w.manager->RunningCommand(), w.manager->SelectionCommand());
}

TEST(InteractiveCommands, MeasureReportsTheDistanceBetweenTwoClickedPoints) {
  DesignWindow w;
  // Measure is started by name through its operation, the way a bound control would start it.
  ASSERT_TRUE(w.Execute("Measure"));
  EXPECT_EQ(w.displayer.Last(), "Measurement > Select Point Measure From > Select Point");
  w.Click(w.Screen(0, 0));
  // The points (0, 0) and (3, 4) form a 3-4-5 triangle, so the report contains "Distance: 5".
  w.Click(w.Screen(3, 4));
  ASSERT_FALSE(w.platform.dialogs.asked.empty());
  EXPECT_EQ(w.platform.dialogs.asked.back().caption, "Measurement");
  EXPECT_NE(w.platform.dialogs.asked.back().text.find("Distance: 5"), std::string::npos);
}

TEST(InteractiveCommands, ExportsPrepareAFreshTemporaryFileAndStartTheChosenProgram) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "ovenna_export_test";
  fs::create_directories(folder);
  // A stale file with the temporary prefix sits beside a file named otherwise; only the prefixed
  // one is deleted when a new name is made.
  std::ofstream(folder / "_TBtoCAD_TEMP123.dxf") << "old";
  std::ofstream(folder / "keep.dxf") << "keep";
  const std::string name = TzvDesignManager::TemporaryExportFileName(folder.string());
  EXPECT_FALSE(fs::exists(folder / "_TBtoCAD_TEMP123.dxf"));
  EXPECT_TRUE(fs::exists(folder / "keep.dxf"));
  const std::string file = fs::path(name).filename().string();
  // rfind at position 0 checks that the name starts with the prefix.
  EXPECT_EQ(file.rfind("_TBtoCAD_TEMP", 0), 0u);
  EXPECT_EQ(file.substr(file.size() - 4), ".dxf");

  // TEMP is pointed at the test folder for the exports and restored afterwards.
  const char* oldTemp = std::getenv("TEMP");
  const std::string saved = oldTemp ? oldTemp : "";
  setenv("TEMP", folder.c_str(), 1);
  {
    DesignWindow w;
    // The scripted program answer holds shell characters; the expected start arguments show it is
    // passed as one literal argument beside the file.
    w.platform.dialogs.inputs.push_back("/usr/bin/viewer; rm -rf /");
    EXPECT_TRUE(w.Execute("ExportFacesToApplication"));
    ASSERT_EQ(w.platform.desktop.started.size(), 1u);
    // The program and the file are separate arguments: nothing goes through a shell.
    EXPECT_EQ(w.platform.desktop.started[0][0], "/usr/bin/viewer; rm -rf /");
    EXPECT_EQ(w.platform.desktop.started[0][1], w.manager->LastExportFile());
    EXPECT_EQ(fs::path(w.manager->LastExportFile()).parent_path(), folder);
    // ExportToCAD hands the desktop a file that exists on disk.
    EXPECT_TRUE(w.Execute("ExportToCAD"));
    ASSERT_EQ(w.platform.desktop.opened.size(), 1u);
    EXPECT_TRUE(fs::exists(w.platform.desktop.opened[0]));
  }
  if (oldTemp) setenv("TEMP", saved.c_str(), 1);
  else unsetenv("TEMP");
  // Resets the global CAD application option so that no value from here carries into other tests.
  TzvOptionVariables::Instance().SelectedCADApplication.SetValue("");
  fs::remove_all(folder);
}

}  // namespace
