/*
 * Builds the three progress windows on one base window and wires them to the progressers that the
 * work calls. Each window adds its labelled bars to the Bevel1 frame through AddBar, translates,
 * then fixes its size with FinishLayout. The work calls a progresser's setters, which update the
 * bars and call Pump; Pump, throttled by the shared refresh interval, shows the state and
 * processes pending events. Cancel by button, Escape or closing emits CancelClicked, which the
 * progressers turn into Cancel and the mesh window into CancelButtonClick.
 */
#include "ui/ProgressDialogs.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/TzvPlatform.h"
#include "ui/QtPlatform.h"
#include "ui/QtTranslation.h"

namespace {
// Shared by every window; SetRefreshInterval is the only writer.
qint64 gRefreshMilliseconds = 40;
}

void TzvProgressWindow::SetRefreshInterval(int milliseconds) { gRefreshMilliseconds = milliseconds; }

TzvProgressWindow::TzvProgressWindow(const QString& caption, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(caption);
  // Shown, not run in a loop of its own: the work goes on in the caller while the window
  // processes messages. It blocks input to the other windows meanwhile, so that no command
  // can start (or close the design) in the middle of the work.
  setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(this);
  auto* bevel = new QFrame(this);
  bevel->setObjectName("Bevel1");
  bevel->setFrameShape(QFrame::StyledPanel);
  new QVBoxLayout(bevel);
  layout->addWidget(bevel);
  fCancel = new QPushButton("Cancel", this);
  fCancel->setObjectName("CancelButton1");
  layout->addWidget(fCancel, 0, Qt::AlignHCenter);
  connect(fCancel, &QPushButton::clicked, this, &TzvProgressWindow::CancelClicked);
  // Wide enough for a part name and a long caption in the title bar.
  setMinimumWidth(420);
}

QProgressBar* TzvProgressWindow::AddBar(const QString& label, const QString& name) {
  // Found by name, so this needs the Bevel1 frame made in the base constructor; each call appends
  // its label and bar below the earlier ones.
  auto* bevel = findChild<QFrame*>("Bevel1");
  auto* text = new QLabel(label, bevel);
  text->setObjectName(name + "Label");
  auto* bar = new QProgressBar(bevel);
  bar->setObjectName(name);
  bar->setAccessibleName(label);
  bar->setRange(0, 100);
  bar->setValue(0);
  // The share done in per cent, whatever the bar counts.
  bar->setTextVisible(true);
  // %p is the percentage of the bar's range, so a bar at 37 of 200 reads 18 %.
  bar->setFormat("%p %");
  text->setBuddy(bar);
  bevel->layout()->addWidget(text);
  bevel->layout()->addWidget(bar);
  return bar;
}

// The size its contents ask for, never narrower than the minimum set above.
void TzvProgressWindow::FinishLayout() { setFixedSize(sizeHint().expandedTo(minimumSize())); }

void TzvProgressWindow::Pump(bool force) {
  // Before the first refresh the timer is invalid, so that call always goes through. After that,
  // with 40 ms, calls at 0, 15 and 45 ms refresh at 0 and 45.
  if (!force && fLast.isValid() && fLast.elapsed() < gRefreshMilliseconds) return;
  fLast.restart();
  ShowState();
  // Here the window repaints and a Cancel click is delivered, so CancelClicked can fire inside
  // this call, in the middle of the work.
  TzvPlatform::EventLoop().ProcessEvents();
  emit Refreshed();
}

// The window has no close box; Escape and closing by other means act as Cancel.
void TzvProgressWindow::closeEvent(QCloseEvent* event) {
  // Ignored, so the window stays open until Finish or Close hides it.
  event->ignore();
  emit CancelClicked();
}

