// libFuzzer target: the binary STL reader.
#include "ReaderEntries.h"
#include "FuzzMain.h"

OVENNA_FUZZ_ENTRY(readerentries::ReadStlBinary)
