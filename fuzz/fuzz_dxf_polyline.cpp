// libFuzzer target: the DXF POLYLINE (grid and polyface) reader.
#include "ReaderEntries.h"
#include "FuzzMain.h"

OVENNA_FUZZ_ENTRY(readerentries::ReadDxfPolylines)
