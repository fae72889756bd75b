// Save store costs on the frame thread: a cached read (the main menu does five a frame), the same
// read from a plain unordered_map of the same keys for comparison, and a durable write (one
// committed upsert).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/store/pref_store.h"

namespace {

// A store in a fresh temporary directory, filled like a save well into the game.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX";
    dir_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    store_ = vorn::PrefStore::open(dir_);
    store_->setInt("TotalCash", 12345);
    store_->setString("name", "Player Name");
    for (int i = 0; i < 10; ++i) store_->setInt("Level" + std::to_string(i), 1);
    for (int i = 0; i < 6; ++i) store_->setInt("Vehicle" + std::to_string(i), 1);
    for (int i = 0; i < 8; ++i) store_->setInt("FlagTexture" + std::to_string(i), 1);
    store_->checkpoint();
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  vorn::PrefStore& operator*() { return *store_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<vorn::PrefStore> store_;
};

void BM_ReadIntFromMemory(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).getInt("TotalCash"));
}
BENCHMARK(BM_ReadIntFromMemory);

// The bar a cached read is held to: the same keys in a std::unordered_map, looked up by a
// std::string made beforehand.
void BM_UnorderedMapLookup(benchmark::State& state) {
  BenchStore store;
  std::unordered_map<std::string, std::variant<int, std::string>> map;
  for (const std::string& k : (*store).keys()) map.emplace(k, (*store).getInt(k));
  const std::string key = "TotalCash";
  for (auto _ : state) {
    auto it = map.find(key);
    benchmark::DoNotOptimize(it == map.end() ? 0 : std::get<int>(it->second));
  }
}
BENCHMARK(BM_UnorderedMapLookup);

void BM_ReadStringFromMemory(benchmark::State& state) {
  BenchStore store;
  for (auto _ : state) benchmark::DoNotOptimize((*store).getString("name", "Player Name"));
}
BENCHMARK(BM_ReadStringFromMemory);

void BM_DurableWrite(benchmark::State& state) {
  BenchStore store;
  int coins = 0;
  for (auto _ : state) (*store).setInt("TotalCash", ++coins);
}
BENCHMARK(BM_DurableWrite)->UseRealTime();

}  // namespace
