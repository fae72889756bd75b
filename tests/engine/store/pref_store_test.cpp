// The save store's values: defaults, typing, persistence across runs, file modes and the dump.
#include "engine/store/pref_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <stdexcept>

#include "engine/base/log.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

using testing::TempDir;

// Each test gets its own directory and a store already open on it, so no test sees another's keys.
class PrefStoreTest : public ::testing::Test {
 protected:
  // Plain assignment would open the second store while the first was still alive; the reset makes
  // the reopened values come from the file.
  void reopen() {
    store_.reset();  // closed first, as the next run of the game finds it
    store_ = PrefStore::open(dir_.path());
  }

  // Declared before store_, whose initializer needs its path. Members are destroyed in reverse
  // order, so the store closes before its directory object goes away.
  TempDir dir_;
  std::unique_ptr<PrefStore> store_ = PrefStore::open(dir_.path());
};

TEST_F(PrefStoreTest, AbsentKeysReadAsDefaults) {
  EXPECT_EQ(store_->getInt("TotalCash"), 0);
  EXPECT_EQ(store_->getString("pic"), "");
  // A default handed to a read is returned but not saved: keys() and the dump are still empty
  // afterwards.
  EXPECT_EQ(store_->getString("name", "Player Name"), "Player Name");
  EXPECT_FALSE(store_->hasKey("CurrentTextureIndex"));
  EXPECT_TRUE(store_->keys().empty());
  EXPECT_EQ(store_->dumpJson(), "{}");
}

TEST_F(PrefStoreTest, ValuesAreTypedAndTheOtherTypeReadsAsDefault) {
  store_->setInt("TotalCash", 300);
  store_->setString("name", "Ana");
  store_->setString("digits", "5");

  // The first pass reads what this run has just set, the second what a new store loads from disk;
  // both must give the same types.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "same run" : "after reopen");
    EXPECT_EQ(store_->getInt("TotalCash"), 300);
    EXPECT_EQ(store_->getString("TotalCash", "def"), "def");
    EXPECT_TRUE(store_->hasKey("TotalCash"));
    EXPECT_EQ(store_->getString("name", "Player Name"), "Ana");
    EXPECT_EQ(store_->getInt("name"), 0);
    // Text that looks like a number must stay text on disk too.
    EXPECT_EQ(store_->getInt("digits"), 0);
    EXPECT_EQ(store_->getString("digits"), "5");
    reopen();
  }
}

TEST_F(PrefStoreTest, LastWriteDecidesTheType) {
  store_->setInt("k", 7);
  store_->setString("k", "seven");
  EXPECT_EQ(store_->getInt("k"), 0);
  EXPECT_EQ(store_->getString("k"), "seven");
  store_->setInt("k", 8);
  // Only the last of the three writes may come back: had the text "seven" stayed in the file, the
  // string read below would not fall to its default "x".
  reopen();
  EXPECT_EQ(store_->getInt("k"), 8);
  EXPECT_EQ(store_->getString("k", "x"), "x");
}

TEST_F(PrefStoreTest, ValuesSurviveAReopenExactly) {
  // The explicit length 3 keeps the NUL and the b; built from the literal alone, the string would
  // end after the a.
  const std::string withNul("a\0b", 3);
  // Holds UTF-8 sequences of two, three and four bytes, which must come back byte for byte.
  const std::string utf8 = "J\xC3\xBCrgen \xE2\x9C\x93 \xF0\x9F\x9A\x9A";
  store_->setInt("TotalCash", INT_MAX);
  store_->setInt("Debt", INT_MIN);
  store_->setInt("Level3", 1);
  // The same key and value again must neither fail nor add a second entry; the key count at the
  // end relies on it.
  store_->setInt("Level3", 1);
  store_->setInt("Zero", 0);
  store_->setString("empty", "");
  store_->setString("nul", withNul);
  store_->setString("name", utf8);
  store_->setString(withNul, "key with a NUL");
  store_->setInt("", 42);

  reopen();
  EXPECT_EQ(store_->getInt("TotalCash"), INT_MAX);
  EXPECT_EQ(store_->getInt("Debt"), INT_MIN);
  EXPECT_EQ(store_->getInt("Level3"), 1);
  EXPECT_TRUE(store_->hasKey("Zero"));
  EXPECT_TRUE(store_->hasKey("empty"));
  // A stored empty string is a value, so it wins over the caller's default.
  EXPECT_EQ(store_->getString("empty", "def"), "");
  EXPECT_EQ(store_->getString("nul"), withNul);
  EXPECT_EQ(store_->getString("name"), utf8);
  EXPECT_EQ(store_->getString(withNul), "key with a NUL");
  EXPECT_FALSE(store_->hasKey("a"));  // the NUL is part of the key, not its end
  EXPECT_EQ(store_->getInt(""), 42);
  // Ten writes, one of them a repeat of Level3, leave nine keys; the empty key counts as one.
  EXPECT_EQ(store_->keys().size(), 9u);
}

