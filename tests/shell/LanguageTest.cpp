// The German language file shipped beside the program: found among the languages, chosen on the
// General page of the options window, and then the menus of the main window and of the mesh
// window and the options window show its texts; at the next start the setting loads it again.
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include "ShellTestSupport.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelSwitches.h"
#include "shell/MeshToolbar.h"
#include "ui/OptionsForm.h"

namespace {

using shelltest::WhenModal;

class Language : public shelltest::LanguageShellTest {
 protected:
  static int ChoiceOf(const std::string& name) {
    const std::vector<std::string> choices = Manager().LanguageChoices();
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (choices[i] == name) return int(i);
    return -1;
  }
  static QString MenuTitle(QObject* owner, const char* name) {
    auto* menu = owner->findChild<QMenu*>(name);
    return menu ? menu->title() : QString("<no menu %1>").arg(name);
  }
};

TEST_F(Language, ChoosingGermanInTheOptionsTranslatesTheMenusAndTheOptionsWindow) {
  const int german = ChoiceOf("Deutsch");
  ASSERT_GT(german, 0) << "Deutsch.lgu is not beside the program";
  EXPECT_EQ(MenuTitle(main.get(), "File1"), "&File");

  QString title;
  WhenModal([&](QWidget* modal) {
    auto* form = qobject_cast<TOptionsForm*>(modal);
    ASSERT_NE(form, nullptr);
    auto* box = form->findChild<QComboBox*>("LanguageComboBox");
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(german);
    form->findChild<QPushButton*>("OKButton")->click();
  });
  main->findChild<QAction*>("Options2")->trigger();
  // The choice is kept for the next start and the user is told when it takes effect; until
  // then nothing changes, so no window shows a mix of both languages.
  EXPECT_EQ(TzvTextSettings::LanguageName(), "Deutsch");
  EXPECT_EQ(Manager().CurrentLanguageName(), "");
  ASSERT_FALSE(platform.dialogs.asked.empty());
  EXPECT_EQ(platform.dialogs.asked.back().text, ZelTextDefault(TzvTextKey::LANGUAGE_CHANGE_STR));
  EXPECT_EQ(MenuTitle(main.get(), "File1"), "&File");
  main.reset();
  main = std::make_unique<TMainForm>();
  EXPECT_EQ(MenuTitle(main.get(), "Help1"), "&Help");
  // The options window offers the chosen language again.
  {
    TOptionsForm options;
    options.Rebuild();
    auto* box = options.findChild<QComboBox*>("LanguageComboBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentIndex(), german);
  }

  // At the next start the setting loads the language: the windows show the German texts.
  main.reset();
  Manager().ApplySetting();
  EXPECT_EQ(Manager().CurrentLanguageName(), "Deutsch");
  main = std::make_unique<TMainForm>();
  EXPECT_EQ(MenuTitle(main.get(), "File1"), "&Datei");
  EXPECT_EQ(MenuTitle(main.get(), "Help1"), "&Hilfe");
  EXPECT_EQ(main->findChild<QAction*>("HelpContents1")->text(), "&Inhalt");
  TMeshToolBarFrame* mesh = TMeshToolBarFrame::Instance();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(MenuTitle(mesh, "Action1"), "A&ktion");
  EXPECT_EQ(MenuTitle(mesh, "Export1"), "Exportieren");
  EXPECT_EQ(mesh->Action("UnfoldAll1")->text(), "Alles abwickeln");
  TOptionsForm options;
  EXPECT_EQ(options.windowTitle(), "Optionen");
  EXPECT_EQ(options.findChild<QPushButton*>("CancelButton")->text(), "Abbrechen");
  options.Rebuild();
  EXPECT_EQ(options.Pages()->tabText(0), "Allgemein");
}

TEST_F(Language, TheStoredLanguageIsLoadedAtStart) {
  TzvTextSettings::SetLanguageName("Deutsch");
  Manager().StartUp();
  EXPECT_EQ(Manager().CurrentLanguageName(), "Deutsch");
  EXPECT_EQ(ZelText(TzvTextKey::UNFOLD_MESH_STR), "Abwickeln");
  // "Show As Native" shows the English texts whatever is loaded.
  TzvTextSettings::SetShowAsNative(true);
  EXPECT_EQ(ZelText(TzvTextKey::UNFOLD_MESH_STR), "Unfold");
  TzvTextSettings::SetShowAsNative(false);
}

}  // namespace
