#pragma once
// Translation of window texts (captions, hints, dialog titles).
//
// Every window or frame class registered for translation is scanned once: a temporary
// instance is created, its component tree is walked, and each translated property of each
// component becomes a text with a dotted key ("TOptionsForm.OKButton.Caption"). When the
// program later creates a window of that class, `TzvTranslationManager::TranslateComponent`
// sets those properties to the current texts.
//
// The tree walk needs real windows; the core sees them only through the two interfaces
// below, which the desktop program implements over its widgets (tests use plain objects).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ZelLangbase.h"

/// Component classes that carry translated texts.
enum class TzvComponentClass {
  MessengerForm,  ///< the program's window and frame base class
  Label,
  CheckBox,
  GroupBox,
  TabSheet,
  MenuItem,
  Button,
  RadioButton,
  ToolButton,
  PageControl,
  OpenDialog,
};

/// One live component of a window (the window itself is the root).
class TzvTranslatableComponent {
 public:
  virtual ~TzvTranslatableComponent() = default;
  /// The class name; for a root it names the registered window or frame class.
  virtual std::string ClassName() const = 0;
  virtual std::string ComponentName() const = 0;
  /// True when the component's class is `cls` or derives from it.
  virtual bool InheritsFrom(TzvComponentClass cls) const = 0;
  /// The components it owns, in component order (handles to live widgets, hence non-const).
  virtual int ComponentCount() const = 0;
  virtual TzvTranslatableComponent& ComponentAt(int index) const = 0;
  /// Text properties by name: "Caption", "Hint" or "Title".
  virtual std::string Property(std::string_view name) const = 0;
  virtual void SetProperty(std::string_view name, const std::string& value) = 0;
};

/// A window or frame class that can make a temporary instance for scanning.
class TzvTranslatableClass {
 public:
  virtual ~TzvTranslatableClass() = default;
  virtual std::string ClassName() const = 0;
  virtual std::unique_ptr<TzvTranslatableComponent> CreateInstance() const = 0;
};

class TzvTranslateComponent;

/// A text shown by one property of one component; key = owner's key + "." + property.
class TzvComponentText : public TzvBaseText {
 public:
  TzvComponentText(const TzvTranslateComponent& owner, std::string propertyName, std::string nativeText);
  const TzvTranslateComponent& Owner() const { return owner_; }
  const std::string& PropertyName() const { return propertyName_; }

 private:
  const TzvTranslateComponent& owner_;
  std::string propertyName_;
};

/// The translation record of one component: its texts and one child per owned component.
/// Key: the parent's key + "." + the component name; a root's key is its class name.
class TzvTranslateComponent : public TzvEventObject {
 public:
  TzvTranslateComponent(TzvTranslateComponent* parent, std::string className, std::string componentName);
  ~TzvTranslateComponent() override;

  TzvTranslateComponent* Parent() const { return parent_; }
  const std::string& ComponentClassName() const { return className_; }
  const std::string& ComponentName() const { return componentName_; }
  const std::string& Key() const { return key_; }

  int TextCount() const { return static_cast<int>(texts_.size()); }
  TzvComponentText& TextAt(int index) const { return *texts_.at(index); }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TzvTranslateComponent& ChildAt(int index) const { return *children_.at(index); }
  TzvTranslateComponent* FindChild(std::string_view componentName) const;

  /// Builds the record over `component` and its owned components, recursively: every
  /// classify type that applies adds a text per translated property, its native text being
  /// the property's current value.
  void Scan(const TzvTranslatableComponent& component, const std::vector<std::unique_ptr<TzvTranslateClassifyType>>& types);
  /// Sets the properties of `component` (and of its owned components, matched by name) to
  /// the current texts.
  void Apply(TzvTranslatableComponent& component) const;
  /// Appends its texts and those of all descendants to `out`.
  void CollectTexts(std::vector<TzvBaseText*>& out) const;

 private:
  TzvTranslateComponent* parent_;
  std::string className_;
  std::string componentName_;
  std::string key_;
  std::vector<std::unique_ptr<TzvComponentText>> texts_;
  std::vector<std::unique_ptr<TzvTranslateComponent>> children_;
};

/// The translation record of a registered window or frame class.
class TzvTranslateDialog : public TzvTranslateComponent {
 public:
  using TzvTranslateComponent::TzvTranslateComponent;
  virtual bool IsFrame() const = 0;
};

class TzvTranslateFormDialog : public TzvTranslateDialog {
 public:
  using TzvTranslateDialog::TzvTranslateDialog;
  bool IsFrame() const override { return false; }
};

class TzvTranslateFrameDialog : public TzvTranslateDialog {
 public:
  using TzvTranslateDialog::TzvTranslateDialog;
  bool IsFrame() const override { return true; }
};

/// One component class and the properties translated for it. The manager holds one per row
/// of its built-in table ("TzvTranslateTLabelType": label, "Caption"; ...).
class TzvTranslateClassifyType : public TzvEventObject {
 public:
  TzvTranslateClassifyType(std::string typeName, TzvComponentClass componentClass, std::vector<std::string> properties)
      : typeName_(std::move(typeName)), componentClass_(componentClass), properties_(std::move(properties)) {}

  const std::string& TypeName() const { return typeName_; }
  TzvComponentClass ComponentClass() const { return componentClass_; }
  const std::vector<std::string>& Properties() const { return properties_; }
  /// A type applies to a component whose class inherits from the type's class.
  bool AppliesTo(const TzvTranslatableComponent& component) const { return component.InheritsFrom(componentClass_); }

 private:
  std::string typeName_;
  TzvComponentClass componentClass_;
  std::vector<std::string> properties_;
};

/// The built-in classify types, in registration order.
std::vector<std::unique_ptr<TzvTranslateClassifyType>> ZelBuiltInClassifyTypes();
