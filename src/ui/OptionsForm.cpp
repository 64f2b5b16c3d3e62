/*
 * Builds the Options dialog's pages as Qt forms in which each control is bound to one global
 * setting by a pair of closures: one loads the setting into the control and one stores it back. A
 * TzvQtOptionsPage owns a widget with a form layout and two parallel closure lists. The
 * TzvSettingsPage helpers add a control to that form and bind its closures, so LoadControls fills
 * every control and StoreControls writes them back in the same order. RegisterOptionsPages
 * registers a named factory for each page class. TOptionsForm::Rebuild has the dialog model make
 * the pages, puts their widgets on tabs, translates them by that name and loads them, and OK
 * stores every page before the dialog closes.
 */
#include "ui/OptionsForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "design/MeshImportOptionsFrame.h"
#include "foundation/ZelGlobalsConverters.h"
#include "foundation/ZelLangbase.h"
#include "foundation/ZelOptions.h"
#include "platform/TzvPlatform.h"
#include "ui/QtCanvas.h"
#include "ui/QtPlatform.h"
#include "ui/QtPrinter.h"
#include "ui/QtTranslation.h"
#include "ui/UiTexts.h"
#include "ui/UnfoldTexts.h"

// The widget starts with no parent and carries the page's form layout; adding it as a tab in
// TOptionsForm::Rebuild reparents it to the tab widget.
TzvQtOptionsPage::TzvQtOptionsPage(std::string captionKey, std::string caption)
    : fCaptionKey(std::move(captionKey)), fCaption(std::move(caption)), fWidget(new QWidget) {
  fForm = new QFormLayout(fWidget);
}

TzvQtOptionsPage::~TzvQtOptionsPage() {
  // The widget is deleted here only while it still has no parent; once it is parented, it is left
  // to its parent or to TOptionsForm, which deletes the tab widgets itself.
  if (fWidget && !fWidget->parent()) delete fWidget;
}

std::string TzvQtOptionsPage::Caption() const { return ZelTextOf(fCaptionKey, fCaption); }

// Closures run in the order they were bound. Enables and the View page's enabling step are bound
// after the check boxes they read, so they see the state those boxes have just loaded.
void TzvQtOptionsPage::LoadControls() {
  for (auto& load : fLoads) load();
}

void TzvQtOptionsPage::StoreControls() {
  for (auto& store : fStores) store();
}

// Every control adds one load and one store at the same index. Steps that only show or enable
// something still pass an empty store lambda, which keeps the two lists the same length.
void TzvQtOptionsPage::Bind(std::function<void()> load, std::function<void()> store) {
  fLoads.push_back(std::move(load));
  fStores.push_back(std::move(store));
}

namespace {

// All pages bind to variables of this single instance by reference, and the closures keep those
// references for as long as the page lives.
TzvOptionVariables& Options() { return TzvOptionVariables::Instance(); }

// The object name of a page's control from its caption ("Zoom In/Out Factor" + "Label" gives
// "ZoomInOutFactorLabel"): the key of its text in the language file.
QString ControlName(const QString& caption, const char* kind) {
  // Only letters and digits are kept, so captions that differ only in spaces or punctuation give
  // the same name. Captions taken from language texts, as on the Lines and Flatten pages, produce
  // names that follow the text current when the page is built.
  QString name;
  for (QChar c : caption)
    if (c.isLetterOrNumber()) name += c;
  return name + kind;
}

// Page building blocks: a control on the page's form bound to one setting.
class TzvSettingsPage : public TzvQtOptionsPage {
 public:
  using TzvQtOptionsPage::TzvQtOptionsPage;

