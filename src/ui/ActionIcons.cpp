/*
 * Gives QActions their icons from the operation they run. OperationOf turns an action's object
 * name into an operation name. It strips trailing digits, applies the aliases that hold for the
 * action's window kind, and drops a ToolButton suffix and any spaces. OperationIcon looks that
 * name up in the icon table and prefers the desktop theme's icon where the row names one, falling
 * back to the program's SVG. It caches each result by name. ApplyActionIcons runs this over every
 * operation action that IconActions collects under a root object.
 */
#include "ui/ActionIcons.h"

#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

// One row per operation: the freedesktop icon name when the operation is a standard one, and
// the program's own drawing (a file of data/icons).
struct IconRow {
  // Compared exactly, case included, with the name OperationOf produces.
  const char* operation;
  const char* theme;  // null: always the program's drawing
  const char* file;
};

// Searched in order and the first matching row is used; several operations may share one drawing,
// as Delete and DeleteSelected do.
constexpr IconRow kIcons[] = {
    // Files and printing
    {"New", "document-new", "document-new"},
    {"Open", "document-open", "document-open"},
    {"Save", "document-save", "document-save"},
    {"SaveAs", "document-save-as", "document-save-as"},
    {"SaveAll", nullptr, "document-save-all"},
    {"OpenProject", nullptr, "project-open"},
    {"SaveProject", nullptr, "project-save"},
    {"Close", "window-close", "window-close"},
    {"CloseAll", nullptr, "window-close-all"},
    {"Exit", "application-exit", "application-exit"},
    {"PrintLayout", "document-print", "document-print"},
    {"PrintPages", nullptr, "print-pages"},
    {"PrintSetup", nullptr, "printer"},
    // Editing
    {"Undo", "edit-undo", "edit-undo"},
    {"Redo", "edit-redo", "edit-redo"},
    {"Cut", "edit-cut", "edit-cut"},
    {"Copy", "edit-copy", "edit-copy"},
    {"Paste", "edit-paste", "edit-paste"},
    {"Delete", "edit-delete", "edit-delete"},
    {"Clear", "edit-clear", "edit-clear"},
    {"SelectAll", "edit-select-all", "edit-select-all"},
    {"UnselectAll", nullptr, "edit-select-none"},
    {"DeleteSelected", "edit-delete", "edit-delete"},
    {"MoveSelected", nullptr, "move-patterns"},
    {"DuplicateSelected", nullptr, "duplicate-patterns"},
    {"Rotate", nullptr, "rotate-patterns"},
    {"SnapPoint", nullptr, "snap-point"},
    {"Measure", nullptr, "measure"},
    {"Scale", nullptr, "scale"},
    // Views, zoom and pan
    {"ISOView", nullptr, "view-iso"},
    {"XYView", nullptr, "view-xy"},
    {"XZView", nullptr, "view-xz"},
    {"YZView", nullptr, "view-yz"},
    {"ZoomExtents", "zoom-fit-best", "zoom-fit-best"},
    {"ZoomWindow", nullptr, "zoom-window"},
    {"ZoomIn", "zoom-in", "zoom-in"},
    {"ZoomOut", "zoom-out", "zoom-out"},
    {"ZoomSelected", nullptr, "zoom-selected"},
    {"ZoomPages", nullptr, "zoom-pages"},
    {"ZoomOptions", nullptr, "options-zoom"},
    {"PanLeft", "go-previous", "go-previous"},
    {"PanRight", "go-next", "go-next"},
    {"PanUp", "go-up", "go-up"},
    {"PanDown", "go-down", "go-down"},
    {"SelectMode", nullptr, "view-select"},
    {"PanView", nullptr, "view-pan"},
    {"RotateView", nullptr, "view-rotate"},
    {"Refresh", "view-refresh", "view-refresh"},
    // Windows
    {"Cascade", nullptr, "window-cascade"},
    {"TileHorizontally", nullptr, "window-tile-horizontal"},
    {"TileVertically", nullptr, "window-tile-vertical"},
    {"MinimizeAll", nullptr, "window-minimize-all"},
    {"ArrangeAll", nullptr, "window-arrange-all"},
    {"ShowTranscript", nullptr, "transcript"},
    {"ShowEditor", "document-properties", "document-properties"},
    {"ToolbarFile", nullptr, "toolbar-file"},
    {"ToolbarDesign", nullptr, "toolbar-design"},
    {"ToolbarView", nullptr, "toolbar-view"},
    {"CloseLayout", nullptr, "layout-close"},
    {"CloseAllLayouts", nullptr, "layout-close-all"},
    // Options
    {"Options", "preferences-system", "preferences-system"},
    {"SaveConfiguration", nullptr, "config-save"},
    {"DXFOptions", nullptr, "options-dxf"},
    {"FlattenOptions", nullptr, "options-flatten"},
    {"LayoutOptions", nullptr, "options-layout"},
    {"Lines", nullptr, "options-lines"},
    {"Draw", nullptr, "options-draw"},
    {"Colors", nullptr, "options-colors"},
    // Help
    {"Contents", "help-contents", "help-contents"},
    {"Index", nullptr, "help-index"},
    {"HomePage", "go-home", "go-home"},
    {"WhatsNew", nullptr, "help-whats-new"},
    {"About", "help-about", "help-about"},
    // Mesh window
    {"ExportWireToCAD", nullptr, "export-wire-cad"},
    {"ExportSolidToCAD", nullptr, "export-solid-cad"},
    {"ExportWireToApplication", nullptr, "export-wire-app"},
    {"ExportSolidtoApplication", nullptr, "export-solid-app"},
    {"DXF3DWire", nullptr, "export-wire-dxf"},
    {"DXF3DFace", nullptr, "export-solid-dxf"},
    {"UnfoldAll", nullptr, "unfold-all"},
    {"UnfoldSelected", nullptr, "unfold-selected"},
    {"SelectNodeMode", nullptr, "select-node-mode"},
    {"SelectFaceMode", nullptr, "select-face-mode"},
    {"SplitSelected", nullptr, "split-selected"},
    {"Recombine", nullptr, "recombine"},
    {"DrawMeshLines", nullptr, "draw-mesh-lines"},
    {"DrawBorder", nullptr, "draw-border"},
    {"DrawFlattenProgress", nullptr, "draw-flatten-progress"},
    {"StrainMap", nullptr, "strain-map"},
    {"IncPattern", nullptr, "pattern-next"},
    {"DecPattern", nullptr, "pattern-previous"},
    {"SingleNodeView", nullptr, "single-node"},
    {"DebugUnfold", nullptr, "debug"},
    {"ReportDesigntoTranscript", nullptr, "report-design"},
    {"ReportSelectedtoTranscript", nullptr, "report-selected"},
    {"ReportPerimeter", nullptr, "report-perimeter"},
    {"ReportPrinters", nullptr, "report-printers"},
    // Layout window
    {"ExportToCAD", nullptr, "export-patterns-cad"},
    {"ExportToApplication", nullptr, "export-patterns-app"},
    {"DXFPatterns", nullptr, "export-patterns-dxf"},
    {"DXFPatternsSelected", nullptr, "export-selected-dxf"},
    {"LayeredDXF", nullptr, "export-layered-dxf"},
    {"AAMADXF", nullptr, "export-aama-dxf"},
    {"XYCoordinates", nullptr, "export-xy-text"},
    {"XYCoordinatesSelected", nullptr, "export-selected-xy-text"},
    {"XYCoordinatestoTranscript", nullptr, "export-xy-transcript"},
    {"XYCoordinatesSelectedtoTranscript", nullptr, "export-selected-xy-transcript"},
    {"ArrangePrinterPages", nullptr, "arrange-pages"},
    {"TorchCut", nullptr, "torch-cut"},
    // Torch animation and the stepper
    {"Forwards", "media-playback-start", "media-playback-start"},
    {"Pause", "media-playback-pause", "media-playback-pause"},
    {"Stop", "media-playback-stop", "media-playback-stop"},
    {"Backwards", nullptr, "media-playback-start-rtl"},
    {"StepForwards", "media-skip-forward", "media-skip-forward"},
    {"StepBackwards", "media-skip-backward", "media-skip-backward"},
    {"GotoGradeZoneEnd", "media-seek-forward", "media-seek-forward"},
    {"DebugPosition", nullptr, "debug-position"},
    {"GoToStep", "go-jump", "go-jump"},
};

