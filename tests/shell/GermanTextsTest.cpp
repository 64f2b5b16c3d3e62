// With German chosen, every caption of every window kind (menu item, action, button, label, group,
// tab, window title, tool tip) is a German text of the language file, and the language file has a
// German text for every text of the program. A caption the translation does not reach, or a text
// missing from the file, is listed by name.
#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolBar>
#include <functional>

#include "ShellTestSupport.h"
#include "commands/AnimateDialogForm.h"
#include "commands/MeshSelectForms.h"
#include "commands/PointCommands.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelLangbaseForms.h"
#include "foundation/ZelSwitches.h"
#include "layout/LayoutDesignManager.h"
#include "shell/DesignChildwin.h"
#include "shell/MeshToolbar.h"
#include "ui/AnimateDialogBar.h"
#include "ui/CommandForms.h"
#include "ui/HelpWindow.h"
#include "ui/OptionsForm.h"
#include "ui/PrinterPagesForm.h"
#include "ui/SelectPointForm.h"
#include "ui/SplashForm.h"
#include "ui/StartupOptionsForm.h"
#include "ui/StepperForm.h"
#include "ui/TranscriptWindow.h"

namespace {

using shelltest::Library;

// Texts compared without the numbers in them (a version, a count) and without outer blanks.
QString Comparable(QString text) { return text.remove(QRegularExpression("[0-9.&]")).trimmed(); }

// A caption worth a translation: two letters at least ("x", "<", "0" are none).
bool IsWords(const QString& text) { return text.count(QRegularExpression("[A-Za-z]")) >= 2; }

struct Caption {
  QString where;
  QString text;
};

// Every caption a user can see in `window`, with the object it stands on.
QList<Caption> CaptionsOf(QWidget* window) {
  QList<Caption> captions;
  auto add = [&captions](const QObject* o, const QString& what, const QString& text) {
    if (IsWords(text)) captions.append({o->objectName() + " " + what, text});
  };
  // A design window's title is its kind and its file: the kind is the caption.
  add(window, "title", window->windowTitle().section(": ", 0, 0));
  for (QAction* a : window->findChildren<QAction*>()) {
    if (a->isSeparator()) continue;
    // A tool bar's own show/hide switch is offered nowhere here.
    if (auto* bar = qobject_cast<QToolBar*>(a->parent()); bar && bar->toggleViewAction() == a) continue;
    // The toolkit's menu of a window inside the main window (Restore, Move, Size ...).
    if (auto* menu = qobject_cast<QMenu*>(a->parent()); menu && qobject_cast<QMdiSubWindow*>(menu->parent()) &&
                                                        qobject_cast<QMdiSubWindow*>(menu->parent())->systemMenu() == menu)
      continue;
    add(a, "caption", a->text());
    if (a->toolTip() != a->text().remove('&')) add(a, "tool tip", a->toolTip());
  }
  for (QMenu* m : window->findChildren<QMenu*>()) add(m, "menu", m->title());
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) add(b, "button", b->text());
  // A label that shows a value (a printer's name, a paper size) is no caption.
  for (QLabel* l : window->findChildren<QLabel*>())
    if (!l->property("shownValue").toBool()) add(l, "label", l->text());
  for (QGroupBox* g : window->findChildren<QGroupBox*>()) add(g, "group", g->title());
  for (QDockWidget* d : window->findChildren<QDockWidget*>()) add(d, "dock", d->windowTitle());
  for (QTabWidget* t : window->findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i) add(t, "tab", t->tabText(i));
  return captions;
}

// A German text, or a German text with placeholders (%s1 ...) each filled by a German text or
// by numbers only (a message naming a reason, a count).
bool IsGerman(const QString& text, const QSet<QString>& german) {
  const QString plain = Comparable(text);
  if (plain.isEmpty() || german.contains(plain)) return true;
  for (const QString& form : german) {
    if (!form.contains("%s")) continue;  // numbers are gone: "%s1" reads "%s" here
    QStringList parts = form.split("%s");
    for (QString& part : parts) part = QRegularExpression::escape(part);
    const QRegularExpressionMatch match = QRegularExpression("^" + parts.join("(.*)") + "$").match(plain);
    if (!match.hasMatch()) continue;
    bool filled = true;
    for (int i = 1; i <= match.lastCapturedIndex() && filled; ++i)
      filled = Comparable(match.captured(i)).isEmpty() || german.contains(Comparable(match.captured(i)));
    if (filled) return true;
  }
  return false;
}

// The captions of `window` that are no German text of the file (nor the product's name).
QStringList NotGerman(QWidget* window, const QSet<QString>& german) {
  QStringList missing;
  for (const Caption& c : CaptionsOf(window))
    if (!IsGerman(c.text, german) && c.text != "Ovenna") missing << c.where + ": \"" + c.text + "\"";
  return missing;
}

