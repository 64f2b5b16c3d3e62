/*
 * Looks up each desktop text by its key through ZelTextOf, with the English text as the fallback,
 * and converts it to a QString, one at a time or as an ordered list. RegisterUiTexts looks up
 * every desktop text once and discards the results, so those lookups happen before the translation
 * manager starts. TranslateWindowMenu relabels a child window's system menu from the same texts.
 */
#include "ui/UiTexts.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <iterator>

#include "foundation/ZelGlobalsConverters.h"
#include "ui/QtPlatform.h"

QString UiText(const TzvUiText& text) { return ToQString(ZelTextOf(text.key, text.english)); }

QStringList UiTexts(std::initializer_list<TzvUiText> texts) {
  QStringList list;
  for (const TzvUiText& text : texts) list << UiText(text);
  return list;
}

void TranslateWindowMenu(QMdiSubWindow& window) {
  QMenu* menu = window.systemMenu();
  if (!menu) return;
  // The toolkit fills the menu in this order and names none of its items.
  using namespace zvUiTexts;
  const TzvUiText texts[] = {WindowRestore,   WindowMove,      WindowSize, WindowMinimize,
                             WindowMaximize, WindowStayOnTop, WindowClose};
  std::size_t next = 0;
  // Separators are skipped, and renaming stops once the seven texts run out. If the menu has fewer
  // actions, the last texts go unused.
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && next < std::size(texts)) action->setText(UiText(texts[next++]));
}

void RegisterUiTexts() {
  using namespace zvUiTexts;
  for (const TzvUiText& text :
       {Ok, Cancel, Yes, No, Open, Save, LookIn, FileName, FileType, AboutText, OptionsHelp, WindowRestore, WindowMove,
        WindowSize, WindowMinimize, WindowMaximize, WindowStayOnTop, WindowClose, SaveAsTitle, DxfFiles, TextFiles,
        AnyFiles, ModelFiles, DxfModelFiles, StlModelFiles, ThreeDsModelFiles, ObjModelFiles, AccuracyDraft,
        AccuracyOutput, IsoView, XYView, XZView, YZView, XAxisChoice, YAxisChoice, ZAxisChoice, CustomAxis,
        FreeRotation, StepRotation, GrainRotation, MitredCorners, RoundCorners, NoNotches, SlitNotches, VNotches})
    UiText(text);
}
