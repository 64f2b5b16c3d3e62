// libFuzzer target: the configuration file (Config.dat) reader.
#include "ReaderEntries.h"
#include "FuzzMain.h"

OVENNA_FUZZ_ENTRY(readerentries::ReadConfiguration)
