/*
 * Checks TzvMeshImportOptionsFrame against a live TzvOptionVariables. LoadOptions copies the
 * combine, use-tolerance and tolerance settings into the frame's checked and text fields.
 * UseToleranceCheckBoxClick enables the tolerance field or disables it to match the checkbox.
 * SaveOptions writes the fields back and keeps the old tolerance when the text does not parse as a
 * number. Register adds the frame class to TzvOptionsFrame's list, and ClearFrames empties that
 * list again.
 */
#include "design/MeshImportOptionsFrame.h"

#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared, so manager and units already exist when
// options takes references to them, and options exists before frame does.
struct FrameTest : ::testing::Test {
  TzvGlobalVariableManager manager{"", ""};
  TzvUnitSystem units;
  TzvOptionVariables options{manager, units};
  TzvMeshImportOptionsFrame frame{options};
};

TEST_F(FrameTest, ToleranceControlsFollowUseTolerance) {
  frame.LoadOptions();
  EXPECT_FALSE(frame.UseToleranceChecked);
  EXPECT_FALSE(frame.ToleranceEnabled);
  frame.UseToleranceChecked = true;
  // The click handler reads UseToleranceChecked, so the field has to be set before the call.
  frame.UseToleranceCheckBoxClick();
  EXPECT_TRUE(frame.ToleranceEnabled);
  frame.UseToleranceChecked = false;
  frame.UseToleranceCheckBoxClick();
  EXPECT_FALSE(frame.ToleranceEnabled);
}

TEST_F(FrameTest, LoadsAndSavesTheThreeImportSettings) {
  options.ImportModelCombine.SetValue(true);
  options.UseFaceModelTolerance.SetValue(true);
  options.FaceModelTolerance.SetValue(0.01);
  frame.LoadOptions();
  EXPECT_TRUE(frame.CombineModelsChecked);
  EXPECT_TRUE(frame.ToleranceEnabled);
  EXPECT_EQ(frame.ToleranceText, "0.01");

  frame.CombineModelsChecked = false;
  // The text is read as a number in any form, and a negative value is stored as it is.
  frame.ToleranceText = "-2.5e-3";
  frame.SaveOptions();
  EXPECT_FALSE(options.ImportModelCombine.Value());
  EXPECT_EQ(options.FaceModelTolerance.Value(), -2.5e-3);

  // Text that does not parse leaves the saved tolerance at its previous value.
  frame.ToleranceText = "small";
  frame.SaveOptions();
  EXPECT_EQ(options.FaceModelTolerance.Value(), -2.5e-3);
}

TEST_F(FrameTest, RegistersAsTheImportPage) {
  TzvMeshImportOptionsFrame::Register();
  int index = TzvOptionsFrame::IndexOfFrame(TzvMeshImportOptionsFrame::ClassName);
  ASSERT_GE(index, 0);
  EXPECT_EQ(TzvOptionsFrame::FrameClass(index).create()->Caption(), "Import");
  // Clears the shared list of frames so that this registration does not carry over into other
  // tests.
  TzvOptionsFrame::ClearFrames();
}

}  // namespace
