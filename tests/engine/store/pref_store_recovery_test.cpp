// A save file the store cannot trust is moved aside, announced in one line, and replaced by a
// fresh store; nothing of the old file is lost or half-used.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/store/pref_store.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Runs SQL on a plain SQLite connection, without going through PrefStore, and creates the file if
// it is missing. The tests use it both to build foreign databases and to edit a real store from
// outside.
void makeDb(const fs::path& file, const char* sql, bool keepWal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // SQLite folds the -wal into the main file and deletes it when the last connection closes. This
  // switch turns that off, so the log stays on disk after sqlite3_close.
  if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
  sqlite3_free(error);
  sqlite3_close(db);
}

// The main files moved aside so far (their -wal and -shm companions left out).
std::vector<fs::path> movedAside(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
    if (name.starts_with("prefs.sqlite.corrupt-") && !companion) found.push_back(entry.path());
  }
  // directory_iterator gives entries in no fixed order, so sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

constexpr size_t kPage = 4096;

// Offsets count pages from 0 (SQLite numbers them from 1).
void damagePage(const fs::path& file, size_t page) {
  std::string bytes = testing::readFile(file);
  ASSERT_GE(bytes.size(), kPage * (page + 1));
  // Overwrites the page without changing the file's length. Page 6, for example, covers bytes
  // 24576 to 28671, so the header in page 0 stays intact.
  std::fill_n(bytes.begin() + kPage * page, kPage, char(0x5A));
  testing::writeFile(file, bytes);
}

// Two leaves trading places still read back row by row; only the integrity check sees that the
// keys are out of order.
void swapPages(const fs::path& file, size_t a, size_t b) {
  std::string bytes = testing::readFile(file);
  ASSERT_GE(bytes.size(), kPage * (std::max(a, b) + 1));
  std::swap_ranges(bytes.begin() + kPage * a, bytes.begin() + kPage * (a + 1),
                   bytes.begin() + kPage * b);
  testing::writeFile(file, bytes);
}

// A real store well past one page, closed so that everything sits in the main file.
void makeBigStore(const fs::path& file) {
  {
    auto store = PrefStore::open(file.parent_path());
    // 400 rows of more than 200 bytes each come to over 80,000 bytes, about 20 pages, so the page
    // indexes up to 12 used below exist.
    for (int i = 0; i < 400; ++i)
      store->setString("key" + std::to_string(i), std::string(200, 'v'));
  }
  // With a -wal left over, recent pages could be read from the log, and damage done to the main
  // file might go unnoticed.
  ASSERT_FALSE(fs::exists(file.string() + "-wal"));
}

