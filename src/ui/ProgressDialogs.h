#pragma once
// The progress windows of long work, all on the user-interface thread: "File Load Progress"
// (reading a model file), "Modelling Progress" (building the face model, four bars) and
// "Mesh Flattening Progress" (unfolding, two bars). Each shows without a loop of its own and lets
// the platform process pending window messages when it refreshes, so it repaints and its
// Cancel button works while the work runs. Refreshes are throttled to a few per second of
// wall time: the work calls them per element, and painting that often would cost more than
// the work itself.
#include <QDialog>
#include <QElapsedTimer>
#include <memory>
#include <string>

#include "design/MeshDesignImporter.h"
#include "facemodel/ZelFaceModelImporter.h"
#include "facemodel/ZelFileReader.h"
#include "flatten/MeshFormProgresser.h"

class QLabel;
class QProgressBar;
class QPushButton;

/// What the three windows share: a Cancel button, the throttle and the message processing.
class TzvProgressWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TzvProgressWindow(const QString& caption, QWidget* parent = nullptr);
  QPushButton* CancelButton() const { return fCancel; }
  /// Shows the state and processes pending messages (at most every 40 ms unless forced).
  void Pump(bool force = false);
  /// The shortest time between two refreshes that process messages (40 ms; tests use 0).
  static void SetRefreshInterval(int milliseconds);

 signals:
  /// After every refresh that processed messages (tests cancel from here).
  void Refreshed();
  void CancelClicked();

 protected:
  /// Copies the model's state into the widgets.
  virtual void ShowState() {}
  QProgressBar* AddBar(const QString& label, const QString& name);
  void FinishLayout();
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPushButton* fCancel;
  QElapsedTimer fLast;
};

// ---------------------------------------------------------------------------------------------

class TFileProgressDlg : public TzvProgressWindow {
  Q_OBJECT
 public:
  explicit TFileProgressDlg(QWidget* parent = nullptr);
  QProgressBar* LoadProgressBar;
  QLabel* ProgressLabel1;
  QString BaseCaption;
};

/// The file progresser of an import, showing the "File Load Progress" window.
class TzvFileFormProgresser : public TzvFileProgresser {
 public:
  TzvFileFormProgresser();
  ~TzvFileFormProgresser() override;
  TFileProgressDlg* Dialog() const { return fDialog.get(); }
  std::string GetCaption() const override;
  void SetCaption(const std::string& text) override;
  std::string GetDialogDetail() const { return fDetail; }
  /// The caption becomes the base caption + " [" + text + "]".
  void SetDialogDetail(const std::string& text);
  void Refresh() override;
  void Start() override;
  void Finish() override;

 private:
  std::unique_ptr<TFileProgressDlg> fDialog;
  std::string fDetail;
};

// ---------------------------------------------------------------------------------------------

class TFaceModelProgressDlg : public TzvProgressWindow {
  Q_OBJECT
 public:
  explicit TFaceModelProgressDlg(QWidget* parent = nullptr);
  QProgressBar* RidgesProgressBar;
  QProgressBar* NodesProgressBar;
  QProgressBar* SortedNodesProgressBar;
  QProgressBar* SeparateProgressBar;

  /// What each bar shows, in the order ridges, nodes, sorted nodes, separate. The build sets
  /// these per element; the bars copy them only when the window refreshes (a bar's own
  /// setValue repaints and tells the accessibility layer, far dearer than the element's work).
  struct BarState {
    int Max = 100;
    int Position = 0;
  };
  enum Bar { Ridges, Nodes, SortedNodes, Separate, BarCount };
  BarState State[BarCount];

 protected:
  void ShowState() override;
};

/// The face-model build's progresser, showing the "Modelling Progress" window.
class TzvFaceModelFormProgresser : public TzvFACProgresser {
 public:
  TzvFaceModelFormProgresser();
  ~TzvFaceModelFormProgresser() override;
  TFaceModelProgressDlg* Dialog() const { return fDialog.get(); }
  int RidgesMax() override;
  void SetRidgesMax(int n) override;
  int RidgesPosition() override;
  void SetRidgesPosition(int n) override;
  int NodesMax() override;
  void SetNodesMax(int n) override;
  int NodesPosition() override;
  void SetNodesPosition(int n) override;
  int SortedNodesMax() override;
  void SetSortedNodesMax(int n) override;
  int SortedNodesPosition() override;
  void SetSortedNodesPosition(int n) override;
  int SeparateMax() override;
  void SetSeparateMax(int n) override;
  int SeparatePosition() override;
  void SetSeparatePosition(int n) override;
  void Refresh() override;
  void Start() override;
  void Finish() override;

 private:
  void SetMax(TFaceModelProgressDlg::Bar bar, int n);
  void SetPosition(TFaceModelProgressDlg::Bar bar, int n);
  std::unique_ptr<TFaceModelProgressDlg> fDialog;
};

/// Makes the two import progressers with their windows.
class TzvQtImportProgressFactory : public TzvImportProgressFactory {
 public:
  std::unique_ptr<TzvFileProgresser> NewFileProgresser(const std::string& caption) override;
  std::unique_ptr<TzvFACProgresser> NewFaceModelProgresser() override;
};

// ---------------------------------------------------------------------------------------------

/// The "Mesh Flattening Progress" window over the dialog state of the unfold progresser.
class TMeshProgressDlg : public TzvProgressWindow, public TzvMeshProgressDialog {
  Q_OBJECT
 public:
  explicit TMeshProgressDlg(QWidget* parent = nullptr);
  QProgressBar* IndependentProgressBar;
  QProgressBar* RelativeProgressBar;
  /// The name of the part being unfolded (the sub-caption).
  QLabel* PartLabel;

  void Show() override;
  void Close() override;
  void Refresh() override { Pump(); }
  void StateChanged() override;

 protected:
  void ShowState() override;

 private:
  bool fDirty = false;
};

/// An unfold progresser with its window.
std::unique_ptr<TzvMeshFormProgresser> NewMeshFormProgresser();
