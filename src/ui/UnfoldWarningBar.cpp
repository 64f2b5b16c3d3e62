/*
 * Builds a warning frame laid over the top of a panel: a word-wrapped label, one button per
 * remedy, then a Dismiss button that hides the frame. The constructor makes the frame the panel's
 * event filter, so each panel resize refits the frame's width and height. Text builds the label
 * from the check counts that are above zero.
 */
#include "ui/UnfoldWarningBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "design/PatternChecks.h"
#include "foundation/ZelLangbase.h"
#include "ui/QtPlatform.h"
#include "ui/UnfoldTexts.h"

namespace {
QString T(TzvTextKey key) { return ToQString(ZelText(key)); }
}  // namespace

TzvUnfoldWarningBar::TzvUnfoldWarningBar(QWidget* panel, const QString& text, std::vector<Remedy> remedies)
    : QFrame(panel) {
  setObjectName("UnfoldWarningBar");
  setAccessibleName(UiText(zvUnfoldTexts::NotReady));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  // A warning's colours, readable over the black drawing.
  setStyleSheet("#UnfoldWarningBar { background: #fff3cd; border: 1px solid #d39e00; }"
                "#UnfoldWarningBar QLabel { color: #533f03; }");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 4, 8, 4);
  fLabel = new QLabel(text, this);
  fLabel->setObjectName("UnfoldWarningText");
  fLabel->setWordWrap(true);
  row->addWidget(fLabel, 1);
  // Each remedy's run function is moved into its button's lambda, so the remedies vector holds
  // empty functions after the loop.
  for (Remedy& remedy : remedies) {
    auto* button = new QPushButton(remedy.caption, this);
    // The remedy runs once the click is over: it may open a new page and close this one.
    connect(button, &QPushButton::clicked, this, [run = std::move(remedy.run)] { run(); }, Qt::QueuedConnection);
    row->addWidget(button);
    fButtons.push_back(button);
  }
  auto* dismiss = new QPushButton(UiText(zvUnfoldTexts::Dismiss), this);
  dismiss->setObjectName("DismissButton");
  connect(dismiss, &QPushButton::clicked, this, &QWidget::hide);
  row->addWidget(dismiss);
  fButtons.push_back(dismiss);
  panel->installEventFilter(this);
  FollowPanel();
  show();
  raise();
}

QString TzvUnfoldWarningBar::Text(const TzvPatternChecks& checks) {
  QStringList counts;
  if (checks.Flipped > 0) counts << QString("%1 %2").arg(T(TzvTextKey::FLIPPED_FACES_MESH_STR)).arg(checks.Flipped);
  if (checks.Crossings > 0) counts << QString("%1 %2").arg(UiText(zvUnfoldTexts::Crossings)).arg(checks.Crossings);
  if (checks.BeyondLimit > 0)
    counts << QString("%1 %2").arg(UiText(zvUnfoldTexts::BeyondLimit)).arg(checks.BeyondLimit);
  if (checks.UnevenSeams > 0)
    counts << QString("%1 %2").arg(UiText(zvUnfoldTexts::UnevenSeams)).arg(checks.UnevenSeams);
  // With no counts above zero, the result is the heading followed by a trailing space. For
  // example, three crossings and nothing else give "The pattern is not ready to cut: Outline
  // Crossings 3".
  return UiText(zvUnfoldTexts::NotReady) + " " + counts.join(", ");
}

bool TzvUnfoldWarningBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) FollowPanel();
  return QFrame::eventFilter(watched, event);
}

void TzvUnfoldWarningBar::FollowPanel() {
  auto* panel = parentWidget();
  // A panel narrower than 200 pixels still gets a 200-pixel bar. The height is the wrapped height
  // for that width, or the size hint's height when the layout reports none.
  const int width = std::max(panel->width(), 200);
  setGeometry(0, 0, width, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
}
