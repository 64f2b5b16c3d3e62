// libFuzzer target: the OBJ reader.
#include "ReaderEntries.h"
#include "FuzzMain.h"

OVENNA_FUZZ_ENTRY(readerentries::ReadObj)
