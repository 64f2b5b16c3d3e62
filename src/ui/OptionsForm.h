#pragma once
// The options window: one tab per registered options page, in registration order, and the
// buttons "OK" (store every page in one update, so at most one save), "Cancel" (store
// nothing), "Reset Defaults" (every setting back to its default, the pages reloaded) and
// "Help". The pages are Qt widgets registered under the frame class names of the settings.
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/OptionsUnit.h"

class QTabWidget;
class QFormLayout;
class QWidget;

/// A page of the options window: a widget whose controls load from and store to settings.
class TzvQtOptionsPage : public TzvOptionsFrame {
 public:
  TzvQtOptionsPage(std::string captionKey, std::string caption);
  ~TzvQtOptionsPage() override;
  /// The page's widget; the options window's tab takes it over.
  QWidget* Widget() const { return fWidget; }
  std::string Caption() const override;
  void LoadControls() override;
  void StoreControls() override;

 protected:
  QFormLayout* Form() const { return fForm; }
  /// A control's load and store steps.
  void Bind(std::function<void()> load, std::function<void()> store);

 private:
  std::string fCaptionKey;
  std::string fCaption;
  QPointer<QWidget> fWidget;
  QFormLayout* fForm;
  std::vector<std::function<void()>> fLoads;
  std::vector<std::function<void()>> fStores;
};

/// Registers the Qt pages (General, View, Report, DXF Output, Layout, Printing, Solid, Import,
/// Lines, Flatten, Pattern) with the options dialog.
void RegisterOptionsPages();
/// What the Printing page's "Printer Setup..." button runs (the main window's printer set-up).
void SetPrinterSetupHandler(std::function<void()> handler);

class TOptionsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TOptionsForm(QWidget* parent = nullptr);
  ~TOptionsForm() override;
  /// Builds the pages anew (the registered pages) and shows the dialog modally on the page of
  /// that frame class (the current page when empty). Answers the dialog's result.
  int ShowOptions(const std::string& frameClass = {});
  TzvOptionsDialog* Model() const { return fModel.get(); }
  QTabWidget* Pages() const { return fTabs; }
  /// Builds the pages without showing the window (tests and start-up).
  void Rebuild();

 signals:
  /// After OK stored the pages: the views are refreshed.
  void Accepted();

 private:
  void OnOk();
  void OnResetDefaults();
  void OnHelp();
  QTabWidget* fTabs;
  std::unique_ptr<TzvOptionsDialog> fModel;
};
