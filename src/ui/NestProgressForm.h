#pragma once
// The "Nesting Progress" window: the utilisation of the best layout found so far, the share of
// the search time used, "Stop" (end the search and keep the best layout) and "Cancel" (end it
// and keep the layout as it was). Like the other progress windows it has no loop of its own:
// the search asks it between steps whether to go on, and it processes messages then.
#include <QElapsedTimer>

#include "layout/LayoutNest.h"
#include "ui/ProgressDialogs.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TNestProgressDlg : public TzvProgressWindow {
  Q_OBJECT
 public:
  enum class Outcome { Running, Finished, Stopped, Cancelled };

  explicit TNestProgressDlg(QWidget* parent = nullptr);
  QPushButton* StopButton() const { return fStop; }
  QLabel* UtilisationLabel() const { return fUtilisation; }
  QProgressBar* TimeBar() const { return fTime; }

  /// Runs the job's search for at most `seconds` of wall time with the window shown. The
  /// result is the best layout found, also after "Stop"; after "Cancel" Outcome() says so.
  /// Throws std::invalid_argument as RunNest does.
  NestResult Run(const LayoutNestJob& job, double seconds);
  Outcome Result() const { return fOutcome; }
  /// Utilisation of the best layout so far (0 to 1).
  double Best() const { return fBest; }

 protected:
  void ShowState() override;

 private:
  bool ShouldEnd();
  QPushButton* fStop;
  QLabel* fUtilisation;
  QProgressBar* fTime;
  QElapsedTimer fClock;
  double fSeconds = 0.0;
  double fBest = 0.0;
  Outcome fOutcome = Outcome::Running;
};
