/*
 * Checks the option variables registered with a private manager: how many there are, their order
 * and default config lines, how the SaveConfiguration switch decides whether a change is saved,
 * and how an options dialog builds, reloads and stores its pages. The fixture makes a fresh
 * temporary folder holding the config file, so each save really writes, and removes the folder
 * afterwards. The frame table that dialogs build their pages from is static, so every test that
 * registers frames clears it first and last. The fake frame and dialog count calls and hold plain
 * integers in place of controls and windows.
 */
#include "foundation/ZelOptions.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <sstream>

#include "foundation/OptionsUnit.h"

namespace {

// The system's settings over a private manager, with a file so that saves are real.
struct OptionsFixture : ::testing::Test {
  OptionsFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ovenna-options-XXXXXX").string();
    // mkdtemp fills in the XXXXXX suffix in place, which is why the string's own writable buffer
    // is passed.
    folder = ::mkdtemp(pattern.data());
    manager.SetConfigFile(folder / "Config.dat");
  }
  ~OptionsFixture() override { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  // Members are built in declaration order, so manager and units exist before options registers
  // its variables into them.
  TzvGlobalVariableManager manager{"", ""};
  TzvUnitSystem units;
  TzvOptionVariables options{manager, units};
};

}  // namespace

TEST_F(OptionsFixture, EveryKeyIsRegisteredInOrderWithItsDefault) {
  // Config lines take the form "Name = value". Doubles show ten decimals, booleans True or False,
  // and integers plain digits.
  ASSERT_EQ(manager.Count(), 113);
  const struct {
    int index;
    const char* line;
  } cases[] = {
      {0, "Save Configuration = True"},
      {1, "Report Decimals = 2"},
      {6, "Point3D Format = <X>, <Y>, <Z>"},
      {11, "Language Name = "},
      {14, "Global_Length_Unit = mm"},
      {15, "GLOBAL_DIR = "},
      {20, "Zoom Default Factor = 1.5000000000"},
      {37, "3D XYZ Icon = 16777215"},
      {45, "Global Spin Vector = 0.0000000000, 0.0000000000, 1.0000000000"},
      {50, "OPENGL_SOLID_COLOR = 65535"},
      {53, "Design View Default = 0"},
      {58, "Regenerate Upate = False"},
      {60, "Global Net Angle = 0.0872664626"},
      {71, "FaceModelTolerance = 0.0000000010"},
      {78, "Mesh Passes = 1"},
      {91, "Draw 3D Mesh Pattern = True"},
      {92, "Mesh Relaxation = True"},
      {93, "Mesh Auto Cut = True"},
      {95, "Draw Mesh Strain Map = False"},
      {96, "Mesh Auto Pieces = False"},
      {97, "Sheet Width = 1500.0000000000"},
      {98, "Sheet Height = 0.0000000000"},
      {99, "Nest Spacing = 5.0000000000"},
      {100, "Nest Rotation = 1"},
      {101, "Nest Seconds = 10.0000000000"},
      {102, "Seam Allowance = 0.0000000000"},
      {110, "Kerf Width = 0.0000000000"},
      {112, "Autosave Minutes = 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(manager.VariableAt(c.index)->ConfigLine(), c.line) << c.index;
  // A lookup by key returns the very member held by the options object.
  EXPECT_EQ(manager.FindAs<TzvIntegerGlobalVariable>("Mesh Passes"), &options.MeshPasses);
  EXPECT_EQ(options.GlobalLengthUnit.Value(), options.units.millimetre);
  EXPECT_EQ(options.units.angle->DisplayUnit(), options.units.degree);
}

TEST_F(OptionsFixture, SaveConfigurationDecidesWhetherChangesAreSaved) {
  // While SaveConfiguration is on, one change gives one save. Switching it off does not itself
  // save, and later changes add none.
  options.MeshPasses.SetValue(2);
  EXPECT_EQ(manager.SaveCount(), 1);
  options.SaveConfiguration.SetValue(false);
  options.MeshPasses.SetValue(0);
  EXPECT_EQ(manager.SaveCount(), 1);
  EXPECT_FALSE(manager.SaveAllowed());
  // The menu command saves anyway and says whether saving on exit is on.
  EXPECT_EQ(options.SaveNow(), "The current configuration has been saved.");
  EXPECT_EQ(manager.SaveCount(), 2);
  options.SaveConfiguration.SetValue(true);
  // With saving on exit enabled, the message says so.
  EXPECT_NE(options.SaveNow().find("automatically saved on exit"), std::string::npos);
}

namespace {

// A page that edits a few variables through its "controls".
class FakeFrame : public TzvOptionsFrame {
 public:
  // The frame holds the address of the dialog pointer because frames are built inside the dialog's
  // constructor, before that pointer is set. A load during construction therefore records false.
  FakeFrame(std::vector<TzvIntegerGlobalVariable*> variables, TzvOptionsDialog** dialog)
      : variables_(std::move(variables)), dialog_(dialog), controls_(variables_.size()) {}
  std::string Caption() const override { return "Fake"; }
  void LoadControls() override {
    // Records whether the dialog was in its loading state when this page reloaded.
    loadedWhileLoading = *dialog_ && (*dialog_)->Loading();
    for (std::size_t i = 0; i < variables_.size(); ++i) controls_[i] = variables_[i]->Value();
  }
  void StoreControls() override {
    for (std::size_t i = 0; i < variables_.size(); ++i) variables_[i]->SetValue(controls_[i]);
  }
  // Stands in for the user typing the same value into every control.
  void Edit(int value) { std::fill(controls_.begin(), controls_.end(), value); }
  const std::vector<int>& Controls() const { return controls_; }
  bool loadedWhileLoading = false;

 private:
  std::vector<TzvIntegerGlobalVariable*> variables_;
  TzvOptionsDialog** dialog_;
  std::vector<int> controls_;
};

class RecordingDialog : public TzvOptionsDialog {
 public:
  using TzvOptionsDialog::TzvOptionsDialog;
  int shown = 0, closed = 0;

 protected:
  // Counts presentations and closes instead of showing a window.
  void Present() override { ++shown; }
  void Close() override { ++closed; }
};

}  // namespace

TEST_F(OptionsFixture, OkStoresEveryPageAndSavesOnce) {
  TzvOptionsFrame::ClearFrames();
  std::vector<TzvIntegerGlobalVariable*> first{&options.ReportDecimals, &options.ReportIndent,
                                               &options.DisplayDecimals, &options.CircleSegments,
                                               &options.MeshPasses};
  std::vector<TzvIntegerGlobalVariable*> second{&options.MeshNodeIterations, &options.MeshUnfoldType,
                                                &options.MeshStrainValue, &options.EditorUpdateTimeLimit,
                                                &options.PrintPagesMaxShowPages};
  TzvOptionsDialog* current = nullptr;
  FakeFrame* pages[2] = {};
  // The factory copies the variable list and slot but holds current and pages by reference, so
  // each frame the dialog creates is recorded where the test can reach it.
  const auto make = [&](std::vector<TzvIntegerGlobalVariable*> variables, int slot) {
    return [&, variables, slot] {
      auto frame = std::make_unique<FakeFrame>(variables, &current);
      pages[slot] = frame.get();
      return std::unique_ptr<TzvOptionsFrame>(std::move(frame));
    };
  };
  // Report is registered before General, yet the page list puts General first: standard classes
  // take their fixed tab order.
  TzvOptionsFrame::RegisterFrame({"TzvReportOptionsFrame", make(first, 1)});
  TzvOptionsFrame::RegisterFrame({"TzvGeneralOptionsFrame", make(second, 0)});

  RecordingDialog dialog(manager);
  current = &dialog;
  ASSERT_EQ(dialog.PageCount(), 2);
  EXPECT_EQ(dialog.ListPages(), "0 TzvGeneralOptionsFrame Fake\n1 TzvReportOptionsFrame Fake\n");
  // The report page's first control was loaded from Report Decimals, whose default is 2.
  EXPECT_EQ(pages[1]->Controls()[0], 2);

  pages[0]->Edit(9);
  pages[1]->Edit(9);
  // Accept stores every page, setting ten variables, yet the manager saves only once before the
  // dialog closes.
  dialog.Accept();  // ten changes
  EXPECT_EQ(manager.SaveCount(), 1);
  EXPECT_EQ(dialog.closed, 1);
  EXPECT_EQ(options.MeshPasses.Value(), 9);
  EXPECT_EQ(options.PrintPagesMaxShowPages.Value(), 9);

  dialog.ResetDefaults();  // back to the defaults (one save) and the pages reloaded
  EXPECT_EQ(manager.SaveCount(), 2);
  EXPECT_EQ(options.MeshPasses.Value(), 1);
  // Control 4 of the report page is Mesh Passes, reloaded to its default of 1.
  EXPECT_EQ(pages[1]->Controls()[4], 1);
  EXPECT_TRUE(pages[1]->loadedWhileLoading);
  EXPECT_FALSE(dialog.Loading());

  // Pages are found by class name. Showing one selects it and presents the dialog once, and an
  // unregistered name returns false.
  EXPECT_TRUE(dialog.ShowPage("TzvReportOptionsFrame"));
  EXPECT_EQ(dialog.ActivePage(), 1);
  EXPECT_EQ(dialog.shown, 1);
  EXPECT_FALSE(dialog.ShowPage("TzvSolidOptionsFrame"));
  TzvOptionsFrame::ClearFrames();
}

TEST(OptionsFrames, StandardClassesTakeTheirTabOrderWhateverTheRegistrationOrder) {
  TzvOptionsFrame::ClearFrames();
  // Null factories are enough here because no dialog builds a frame. The repeated Lines class is
  // kept once, so six registrations give five entries, with the unknown class placed after the
  // standard ones.
  for (const char* name : {"TzvLinesOptionsFrame", "TzvCustomFrame", "TzvGeneralOptionsFrame",
                           "TzvMeshImportOptionsFrame", "TzvViewOptionsFrame", "TzvLinesOptionsFrame"})
    TzvOptionsFrame::RegisterFrame({name, nullptr});
  std::vector<std::string> order;
  for (int i = 0; i < TzvOptionsFrame::FrameCount(); ++i) order.push_back(TzvOptionsFrame::FrameClass(i).name);
  EXPECT_EQ(order, (std::vector<std::string>{"TzvGeneralOptionsFrame", "TzvViewOptionsFrame",
                                             "TzvMeshImportOptionsFrame", "TzvLinesOptionsFrame",
                                             "TzvCustomFrame"}));
  // The standard table has nine entries, and entry 7 carries the caption Import.
  EXPECT_EQ(TzvOptionsFrame::StandardFrames().size(), 9u);
  EXPECT_STREQ(TzvOptionsFrame::StandardFrames()[7].caption, "Import");
  TzvOptionsFrame::ClearFrames();
}
