// The floor under the store's durable write (BM_DurableWrite in store_bench.cpp): a bare SQLite
// upsert of one row with the store's own settings (WAL, synchronous FULL, the same table and a
// prepared statement), so the two can be compared in one run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

void BM_RawSqliteUpsertSyncFull(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  sqlite3* db = nullptr;
  sqlite3_open_v2((dir + "/raw.sqlite").c_str(), &db,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, "
               "WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* upsert = nullptr;
  sqlite3_prepare_v3(db,
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  int coins = 0;
  for (auto _ : state) {
    sqlite3_bind_text(upsert, 1, "TotalCash", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, ++coins);
    if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(upsert);
  }
  sqlite3_finalize(upsert);
  sqlite3_close(db);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_RawSqliteUpsertSyncFull)->UseRealTime();

}  // namespace