TEST_F(PrefStoreTest, CheckpointKeepsEverything) {
  for (int i = 0; i < 50; ++i) store_->setInt("Vehicle" + std::to_string(i), i);
  store_->checkpoint();
  // Written after the checkpoint, so the reopen has to find values from both sides of it.
  store_->setInt("after", 1);
  reopen();
  EXPECT_EQ(store_->getInt("Vehicle49"), 49);
  EXPECT_EQ(store_->getInt("after"), 1);
}

TEST_F(PrefStoreTest, DumpIsSortedWithIntsAsNumbersAndStringsQuoted) {
  store_->setString("name", "Al \"Big\" O'Neil\n");
  store_->setInt("TotalCash", -5);
  store_->setInt("Level10", 1);
  store_->setInt("Level2", 1);
  store_->setString("pic", "Girl1");
  // The order is by byte, not by number or alphabet: Level10 precedes Level2 because '1' sorts
  // before '2', and capitals precede small letters.
  EXPECT_EQ(store_->dumpJson(),
            "{\n"
            "  \"Level10\": 1,\n"
            "  \"Level2\": 1,\n"
            "  \"TotalCash\": -5,\n"
            "  \"name\": \"Al \\\"Big\\\" O'Neil\\n\",\n"
            "  \"pic\": \"Girl1\"\n"
            "}");
  EXPECT_EQ(store_->keys(),
            (std::vector<std::string>{"Level10", "Level2", "TotalCash", "name", "pic"}));
}

TEST(PrefStoreFiles, CreatesAPrivateDirectoryAndFileWhateverTheUmask) {
  TempDir tmp;
  const auto dir = tmp.path() / "share" / "vorn-offroad";
  // With a umask of 0 no mode bits are masked off, so the private modes checked below have to come
  // from the store itself. The umask is process-wide, hence put back right after the open.
  mode_t old = ::umask(0);
  auto store = PrefStore::open(dir);
  ::umask(old);
  store->setInt("TotalCash", 1);

  // The parent that open() had to create on the way is private too, not just the last directory.
  EXPECT_EQ(testing::modeOf(tmp.path() / "share"), 0700u);
  EXPECT_EQ(testing::modeOf(dir), 0700u);
  EXPECT_EQ(store->filePath(), dir / "prefs.sqlite");
  EXPECT_EQ(testing::modeOf(dir / "prefs.sqlite"), 0600u);
  // SQLite gives its companions the main file's mode.
  EXPECT_EQ(testing::modeOf(dir / "prefs.sqlite-wal"), 0600u);
}

TEST(PrefStoreFiles, LeavesTheModeOfAnExistingDirectoryAlone) {
  TempDir tmp;
  const auto dir = tmp.path() / "chosen";
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
  // mkdir's mode is cut by the umask (0755 under 077 gives 0700), so chmod sets the exact mode the
  // test compares.
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  auto store = PrefStore::open(dir);
  EXPECT_EQ(testing::modeOf(dir), 0755u);
  EXPECT_EQ(testing::modeOf(dir / "prefs.sqlite"), 0600u);
}

