// Window texts follow the loaded translation: a registered window's captions are collected
// under dotted keys and a new window of that class shows the translated texts.
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "ShellTestSupport.h"
#include "foundation/ZelLangbase.h"
#include "ui/OptionsForm.h"
#include "ui/ProgressDialogs.h"
#include "ui/QtTranslation.h"

using namespace shelltest;

TEST(WindowTexts, ANewWindowShowsTheTranslatedCaptions) {
  EnsureProgram();
  TzvTranslationManager& tm = TzvTranslationManager::Instance();
  tm.StartUp();
  TzvBaseText* ok = tm.FindAllTexts("TOptionsForm.OKButton.Caption");
  TzvBaseText* title = tm.FindAllTexts("TOptionsForm.Caption");
  TzvBaseText* locate = tm.FindAllTexts("TMeshProgressDlg.Bevel1.RelativeProgressBarLabel.Caption");
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(title, nullptr);
  ASSERT_NE(locate, nullptr);
  EXPECT_EQ(ok->NativeText(), "OK");
  EXPECT_EQ(title->NativeText(), "Options");

  ok->SetTranslation("Gut");
  title->SetTranslation("Optionen");
  locate->SetTranslation("Platzieren");
  {
    TOptionsForm form;
    EXPECT_EQ(form.windowTitle(), "Optionen");
    EXPECT_EQ(form.findChild<QPushButton*>("OKButton")->text(), "Gut");
    EXPECT_EQ(form.findChild<QPushButton*>("CancelButton")->text(), "Cancel");
    TMeshProgressDlg progress;
    EXPECT_EQ(progress.findChild<QLabel*>("RelativeProgressBarLabel")->text(), "Platzieren");
  }
  // "Show As Native" shows the native texts whatever is loaded.
  TzvTextSettings::SetShowAsNative(true);
  {
    TOptionsForm form;
    EXPECT_EQ(form.findChild<QPushButton*>("OKButton")->text(), "OK");
  }
  TzvTextSettings::SetShowAsNative(false);
  for (TzvBaseText* t : {ok, title, locate}) t->SetTranslation("");
}
