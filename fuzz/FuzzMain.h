#pragma once
// The libFuzzer entry point over one reader entry: a problem in the result is a finding like
// a crash, so it is printed and the run aborts (libFuzzer then keeps the input).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define OVENNA_FUZZ_ENTRY(entry)                                                               \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {                   \
    const auto problems = entry(std::string_view(reinterpret_cast<const char*>(data), size)); \
    for (const auto& problem : problems) std::fprintf(stderr, "problem: %s\n", problem.c_str()); \
    if (!problems.empty()) std::abort();                                                       \
    return 0;                                                                                  \
  }
