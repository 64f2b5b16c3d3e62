/*
 * Implements the start libraries. Categories are numbered by a shared counter in creation order.
 * Each entry carries the All category plus one of its own. Each library owns its entries and
 * answers which categories are in use and which entries belong to each. The five standard
 * categories and the two libraries are function-local statics built on first use.
 */
#include "shell/ZelStartLog.h"

#include <algorithm>

namespace {
// The counter is a function-local static, so it is ready at zero before any category, static or
// not, takes a rank from it.
int& CategoryCounter() {
  static int counter = 0;
  return counter;
}
}  // namespace

// Each construction takes the next rank: the first category made gets 0, the next 1, and so on.
TzvStartCategory::TzvStartCategory(TzvTextKey caption) : fCaption(caption), fRank(CategoryCounter()++) {}

// The five are created together on first use, so their ranks follow this order whatever is
// asked first.
namespace {
struct StandardCategories {
  TzvStartCategory all{TzvTextKey::ALL_CATEGORY_STR};
  TzvStartCategory files{TzvTextKey::FILES_CATEGORY_STR};
  TzvStartCategory import{TzvTextKey::IMPORT_CATEGORY_STR};
  TzvStartCategory special{TzvTextKey::SPECIAL_CATEGORY_STR};
  TzvStartCategory edata{TzvTextKey::EDATA_CATEGORY_STR};
};
// Any of the five accessors builds the whole struct, and its members are built in declaration
// order. So All through EData get consecutive ranks in that order, e.g. 0 to 4 if no other
// category came first.
StandardCategories& Standard() {
  static StandardCategories categories;
  return categories;
}
}  // namespace

TzvStartCategory& TzvStartCategory::All() { return Standard().all; }
TzvStartCategory& TzvStartCategory::Files() { return Standard().files; }
TzvStartCategory& TzvStartCategory::Import() { return Standard().import; }
TzvStartCategory& TzvStartCategory::Special() { return Standard().special; }
TzvStartCategory& TzvStartCategory::EData() { return Standard().edata; }

TzvStartLog::TzvStartLog(TzvTextKey caption, TzvTextKey description, Action action, TzvStartCategory* category)
    : fCaption(caption), fDescription(description), fAction(std::move(action)) {
  // All is always first in the list, so every entry appears on the All tab.
  fCategories.push_back(&TzvStartCategory::All());
  // A null category files the entry under Files.
  fCategories.push_back(category ? category : &TzvStartCategory::Files());
}

bool TzvStartLog::InCategory(const TzvStartCategory& category) const {
  return std::find(fCategories.begin(), fCategories.end(), &category) != fCategories.end();
}

TzvStartLog& TzvStartLogLibrary::Add(std::unique_ptr<TzvStartLog> entry) {
  fEntries.push_back(std::move(entry));
  return *fEntries.back();
}

int TzvStartLogLibrary::IndexWithin(const TzvStartLog& entry, const TzvStartCategory& category) const {
  int index = 0;
  for (const auto& e : fEntries) {
    if (!e->InCategory(category)) continue;
    // Only entries in the category advance the index, so the result is a row in that category's
    // list. For example, entries A (Files), B (Import) and C (Files) give C index 1 within Files.
    if (e.get() == &entry) return index;
    ++index;
  }
  return -1;
}

std::vector<TzvStartCategory*> TzvStartLogLibrary::UsedCategories() const {
  std::vector<TzvStartCategory*> used;
  for (const auto& e : fEntries)
    for (TzvStartCategory* c : e->Categories())
      if (std::find(used.begin(), used.end(), c) == used.end()) used.push_back(c);
  std::sort(used.begin(), used.end(), [](auto* a, auto* b) { return a->Rank() < b->Rank(); });
  return used;
}

std::vector<TzvStartLog*> TzvStartLogLibrary::EntriesOf(const TzvStartCategory& category) const {
  std::vector<TzvStartLog*> entries;
  for (const auto& e : fEntries)
    if (e->InCategory(category)) entries.push_back(e.get());
  return entries;
}

// Each library is a single instance, created on first call and kept until exit.
TzvStartLogLibrary& TzvStartLogLibrary::NewLibrary() {
  static TzvStartLogLibrary library(TzvTextKey::NEW_TITLE_STR, TzvTextKey::NEW_ACTION_STR);
  return library;
}

TzvStartLogLibrary& TzvStartLogLibrary::OpenLibrary() {
  static TzvStartLogLibrary library(TzvTextKey::OPEN_TITLE_STR, TzvTextKey::OPEN_ACTION_STR);
  return library;
}
