#pragma once
// The QActions of a tool bar frame bound to the operations of the drawing panel it serves (the
// panel's own operations, then its design manager's). Each panel builds its own components
// over the frame's shared controls: the components enable, show or tick the actions as the
// operations' conditions change, and the panel whose components were refreshed last (the
// active window's) receives the clicks.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "commands/ZelOperations.h"

class QAction;
class TzvQtControl;

class TzvActionOperationsFrame : public TzvCADComponentFrame {
 public:
  TzvActionOperationsFrame();
  ~TzvActionOperationsFrame() override;
  /// The actions run the operation `operation` and show its state as `mode` says.
  void Add(TzvTag operation, TzvDisplayMode mode, std::initializer_list<QAction*> actions);
  /// Runs after the operation of every click on an added action (the frame's other controls
  /// follow the command it started).
  void SetAfterClick(std::function<void()> after) { fAfterClick = std::move(after); }

 protected:
  void CreateBindings() override;

 private:
  struct Entry {
    TzvTag operation;
    TzvDisplayMode mode;
    std::vector<TzvQtControl*> controls;
  };
  std::vector<std::unique_ptr<TzvQtControl>> fControls;
  std::vector<Entry> fEntries;
  std::function<void()> fAfterClick;
};
