// libFuzzer target: the DXF 3DFACE reader.
#include "ReaderEntries.h"
#include "FuzzMain.h"

OVENNA_FUZZ_ENTRY(readerentries::ReadDxfFaces)
