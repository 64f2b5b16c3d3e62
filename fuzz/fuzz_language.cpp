// libFuzzer target: the language file (*.lgu) reader.
#include "ReaderEntries.h"
#include "FuzzMain.h"

OVENNA_FUZZ_ENTRY(readerentries::ReadLanguage)
