/*
 * Exposes Qt forms to the translation manager as trees of translatable components. A
 * TzvQtTranslatableComponent wraps one QObject and collects its named child widgets and actions
 * the first time it is asked for them. Property and SetProperty map "Hint" to tool tips and other
 * names to the caption, title, tab text or window title. RegisterTranslatedForms registers, under
 * each form's name, a factory that builds a temporary widget to scan; the root component deletes
 * it. TranslateForm translates a live form, and the language-choice helpers map choice 0 to the
 * default language (an empty name) and choices 1 and up to the manager's languages.
 */
#include "ui/QtTranslation.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include "foundation/ZelLangbase.h"
#include "commands/AnimateDialogForm.h"
#include "commands/MeshSelectForms.h"
#include "commands/PointCommands.h"
#include "ui/AnimateDialogBar.h"
#include "ui/CommandForms.h"
#include "ui/HelpWindow.h"
#include "layout/LayoutDesignManager.h"
#include "ui/OptionsForm.h"
#include "ui/PrinterPagesForm.h"
#include "ui/SelectPointForm.h"
#include "ui/SplashForm.h"
#include "ui/UiTexts.h"
#include "ui/ProgressDialogs.h"
#include "ui/QtPlatform.h"
#include "ui/StartupOptionsForm.h"
#include "ui/StepperForm.h"
#include "ui/TranscriptWindow.h"

namespace {
// The tab widget a page belongs to (a page sits in the tab widget's stack), or null.
QTabWidget* TabOf(QObject* o) {
  // A tab page's parent is the tab widget's internal stack, whose parent is the tab widget.
  // indexOf then confirms the page really is one of its tabs, so other widgets two levels below a
  // QTabWidget do not count.
  auto* page = qobject_cast<QWidget*>(o);
  QObject* stack = page ? page->parent() : nullptr;
  auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parent()) : nullptr;
  return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}
}  // namespace

// A non-empty className marks a form's root: it replaces the Qt class name and makes the component
// count as a MessengerForm.
TzvQtTranslatableComponent::TzvQtTranslatableComponent(QObject* object, std::string className)
    : fObject(object), fClassName(std::move(className)) {}

std::string TzvQtTranslatableComponent::ClassName() const {
  if (!fClassName.empty()) return fClassName;
  // Otherwise the Qt class name from the object's meta-object is reported.
  return fObject ? fObject->metaObject()->className() : std::string();
}

std::string TzvQtTranslatableComponent::ComponentName() const {
  return fObject ? FromQString(fObject->objectName()) : std::string();
}

bool TzvQtTranslatableComponent::InheritsFrom(TzvComponentClass cls) const {
  QObject* o = fObject;
  if (!o) return false;
  switch (cls) {
    case TzvComponentClass::MessengerForm: return !fClassName.empty();
    case TzvComponentClass::Label: return qobject_cast<QLabel*>(o);
    case TzvComponentClass::CheckBox: return qobject_cast<QCheckBox*>(o);
    case TzvComponentClass::GroupBox: return qobject_cast<QGroupBox*>(o);
    // Tab pages are recognised by their place in a tab widget, not by their class.
    case TzvComponentClass::TabSheet: return TabOf(o) != nullptr;
    case TzvComponentClass::MenuItem: return qobject_cast<QAction*>(o) || qobject_cast<QMenu*>(o);
    case TzvComponentClass::Button: return qobject_cast<QPushButton*>(o);
    case TzvComponentClass::RadioButton: return qobject_cast<QRadioButton*>(o);
    case TzvComponentClass::ToolButton: return qobject_cast<QToolButton*>(o);
    case TzvComponentClass::PageControl: return qobject_cast<QTabWidget*>(o);
    case TzvComponentClass::OpenDialog: return qobject_cast<QFileDialog*>(o);
  }
  return false;
}

// The named widgets and actions below an object; unnamed containers are looked through.
void TzvQtTranslatableComponent::Collect(QObject* parent) const {
  for (QObject* child : parent->children()) {
    // A label showing a value (a printer's name) has no caption of its own to translate.
    if (child->property("shownValue").toBool()) continue;
    // Only widgets and actions with a name not starting with "qt_" become components, and their
    // own children are collected later by that component's ComponentCount. Everything else is
    // searched through, except a menu with a name, which here is one whose name starts with "qt_".
    const bool carriesText = qobject_cast<QWidget*>(child) || qobject_cast<QAction*>(child);
    if (carriesText && !child->objectName().isEmpty() && !child->objectName().startsWith("qt_"))
      fChildren.push_back(std::make_unique<TzvQtTranslatableComponent>(child));
    else if (!qobject_cast<QMenu*>(child) || child->objectName().isEmpty())
      Collect(child);
  }
}