void TzvProgressWindow::keyPressEvent(QKeyEvent* event) {
  // QDialog would reject and hide the window on Escape; here Escape only reports the cancel.
  if (event->key() == Qt::Key_Escape)
    emit CancelClicked();
  else
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

TFileProgressDlg::TFileProgressDlg(QWidget* parent) : TzvProgressWindow("File Load Progress", parent) {
  setObjectName("TFileProgressDlg");
  LoadProgressBar = AddBar("Progress", "LoadProgressBar");
  // AddBar's label is the only label at this point, so index 0 finds it.
  ProgressLabel1 = findChildren<QLabel*>().value(0);
  ProgressLabel1->setObjectName("ProgressLabel1");
  TranslateForm(this, "TFileProgressDlg");
  // Taken after translation, so SetDialogDetail appends to the translated title.
  BaseCaption = windowTitle();
  FinishLayout();
}

TzvFileFormProgresser::TzvFileFormProgresser() : fDialog(std::make_unique<TFileProgressDlg>()) {
  // The lambda captures this; the dialog, and with it the connection, goes away when fDialog is
  // destroyed.
  QObject::connect(fDialog.get(), &TzvProgressWindow::CancelClicked, [this] { Cancel(); });
}

TzvFileFormProgresser::~TzvFileFormProgresser() = default;

std::string TzvFileFormProgresser::GetCaption() const { return FromQString(fDialog->ProgressLabel1->text()); }

void TzvFileFormProgresser::SetCaption(const std::string& text) { fDialog->ProgressLabel1->setText(ToQString(text)); }

void TzvFileFormProgresser::SetDialogDetail(const std::string& text) {
  fDetail = text;
  // For example, the base "File Load Progress" and the text "part.stl" give "File Load Progress
  // [part.stl]".
  fDialog->setWindowTitle(fDialog->BaseCaption + " [" + ToQString(text) + "]");
}

void TzvFileFormProgresser::Refresh() {
  // The bar runs in per cent: file sizes exceed the bar's integer range.
  const int64_t max = Maximum();
  // For example, 3 000 000 of 12 000 000 bytes gives 25. A Maximum of 0 or less shows 0, and
  // positions past the end stay at 100.
  const int percent = max > 0 ? int(std::min<int64_t>(100, Position() * 100 / max)) : 0;
  fDialog->LoadProgressBar->setValue(percent);
  fDialog->Pump();
}

void TzvFileFormProgresser::Start() {
  TzvFileProgresser::Start();
  fDialog->show();
  fDialog->raise();
  // Forced, so the window paints at once instead of waiting for the throttle.
  fDialog->Pump(true);
}

void TzvFileFormProgresser::Finish() { fDialog->hide(); }

// ---------------------------------------------------------------------------------------------

TFaceModelProgressDlg::TFaceModelProgressDlg(QWidget* parent) : TzvProgressWindow("Modelling Progress", parent) {
  setObjectName("TFaceModelProgressDlg");
  RidgesProgressBar = AddBar("Create Ridges", "RidgesProgressBar");
  NodesProgressBar = AddBar("Create Nodes", "NodesProgressBar");
  SortedNodesProgressBar = AddBar("Sort Nodes", "SortedNodesProgressBar");
  SeparateProgressBar = AddBar("Separate", "SeparateProgressBar");
  TranslateForm(this, "TFaceModelProgressDlg");
  FinishLayout();
}

TzvFaceModelFormProgresser::TzvFaceModelFormProgresser() : fDialog(std::make_unique<TFaceModelProgressDlg>()) {
  QObject::connect(fDialog.get(), &TzvProgressWindow::CancelClicked, [this] { Cancel(); });
}

TzvFaceModelFormProgresser::~TzvFaceModelFormProgresser() = default;

void TzvFaceModelFormProgresser::SetMax(QProgressBar* bar, int n) {
  // A negative count gives the empty range 0..0; the bar restarts at 0.
  bar->setRange(0, std::max(n, 0));
  bar->setValue(0);
  Refresh();
}

void TzvFaceModelFormProgresser::SetPosition(QProgressBar* bar, int n) {
  // Positions above the maximum are cut to it; for example, 120 on a bar of 100 shows 100.
  bar->setValue(std::min(n, bar->maximum()));
  Refresh();
}

int TzvFaceModelFormProgresser::RidgesMax() { return fDialog->RidgesProgressBar->maximum(); }
void TzvFaceModelFormProgresser::SetRidgesMax(int n) {
  SetMax(fDialog->RidgesProgressBar, n);
  // The nodes bar goes back to 0 of 100 whenever the ridges maximum is set.
  SetMax(fDialog->NodesProgressBar, 100);
}
int TzvFaceModelFormProgresser::RidgesPosition() { return fDialog->RidgesProgressBar->value(); }
void TzvFaceModelFormProgresser::SetRidgesPosition(int n) { SetPosition(fDialog->RidgesProgressBar, n); }
int TzvFaceModelFormProgresser::NodesMax() { return fDialog->NodesProgressBar->maximum(); }
void TzvFaceModelFormProgresser::SetNodesMax(int n) { SetMax(fDialog->NodesProgressBar, n); }
int TzvFaceModelFormProgresser::NodesPosition() { return fDialog->NodesProgressBar->value(); }
void TzvFaceModelFormProgresser::SetNodesPosition(int n) { SetPosition(fDialog->NodesProgressBar, n); }
int TzvFaceModelFormProgresser::SortedNodesMax() { return fDialog->SortedNodesProgressBar->maximum(); }
void TzvFaceModelFormProgresser::SetSortedNodesMax(int n) { SetMax(fDialog->SortedNodesProgressBar, n); }
int TzvFaceModelFormProgresser::SortedNodesPosition() { return fDialog->SortedNodesProgressBar->value(); }
void TzvFaceModelFormProgresser::SetSortedNodesPosition(int n) { SetPosition(fDialog->SortedNodesProgressBar, n); }
int TzvFaceModelFormProgresser::SeparateMax() { return fDialog->SeparateProgressBar->maximum(); }
void TzvFaceModelFormProgresser::SetSeparateMax(int n) { SetMax(fDialog->SeparateProgressBar, n); }
int TzvFaceModelFormProgresser::SeparatePosition() { return fDialog->SeparateProgressBar->value(); }
void TzvFaceModelFormProgresser::SetSeparatePosition(int n) { SetPosition(fDialog->SeparateProgressBar, n); }

void TzvFaceModelFormProgresser::Refresh() { fDialog->Pump(); }

void TzvFaceModelFormProgresser::Start() {
  fDialog->show();
  fDialog->raise();
  fDialog->Pump(true);
}

void TzvFaceModelFormProgresser::Finish() { fDialog->hide(); }

std::unique_ptr<TzvFileProgresser> TzvQtImportProgressFactory::NewFileProgresser(const std::string& caption) {
  auto progresser = std::make_unique<TzvFileFormProgresser>();
  progresser->SetCaption(caption);
  return progresser;
}

std::unique_ptr<TzvFACProgresser> TzvQtImportProgressFactory::NewFaceModelProgresser() {
  return std::make_unique<TzvFaceModelFormProgresser>();
}

// ---------------------------------------------------------------------------------------------

TMeshProgressDlg::TMeshProgressDlg(QWidget* parent)
    : TzvProgressWindow("Mesh Flattening Progress", parent), TzvMeshProgressDialog("Mesh Flattening Progress") {
  setObjectName("TMeshProgressDlg");
  // The part being unfolded, above the two phases in plain words: working out each node's
  // flat shape on its own, then placing the nodes beside each other in the plane.
  auto* bevel = findChild<QFrame*>("Bevel1");
  // Added before the bars, so the bold part name sits above them; the minimum height keeps its row
  // while the name is empty.
  PartLabel = new QLabel(bevel);
  PartLabel->setObjectName("PartNameLabel");
  QFont bold = PartLabel->font();
  bold.setBold(true);
  PartLabel->setFont(bold);
  PartLabel->setMinimumHeight(PartLabel->fontMetrics().height());
  bevel->layout()->addWidget(PartLabel);
  IndependentProgressBar = AddBar("Shaping each piece", "IndependentProgressBar");
  RelativeProgressBar = AddBar("Laying the pieces flat", "RelativeProgressBar");
  TranslateForm(this, "TMeshProgressDlg");
  FinishLayout();
  // Every cancel route reaches the unfold dialog state through CancelButtonClick.
  connect(this, &TzvProgressWindow::CancelClicked, this, [this] { CancelButtonClick(); });
}

// Only marks the state; the widgets catch up at the next ShowState.
void TMeshProgressDlg::StateChanged() { fDirty = true; }

void TMeshProgressDlg::ShowState() {
  if (!fDirty) return;
  fDirty = false;
  setWindowTitle(ToQString(Caption()));
  PartLabel->setText(ToQString(SubCaption()));
  // Both bars share Max, and a negative Max gives an empty range. Positions are cut to Max; for
  // example, Max 50 and position 60 shows 50.
  for (QProgressBar* bar : {IndependentProgressBar, RelativeProgressBar}) bar->setRange(0, std::max(Max(), 0));
  IndependentProgressBar->setValue(std::min(IndependentPosition(), Max()));
  RelativeProgressBar->setValue(std::min(RelativePosition(), Max()));
}

void TMeshProgressDlg::Show() {
  show();
  raise();
  Pump(true);
}

void TMeshProgressDlg::Close() {
  // Applies any change the throttle held back, so the last state shows before the window hides.
  ShowState();
  hide();
}

std::unique_ptr<TzvMeshFormProgresser> NewMeshFormProgresser() {
  // The progresser takes ownership of the window.
  return std::make_unique<TzvMeshFormProgresser>(std::make_unique<TMeshProgressDlg>());
}