// Names that differ between windows for one operation, and names that mean another operation
// in one window kind (the layout window's "Cut" runs the torch, not the clipboard).
struct Alias {
  // A non-null window matches only when WindowOf returns exactly this name for the action.
  const char* window;  // null: every window
  const char* name;
  const char* operation;
};

// Aliases are compared after trailing digits go but before the ToolButton suffix and spaces are
// removed. So SelectToolButton is caught here as SelectMode instead of becoming Select. A
// window-specific row leaves the same name alone in other windows: there Cut stays the clipboard
// operation.
constexpr Alias kAliases[] = {
    {nullptr, "WindowCascade", "Cascade"},
    {nullptr, "WindowTileHorizontal", "TileHorizontally"},
    {nullptr, "WindowTileVertical", "TileVertically"},
    {nullptr, "WindowMinimizeAll", "MinimizeAll"},
    {nullptr, "WindowArrange", "ArrangeAll"},
    {nullptr, "HelpContents", "Contents"},
    {nullptr, "HelpAbout", "About"},
    {nullptr, "ViewShowEditor", "ShowEditor"},
    {nullptr, "PrinterSetup", "PrintSetup"},
    {nullptr, "Print", "PrintLayout"},
    {nullptr, "ReporttoTranscript", "ReportDesigntoTranscript"},
    {nullptr, "N3DView", "ISOView"},
    {nullptr, "SelectToolButton", "SelectMode"},
    {nullptr, "PanToolButton", "PanView"},
    {nullptr, "RotateToolButton", "RotateView"},
    {"TPatternToolBarFrame", "Cut", "TorchCut"},
};