class GermanTexts : public shelltest::LanguageShellTest {
 protected:
  // Loads German as a start with "Deutsch" chosen does; answers the German texts.
  QSet<QString> LoadGerman() {
    EXPECT_TRUE(Manager().SelectLanguageByName("Deutsch")) << "Deutsch.lgu is not beside the program";
    return Translations();
  }
  // The German texts of every text registered so far (a window registers some on its first
  // showing).
  static QSet<QString> Translations() {
    Manager().CollectAllTexts();
    QSet<QString> german;
    for (int i = 0; i < Manager().AllTextsCount(); ++i)
      if (!Manager().AllTextsAt(i).Translation().empty())
        german.insert(Comparable(ToQString(Manager().AllTextsAt(i).Translation())));
    return german;
  }
  // Each window kind of the program, made anew.
  void ForEachWindow(const std::function<void(const char*, QWidget*)>& check) {
    main.reset();
    main = std::make_unique<TMainForm>();
    check("main window", main.get());
    TMDICADChild* mesh = TMeshToolBarFrame::Instance()->OpenDesignFile(Library("dome.stl"));
    if (mesh) check("mesh window", mesh);
    TOptionsForm options;
    options.Rebuild();
    check("options", &options);
    TStartupOptionsForm startup("Ovenna");
    check("start-up options", &startup);
    TTranscriptWindowForm transcript;
    check("transcript", &transcript);
    TTranscriptChildForm transcriptChild;
    check("transcript page", &transcriptChild);
    TFileProgressDlg file;
    check("file progress", &file);
    TFaceModelProgressDlg modelling;
    check("modelling progress", &modelling);
    TMeshProgressDlg unfolding;
    check("unfold progress", &unfolding);
    TzvStepperGUIForm stepper;
    check("stepper", &stepper);
    THelpForm help;
    check("help", &help);
    TzvPrinterPagesForm pages;
    check("printer pages", &pages);
    TSplashForm splash("Ovenna", "1.0", 0);
    check("splash", &splash);
    TzvSelectPointFormModel point(true);
    TzvSelectPointForm pointForm(point);
    check("select point", &pointForm);
    TzvLayoutRelativePointFormModel layoutPoint;
    TzvSelectPointForm layoutPointForm(layoutPoint);
    check("layout select point", &layoutPointForm);
    TzvMeshFaceSelectForm faces;
    TzvMeshSelectFormBar facesBar(faces);
    check("face mode bar", &facesBar);
    TzvAnimateDialogForm torch;
    TzvAnimateDialogBar torchBar(torch);
    check("torch animation", &torchBar);
  }
};

TEST_F(GermanTexts, TheLanguageFileHasAGermanTextForEveryTextOfTheProgram) {
  LoadGerman();
  QStringList missing;
  int texts = 0;
  for (int i = 0; i < Manager().AllTextsCount(); ++i) {
    const TzvBaseText& text = Manager().AllTextsAt(i);
    if (!IsWords(ToQString(text.NativeText()))) continue;
    ++texts;
    if (text.Translation().empty()) missing << ToQString(text.Key());
  }
  // The program's keys and every registered window's captions: several hundred texts.
  EXPECT_GT(texts, 600);
  EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts without German:\n"
                                 << missing.join('\n').toStdString();
}

TEST_F(GermanTexts, EveryCaptionOfEveryWindowIsGermanWithGermanChosen) {
  ASSERT_GT(LoadGerman().size(), 300);
  ForEachWindow([](const char* kind, QWidget* window) {
    // Every window kind shows captions; each of them is one of the file's German texts.
    EXPECT_FALSE(CaptionsOf(window).isEmpty()) << kind;
    const QStringList missing = NotGerman(window, Translations());
    EXPECT_TRUE(missing.isEmpty()) << kind << ": " << missing.size() << " captions not in German:\n"
                                   << missing.join('\n').toStdString();
  });
}

TEST_F(GermanTexts, TheCheckFindsEnglishCaptionsWhenNoLanguageIsLoaded) {
  // The German texts collected as above, but the windows made in English: the check must see
  // the English captions of every window kind (it cannot pass by looking at nothing).
  const QSet<QString> german = LoadGerman();
  Manager().ChooseLanguage(0);
  for (int i = 0; i < Manager().AllTextsCount(); ++i) Manager().AllTextsAt(i).SetTranslation("");
  ForEachWindow([&german](const char* kind, QWidget* window) {
    EXPECT_FALSE(NotGerman(window, german).isEmpty()) << kind << " shows no English caption in English";
  });
}

}  // namespace
