/*
 * Builds translation records for window and frame classes and later writes their texts into live
 * windows. RegisterClass makes a temporary instance of a class and wraps it in a form or frame
 * record, and Scan walks that instance's component tree. For each matching classify type, Scan
 * adds one text per property, and it adds one child record per owned component. TranslateComponent
 * finds a record by class name and Apply copies its current texts into the live window. Types must
 * be in classifyTypes_ before a class is registered, because Scan reads them only then.
 */
#include "foundation/ZelLangbaseForms.h"

#include <algorithm>

namespace {

// A root is keyed by class name alone, and a child appends its component name, e.g. root
// "TOptionsForm" with child "OKButton" gives "TOptionsForm.OKButton". FindDialogFor depends on
// root keys being class names.
std::string ComponentKey(const TzvTranslateComponent* parent, const std::string& className, const std::string& componentName) {
  return parent ? parent->Key() + "." + componentName : className;
}

}  // namespace

std::vector<std::unique_ptr<TzvTranslateClassifyType>> ZelBuiltInClassifyTypes() {
  struct Row {
    const char* typeName;
    TzvComponentClass componentClass;
    std::vector<std::string> properties;
  };
  // A component whose class inherits from several rows' classes gets the union of their
  // properties, because Scan keeps each property name once.
  const Row rows[] = {
      {"TzvTranslateTzvMessengerFormType", TzvComponentClass::MessengerForm, {"Caption"}},
      {"TzvTranslateTLabelType", TzvComponentClass::Label, {"Caption"}},
      {"TzvTranslateTCheckBoxType", TzvComponentClass::CheckBox, {"Caption"}},
      {"TzvTranslateTGroupBoxType", TzvComponentClass::GroupBox, {"Caption"}},
      {"TzvTranslateTTabSheetType", TzvComponentClass::TabSheet, {"Caption"}},
      {"TzvTranslateTMenuItemType", TzvComponentClass::MenuItem, {"Caption", "Hint"}},
      {"TzvTranslateTButtonType", TzvComponentClass::Button, {"Caption", "Hint"}},
      {"TzvTranslateTRadioButtonType", TzvComponentClass::RadioButton, {"Caption", "Hint"}},
      {"TzvTranslateTToolButtonType", TzvComponentClass::ToolButton, {"Hint"}},
      {"TzvTranslateTPageControlType", TzvComponentClass::PageControl, {}},
      {"TzvTranslateTOpenDialogType", TzvComponentClass::OpenDialog, {"Title"}},
  };
  std::vector<std::unique_ptr<TzvTranslateClassifyType>> types;
  for (const Row& row : rows) types.push_back(std::make_unique<TzvTranslateClassifyType>(row.typeName, row.componentClass, row.properties));
  return types;
}

// --- TzvComponentText -----------------------------------------------------------------------

TzvComponentText::TzvComponentText(const TzvTranslateComponent& owner, std::string propertyName, std::string nativeText)
    : TzvBaseText(owner.Key() + "." + propertyName, std::move(nativeText)), owner_(owner), propertyName_(std::move(propertyName)) {}

// --- TzvTranslateComponent ------------------------------------------------------------------

TzvTranslateComponent::TzvTranslateComponent(TzvTranslateComponent* parent, std::string className, std::string componentName)
    : parent_(parent),
      className_(std::move(className)),
      componentName_(std::move(componentName)),
      key_(ComponentKey(parent, className_, componentName_)) {}

TzvTranslateComponent::~TzvTranslateComponent() = default;

TzvTranslateComponent* TzvTranslateComponent::FindChild(std::string_view componentName) const {
  // Linear search; with duplicate names the first child wins.
  auto found = std::find_if(children_.begin(), children_.end(), [componentName](const auto& c) { return c->ComponentName() == componentName; });
  return found == children_.end() ? nullptr : found->get();
}