// The object name of the window kind an action belongs to: its nearest ancestor named like a
// form or a tool bar frame.
QString WindowOf(const QObject* object) {
  // The walk starts at the parent, so the action's own name never counts. With no matching
  // ancestor the result is empty, and only aliases with a null window apply.
  for (const QObject* o = object->parent(); o; o = o->parent()) {
    const QString name = o->objectName();
    // The nearest ancestor whose name starts with T and ends in Frame or Form wins, e.g.
    // TPatternToolBarFrame.
    if (name.startsWith('T') && (name.endsWith("Frame") || name.endsWith("Form"))) return name;
  }
  return {};
}

QIcon FromSvg(const QString& file, std::initializer_list<int> sizes) {
  QSvgRenderer renderer(file);
  // A missing or invalid file gives a null icon; ApplyActionIcons then leaves the action's icon as
  // it was.
  if (!renderer.isValid()) return {};
  // Pixmaps at the sizes menus and tool bars ask for, at 1x and 2x: no image plugin is needed
  // at run time and each size is drawn from the vector, not scaled from another pixmap.
  QIcon icon;
  for (int size : sizes) {
    QPixmap pixmap(size, size);
    // A new QPixmap's contents are undefined, so it is cleared to transparent before the drawing
    // goes on.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The renderer scales the drawing to the whole pixmap, so each size is drawn from the vector
    // at full size.
    renderer.render(&painter);
    icon.addPixmap(pixmap);
  }
  return icon;
}

// A linear scan of the table. OperationIcon caches only names that have a row, so a name without
// one is scanned again on every call.
const IconRow* RowOf(const QString& operation) {
  for (const IconRow& row : kIcons)
    if (operation == QLatin1String(row.operation)) return &row;
  return nullptr;
}

}  // namespace

QString OperationOf(const QAction& action) {
  const QString raw = action.objectName();
  QString name = raw;
  // Trailing digits come off first, so an action named Rotate2 maps like Rotate.
  name.remove(QRegularExpression("[0-9]+$"));
  const QString window = WindowOf(&action);
  for (const Alias& alias : kAliases) {
    if (alias.window && window != QLatin1String(alias.window)) continue;
    if (name == QLatin1String(alias.name)) return alias.operation;
  }
  // sizeof counts the terminating null, hence the minus one: ten characters are chopped, so
  // ZoomInToolButton becomes ZoomIn.
  if (name.endsWith("ToolButton")) name.chop(int(sizeof("ToolButton")) - 1);
  // Spaces go last, so a spaced name still reaches a table row written without them.
  name.remove(' ');
  return name;
}

QIcon OperationIcon(const QString& operation) {
  // The cache is keyed by operation name. A name with no table row returns a null icon before the
  // insert, so it is never cached.
  static QHash<QString, QIcon> cache;
  if (auto it = cache.constFind(operation); it != cache.constEnd()) return *it;
  const IconRow* row = RowOf(operation);
  if (!row) return {};
  const QIcon own = FromSvg(QString(":/icons/%1.svg").arg(row->file), {16, 22, 24, 32, 44, 48});
  // With a theme name, the desktop theme's icon is used when the theme has one; otherwise the
  // program's drawing is used.
  const QIcon icon = row->theme ? QIcon::fromTheme(row->theme, own) : own;
  cache.insert(operation, icon);
  return icon;
}

QList<QAction*> IconActions(QObject* root) {
  QList<QAction*> actions;
  for (QAction* a : root->findChildren<QAction*>()) {
    // Skips separators, actions that open a submenu, and unnamed actions, since an unnamed action
    // gives no operation to look up.
    if (a->isSeparator() || a->menu() || a->objectName().isEmpty()) continue;
    // A menu's own action (its entry in the menu bar or a parent menu) is no operation.
    if (qobject_cast<QMenu*>(a->parent()) && static_cast<QMenu*>(a->parent())->menuAction() == a) continue;
    actions.append(a);
  }
  return actions;
}

void ApplyActionIcons(QObject* root) {
  for (QAction* a : IconActions(root))
    if (QIcon icon = OperationIcon(OperationOf(*a)); !icon.isNull()) a->setIcon(icon);
}

QIcon ApplicationIcon() {
  // Built once on first call and shared by every later call.
  static const QIcon icon = FromSvg(":/icons/ovenna.svg", {16, 24, 32, 48, 64, 128, 256});
  return icon;
}
