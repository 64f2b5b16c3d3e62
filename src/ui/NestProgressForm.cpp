/*
 * Runs a nest search with this window shown. Run resets the state, starts the clock and hands
 * RunNest a NestControl: its Stop callback is ShouldEnd, and its Improved callback records the
 * best utilisation. Each ShouldEnd pumps events, so Stop and Cancel are handled between search
 * steps, and it ends the search once the time allowed has run out. fOutcome leaves Running once,
 * through the first of Stop, Cancel or the timeout.
 */
#include "ui/NestProgressForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include "ui/QtTranslation.h"

TNestProgressDlg::TNestProgressDlg(QWidget* parent) : TzvProgressWindow("Nesting Progress", parent) {
  setObjectName("TNestProgressDlg");
  auto* bevel = findChild<QFrame*>("Bevel1");
  fUtilisation = new QLabel("Utilisation", bevel);
  fUtilisation->setObjectName("UtilisationLabel");
  bevel->layout()->addWidget(fUtilisation);
  fTime = AddBar("Search time", "TimeProgressBar");
  // Stop beside Cancel: both end the search, only Stop keeps what it found.
  fStop = new QPushButton("Stop", this);
  fStop->setObjectName("StopButton1");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(fStop);
  buttons->addWidget(CancelButton());
  buttons->addStretch();
  static_cast<QBoxLayout*>(layout())->addLayout(buttons);
  // Only the first end counts: a Cancel after Stop, or after the time ran out, leaves the outcome
  // as it is.
  connect(fStop, &QPushButton::clicked, this, [this] {
    if (fOutcome == Outcome::Running) fOutcome = Outcome::Stopped;
  });
  connect(this, &TzvProgressWindow::CancelClicked, this, [this] {
    if (fOutcome == Outcome::Running) fOutcome = Outcome::Cancelled;
  });
  TranslateForm(this, "TNestProgressDlg");
  FinishLayout();
}

void TNestProgressDlg::ShowState() {
  // The share is elapsed time over time allowed, capped at 1: 30 s of a 60 s search shows 50. With
  // no time allowed the bar is full.
  const double share = fSeconds > 0.0 ? std::min(1.0, fClock.elapsed() / (1000.0 * fSeconds)) : 1.0;
  fTime->setValue(static_cast<int>(share * 100.0));
  // The caption with a number: "Utilisation" is its text key, the figure follows.
  fUtilisation->setText(fUtilisation->text().section(':', 0, 0) + QString(": %1 %").arg(fBest * 100.0, 0, 'f', 1));
}

bool TNestProgressDlg::ShouldEnd() {
  Pump();
  // fSeconds of 0 ends the search at its first question.
  if (fOutcome == Outcome::Running && fClock.elapsed() >= 1000.0 * fSeconds) fOutcome = Outcome::Finished;
  return fOutcome != Outcome::Running;
}

NestResult TNestProgressDlg::Run(const LayoutNestJob& job, double seconds) {
  fSeconds = std::max(0.0, seconds);
  fBest = 0.0;
  fOutcome = Outcome::Running;
  fClock.start();
  show();
  raise();
  Pump(true);
  NestControl control;
  control.Stop = [this] { return ShouldEnd(); };
  control.Improved = [this](const NestResult& r) { fBest = r.Utilisation; };
  NestResult result;
  try {
    result = RunNest(job, control);
  } catch (...) {
    hide();
    throw;
  }
  if (fOutcome == Outcome::Running) fOutcome = Outcome::Finished;
  // The final result can beat the last Improved report, so the larger of the two is kept.
  fBest = std::max(fBest, result.Utilisation);
  Pump(true);
  hide();
  return result;
}