 protected:
  // A row's caption, named so that the page's translation reaches it.
  QLabel* RowCaption(const QString& caption) {
    // Only this caption label gets an object name; the field next to it gets just an accessible
    // name. For Integer, Float, Choice and Text rows, the caption label is therefore the one part
    // the translation can find.
    auto* label = new QLabel(caption, Widget());
    label->setObjectName(ControlName(caption, "Label"));
    return label;
  }
  // A label that shows a value (a printer's name, a paper size), not a caption: its text is
  // filled in from the printer each time the page loads, in words of the chosen language, and
  // its name differs from its row caption's, which the translation looks up by name.
  QLabel* ValueLabel(const char* name) {
    // The label has no design text of its own: the shownValue property marks it as a value label,
    // and mouse-selectable text lets the printer or paper description be copied.
    auto* label = new QLabel(Widget());
    label->setObjectName(name);
    label->setProperty("shownValue", true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
  }
  QCheckBox* Check(const QString& caption, TzvBooleanGlobalVariable& v, bool inverted = false,
                   QGroupBox* group = nullptr) {
    // A box inside a group is parented to that group and added to the group's vertical layout;
    // without a group it takes a whole form row. With inverted set, the box shows the opposite of
    // the variable: Show Startup Dialog is bound to DontShowStartupDialog, so a stored true loads
    // as unticked, and ticking the box stores false.
    auto* box = new QCheckBox(caption, group ? static_cast<QWidget*>(group) : Widget());
    box->setObjectName(ControlName(caption, "CheckBox"));
    if (group) group->layout()->addWidget(box);
    else Form()->addRow(box);
    Bind([box, &v, inverted] { box->setChecked(v.Value() != inverted); },
         [box, &v, inverted] { v.SetValue(box->isChecked() != inverted); });
    return box;
  }
  QSpinBox* Integer(const QString& caption, TzvIntegerGlobalVariable& v, int min, int max) {
    auto* spin = new QSpinBox(Widget());
    // The range is set before any value loads, and QSpinBox clamps setValue to it. A stored 20
    // under Display Decimals (0 to 12) therefore shows as 12, and 12 is written back at the next
    // OK.
    spin->setRange(min, max);
    spin->setAccessibleName(caption);
    Form()->addRow(RowCaption(caption), spin);
    Bind([spin, &v] { spin->setValue(v.Value()); }, [spin, &v] { v.SetValue(spin->value()); });
    return spin;
  }
  QDoubleSpinBox* Float(const QString& caption, TzvFloatGlobalVariable& v, double min, double max,
                        int decimals = 3) {
    // QDoubleSpinBox rounds a loaded value to its decimals. Nest Seconds, built with 0 decimals,
    // loads 12.7 as 13 and stores 13. The 0.1 step applies unless a page changes it, as
    // Millimetres does.
    auto* spin = new QDoubleSpinBox(Widget());
    spin->setRange(min, max);
    spin->setDecimals(decimals);
    spin->setSingleStep(0.1);
    spin->setAccessibleName(caption);
    Form()->addRow(RowCaption(caption), spin);
    Bind([spin, &v] { spin->setValue(v.Value()); }, [spin, &v] { v.SetValue(spin->value()); });
    return spin;
  }
  QComboBox* Choice(const QString& caption, const QStringList& items, TzvIntegerGlobalVariable& v,
                    std::vector<int> values = {}) {
    // values maps each combo index to the integer that gets stored; without it, index i stores i.
    // Loading selects the index of the variable's value and falls back to the first item when the
    // value is absent. With values {10, 20, 30}, a stored 20 selects index 1, while a stored 25
    // selects index 0 and is stored back as 10. Storing clamps an index of -1 to 0.
    auto* combo = new QComboBox(Widget());
    combo->addItems(items);
    combo->setAccessibleName(caption);
    Form()->addRow(RowCaption(caption), combo);
    if (values.empty())
      for (int i = 0; i < items.size(); ++i) values.push_back(i);
    Bind(
        [combo, &v, values] {
          const auto it = std::find(values.begin(), values.end(), v.Value());
          combo->setCurrentIndex(it == values.end() ? 0 : int(it - values.begin()));
        },
        [combo, &v, values] { v.SetValue(values.at(std::size_t(std::max(combo->currentIndex(), 0)))); });
    return combo;
  }
  QLineEdit* Text(const QString& caption, TzvStringGlobalVariable& v) {
    // The edit sets no mask or length limit; the text goes to the variable exactly as typed.
    auto* edit = new QLineEdit(Widget());
    edit->setAccessibleName(caption);
    Form()->addRow(RowCaption(caption), edit);
    Bind([edit, &v] { edit->setText(ToQString(v.Value())); }, [edit, &v] { v.SetValue(FromQString(edit->text())); });
    return edit;
  }
  QPushButton* Color(const QString& caption, TzvColorGlobalVariable& v) {
    // The colour being edited lives in a shared QColor held by the click handler and by both
    // closures. Picking a colour changes only that copy, and the variable changes only when the
    // page is stored, so Cancel leaves it as it was. A cancelled colour dialog returns an invalid
    // colour, which keeps the previous one.
    auto* button = new QPushButton(caption, Widget());
    button->setObjectName(ControlName(caption, "Button"));
    auto chosen = std::make_shared<QColor>();
    auto paint = [button, chosen] {
      // The swatch is a 24-pixel left border drawn in the colour's #rrggbb name.
      button->setStyleSheet(QString("QPushButton { border-left: 24px solid %1; padding: 4px; }").arg(chosen->name()));
    };
    QObject::connect(button, &QPushButton::clicked, button, [button, chosen, paint, caption] {
      const QColor c = QColorDialog::getColor(*chosen, button, caption);
      if (c.isValid()) {
        *chosen = c;
        paint();
      }
    });
    Form()->addRow(button);
    Bind([&v, chosen, paint] { *chosen = ToQColor(TzvColor(v.Value())); paint(); },
         [&v, chosen] { v.SetValue(FromQColor(*chosen)); });
    return button;
  }
  // Enables `target` (and its label) exactly while `box` is ticked.
  void Enables(QCheckBox* box, QWidget* target) {
    // The same update runs on toggled for live clicks and is bound as a load-only step. During
    // load, setChecked emits toggled only when the state actually changes, so without the bound
    // step a box that loads unchanged would leave the target's enabled state as it was.
    auto update = [box, target, this] {
      target->setEnabled(box->isChecked());
      if (QWidget* label = Form()->labelForField(target)) label->setEnabled(box->isChecked());
    };
    QObject::connect(box, &QCheckBox::toggled, target, update);
    Bind(update, [] {});
  }
  // A titled group of check boxes on the page.
  QGroupBox* Group(const QString& title) {
    // The QVBoxLayout installs itself on the group and belongs to it; Check finds it later through
    // group->layout() and adds the group's boxes to it.
    auto* group = new QGroupBox(title, Widget());
    group->setObjectName(ControlName(title, "GroupBox"));
    new QVBoxLayout(group);
    Form()->addRow(group);
    return group;
  }
};

// Shorthand for a language text, by key, as a QString.
QString T(TzvTextKey key) { return ToQString(ZelText(key)); }

class TzvGeneralOptionsFrame : public TzvSettingsPage {
 public:
  TzvGeneralOptionsFrame() : TzvSettingsPage("GENERAL_STR", "General") {
    auto* language = new QComboBox(Widget());
    language->setObjectName("LanguageComboBox");
    language->setAccessibleName("Language");
    Form()->addRow(RowCaption("Language"), language);
    // The combo is refilled from the translation manager's choices on every load, and the
    // selection goes to the chosen language's index. The store step is empty because the choice
    // takes effect as soon as it is made.
    Bind(
        [this, language] {
          // clear, addItem and setCurrentIndex all emit currentIndexChanged. fLoading makes the
          // handler ignore those signals; without it, merely opening the dialog would schedule a
          // language change and show the message.
          fLoading = true;
          language->clear();
          TzvTranslationManager& tm = TzvTranslationManager::Instance();
          for (const std::string& choice : tm.LanguageChoices()) language->addItem(ToQString(choice));
          language->setCurrentIndex(ChosenLanguageChoice());
          fLoading = false;
        },
        [] {});
    QObject::connect(language, &QComboBox::currentIndexChanged, language, [this](int index) {
      // An index below 0 comes from the combo being cleared. A real choice is recorded for the
      // next start right away, not at OK, so Cancel does not undo it.
      if (fLoading || index < 0) return;
      // Taken at the next start: switching the open windows now would leave the texts made
      // from the language at their creation (titles, tabs, messages) in the old one.
      ChooseLanguageAtRestart(index);
      TzvPlatform::Dialogs().Message(TzvMessageKind::Information, "", ZelText(TzvTextKey::LANGUAGE_CHANGE_STR),
                                     TzvMessageButtons::Ok);
    });
    Check("Save Configuration", Options().SaveConfiguration);
    Check("Show Startup Dialog", Options().DontShowStartupDialog, true);
    Check("Check for Updates on Startup", Options().UpdateOnStart);
    Check("Welcome on Startup", Options().WelcomeOnStart);
    Integer("Display Decimals", Options().DisplayDecimals, 0, 12);
    auto* units = new QComboBox(Widget());
    units->setAccessibleName("Design Units");
    Form()->addRow(RowCaption("Design Units"), units);
    TzvUnitGlobalVariable& unit = Options().GlobalLengthUnit;
    Bind(
        [units, &unit] {
          units->clear();
          TzvMeasurement& m = unit.Measurement();
          for (int i = 0; i < m.UnitCount(); ++i) units->addItem(ToQString(m.UnitAt(i)->UnitName()));
          units->setCurrentText(ToQString(unit.ValueText()));
        },
        [units, &unit] { unit.SetValueText(FromQString(units->currentText())); });
    // The proximity spin box and its caption are enabled only while Node Magnets Enabled is
    // ticked.
    QCheckBox* magnets = Check("Node Magnets Enabled", Options().NodeMagnetsEnabled);
    Enables(magnets, Integer("Node Magnet Proximity", Options().NodeMagnetStickingProximity, 0, 1000));
  }

