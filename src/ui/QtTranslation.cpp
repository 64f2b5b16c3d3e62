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
#include "ui/OptionsForm.h"
#include "ui/ProgressDialogs.h"
#include "ui/QtPlatform.h"
#include "ui/StartupOptionsForm.h"
#include "ui/StepperForm.h"
#include "ui/TranscriptWindow.h"

TzvQtTranslatableComponent::TzvQtTranslatableComponent(QObject* object, std::string className)
    : fObject(object), fClassName(std::move(className)) {}

std::string TzvQtTranslatableComponent::ClassName() const {
  if (!fClassName.empty()) return fClassName;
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
    case TzvComponentClass::TabSheet: return false;  // tab captions are the pages' own texts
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
    const bool carriesText = qobject_cast<QWidget*>(child) || qobject_cast<QAction*>(child);
    if (carriesText && !child->objectName().isEmpty() && !child->objectName().startsWith("qt_"))
      fChildren.push_back(std::make_unique<TzvQtTranslatableComponent>(child));
    else if (!qobject_cast<QMenu*>(child) || child->objectName().isEmpty())
      Collect(child);
  }
}

int TzvQtTranslatableComponent::ComponentCount() const {
  if (!fCollected && fObject) {
    fCollected = true;
    Collect(fObject);
  }
  return int(fChildren.size());
}

TzvTranslatableComponent& TzvQtTranslatableComponent::ComponentAt(int index) const {
  ComponentCount();
  return *fChildren.at(std::size_t(index));
}

std::string TzvQtTranslatableComponent::Property(std::string_view name) const {
  QObject* o = fObject;
  if (!o) return {};
  if (name == "Hint") {
    if (auto* a = qobject_cast<QAction*>(o)) return FromQString(a->toolTip() == a->text() ? QString() : a->toolTip());
    if (auto* w = qobject_cast<QWidget*>(o)) return FromQString(w->toolTip());
    return {};
  }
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
  if (name == "Hint") {
    if (auto* a = qobject_cast<QAction*>(o)) {
      if (!text.isEmpty()) a->setToolTip(text);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      w->setToolTip(text);
    }
    return;
  }
  if (!fClassName.empty()) {
    static_cast<QWidget*>(o)->setWindowTitle(text);
  } else if (auto* a = qobject_cast<QAction*>(o)) {
    a->setText(text);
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
  return std::make_unique<Temporary>(fCreate(), fName);
}

void RegisterTranslatedForms() {
  TzvTranslationManager& tm = TzvTranslationManager::Instance();
  auto add = [&tm](const char* name, std::function<QWidget*()> create) {
    if (!tm.FindDialogFor(name)) tm.RegisterFormClass(TzvQtTranslatableClass(name, std::move(create)));
  };
  add("TOptionsForm", [] { return new TOptionsForm; });
  add("TStartupOptionsForm", [] { return new TStartupOptionsForm("Ovenna"); });
  add("TTranscriptWindowForm", [] { return new TTranscriptWindowForm; });
  add("TFileProgressDlg", [] { return new TFileProgressDlg; });
  add("TFaceModelProgressDlg", [] { return new TFaceModelProgressDlg; });
  add("TMeshProgressDlg", [] { return new TMeshProgressDlg; });
  add("TzvStepperGUIForm", [] { return new TzvStepperGUIForm; });
}

void TranslateForm(QWidget* form, const std::string& className) {
  TzvQtTranslatableComponent root(form, className);
  TzvTranslationManager::Instance().TranslateComponent(root);
}
