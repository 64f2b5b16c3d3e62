#pragma once
// The start libraries: the New and Open lists the start dialog shows, their entries and the
// categories (tabs) the entries belong to. Plain objects; the start dialog is the window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ZelLangbase.h"

class TzvStartCategory {
 public:
  explicit TzvStartCategory(TzvTextKey caption);
  std::string Caption() const { return ZelText(fCaption); }
  /// Position in creation order.
  int Rank() const { return fRank; }

  /// "ALL", "Files", "Import", "Special", "E-Data", created in this order at first use.
  static TzvStartCategory& All();
  static TzvStartCategory& Files();
  static TzvStartCategory& Import();
  static TzvStartCategory& Special();
  static TzvStartCategory& EData();

 private:
  TzvTextKey fCaption;
  int fRank;
};

class TzvStartLogLibrary;

/// One entry: caption, description, action and categories ("ALL" first, then its own).
class TzvStartLog {
 public:
  using Action = std::function<void()>;
  TzvStartLog(TzvTextKey caption, TzvTextKey description, Action action, TzvStartCategory* category = nullptr);
  std::string Caption() const { return ZelText(fCaption); }
  std::string Description() const { return ZelText(fDescription); }
  const std::vector<TzvStartCategory*>& Categories() const { return fCategories; }
  bool InCategory(const TzvStartCategory& category) const;
  void Run() const {
    if (fAction) fAction();
  }

 private:
  TzvTextKey fCaption;
  TzvTextKey fDescription;
  Action fAction;
  std::vector<TzvStartCategory*> fCategories;
};

class TzvStartLogLibrary {
 public:
  TzvStartLogLibrary(TzvTextKey title, TzvTextKey action) : fTitle(title), fAction(action) {}
  std::string Title() const { return ZelText(fTitle); }
  std::string ActionText() const { return ZelText(fAction); }
  int Count() const { return int(fEntries.size()); }
  TzvStartLog& Item(int index) const { return *fEntries.at(std::size_t(index)); }
  TzvStartLog& Add(std::unique_ptr<TzvStartLog> entry);
  void Clear() { fEntries.clear(); }
  /// The entry's position among the entries of that category; -1 when it is not there.
  int IndexWithin(const TzvStartLog& entry, const TzvStartCategory& category) const;
  /// The union of the entries' categories, in creation order (the tabs of the start dialog).
  std::vector<TzvStartCategory*> UsedCategories() const;
  /// The entries of one category, in library order.
  std::vector<TzvStartLog*> EntriesOf(const TzvStartCategory& category) const;

  /// The two libraries: New (empty in this program) and Open (the import entries).
  static TzvStartLogLibrary& NewLibrary();
  static TzvStartLogLibrary& OpenLibrary();

 private:
  TzvTextKey fTitle;
  TzvTextKey fAction;
  std::vector<std::unique_ptr<TzvStartLog>> fEntries;
};
