/*
 * Keeps the whole-state undo list. fStates holds every state and fNames the change between
 * neighbours. fCursor is the current index, and fBytes is the sum of state sizes that Trim keeps
 * under fLimit. Reset starts a list of one state, Commit cuts the redo tail and appends, and Undo
 * and Redo only move the cursor and return the stored state.
 */
#include "design/DesignHistory.h"

#include <iterator>

void TzvDesignHistory::Reset(std::string state) {
  Clear();
  fBytes = state.size();
  fStates.push_back(std::move(state));
}

bool TzvDesignHistory::Commit(const std::string& name, std::string state) {
  if (fStates.empty()) {
    Reset(std::move(state));
    return false;
  }
  // An unchanged state records nothing, so commits after a change that did nothing do not pile up.
  if (state == fStates[fCursor]) return false;
  // Whatever could be redone leaves.
  for (std::size_t i = fCursor + 1; i < fStates.size(); ++i) fBytes -= fStates[i].size();
  fStates.resize(fCursor + 1);
  // Names keep one fewer entry than states; e.g. cursor 2 of five states keeps states 0 to 2 and
  // names 0 and 1.
  fNames.resize(fCursor);
  fBytes += state.size();
  fStates.push_back(std::move(state));
  fNames.push_back(name);
  ++fCursor;
  Trim();
  return true;
}

bool TzvDesignHistory::Record(const std::string& name, const std::function<bool()>& change,
                              const std::function<std::string()>& snapshot) {
  // The first record seeds the list with the state before the change, so that change can be
  // undone.
  if (fStates.empty()) Reset(snapshot());
  // A change answering false skips the second snapshot.
  return change() && Commit(name, snapshot());
}

std::string TzvDesignHistory::UndoName() const { return CanUndo() ? fNames[fCursor - 1] : std::string(); }

std::string TzvDesignHistory::RedoName() const { return CanRedo() ? fNames[fCursor] : std::string(); }

const std::string* TzvDesignHistory::Undo() {
  if (!CanUndo()) return nullptr;
  return &fStates[--fCursor];
}

const std::string* TzvDesignHistory::Redo() {
  if (!CanRedo()) return nullptr;
  return &fStates[++fCursor];
}

const std::string& TzvDesignHistory::Current() const {
  static const std::string kNone;
  return fStates.empty() ? kNone : fStates[fCursor];
}

void TzvDesignHistory::SetLimit(std::size_t limitBytes) {
  fLimit = limitBytes;
  Trim();
}

void TzvDesignHistory::Clear() {
  fStates.clear();
  fNames.clear();
  fCursor = 0;
  fBytes = 0;
}

void TzvDesignHistory::Trim() {
  // The oldest states go first; the current state and what can be redone from it stay.
  std::size_t drop = 0;
  while (fBytes > fLimit && drop < fCursor) fBytes -= fStates[drop++].size();
  if (drop == 0) return;
  fStates.erase(fStates.begin(), std::next(fStates.begin(), static_cast<std::ptrdiff_t>(drop)));
  fNames.erase(fNames.begin(), std::next(fNames.begin(), static_cast<std::ptrdiff_t>(drop)));
  fCursor -= drop;
}
