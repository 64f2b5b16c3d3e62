#pragma once
// The undo history of one design window: the states of the window's work (its project bytes,
// see ProjectFile.h), each reached by a named change. Undo steps back to the state before the
// last change, redo forward again; a new change after an undo drops what could be redone.
//
// A state is kept whole, which makes undo exact (the state read back is the state saved) and
// independent of how a change was made: an operation, an interactive command, a split with its
// progress window. Consecutive states share nothing, so the history keeps as many states as its
// byte limit allows, dropping the oldest first; the current state is always kept.
//
//   history.Reset(snapshot());                       // a design opened: nothing to undo
//   ... a change ...
//   history.Commit("Split Selected", snapshot());    // false when nothing changed
//   if (const std::string* state = history.Undo()) restore(*state);
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TzvDesignHistory {
 public:
  /// limitBytes: what the states may hold together (the current one is kept beyond it).
  explicit TzvDesignHistory(std::size_t limitBytes = 256u << 20) : fLimit(limitBytes) {}

  /// Forgets every change; `state` becomes the current state.
  void Reset(std::string state);
  /// Records the change named `name` that led to `state`. False (nothing recorded) when the
  /// state equals the current one. Drops the states that could be redone, then the oldest
  /// while the limit is exceeded. O(state size)
  bool Commit(const std::string& name, std::string state);
  /// Runs `change`; when it answers true and the state then differs, records it. The hook for
  /// operations that change a design in one call (nesting, arranging).
  bool Record(const std::string& name, const std::function<bool()>& change,
              const std::function<std::string()>& snapshot);

  bool CanUndo() const { return fCursor > 0; }
  bool CanRedo() const { return fCursor + 1 < fStates.size(); }
  /// The name of the change an undo (redo) would take back (make again); empty when none.
  std::string UndoName() const;
  std::string RedoName() const;
  /// Steps back (forward) and answers the state to restore; none when there is nothing to do.
  const std::string* Undo();
  const std::string* Redo();

  /// The current state (empty before the first Reset).
  const std::string& Current() const;
  /// Number of changes that can be undone and redone.
  std::size_t UndoCount() const { return fCursor; }
  std::size_t RedoCount() const { return fStates.empty() ? 0 : fStates.size() - 1 - fCursor; }
  std::size_t Bytes() const { return fBytes; }
  std::size_t Limit() const { return fLimit; }
  void SetLimit(std::size_t limitBytes);
  /// Forgets everything, the current state too (a closed window).
  void Clear();

 private:
  void Trim();
  std::vector<std::string> fStates;  // fStates[i + 1] is reached from fStates[i] by fNames[i]
  std::vector<std::string> fNames;
  std::size_t fCursor = 0;  // index of the current state
  std::size_t fBytes = 0;
  std::size_t fLimit;
};
