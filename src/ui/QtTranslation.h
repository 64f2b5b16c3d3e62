#pragma once
// Translation of window texts over Qt widgets: a window's named widgets and actions as the
// translatable component tree of the core (captions, hints and dialog titles), the classes
// registered for translation, and the call that applies the current texts to a new window.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ZelLangbaseForms.h"

class QObject;
class QWidget;

/// One named widget or action of a window; the window itself is the root.
class TzvQtTranslatableComponent : public TzvTranslatableComponent {
 public:
  /// `className`: the registered class name for a root, empty for the others.
  TzvQtTranslatableComponent(QObject* object, std::string className = {});
  std::string ClassName() const override;
  std::string ComponentName() const override;
  bool InheritsFrom(TzvComponentClass cls) const override;
  int ComponentCount() const override;
  TzvTranslatableComponent& ComponentAt(int index) const override;
  std::string Property(std::string_view name) const override;
  void SetProperty(std::string_view name, const std::string& value) override;

 private:
  void Collect(QObject* parent) const;
  QPointer<QObject> fObject;
  std::string fClassName;
  mutable bool fCollected = false;
  mutable std::vector<std::unique_ptr<TzvQtTranslatableComponent>> fChildren;
};

/// A window class registered for translation: its name and how to make a temporary one.
class TzvQtTranslatableClass : public TzvTranslatableClass {
 public:
  TzvQtTranslatableClass(std::string name, std::function<QWidget*()> create)
      : fName(std::move(name)), fCreate(std::move(create)) {}
  std::string ClassName() const override { return fName; }
  std::unique_ptr<TzvTranslatableComponent> CreateInstance() const override;

 private:
  std::string fName;
  std::function<QWidget*()> fCreate;
};

/// Registers the program's dialog windows for translation (before the texts are collected).
void RegisterTranslatedForms();
/// Sets the texts of a new window of a registered class to the current translation.
void TranslateForm(QWidget* form, const std::string& className);
/// The language entry `choice` of the manager's choices, kept for the next start only: "Language
/// Name" is set and nothing is loaded now, so every open window (and every window opened before
/// the restart) keeps one language.
void ChooseLanguageAtRestart(int choice);
/// The entry of the manager's choices that "Language Name" names (0 when it names none).
int ChosenLanguageChoice();
