// libFuzzer target: the units description file reader.
#include "ReaderEntries.h"
#include "FuzzMain.h"

OVENNA_FUZZ_ENTRY(readerentries::ReadUnits)