TEST(PrefStoreFiles, WorksThroughASymlinkedDirectory) {
  TempDir tmp;
  std::filesystem::create_directory(tmp.path() / "real");
  std::filesystem::create_directory_symlink(tmp.path() / "real", tmp.path() / "link");
  const auto dir = tmp.path() / "link" / "vorn-offroad";
  // The temporary store closes at the end of this statement, so the open below is a second run on
  // an existing save.
  PrefStore::open(dir)->setInt("TotalCash", 9);
  LogCapture log;
  EXPECT_EQ(PrefStore::open(dir)->getInt("TotalCash"), 9);
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST(PrefStoreFiles, ThrowsWhenNoStoreCanBeCreated) {
  TempDir tmp;
  testing::writeFile(tmp.path() / "file", "x");
  EXPECT_THROW(PrefStore::open(tmp.path() / "file"), std::runtime_error);
  // Here the parent is a regular file, so the directory itself cannot be made.
  EXPECT_THROW(PrefStore::open(tmp.path() / "file" / "below"), std::runtime_error);

  if (::geteuid() != 0) {  // root ignores directory modes
    const auto locked = tmp.path() / "locked";
    ASSERT_EQ(::mkdir(locked.c_str(), 0500), 0);
    try {
      PrefStore::open(locked);
      ADD_FAILURE() << "expected a runtime_error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(locked.string()), std::string::npos) << e.what();
    }
  }
}

TEST(PrefStoreWrites, AFailedWriteIsLoggedOnceAndStillSeenThisRun) {
  TempDir tmp;
  auto store = PrefStore::open(tmp.path());
  store->setInt("TotalCash", 100);

  // Another connection holding the write lock makes our write fail after its busy wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((tmp.path() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock now; a plain BEGIN would wait for the first write and leave the
  // store's writes free to succeed.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    store->setInt("TotalCash", 600);
    store->setInt("TotalCash", 700);  // the same cause again: no second line
    store->setString("name", "Ann");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("TotalCash")) << log.lines()[0];
    // Reads give the newest value set in this run, 700, although the file still holds 100.
    EXPECT_EQ(store->getInt("TotalCash"), 700);
    // The game is told, and what the file holds is still told apart from what is shown.
    EXPECT_EQ(store->failedWrites(), 3);
    EXPECT_THAT(store->lastWriteError(), ::testing::HasSubstr("locked"));
    EXPECT_EQ(store->storedValue("TotalCash"), std::optional<PrefValue>(100));
    EXPECT_EQ(store->storedValue("name"), std::nullopt);
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->setString("name", "Ann");
  EXPECT_EQ(store->storedValue("name"), std::optional<PrefValue>("Ann"));
  // The later successful write of another key does not carry the failed 700 along; the file keeps
  // 100, and that is what the next run reads.
  EXPECT_EQ(store->storedValue("TotalCash"), std::optional<PrefValue>(100));

  store.reset();
  store = PrefStore::open(tmp.path());
  EXPECT_EQ(store->getInt("TotalCash"), 100);
}

TEST(PrefStoreDefaultDir, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/vorn-offroad"},
      {nullptr, "/home/p", "/home/p/.local/share/vorn-offroad"},
      {"", "/home/p", "/home/p/.local/share/vorn-offroad"},
      {"relative/data", "/home/p", "/home/p/.local/share/vorn-offroad"},
  };
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied because setenv may invalidate the pointers getenv returned; afterwards those only tell
  // whether each variable was set.
  const std::string xdgBefore = savedXdg ? savedXdg : "", homeBefore = savedHome ? savedHome : "";
  for (const Case& c : cases) {
    if (c.xdg)
      ::setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", c.home, 1);
    // EXPECT rather than ASSERT, since returning early would skip the restore below and leave
    // later tests with a changed environment.
    EXPECT_EQ(PrefStore::defaultDataDir(), std::filesystem::path(c.expected))
        << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
  }
  savedXdg ? ::setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  savedHome ? ::setenv("HOME", homeBefore.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace vorn
