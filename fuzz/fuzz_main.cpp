// One libFuzzer program; ZODRIN_FUZZ_ENTRY names the entry it feeds. A wrong result ends
// the run like a crash, so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault = zodrin::fuzz::ZODRIN_FUZZ_ENTRY(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "zodrin fuzz: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
