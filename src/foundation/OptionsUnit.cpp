/*
 * Builds one page for each registered options frame class that has a create function. pages_ and
 * pageClasses_ are parallel and share an index. Loading, storing and resetting go through every
 * page, with storing bracketed by one global update scope.
 */
#include "foundation/OptionsUnit.h"

TzvOptionsDialog::TzvOptionsDialog(TzvGlobalVariableManager& manager) : manager_(manager) {
  for (int i = 0; i < TzvOptionsFrame::FrameCount(); ++i) {
    const TzvOptionsFrameClass& frameClass = TzvOptionsFrame::FrameClass(i);
    if (!frameClass.create) continue;
    pages_.push_back(frameClass.create());
    pageClasses_.push_back(frameClass.name);
  }
  LoadAll();
}

TzvOptionsDialog::~TzvOptionsDialog() = default;

void TzvOptionsDialog::LoadAll() {
  loading_ = true;
  struct Done {
    // The guard clears loading_ on the way out even if a page's LoadControls throws.
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};
  for (auto& page : pages_) page->LoadControls();
}

void TzvOptionsDialog::StoreAll() {
  TzvGlobalUpdateScope bracket(manager_);
  for (auto& page : pages_) page->StoreControls();
}

void TzvOptionsDialog::Accept() {
  StoreAll();
  Close();
}

void TzvOptionsDialog::ResetDefaults() {
  // The variables must be reset before LoadAll, so the controls show the defaults.
  manager_.ResetAll();
  LoadAll();
}

bool TzvOptionsDialog::ShowPage(std::string_view frameClassName) {
  // Linear search; the first page of a matching class wins.
  for (std::size_t i = 0; i < pageClasses_.size(); ++i)
    if (pageClasses_[i] == frameClassName) {
      activePage_ = static_cast<int>(i);
      Present();
      return true;
    }
  return false;
}

std::string TzvOptionsDialog::ListPages() const {
  std::string text;
  for (std::size_t i = 0; i < pages_.size(); ++i)
    text += std::to_string(i) + " " + pageClasses_[i] + " " + pages_[i]->Caption() + "\n";
  return text;
}
