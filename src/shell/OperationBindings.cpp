/*
 * Wraps each added action in a control owned by the frame and records it under its operation;
 * CreateBindings then asks Bind for one component per operation and attaches all of that entry's
 * controls to it.
 */
#include "shell/OperationBindings.h"

#include <QAbstractButton>
#include <QAction>

#include "ui/QtControl.h"

TzvActionOperationsFrame::TzvActionOperationsFrame() = default;
TzvActionOperationsFrame::~TzvActionOperationsFrame() = default;

void TzvActionOperationsFrame::Add(TzvTag operation, TzvDisplayMode mode, std::initializer_list<QAction*> actions) {
  Entry entry{operation, mode, {}};
  for (QAction* action : actions) {
    fControls.push_back(std::make_unique<TzvQtControl>(action));
    entry.controls.push_back(fControls.back().get());
    // Connected after the control's own click, so it runs once the operation has.
    QObject::connect(action, &QAction::triggered, action, [this] {
      if (fAfterClick) fAfterClick();
    });
  }
  fEntries.push_back(std::move(entry));
}

void TzvActionOperationsFrame::CreateBindings() {
  // An entry whose operation Bind answers null gets no component, so its controls stay unattached.
  for (const Entry& entry : fEntries)
    if (TzvOperationComponent* component = Bind(entry.operation, entry.mode, {}))
      for (TzvQtControl* control : entry.controls) component->AddControl(control);
}