int TzvQtTranslatableComponent::ComponentCount() const {
  // Collection runs once per component, on first use; widgets added to the object later are not
  // seen.
  if (!fCollected && fObject) {
    fCollected = true;
    Collect(fObject);
  }
  return int(fChildren.size());
}

TzvTranslatableComponent& TzvQtTranslatableComponent::ComponentAt(int index) const {
  ComponentCount();
  // at() throws std::out_of_range for an index outside 0 to ComponentCount() - 1.
  return *fChildren.at(std::size_t(index));
}

std::string TzvQtTranslatableComponent::Property(std::string_view name) const {
  QObject* o = fObject;
  if (!o) return {};
  // Tab pages answer only "Caption", read from the tab bar; every other name gives an empty
  // string.
  if (QTabWidget* tabs = TabOf(o)) {
    if (name != "Caption") return {};
    return FromQString(tabs->tabText(tabs->indexOf(static_cast<QWidget*>(o))));
  }
  if (name == "Hint") {
    // An action whose tool tip equals its text reports an empty hint.
    if (auto* a = qobject_cast<QAction*>(o)) return FromQString(a->toolTip() == a->text() ? QString() : a->toolTip());
    if (auto* w = qobject_cast<QWidget*>(o)) return FromQString(w->toolTip());
    return {};
  }
  // A form root reads its window title; the other kinds are tried in order, and an object that is
  // not a widget gives an empty string.
  if (!fClassName.empty()) return FromQString(static_cast<QWidget*>(o)->windowTitle());
  if (auto* a = qobject_cast<QAction*>(o)) return FromQString(a->text());
  if (auto* m = qobject_cast<QMenu*>(o)) return FromQString(m->title());
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return FromQString(b->text());
  if (auto* l = qobject_cast<QLabel*>(o)) return FromQString(l->text());
  if (auto* g = qobject_cast<QGroupBox*>(o)) return FromQString(g->title());
  if (auto* w = qobject_cast<QWidget*>(o)) return FromQString(w->windowTitle());
  return {};
}

void TzvQtTranslatableComponent::SetProperty(std::string_view name, const std::string& value) {
  QObject* o = fObject;
  if (!o) return;
  const QString text = ToQString(value);
  // The order of cases mirrors Property, so a value written goes where Property would read it.
  if (QTabWidget* tabs = TabOf(o)) {
    if (name == "Caption") tabs->setTabText(tabs->indexOf(static_cast<QWidget*>(o)), text);
    return;
  }
  if (name == "Hint") {
    if (auto* a = qobject_cast<QAction*>(o)) {
      // An empty hint leaves an action's tool tip unchanged, whereas a widget's tool tip is set
      // even when empty.
      if (!text.isEmpty()) a->setToolTip(text);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      w->setToolTip(text);
    }
    return;
  }
  if (!fClassName.empty()) {
    static_cast<QWidget*>(o)->setWindowTitle(text);
  } else if (auto* a = qobject_cast<QAction*>(o)) {
    // A tool tip that repeats the caption follows it into the new language.
    const bool repeats = a->toolTip() == a->text() || a->toolTip() == QString(a->text()).remove('&');
    a->setText(text);
    // For example, text "&Open" with tool tip "Open" set to "&Ouvrir" gets the tool tip "Ouvrir".
    if (repeats) a->setToolTip(QString(text).remove('&'));
  } else if (auto* m = qobject_cast<QMenu*>(o)) {
    m->setTitle(text);
  } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
    b->setText(text);
  } else if (auto* l = qobject_cast<QLabel*>(o)) {
    l->setText(text);
  } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
    g->setTitle(text);
  }
}

std::unique_ptr<TzvTranslatableComponent> TzvQtTranslatableClass::CreateInstance() const {
  // The temporary window lives as long as its component tree: the root deletes it.
  struct Temporary : TzvQtTranslatableComponent {
    Temporary(QWidget* w, std::string name) : TzvQtTranslatableComponent(w, std::move(name)), window(w) {}
    ~Temporary() override { delete window; }
    QWidget* window;
  };
  // Every call builds a fresh widget through fCreate; the returned root owns it.
  return std::make_unique<Temporary>(fCreate(), fName);
}

