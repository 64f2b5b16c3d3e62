#include "ui/UiTexts.h"

#include "foundation/ZelGlobalsConverters.h"
#include "ui/QtPlatform.h"

QString UiText(const TzvUiText& text) { return ToQString(ZelTextOf(text.key, text.english)); }

void RegisterUiTexts() {
  using namespace zvUiTexts;
  for (const TzvUiText& text : {Ok, Cancel, Yes, No, Open, Save, LookIn, FileName, FileType, AboutText, OptionsHelp})
    UiText(text);
}
