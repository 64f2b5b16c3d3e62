// Help > Contents and F1: the local manual in the help window, found beside the program.
#include <QTest>
#include <QTextBrowser>

#include "ShellTestSupport.h"
#include "foundation/ZelSwitches.h"
#include "shell/MeshToolbar.h"
#include "ui/ApplicationHook.h"
#include "ui/HelpWindow.h"

namespace {

using shelltest::ShellTest;

class Help : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    folder = TzvSwitches::ProgramDirectory();
    // The build folder holds the program and its manual the way an installation does.
    TzvSwitches::SetProgramDirectory(OVENNA_BINARY_DIR);
  }
  void TearDown() override {
    TzvSwitches::SetProgramDirectory(folder);
    ShellTest::TearDown();
  }
  std::string folder;
};

TEST_F(Help, F1OpensTheManualFromTheProgramFolder) {
  // The program's key hook, as at start: the main window made after it takes F1.
  TzvApplicationKeyHook keys;
  main.reset();
  main = std::make_unique<TMainForm>();
  main->SetFirstActivationDone();  // no start-up dialog when it shows
  main->show();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  ASSERT_EQ(main->HelpWindow(), nullptr);
  QTest::keyClick(main.get(), Qt::Key_F1);
  THelpForm* help = main->HelpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->Browser()->source(), QUrl::fromLocalFile(QString(OVENNA_BINARY_DIR) + "/manual/index.html"));
  EXPECT_EQ(help->Browser()->documentTitle(), "Ovenna manual");
  const QString text = help->Browser()->toPlainText();
  for (const char* topic : {"Opening a model", "Unfolding", "Node mode and face mode", "The layout window", "Printing",
                            "--page-size WxH"})
    EXPECT_TRUE(text.contains(topic)) << topic;
}

TEST_F(Help, ContentsOfTheMenusShowTheManualAndLinksStayLocal) {
  QAction* contents = main->findChild<QAction*>("HelpContents1");
  ASSERT_NE(contents, nullptr);
  contents->trigger();
  THelpForm* help = main->HelpWindow();
  ASSERT_NE(help, nullptr);
  const QUrl start = help->Browser()->source();
  // A web link is not followed (nothing is fetched); a place in the manual is.
  emit help->Browser()->anchorClicked(QUrl("https://example.com/ovenna"));
  EXPECT_EQ(help->Browser()->source(), start);
  emit help->Browser()->anchorClicked(QUrl("#printing"));
  EXPECT_EQ(help->Browser()->source().fragment(), "printing");
  // The mesh window's Help > Contents goes to the same window.
  help->close();
  TMeshToolBarFrame::Instance()->Action("Contents1")->trigger();
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->Browser()->source(), start);
}

TEST_F(Help, AMissingManualIsNamed) {
  TzvSwitches::SetProgramDirectory(shelltest::SettingsFolder().string());
  main->ShowHelp();
  const QString text = main->HelpWindow()->Browser()->toPlainText();
  EXPECT_TRUE(text.contains("The manual is not installed"));
  EXPECT_TRUE(text.contains(QString::fromStdString((shelltest::SettingsFolder() / "manual" / "index.html").string())));
}

}  // namespace

TEST_F(Help, HomePageAndWhatsNewOpenTheirPagesOfTheManual) {
  struct Item {
    const char* action;
    const char* page;
    const char* title;
  };
  for (Item item : {Item{"HomePage1", "home.html", "Ovenna"}, Item{"WhatsNew1", "whatsnew.html", "What's new in Ovenna"}}) {
    QAction* action = TMeshToolBarFrame::Instance()->Action(item.action);
    ASSERT_NE(action, nullptr) << item.action;
    action->trigger();
    THelpForm* help = main->HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser()->source(), QUrl::fromLocalFile(QString(OVENNA_BINARY_DIR) + "/manual/" + item.page));
    EXPECT_EQ(help->Browser()->documentTitle(), item.title);
  }
  // Their links lead to the other pages.
  emit main->HelpWindow()->Browser()->anchorClicked(QUrl("home.html"));
  EXPECT_EQ(main->HelpWindow()->Browser()->documentTitle(), "Ovenna");
}