namespace {

// A widget made over a model it does not own for scanning: the model goes with the widget.
template <class Model, class Form, class... Args>
QWidget* OverOwnModel(Args&&... args) {
  // The model is deleted on the form's destroyed signal, which QObject emits from its own
  // destructor after the form's destructor, so the form never outlives its model.
  auto* model = new Model(std::forward<Args>(args)...);
  auto* form = new Form(*model);
  QObject::connect(form, &QObject::destroyed, [model] { delete model; });
  return form;
}

// An options page's widget for scanning. The scan deletes the widget; the page objects stay
// (a few small objects) so that nothing deletes the widget twice.
QWidget* OptionsPageWidget(int index) {
  static std::vector<std::unique_ptr<TzvOptionsFrame>> scanned;
  scanned.push_back(TzvOptionsFrame::FrameClass(index).create());
  // A frame that is not a Qt options page is replaced by an empty QWidget, which yields no
  // components.
  auto* qt = dynamic_cast<TzvQtOptionsPage*>(scanned.back().get());
  return qt ? qt->Widget() : new QWidget;
}

}  // namespace

void RegisterTranslatedForms() {
  RegisterUiTexts();
  TzvTranslationManager& tm = TzvTranslationManager::Instance();
  auto add = [&tm](const std::string& name, std::function<QWidget*()> create) {
    // Registers only names for which FindDialogFor finds nothing, so names already known are
    // skipped on a later call.
    if (!tm.FindDialogFor(name)) tm.RegisterFormClass(TzvQtTranslatableClass(name, std::move(create)));
  };
  add("TOptionsForm", [] { return new TOptionsForm; });
  add("TStartupOptionsForm", [] { return new TStartupOptionsForm("Ovenna"); });
  add("TTranscriptWindowForm", [] { return new TTranscriptWindowForm; });
  add("TTranscriptChildForm", [] { return new TTranscriptChildForm; });
  add("TFileProgressDlg", [] { return new TFileProgressDlg; });
  add("TFaceModelProgressDlg", [] { return new TFaceModelProgressDlg; });
  add("TMeshProgressDlg", [] { return new TMeshProgressDlg; });
  add("TzvStepperGUIForm", [] { return new TzvStepperGUIForm; });
  add("THelpForm", [] { return new THelpForm; });
  add("TzvPrinterPagesDlg", [] { return new TzvPrinterPagesForm; });
  add("TSplashForm", [] { return new TSplashForm("Ovenna", "0", 0); });
  add("TSelectRelativePointDialogForm",
      [] { return OverOwnModel<TzvSelectPointFormModel, TzvSelectPointForm>(true); });
  add("TLayoutRelativePointDialogForm",
      [] { return OverOwnModel<TzvLayoutRelativePointFormModel, TzvSelectPointForm>(); });
  add("MeshSelectForm", [] { return OverOwnModel<TzvMeshFaceSelectForm, TzvMeshSelectFormBar>(); });
  add("TzvAnimateDialogForm", [] { return OverOwnModel<TzvAnimateDialogForm, TzvAnimateDialogBar>(); });
  // Every options page, under its frame class name.
  for (int i = 0; i < TzvOptionsFrame::FrameCount(); ++i)
    add(TzvOptionsFrame::FrameClass(i).name, [i] { return OptionsPageWidget(i); });
}

void TranslateForm(QWidget* form, const std::string& className) {
  // The class name makes the form the root, so its window title is translated as its caption. The
  // root does not delete the form and only lives for this call.
  TzvQtTranslatableComponent root(form, className);
  TzvTranslationManager::Instance().TranslateComponent(root);
}

void ChooseLanguageAtRestart(int choice) {
  TzvTranslationManager& tm = TzvTranslationManager::Instance();
  // Choice 0 stores an empty name, and choices 1 to LanguageCount store language choice - 1;
  // anything else is ignored.
  if (choice < 0 || choice > tm.LanguageCount()) return;
  TzvTextSettings::SetLanguageName(choice == 0 ? std::string() : tm.LanguageAt(choice - 1).Name());
}

int ChosenLanguageChoice() {
  TzvTranslationManager& tm = TzvTranslationManager::Instance();
  const std::string name = TzvTextSettings::LanguageName();
  // Returns the 1-based position of the stored name, or 0 when the name is empty or not found.
  for (int i = 0; i < tm.LanguageCount(); ++i)
    if (!name.empty() && tm.LanguageAt(i).Name() == name) return i + 1;
  return 0;
}