 private:
  bool fLoading = false;
};

class TzvViewOptionsFrame : public TzvSettingsPage {
 public:
  TzvViewOptionsFrame() : TzvSettingsPage("VIEW_STR", "View") {
    QCheckBox* solids = Check("Show Solids", Options().DisplaySolids);
    QCheckBox* pages = Check("Multi Page Views", Options().MultiPageChildren);
    QCheckBox* tabbed = Check("Add Tabbed Pages", Options().AdditionalCADPages);
    // Show Solids and Add Tabbed Pages are usable only while Multi Page Views is ticked. The
    // handler covers live clicks, and the bound step below applies the same rule to the loaded
    // state.
    QObject::connect(pages, &QCheckBox::toggled, solids, [solids, tabbed](bool on) {
      solids->setEnabled(on);
      tabbed->setEnabled(on);
    });
    Bind([solids, tabbed, pages] { solids->setEnabled(pages->isChecked()); tabbed->setEnabled(pages->isChecked()); },
         [] {});
    Choice("Solid Accuracy", UiTexts({zvUiTexts::AccuracyDraft, zvUiTexts::AccuracyOutput}), Options().ViewSolidAccuracy);
    Float("Zoom Extents Margin", Options().ZoomMarginFactor, 1.0, 10.0);
    Float("Zoom In/Out Factor", Options().ZoomDefaultFactor, 1.01, 10.0);
    Float("Pan Factor", Options().PanDefaultFactor, 0.01, 1.0);
    const QStringList views = UiTexts({zvUiTexts::IsoView, zvUiTexts::XYView, zvUiTexts::XZView, zvUiTexts::YZView});
    Choice("Default Design View", views, Options().DesignViewDefault);
    Choice("Default Parametric View", views, Options().ParametricViewDefault);
    // The spin controls exist on the page but are hidden.
    QComboBox* axis = Choice(
        "Spin Axis", UiTexts({zvUiTexts::XAxisChoice, zvUiTexts::YAxisChoice, zvUiTexts::ZAxisChoice, zvUiTexts::CustomAxis}), Options().GlobalSpinAxis);
    axis->setVisible(false);
    if (QWidget* label = Form()->labelForField(axis)) label->setVisible(false);
  }
};

class TzvReportOptionsFrame : public TzvSettingsPage {
 public:
  TzvReportOptionsFrame() : TzvSettingsPage("REPORT_STR", "Report") {
    // Each point-format edit is enabled only while its Customize box is ticked. A disabled edit is
    // still bound and still stores its text at OK.
    Integer("Report Decimals", Options().ReportDecimals, 0, 12);
    Integer("Report Indent", Options().ReportIndent, 0, 16);
    QCheckBox* custom2 = Check("Customize 2D Point Format", Options().Customize2DPoint);
    Enables(custom2, Text("2D Point Format", Options().Point2DFormat));
    QCheckBox* custom3 = Check("Customize 3D Point Format", Options().Customize3DPoint);
    Enables(custom3, Text("3D Point Format", Options().Point3DFormat));
  }
};

class TzvDXFOutputOptionsFrame : public TzvSettingsPage {
 public:
  TzvDXFOutputOptionsFrame() : TzvSettingsPage("DXF_OUTPUT_STR", "DXF Output") {
    Check("DXF Blocks", Options().DXFBlocks);
    Check("Face Edges Visible", Options().FaceEdges);
    auto* group = new QGroupBox("DXF Line Types", Widget());
    group->setObjectName("DXFLineTypesGroupBox");
    auto* layout = new QVBoxLayout(group);
    // Radio buttons in one group are auto-exclusive, so ticking one during load unticks the other.
    // Only the polylines button is read when storing: true when it is ticked, false when DXF Lines
    // is.
    auto* polylines = new QRadioButton("DXF Polylines", group);
    polylines->setObjectName("DXFPolylinesRadioButton");
    auto* lines = new QRadioButton("DXF Lines", group);
    lines->setObjectName("DXFLinesRadioButton");
    layout->addWidget(polylines);
    layout->addWidget(lines);
    Form()->addRow(group);
    Bind([polylines, lines] { (Options().DXFPolylines.Value() ? polylines : lines)->setChecked(true); },
         [polylines] { Options().DXFPolylines.SetValue(polylines->isChecked()); });
    Choice("Solid Accuracy", UiTexts({zvUiTexts::AccuracyDraft, zvUiTexts::AccuracyOutput}), Options().OutputSolidAccuracy);
  }
};

class TzvLayoutOptionsFrame : public TzvSettingsPage {
 public:
  TzvLayoutOptionsFrame() : TzvSettingsPage("LAYOUT_STR", "Layout") {
    // The sheet height may be 0 while the width may not, and the decimals differ per row: 1 for
    // the sheet sizes, 2 for spacing, 0 for seconds.
    Check("Show Page Numbers", Options().PrintPagesShowNumbers);
    Check("Show Print Pages", Options().PrintPagesShowPages);
    Integer("Max Show Pages", Options().PrintPagesMaxShowPages, 0, 10000);
    // The material "Nest" places the patterns on (a sheet height of 0 is a roll).
    Float("Sheet Width", Options().SheetWidth, 1.0, 100000.0, 1);
    Float("Sheet Height", Options().SheetHeight, 0.0, 100000.0, 1);
    Float("Nest Spacing", Options().NestSpacing, 0.0, 1000.0, 2);
    Choice("Nest Rotation", UiTexts({zvUiTexts::FreeRotation, zvUiTexts::StepRotation, zvUiTexts::GrainRotation}),
           Options().NestRotation);
    Float("Nest Seconds", Options().NestSeconds, 0.0, 3600.0, 0);
  }
};

// A function-local static holds the handler; it stays empty until SetPrinterSetupHandler fills it,
// and it outlives every page that reads it.
std::function<void()>& PrinterSetupHandler() {
  static std::function<void()> handler;
  return handler;
}

// The program's printer as the page grids and printouts use it, with the button that changes
// it, and the settings of the cutting path.
class TzvPrintingOptionsFrame : public TzvSettingsPage {
 public:
  TzvPrintingOptionsFrame() : TzvSettingsPage("PRINTING_STR", "Printing") {
    Float("Page Overlap", Options().PageOverlap, 0.0, 100.0);
    auto* printer = ValueLabel("PrinterValueLabel");
    Form()->addRow(RowCaption("Printer"), printer);
    auto* paper = ValueLabel("PaperValueLabel");
    Form()->addRow(RowCaption("Paper"), paper);
    auto* printable = ValueLabel("PrintableAreaValueLabel");
    Form()->addRow(RowCaption("Printable Area"), printable);
    // Reads the global printer afresh each time it runs, both at load and after Printer Setup, so
    // the labels describe the printer as it is now, not as it was when the page was built.
    auto show = [printer, paper, printable] {
      QPrinter& qt = TzvQtPrinter::Global().QtPrinter();
      const TzvPrinterMetrics m = TzvQtPrinter::Global().Metrics();
      // PDF output, or a printer with no name, is shown as the PDF file text instead of a name.
      printer->setText(qt.outputFormat() == QPrinter::PdfFormat || qt.printerName().isEmpty()
                           ? UiText({"PDF_FILE_STR", "PDF file"})
                           : qt.printerName());
      const bool landscape = qt.pageLayout().orientation() == QPageLayout::Landscape;
      // The first arg call fills %1 and %2 with the page size name and orientation, and the
      // numeric args then fill %3 and %4 with one decimal each, giving for example "A4, Portrait
      // (210.0 x 297.0 mm)".
      paper->setText(QString("%1, %2 (%3 x %4 mm)")
                         .arg(qt.pageLayout().pageSize().name(),
                              landscape ? UiText({"LANDSCAPE_STR", "Landscape"}) : UiText({"PORTRAIT_STR", "Portrait"}))
                         .arg(m.paperWidth, 0, 'f', 1)
                         .arg(m.paperHeight, 0, 'f', 1));
      printable->setText(QString("%1 x %2 mm").arg(m.printableWidth, 0, 'f', 1).arg(m.printableHeight, 0, 'f', 1));
    };
    auto* setup = new QPushButton("Printer Setup...", Widget());
    setup->setObjectName("PrinterSetupButton");
    Form()->addRow(setup);
    // The handler runs only when one is set; the labels are refreshed right away, without waiting
    // for OK.
    QObject::connect(setup, &QPushButton::clicked, setup, [show] {
      if (PrinterSetupHandler()) PrinterSetupHandler()();
      show();
    });
    // The button's state is fixed when the page is built. A handler set later is picked up when
    // Rebuild next makes the pages, which happens each time the dialog is shown.
    setup->setEnabled(bool(PrinterSetupHandler()));
    Bind(show, [] {});
    QGroupBox* cut = Group("Cutting Path");
    Check("Include Retraction", Options().RobotIncludeRetraction, false, cut);
    Check("Start Retracted", Options().RobotStartRetracted, false, cut);
  }
};

class TzvSolidOptionsFrame : public TzvSettingsPage {
 public:
  TzvSolidOptionsFrame() : TzvSettingsPage("SOLID_STR", "Solid") {
    // Both colours follow Color's rule: nothing changes until OK stores the page.
    Color("Solid Color", Options().OpenGLSolidColor);
    Color("Background Color", Options().OpenGLSolidBackgroundColor);
  }
};

// The import page over its window-less logic.
class TzvQtMeshImportOptionsFrame : public TzvSettingsPage {
 public:
  TzvQtMeshImportOptionsFrame() : TzvSettingsPage("MESH_IMPORT_STR", "Import") {
    // The controls mirror fModel, a TzvMeshImportOptionsFrame whose fields hold all of this page's
    // state. Show redraws every control from those fields, including whether the tolerance edit
    // and its caption are enabled.
    auto* combine = new QCheckBox("Combine Models", Widget());
    combine->setObjectName("CombineModelsCheckBox");
    auto* use = new QCheckBox("Use Tolerance", Widget());
    use->setObjectName("UseToleranceCheckBox");
    auto* edit = new QLineEdit("0", Widget());
    edit->setObjectName("ToleranceEdit");
    edit->setAccessibleName("Tolerance");
    Form()->addRow(combine);
    Form()->addRow(use);
    Form()->addRow(RowCaption("Tolerance"), edit);
    auto show = [this, combine, use, edit] {
      combine->setChecked(fModel.CombineModelsChecked);
      use->setChecked(fModel.UseToleranceChecked);
      edit->setText(ToQString(fModel.ToleranceText));
      edit->setEnabled(fModel.ToleranceEnabled);
      if (QWidget* label = Form()->labelForField(edit)) label->setEnabled(fModel.ToleranceEnabled);
    };
    // A click writes the box into fModel and lets UseToleranceCheckBoxClick update the model, then
    // every control is redrawn from it. This is how ToleranceEnabled and the tolerance text follow
    // the box.
    QObject::connect(use, &QCheckBox::toggled, use, [this, show](bool on) {
      fModel.UseToleranceChecked = on;
      fModel.UseToleranceCheckBoxClick();
      show();
    });
    // Loading has fModel read the saved options before showing them. Storing copies all three
    // controls into fModel first, because SaveOptions writes from the model's fields.
    Bind(
        [this, show] {
          fModel.LoadOptions();
          show();
        },
        [this, combine, use, edit] {
          fModel.CombineModelsChecked = combine->isChecked();
          fModel.UseToleranceChecked = use->isChecked();
          fModel.ToleranceText = FromQString(edit->text());
          fModel.SaveOptions();
        });
  }

