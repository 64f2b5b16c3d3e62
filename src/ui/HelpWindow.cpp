/*
 * Builds the manual window: a Back/Contents bar above a text browser whose own link handling is
 * off, so every clicked link goes through Follow. Follow opens a link only when it resolves to an
 * existing local file. ShowContents and ShowPage resolve a page name against the folder of
 * ManualFile, then show that file or an HTML note naming the path that was looked for. Back is
 * enabled only while the browser reports backward history.
 */
#include "ui/HelpWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "foundation/ZelSwitches.h"
#include "ui/QtPlatform.h"
#include "ui/QtTranslation.h"

THelpForm::THelpForm(QWidget* parent) : QWidget(parent, Qt::Window), fBrowser(new QTextBrowser) {
  setObjectName("THelpForm");
  setWindowTitle("Ovenna Help");
  resize(760, 620);
  auto* bar = new QHBoxLayout;
  auto* back = new QPushButton("Back");
  back->setObjectName("BackButton");
  auto* home = new QPushButton("Contents");
  home->setObjectName("ContentsButton");
  bar->addWidget(back);
  bar->addWidget(home);
  bar->addStretch(1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(bar);
  column->addWidget(fBrowser, 1);
  fBrowser->setObjectName("ManualBrowser");
  // Links are followed here, so that only local pages are ever opened.
  fBrowser->setOpenLinks(false);
  // With both switches off the browser never navigates by itself, so anchorClicked and Follow are
  // the only way a link is opened.
  fBrowser->setOpenExternalLinks(false);
  connect(fBrowser, &QTextBrowser::anchorClicked, this, &THelpForm::Follow);
  connect(back, &QPushButton::clicked, fBrowser, &QTextBrowser::backward);
  connect(fBrowser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  // The signal reports only changes in the history, so the state before any page is set by hand.
  back->setEnabled(false);
  connect(home, &QPushButton::clicked, this, &THelpForm::ShowContents);
  TranslateForm(this, "THelpForm");
}

std::string THelpForm::ManualFile() {
  return (std::filesystem::path(TzvSwitches::ProgramDirectory()) / "manual" / "index.html").string();
}

void THelpForm::ShowContents() { ShowPage("index.html"); }

void THelpForm::ShowPage(const std::string& page) {
  // The page is joined to the manual folder, not to the page shown: ShowPage("index.html") gives
  // <program folder>/manual/index.html.
  const std::string file = (std::filesystem::path(ManualFile()).parent_path() / page).string();
  if (std::filesystem::exists(file)) {
    fBrowser->setSource(QUrl::fromLocalFile(ToQString(file)));
  } else {
    // The path is HTML-escaped because it goes into markup.
    fBrowser->setHtml("<h2>The manual is not installed</h2><p>It was looked for at:</p><p><code>" +
                      ToQString(file).toHtmlEscaped() + "</code></p>");
  }
}

void THelpForm::Follow(const QUrl& url) {
  // A page of the manual (or a place on it); anything else (web pages, mail) is not opened.
  const QUrl target = fBrowser->source().resolved(url);
  if (target.isLocalFile() && std::filesystem::exists(FromQString(target.toLocalFile()))) fBrowser->setSource(target);
}
