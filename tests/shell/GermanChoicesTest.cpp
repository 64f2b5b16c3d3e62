// With German chosen, the texts the toolkit would otherwise show in English are German: the
// entries of the options window's choices, the menu of a window inside the main window, and
// the titles and kinds of file of the file dialogs.
#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "../flatten/FaceModelFixtures.h"
#include "ShellTestSupport.h"
#include "design/MeshPart.h"
#include "shell/DesignChildwin.h"
#include "shell/MeshCreator.h"
#include "shell/MeshToolbar.h"
#include "ui/OptionsForm.h"

namespace {

class GermanChoices : public shelltest::LanguageShellTest {
 protected:
  void SetUp() override {
    LanguageShellTest::SetUp();
    ASSERT_TRUE(Manager().SelectLanguageByName("Deutsch")) << "Deutsch.lgu is not beside the program";
    // Windows made after the choice, as at a start with German chosen.
    main.reset();
    main = std::make_unique<TMainForm>();
  }
  TMDIDesignChild* GridWindow() {
    auto design = std::make_unique<Assemblytyp>();
    design->AddPart(std::make_unique<MeshPartyp>(fixtures::Grid(2, 2)));
    TMDIDesignChild* window = TMeshToolBarFrame::Instance()->CreateMeshWindow(std::move(design));
    window->SetFileName("grid.obj");
    return window;
  }
};

QStringList Entries(const QComboBox* combo) {
  QStringList entries;
  for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
  return entries;
}

TEST_F(GermanChoices, TheOptionsWindowOffersItsChoicesInGerman) {
  TOptionsForm options;
  options.Rebuild();
  const struct {
    const char* choice;  // the combo box's accessible name
    QStringList entries;
  } cases[] = {
      {"Solid Accuracy", {"Entwurf", "Ausgabe"}},
      {"Default Design View", {"ISO-Ansicht", "XY-Ansicht", "XZ-Ansicht", "YZ-Ansicht"}},
      {"Spin Axis", {"X-Achse", "Y-Achse", "Z-Achse", "Eigene"}},
      {"Seam Corners", {"Auf Gehrung", "Rund"}},
      {"Notches", {"Keine", "Schlitz", "V"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.choice);
    int found = 0;
    for (const QComboBox* combo : options.findChildren<QComboBox*>())
      if (combo->accessibleName() == c.choice) {
        ++found;
        EXPECT_EQ(Entries(combo), c.entries);
      }
    EXPECT_GT(found, 0) << "no such choice";
  }
}

TEST_F(GermanChoices, AWindowsOwnMenuIsGerman) {
  TMDIDesignChild* window = GridWindow();
  QStringList items;
  for (const QAction* action : window->systemMenu()->actions())
    if (!action->isSeparator()) items << action->text();
  EXPECT_EQ(items, QStringList({"&Wiederherstellen", "&Verschieben", "&Größe ändern", "Mi&nimieren", "Ma&ximieren",
                                "Im Vordergrund &halten", "&Schließen"}));
}

TEST_F(GermanChoices, FileDialogsAreTitledAndListTheirFilesInGerman) {
  GridWindow();
  main->UpdateControls();
  TMeshToolBarFrame* frame = TMeshToolBarFrame::Instance();
  // Cancelled dialogs: only their titles matter here.
  platform.dialogs.asked.clear();
  frame->Action("SaveAs1")->trigger();
  frame->Action("DXF3DWire1")->trigger();
  ASSERT_EQ(platform.dialogs.asked.size(), 2u);
  EXPECT_EQ(platform.dialogs.asked[0].caption, "Speichern unter");
  // Titled as the menu item that asked, in German.
  const std::string wire = FromQString(frame->Action("DXF3DWire1")->text().remove('&'));
  EXPECT_EQ(platform.dialogs.asked[1].caption, wire);
  EXPECT_NE(wire, "DXF 3D Wire");

  const std::vector<TzvFileFilter> models = TzvMeshCreator::ImportFilters();
  ASSERT_EQ(models.size(), 6u);
  EXPECT_EQ(models.front().description, "3D-Dateien");
  EXPECT_EQ(models.back().description, "Alle Dateien");
  EXPECT_EQ(TDesignToolBarFrame::DxfFilter().front().description, "DXF-Austauschdateien");
}

}  // namespace