void TzvTranslateComponent::Scan(const TzvTranslatableComponent& component,
                                 const std::vector<std::unique_ptr<TzvTranslateClassifyType>>& types) {
  for (const auto& type : types) {
    if (!type->AppliesTo(component)) continue;
    for (const std::string& property : type->Properties()) {
      // A property already added by an earlier type is skipped, so each key appears once per
      // component.
      const bool known = std::any_of(texts_.begin(), texts_.end(), [&](const auto& t) { return t->PropertyName() == property; });
      // The native text is the temporary instance's current value of the property.
      if (!known) texts_.push_back(std::make_unique<TzvComponentText>(*this, property, component.Property(property)));
    }
  }
  for (int i = 0; i < component.ComponentCount(); ++i) {
    const TzvTranslatableComponent& child = component.ComponentAt(i);
    // Children are appended in component order, so children_[i] matches ComponentAt(i) of the
    // scanned instance, which is the order Apply tries first.
    children_.push_back(std::make_unique<TzvTranslateComponent>(this, child.ClassName(), child.ComponentName()));
    children_.back()->Scan(child, types);
  }
}

void TzvTranslateComponent::Apply(TzvTranslatableComponent& component) const {
  for (const auto& text : texts_) component.SetProperty(text->PropertyName(), text->Text());
  // When the live order still matches, the index check finds the record without searching;
  // otherwise FindChild searches by name.
  for (int i = 0; i < component.ComponentCount(); ++i) {
    TzvTranslatableComponent& child = component.ComponentAt(i);
    // Components are matched by name, so a window that gained a component since it was
    // scanned still gets the texts of all the others.
    const TzvTranslateComponent* record = i < ChildCount() && children_[i]->ComponentName() == child.ComponentName()
                                              ? children_[i].get()
                                              : FindChild(child.ComponentName());
    // A component with no matching record keeps its properties unchanged.
    if (record) record->Apply(child);
  }
}

// Depth-first: a record's own texts come before those of its children.
void TzvTranslateComponent::CollectTexts(std::vector<TzvBaseText*>& out) const {
  for (const auto& text : texts_) out.push_back(text.get());
  for (const auto& child : children_) child->CollectTexts(out);
}

// --- Manager: window classes ----------------------------------------------------------------

TzvTranslateDialog& TzvTranslationManager::RegisterClass(const TzvTranslatableClass& cls, bool frame) {
  // A class registered again returns its first record unchanged, whatever the frame flag, and
  // creates no instance.
  if (TzvTranslateDialog* known = FindDialogFor(cls.ClassName())) return *known;
  // The instance lives only for the scan and is destroyed on return.
  const std::unique_ptr<TzvTranslatableComponent> instance = cls.CreateInstance();
  std::unique_ptr<TzvTranslateDialog> dialog;
  if (frame) {
    dialog = std::make_unique<TzvTranslateFrameDialog>(nullptr, cls.ClassName(), instance->ComponentName());
  } else {
    dialog = std::make_unique<TzvTranslateFormDialog>(nullptr, cls.ClassName(), instance->ComponentName());
  }
  dialog->Scan(*instance, classifyTypes_);
  // The vector holds unique_ptrs, so the returned reference stays valid when more dialogs are
  // added.
  dialogs_.push_back(std::move(dialog));
  return *dialogs_.back();
}

TzvTranslateDialog& TzvTranslationManager::RegisterFormClass(const TzvTranslatableClass& formClass) {
  return RegisterClass(formClass, false);
}

TzvTranslateDialog& TzvTranslationManager::RegisterFrameClass(const TzvTranslatableClass& frameClass) {
  return RegisterClass(frameClass, true);
}

TzvTranslateDialog* TzvTranslationManager::FindDialogFor(std::string_view className) const {
  auto found = std::find_if(dialogs_.begin(), dialogs_.end(), [className](const auto& d) { return d->Key() == className; });
  return found == dialogs_.end() ? nullptr : found->get();
}

// Returns false and leaves the component unchanged if its class was never registered.
bool TzvTranslationManager::TranslateComponent(TzvTranslatableComponent& component) const {
  const TzvTranslateDialog* dialog = FindDialogFor(component.ClassName());
  if (!dialog) return false;
  dialog->Apply(component);
  return true;
}

// A new type affects only classes registered after it, because existing records are not scanned
// again.
void TzvTranslationManager::AddClassifyType(std::unique_ptr<TzvTranslateClassifyType> type) {
  classifyTypes_.push_back(std::move(type));
}
