#pragma once
// The options dialog without its window: one page per registered options frame class, in
// registration order, and what OK, Cancel and Reset Defaults do. The desktop program derives
// its dialog window from this and shows it in `Present`.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ZelGlobals.h"
#include "foundation/ZelOptions.h"

class TzvOptionsDialog {
 public:
  // Creates one page per registered frame class and loads them.
  explicit TzvOptionsDialog(TzvGlobalVariableManager& manager = TzvGlobalVariableManager::Global());
  virtual ~TzvOptionsDialog();
  TzvOptionsDialog(const TzvOptionsDialog&) = delete;
  TzvOptionsDialog& operator=(const TzvOptionsDialog&) = delete;

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TzvOptionsFrame& Page(int index) const { return *pages_.at(static_cast<std::size_t>(index)); }
  int ActivePage() const { return activePage_; }

  // Every page's `LoadControls`; `Loading` is true meanwhile, so that control events do not
  // write back.
  void LoadAll();
  bool Loading() const { return loading_; }
  // Every page's `StoreControls` inside one update bracket: at most one save.
  void StoreAll();
  // "OK": store every page, then close.
  void Accept();
  // "Reset Defaults": every variable back to its default, then reload the pages.
  void ResetDefaults();
  // Makes the page of that frame class active and shows the dialog; false for a class that
  // has no page.
  bool ShowPage(std::string_view frameClassName);
  // One line per page: index, class name and caption (diagnostic).
  std::string ListPages() const;

 protected:
  // Shows the dialog modally (the window's business); the model has nothing to show.
  virtual void Present() {}
  // Closes the dialog after OK.
  virtual void Close() {}

 private:
  TzvGlobalVariableManager& manager_;
  std::vector<std::unique_ptr<TzvOptionsFrame>> pages_;
  std::vector<std::string> pageClasses_;
  int activePage_ = 0;
  bool loading_ = false;
};
