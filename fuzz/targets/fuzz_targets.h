// The inputs the game reads from outside, each as one function from bytes to a verdict, so that
// the same code serves the libFuzzer programs (the fuzz preset) and the normal tests, which
// replay the seed corpora and every crasher found so far (fuzz/regressions/NAME/).
//
// A new loader (level files, replays, glTF models, images) joins with a function here, a line in
// targets() (fuzz_targets.cpp), a main in fuzz/NAME_fuzz.cpp, a line in fuzz/CMakeLists.txt, and
// its seed directories in tools/run_fuzz.sh and kSeeds of tests/fuzz/fuzz_regressions_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn::fuzz {

// Each returns 0 whatever the bytes; a fault is a crash, a sanitizer report or an exception
// that escapes (the loaders' own errors are caught and count as a clean rejection).
int sceneLoader(const uint8_t* data, size_t size);
int scriptParser(const uint8_t* data, size_t size);
int storeOpen(const uint8_t* data, size_t size);
// A level file's three parts, each fuzzed beside the first level's real other two.
int levelFile(const uint8_t* data, size_t size);
int levelHeightmap(const uint8_t* data, size_t size);
int levelSurfaceMap(const uint8_t* data, size_t size);
int replayFile(const uint8_t* data, size_t size);

struct Target {
  const char* name;  // also the folder name under fuzz/corpus and fuzz/regressions
  int (*run)(const uint8_t* data, size_t size);
};
const std::vector<Target>& targets();

}  // namespace vorn::fuzz
