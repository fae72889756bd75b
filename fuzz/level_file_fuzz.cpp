// libFuzzer entry point for vorn::fuzz::levelFile (see fuzz/targets/fuzz_targets.h).
#include "fuzz/targets/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return vorn::fuzz::levelFile(data, size);
}
