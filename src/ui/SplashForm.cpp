#include "ui/SplashForm.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/ZelLangbase.h"
#include "ui/QtPlatform.h"
#include "ui/QtTranslation.h"

int TSplashForm::SplashInterval(int requested) { return std::max(3600, requested); }

TSplashForm::TSplashForm(const QString& title, const QString& version, int milliseconds, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      fInterval(milliseconds) {
  setObjectName("TSplashForm");
  setWindowTitle(title);
  setModal(true);
  setStyleSheet("QDialog { background: #1e2a3a; border: 2px solid #6c8ebf; } QLabel { color: white; }");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(48, 36, 48, 36);
  auto* name = new QLabel(title, this);
  QFont big = name->font();
  big.setPointSize(28);
  big.setBold(true);
  name->setFont(big);
  name->setAlignment(Qt::AlignCenter);
  // Unnamed: the version is a value, not a caption of the language file.
  auto* line = new QLabel(this);
  line->setAlignment(Qt::AlignCenter);
  auto* what = new QLabel("3D meshes unfolded into flat sheet patterns", this);
  what->setObjectName("DescriptionLabel");
  what->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);
  layout->addWidget(line);
  layout->addWidget(what);
  TranslateForm(this, "TSplashForm");
  // The texts made from values after the translation, which would set them to its own.
  setWindowTitle(title);
  line->setText(ToQString(ZelText(TzvTextKey::VERSION_STR)) + " " + version);
  fTimer.setSingleShot(true);
  connect(&fTimer, &QTimer::timeout, this, [this] {
    fTimedOut = true;
    accept();
  });
}

// The timer starts when the window shows.
void TSplashForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  fTimer.start(fInterval);
}

// Only the timer closes the splash.
void TSplashForm::closeEvent(QCloseEvent* event) {
  if (!fTimedOut) event->ignore();
}