 private:
  TzvMeshImportOptionsFrame fModel;
};

// What the drawings show: the 3D model ("Wire") and the unfolded patterns ("Unfold").
class TzvLinesOptionsFrame : public TzvSettingsPage {
 public:
  TzvLinesOptionsFrame() : TzvSettingsPage("LINES_STR", "Lines") {
    // The row is a caption alone, with no field next to it.
    Form()->addRow(RowCaption("Line Visibility"));
    QGroupBox* wire = Group("Wire");
    // The same language texts appear in both groups, but each box is bound to its own variable:
    // the Wire boxes to the Draw3D settings and the Unfold boxes to the Draw settings.
    Check(T(TzvTextKey::MESH_LINES_STR), Options().Draw3DMeshLines, false, wire);
    Check(T(TzvTextKey::BORDER_MESH_STR), Options().Draw3DMeshBorder, false, wire);
    Check(T(TzvTextKey::PATTERN_MESH_STR), Options().Draw3DMeshPattern, false, wire);
    QGroupBox* unfold = Group("Unfold");
    Check(T(TzvTextKey::MESH_LINES_STR), Options().DrawMeshLines, false, unfold);
    Check(T(TzvTextKey::BORDER_MESH_STR), Options().DrawMeshBorder, false, unfold);
    Check(T(TzvTextKey::IDEALS_MESH_STR), Options().DrawMeshIdeals, false, unfold);
    Check(T(TzvTextKey::STRAIN_MESH_STR), Options().DrawMeshStrain, false, unfold);
    Check(UiText(zvUnfoldTexts::StrainPeaks), Options().DrawMeshPeaks, false, unfold);
    Check(UiText(zvUnfoldTexts::StrainMap), Options().DrawMeshStrainMap, false, unfold);
  }
};

// Every setting of the unfold, one line each.
class TzvFlattenOptionsFrame : public TzvSettingsPage {
 public:
  TzvFlattenOptionsFrame() : TzvSettingsPage("FLATTEN_STR", "Flatten") {
    Check(T(TzvTextKey::RELAX_MESH_STR), Options().MeshRelaxation);
    Check(T(TzvTextKey::AUTO_CUT_MESH_STR), Options().MeshAutoCut);
    Check(T(TzvTextKey::AUTO_PIECES_MESH_STR), Options().MeshAutoPieces);
    Check(T(TzvTextKey::CURVATURE_MESH_STR), Options().MeshCurvature);
    // These Choice calls pass no values, so the item order is the stored number: the first text
    // stores 0, the next 1, and so on.
    Choice(T(TzvTextKey::PASSES_MESH_STR), Texts({TzvTextKey::PASSES_SINGLE_MESH_STR, TzvTextKey::PASSES_MEDIUM_MESH_STR,
                                                  TzvTextKey::PASSES_EXTENDED_MESH_STR}), Options().MeshPasses);
    Integer(UiText(zvUnfoldTexts::Iterations), Options().MeshNodeIterations, 1, 1000);
    Choice(T(TzvTextKey::UNFOLD_MESH_STR), Texts({TzvTextKey::UNFOLD_3DTO2D_MESH_STR, TzvTextKey::UNFOLD_2DTO3D_MESH_STR}),
           Options().MeshUnfoldType);
    Float(T(TzvTextKey::THICKNESS_MESH_STR), Options().MeshThickness, 0.0, 1e6);
    Float(UiText(zvUnfoldTexts::StrainLimit), Options().MeshStrainLimit, 0.0001, 1.0, 4);
  }