struct BadFile {
  const char* what;
  std::function<void(const fs::path& file)> make;
  // Set for cases that rely on file permissions, which do not stop root.
  bool needsNonRoot = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; otherwise it
// would dump the struct's raw bytes.
void PrintTo(const BadFile& bad, std::ostream* os) {
  *os << bad.what;
}

class PrefStoreRecovery : public ::testing::TestWithParam<BadFile> {};

TEST_P(PrefStoreRecovery, MovesTheFileAsideWithOneLineAndStartsFresh) {
  if (GetParam().needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root ignores file modes";
  TempDir tmp;
  const fs::path file = tmp.path() / "prefs.sqlite";
  GetParam().make(file);
  // A directory has no bytes to compare, so the ADirectory case skips the content check below.
  const bool wasFile = fs::is_regular_file(file);
  const std::string before = wasFile ? testing::readFile(file) : "";

  std::unique_ptr<PrefStore> store;
  {
    LogCapture log;
    store = PrefStore::open(tmp.path());
    const std::vector<fs::path> moved = movedAside(tmp.path());
    ASSERT_EQ(moved.size(), 1u);
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string line = log.lines()[0];
    // The trailing space matters: the new name starts with the old path followed by ".corrupt-",
    // so a search without the space would also succeed on the moved file's name alone.
    EXPECT_NE(line.find(file.string() + " "), std::string::npos) << line;
    EXPECT_NE(line.find(moved[0].string()), std::string::npos) << line;
    if (wasFile) {
      EXPECT_EQ(testing::readFile(moved[0]), before) << "the old file was altered";
    }
  }
  EXPECT_TRUE(store->keys().empty());

  store->setInt("TotalCash", 300);
  // The store is closed before it is opened again, so the value has to come back from disk.
  store.reset();
  LogCapture quiet;
  store = PrefStore::open(tmp.path());
  EXPECT_EQ(store->getInt("TotalCash"), 300);
  // The streamed message is evaluated only when the check fails, so lines()[0] is not reached on
  // an empty list.
  EXPECT_TRUE(quiet.lines().empty()) << quiet.lines()[0];
  // Still one file: the replacement store was accepted on the second open and not moved aside in
  // its turn.
  EXPECT_EQ(movedAside(tmp.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreRecovery,
    ::testing::Values(
        BadFile{"Garbage",
                [](const fs::path& f) {
                  // 300 times 24 characters is 7200 bytes, more than one page, with no SQLite
                  // header at the start.
                  std::string junk;
                  for (int i = 0; i < 300; ++i) junk += "this is not a save file\n";
                  testing::writeFile(f, junk);
                }},
        BadFile{"ForeignTable",
                [](const fs::path& f) {
                  // A healthy SQLite database, so only its schema can give it away.
                  makeDb(f,
                         "CREATE TABLE scores(player TEXT, points INT);"
                         "INSERT INTO scores VALUES('x', 1);");
                }},
        BadFile{"OurNameOtherColumns",
                [](const fs::path& f) {
                  // The table name matches and the columns do not, so checking the name alone
                  // would let this file through.
                  makeDb(f,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INT, extra);"
                         "INSERT INTO prefs VALUES('TotalCash', 5, 0);");
                }},
        BadFile{"OurTableAndATrigger",
                [](const fs::path& f) {
                  // The trigger changes no rows, yet an extra object in the schema is enough for
                  // the file to be moved aside.
                  makeDb(f,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
                         "STRICT, WITHOUT ROWID;"
                         "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT 1; END;");
                }},
        BadFile{"DamagedPage",
                [](const fs::path& f) {
                  makeBigStore(f);
                  damagePage(f, 6);
                }},
        BadFile{"SwappedLeaves",
                [](const fs::path& f) {
                  makeBigStore(f);
                  swapPages(f, 5, 12);
                }},
        BadFile{"ADirectory", [](const fs::path& f) { fs::create_directory(f); }},
        BadFile{"Unreadable",
                [](const fs::path& f) {
                  // VACUUM makes SQLite write out a database without tables, since a zero-length
                  // file would count as a fresh store. Mode 0 then blocks opening it, while
                  // renaming needs rights only on the directory.
                  makeDb(f, "VACUUM");
                  ::chmod(f.c_str(), 0);
                },
                true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PrefStoreRecoveryExtra, AnEmptyFileIsAFreshStoreNotACorruptOne) {
  TempDir tmp;
  testing::writeFile(tmp.path() / "prefs.sqlite", "");
  LogCapture log;
  auto store = PrefStore::open(tmp.path());
  store->setInt("RewardCoins", 1);
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
  EXPECT_TRUE(movedAside(tmp.path()).empty());
}

TEST(PrefStoreRecoveryExtra, TheWriteAheadLogMovesWithItsFile) {
  TempDir tmp;
  const fs::path file = tmp.path() / "prefs.sqlite";
  // Foreign data that lives only in the -wal: left behind, it would be replayed into the fresh
  // store; moved on its own, the old file would lose it.
  makeDb(file,
         "PRAGMA journal_mode=WAL; CREATE TABLE scores(points INT);"
         "INSERT INTO scores VALUES(77);",
         true);
  // Guards the setup: without a leftover log the rest of the test would prove nothing.
  ASSERT_TRUE(fs::exists(file.string() + "-wal"));

  auto store = PrefStore::open(tmp.path());
  const std::vector<fs::path> moved = movedAside(tmp.path());
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_TRUE(fs::exists(moved[0].string() + "-wal"));
  EXPECT_TRUE(store->keys().empty());
  store.reset();

  sqlite3* db = nullptr;
  // SQLite looks for a log named after the file it opens, so the row with 77 can be found only if
  // the -wal was renamed to match its main file.
  ASSERT_EQ(sqlite3_open(moved[0].c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT points FROM scores", -1, &stmt, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), 77);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

TEST(PrefStoreRecoveryExtra, EachRecoveryGetsItsOwnName) {
  TempDir tmp;
  const fs::path file = tmp.path() / "prefs.sqlite";
  for (int round = 0; round < 3; ++round) {
    testing::writeFile(file, "garbage round " + std::to_string(round) + std::string(600, '!'));
    LogCapture log;
    // The returned store is a temporary, closed at the end of this statement, so the next round
    // overwrites a file nobody holds open.
    PrefStore::open(tmp.path());
    EXPECT_EQ(log.lines().size(), 1u);
  }
  const std::vector<fs::path> moved = movedAside(tmp.path());
  ASSERT_EQ(moved.size(), 3u);
  std::vector<std::string> contents;
  // "garbage round 0" is 15 characters, so the prefix identifies the round without the padding.
  for (const fs::path& m : moved) contents.push_back(testing::readFile(m).substr(0, 15));
  // Sorted by content because the order of the names need not follow the order of the rounds.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents,
            (std::vector<std::string>{"garbage round 0", "garbage round 1", "garbage round 2"}));
}

TEST(PrefStoreRecoveryExtra, OddRowsFromAnOutsideEditReadAsAbsentOrClamped) {
  TempDir tmp;
  { PrefStore::open(tmp.path())->setInt("TotalCash", 1); }
  // The rows go into a valid store through another connection, so the file itself stays sound and
  // only single values are odd.
  makeDb(tmp.path() / "prefs.sqlite",
         "INSERT INTO prefs VALUES('Huge', 9000000000), ('Tiny', -9000000000),"
         "('Real', 2.5), ('Blob', x'00ff');");
  LogCapture log;
  auto store = PrefStore::open(tmp.path());
  // 9000000000 is above INT_MAX (2147483647), so it reads as the nearest int; -9000000000 reads as
  // INT_MIN in the same way.
  EXPECT_EQ(store->getInt("Huge"), INT_MAX);
  EXPECT_EQ(store->getInt("Tiny"), INT_MIN);
  EXPECT_FALSE(store->hasKey("Real"));
  EXPECT_FALSE(store->hasKey("Blob"));
  EXPECT_EQ(store->getInt("TotalCash"), 1);
  // The count matches the four odd rows, the two clamped and the two absent ones; the ordinary
  // TotalCash row adds no line.
  EXPECT_EQ(log.lines().size(), 4u);
  EXPECT_TRUE(movedAside(tmp.path()).empty());
}

}  // namespace
}  // namespace vorn
