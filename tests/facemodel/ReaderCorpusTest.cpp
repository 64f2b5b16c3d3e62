// Replays every stored fuzzing input (the seeds in fuzz/corpus and the inputs that once
// found a fault in fuzz/regressions) through each reader, whole and cut short, in the
// normal build: a reader must come back with a consistent result from all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../fuzz/ReaderEntries.h"

namespace {

namespace fs = std::filesystem;

fs::path FuzzFolder() { return fs::path(OVENNA_FIXTURES).parent_path().parent_path() / "fuzz"; }

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return std::move(all).str();
}

class ReaderCorpus : public testing::TestWithParam<readerentries::Entry> {};

TEST_P(ReaderCorpus, EveryStoredInputWholeAndCutShortReadsCleanly) {
  const readerentries::Entry& entry = GetParam();
  int inputs = 0;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path dir = FuzzFolder() / folder / entry.Name;
    if (!fs::is_directory(dir)) continue;
    for (const auto& file : fs::directory_iterator(dir)) {
      ++inputs;
      const std::string bytes = Bytes(file.path());
      // Truncations stand for files cut off by a failed copy or download.
      const size_t step = std::max<size_t>(1, bytes.size() / 64);
      for (size_t cut = bytes.size();; cut = cut > step ? cut - step : 0) {
        const auto problems = entry.Run(std::string_view(bytes).substr(0, cut));
        ASSERT_TRUE(problems.empty()) << file.path() << " cut at " << cut << ": " << problems.front();
        if (cut == 0) break;
      }
    }
  }
  EXPECT_GT(inputs, 0) << "no stored input for the " << entry.Name << " reader";
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderCorpus, testing::ValuesIn(readerentries::Entries()),
                         [](const testing::TestParamInfo<readerentries::Entry>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