 private:
  // Turns keys into their language texts, in the order given.
  static QStringList Texts(std::initializer_list<TzvTextKey> keys) {
    QStringList texts;
    for (TzvTextKey key : keys) texts << T(key);
    return texts;
  }
};

// Finishing patterns for the cutting room.
class TzvPatternOptionsFrame : public TzvSettingsPage {
 public:
  TzvPatternOptionsFrame() : TzvSettingsPage("PATTERN_STR", "Pattern") {
    // Millimetres runs after Float has set its step, so these rows move by 0.5 and keep Float's 3
    // decimals.
    Millimetres(Float("Seam Allowance", Options().SeamAllowance, 0.0, 1000.0));
    Choice("Seam Corners", UiTexts({zvUiTexts::MitredCorners, zvUiTexts::RoundCorners}), Options().SeamCorners);
    Choice("Notches", UiTexts({zvUiTexts::NoNotches, zvUiTexts::SlitNotches, zvUiTexts::VNotches}), Options().NotchStyle);
    Millimetres(Float("Notch Spacing", Options().NotchSpacing, 0.0, 10000.0));
    Check("Double Notches on Second Side", Options().DoubleNotches);
    Check("Piece and Seam Labels", Options().PatternLabels);
    Check("Grain Line", Options().GrainLine);
    Millimetres(Float("Glue Tabs", Options().GlueTabs, 0.0, 1000.0));
    Millimetres(Float("Kerf Width", Options().KerfWidth, 0.0, 100.0));
  }

