#pragma once
// The bar across the top of a pattern page that says why the unfolded patterns cannot be cut
// as they are (the counts of overlapping faces, outline crossings and faces beyond the strain
// limit) and offers the remedies as buttons. It lies over the top of the drawing panel and
// follows its width; "Dismiss" hides it.
#include <QFrame>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
struct TzvPatternChecks;

class TzvUnfoldWarningBar : public QFrame {
  Q_OBJECT
 public:
  struct Remedy {
    QString caption;
    std::function<void()> run;
  };
  /// Over the top of `panel`, shown at once.
  TzvUnfoldWarningBar(QWidget* panel, const QString& text, std::vector<Remedy> remedies);
  /// "The pattern is not ready to cut: Overlapping Faces 64, Outline Crossings 3, ..." (the
  /// counts that are not zero).
  static QString Text(const TzvPatternChecks& checks);
  QLabel* Label() const { return fLabel; }
  /// The remedy buttons in their order, then "Dismiss".
  const std::vector<QPushButton*>& Buttons() const { return fButtons; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FollowPanel();
  QLabel* fLabel;
  std::vector<QPushButton*> fButtons;
};
