/*
 * Runs the mesh design manager over an imported OBJ of two squares, each made of two triangles:
 * one 10 x 10 at the origin and one 20 x 20 at x = 50. The node-mode factory is replaced by one
 * that makes ModeProbe. The tests therefore see only how the manager's operations respond while a
 * cancellable mode runs. The factory is static, so the destructor clears it before the panel goes.
 * A second test unfolds the selected part, then all parts, into layouts.
 */
#include <gtest/gtest.h>

#include "CommandFixtures.h"
#include "design/MeshDesignImporter.h"
#include "design/MeshDesignManager.h"
#include "design/MeshPart.h"
#include "platform/TzvScriptedPlatform.h"

namespace {

/// A stand-in for the node-mode command: cancellable, does nothing.
class ModeProbe : public TzvManagedCommand {
 public:
  ModeProbe() {
    // Cancellable, so the manager's Cancel can end the probe.
    SetCancellable(true);
    SetPrompt("Node Mode");
  }
};

struct MeshWindow {
  TzvScriptedPlatform platform;
  RecordingDisplayer displayer;
  TranscriptCapture transcript;
  CountingWindow window;
  std::unique_ptr<TzvDesignCADPanel> panel = MakePanel(&window);
  TzvMeshDesignManager* manager = nullptr;

  MeshWindow() {
    TzvMeshDesignImporter importer;
    std::unique_ptr<Assemblytyp> design;
    const std::string squares =
        "v 0 0 0\nv 10 0 0\nv 10 10 0\nv 0 10 0\nv 50 0 0\nv 70 0 0\nv 70 20 0\nv 50 20 0\n"
        "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\n";
    EXPECT_TRUE(importer.ImportBytes("squares.obj", squares, design));
    panel->SetDesign(std::move(design));
    auto owned = TzvOperationsObject::Make<TzvMeshDesignManager>();
    manager = owned.get();
    panel->SetDesignManager(std::move(owned));
    manager->StartSelection(0);
    // Set after the manager exists; it stays in place until the destructor clears it.
    TzvMeshDesignManager::SetNodeModeFactory([](MeshPartyp&) { return TzvOwned<TzvCommand>(new ModeProbe); });
  }
  ~MeshWindow() {
    TzvMeshDesignManager::SetNodeModeFactory({});
    panel.reset();
  }
  // The named operation must exist, because the result of FindOperation is used without a check.
  bool Enabled(const char* name) { return manager->FindOperation(std::string(name))->IsEnabled(); }
};

TEST(MeshDesignManager, NodeModeDisablesTheSelectionOperationsUntilItEnds) {
  MeshWindow w;
  EXPECT_FALSE(w.manager->StartNodeMode());  // nothing selected
  // Selecting one part enables SelectAll and DeleteParts.
  w.manager->RequestSelect(2);
  ASSERT_TRUE(w.Enabled("SelectAll"));
  ASSERT_TRUE(w.Enabled("DeleteParts"));
  // Starting node mode runs the probe, which turns SelectAll, DeleteParts and WeldSelected off.
  ASSERT_TRUE(w.manager->StartNodeMode());
  EXPECT_TRUE(w.manager->IsNodeModeRunning());
  EXPECT_FALSE(w.manager->IsFaceModeRunning());
  EXPECT_FALSE(w.Enabled("SelectAll"));
  EXPECT_FALSE(w.Enabled("DeleteParts"));
  EXPECT_FALSE(w.Enabled("WeldSelected"));

  // Cancel ends the probe, since it is cancellable, and the selection operations come back.
  w.manager->Cancel();
  EXPECT_FALSE(w.manager->IsNodeModeRunning());
  EXPECT_TRUE(w.Enabled("SelectAll"));
  EXPECT_TRUE(w.Enabled("DeleteParts"));
  // Without an undo history, undo and redo stay off.
  EXPECT_FALSE(w.Enabled("Undo"));
  EXPECT_FALSE(w.Enabled("Redo"));
}

TEST(MeshDesignManager, UnfoldSelectedMakesALayoutOfTheSelectedPartsAndReports) {
  MeshWindow w;
  w.manager->RequestSelect(2);
  // With one part selected the layout holds one part, and the transcript records the flattening.
  std::unique_ptr<LayoutAssemblytyp> layout = w.manager->UnfoldSelected();
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->Count(), 1);
  EXPECT_TRUE(w.transcript.Has("[FLATTENNING MESH]"));
  // UnfoldAll takes both squares whatever is selected.
  layout = w.manager->UnfoldAll();
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->Count(), 2);
}

}  // namespace