 private:
  static void Millimetres(QDoubleSpinBox* spin) {
    spin->setSuffix(" mm");
    spin->setSingleStep(0.5);
  }
};

template <class Page>
void RegisterPage(const char* name) {
  // The name registered here is the key ShowOptions matches frameClass against and the name
  // Rebuild translates the page by. The factory makes a new page on every call.
  TzvOptionsFrame::RegisterFrame({name, [] { return std::make_unique<Page>(); }});
}

}  // namespace

// Rebuild and ShowOptions treat tab i and registered frame i as the same page, so the order of
// these calls matters. The import page is registered under its model class's ClassName rather than
// under a literal.
void RegisterOptionsPages() {
  RegisterPage<TzvGeneralOptionsFrame>("TzvGeneralOptionsFrame");
  RegisterPage<TzvViewOptionsFrame>("TzvViewOptionsFrame");
  RegisterPage<TzvReportOptionsFrame>("TzvReportOptionsFrame");
  RegisterPage<TzvDXFOutputOptionsFrame>("TzvDXFOutputOptionsFrame");
  RegisterPage<TzvLayoutOptionsFrame>("TzvLayoutOptionsFrame");
  RegisterPage<TzvPrintingOptionsFrame>("TzvPrintingOptionsFrame");
  RegisterPage<TzvSolidOptionsFrame>("TzvSolidOptionsFrame");
  RegisterPage<TzvQtMeshImportOptionsFrame>(TzvMeshImportOptionsFrame::ClassName);
  RegisterPage<TzvLinesOptionsFrame>("TzvLinesOptionsFrame");
  RegisterPage<TzvFlattenOptionsFrame>("TzvFlattenOptionsFrame");
  RegisterPage<TzvPatternOptionsFrame>("TzvPatternOptionsFrame");
}

// Must be set before the dialog's pages are built for the Printer Setup button to be enabled.
void SetPrinterSetupHandler(std::function<void()> handler) { PrinterSetupHandler() = std::move(handler); }

// ---------------------------------------------------------------------------------------------

namespace {

// The window-less dialog whose modal showing the window does itself.
class TzvQtOptionsDialog : public TzvOptionsDialog {
 public:
  using TzvOptionsDialog::TzvOptionsDialog;
};

}  // namespace

// OK is wired to OnOk, not to the button box's accepted signal, which is left unconnected. That
// way the settings are stored before the dialog closes. Reset Defaults and Help also leave the
// dialog open.
TOptionsForm::TOptionsForm(QWidget* parent) : QDialog(parent) {
  setObjectName("TOptionsForm");
  setWindowTitle("Options");
  auto* layout = new QVBoxLayout(this);
  fTabs = new QTabWidget(this);
  fTabs->setObjectName("PageControl1");
  layout->addWidget(fTabs);
  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  auto* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  cancel->setObjectName("CancelButton");
  auto* reset = buttons->addButton("Reset Defaults", QDialogButtonBox::ResetRole);
  reset->setObjectName("ResetDefaultsButton");
  auto* help = buttons->addButton("Help", QDialogButtonBox::HelpRole);
  help->setObjectName("HelpButton");
  layout->addWidget(buttons);
  connect(ok, &QPushButton::clicked, this, &TOptionsForm::OnOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(reset, &QPushButton::clicked, this, &TOptionsForm::OnResetDefaults);
  connect(help, &QPushButton::clicked, this, &TOptionsForm::OnHelp);
  resize(660, 480);
  TranslateForm(this, "TOptionsForm");
}

TOptionsForm::~TOptionsForm() {
  while (fTabs->count() > 0) delete fTabs->widget(0);
  fModel.reset();
}

void TOptionsForm::Rebuild() {
  // The current tab index is kept so the same tab can be reselected once the pages are rebuilt.
  const int current = fTabs->currentIndex();
  while (fTabs->count() > 0) delete fTabs->widget(0);
  fModel = std::make_unique<TzvQtOptionsDialog>();  // creates and loads every page
  for (int i = 0; i < fModel->PageCount(); ++i) {
    auto* page = dynamic_cast<TzvQtOptionsPage*>(&fModel->Page(i));
    // A page that is not a TzvQtOptionsPage gets an empty placeholder widget, so tab i still
    // matches page i.
    QWidget* widget = page ? page->Widget() : new QWidget;
    // The page's captions in the current language (each page class is registered for it).
    if (page && i < TzvOptionsFrame::FrameCount()) TranslateForm(widget, TzvOptionsFrame::FrameClass(i).name);
    fTabs->addTab(widget, ToQString(fModel->Page(i).Caption()));
  }
  // Translating a page restores its labels' design texts, which blanks the labels that show a
  // value (the printer, the paper); the values are filled in once more after it.
  fModel->LoadAll();
  // A first Rebuild starts from index -1 and keeps the first tab. If tab 3 was open and 11 tabs
  // exist again, tab 3 is reselected.
  if (current >= 0 && current < fTabs->count()) fTabs->setCurrentIndex(current);
}

int TOptionsForm::ShowOptions(const std::string& frameClass) {
  // The pages are rebuilt on every showing, so they load the current settings and drop any unsaved
  // edits from an earlier Cancel.
  Rebuild();
  // An empty frameClass, or one that matches no registered frame, keeps the tab Rebuild restored.
  // The exec result is Accepted after OK and Rejected after Cancel.
  if (!frameClass.empty())
    for (int i = 0; i < TzvOptionsFrame::FrameCount(); ++i)
      if (TzvOptionsFrame::FrameClass(i).name == frameClass) fTabs->setCurrentIndex(i);
  return exec();
}

void TOptionsForm::OnOk() {
  // Every page is stored before the dialog closes, and Accepted is emitted after the store, so
  // anything listening reads the new values.
  if (fModel) fModel->StoreAll();
  accept();
  emit Accepted();
}

void TOptionsForm::OnResetDefaults() {
  // The dialog stays open; what gets reset is left to the model.
  if (fModel) fModel->ResetDefaults();
}

void TOptionsForm::OnHelp() {
  // The help text is shown as an information message titled with the dialog's current window
  // title.
  TzvPlatform::Dialogs().Message(TzvMessageKind::Information, FromQString(windowTitle()),
                                 FromQString(UiText(zvUiTexts::OptionsHelp)), TzvMessageButtons::Ok);
}
