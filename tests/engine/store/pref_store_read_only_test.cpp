// A save that is intact but cannot be written is the player's progress: it is never moved aside.
// The store refuses to open with one line that names the cause (the file or the directory), and
// leaves every byte where it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "engine/base/log.h"
#include "engine/store/pref_store.h"
#include "support/no_file_override.h"
#include "support/temp_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct ReadOnlyCase {
  const char* what;
  bool withProgress;                              // a save with coins in it, or none at all
  std::function<void(const fs::path& dir)> lock;  // takes write access away
  const char* message;                            // with DIR for the data directory
};

const ReadOnlyCase kCases[] = {
    {"read-only save file", true,
     [](const fs::path& d) { ::chmod((d / "prefs.sqlite").c_str(), 0400); },
     "DIR/prefs.sqlite is intact but cannot be written (read-only); nothing was moved"},
    {"read-only empty save file", false,
     [](const fs::path& d) {
       testing::writeFile(d / "prefs.sqlite", "");
       ::chmod((d / "prefs.sqlite").c_str(), 0400);
     },
     "DIR/prefs.sqlite is intact but cannot be written (read-only)"},
    {"read-only directory holding a save", true,
     [](const fs::path& d) { ::chmod(d.c_str(), 0500); },
     "the save directory DIR cannot be written (Permission denied)"},
    {"read-only directory without a save", false,
     [](const fs::path& d) { ::chmod(d.c_str(), 0500); },
     "the save directory DIR cannot be written (Permission denied)"},
};

// The files of the directory, the -wal and -shm too: the refused look leaves none behind.
std::string listing(const fs::path& dir) {
  std::string names;
  for (const auto& e : fs::directory_iterator(dir)) names += e.path().filename().string() + " ";
  return names;
}

TEST(PrefStoreReadOnly, IsRefusedInOneLineNamingTheCauseAndNothingMoves) {
  for (const ReadOnlyCase& c : kCases) {
    SCOPED_TRACE(c.what);
    testing::TempDir tmp;
    const fs::path dir = tmp.path() / "data";
    if (c.withProgress) {
      auto store = PrefStore::open(dir);
      store->setInt("TotalCash", 4200);
      store->setString("name", "Ann");
    } else {
      fs::create_directory(dir);
    }
    c.lock(dir);
    const std::string before = listing(dir);
    const std::string bytes = testing::readFile(dir / "prefs.sqlite");

    auto got = testing::withoutFileOverride([&dir] {
      LogCapture log;
      try {
        PrefStore::open(dir);
        return std::string("opened");
      } catch (const std::runtime_error& e) {
        return std::to_string(log.lines().size()) + " log lines|" + e.what();
      }
    });
    ASSERT_TRUE(got) << "the child could not give up the file-mode override";
    std::string want = c.message;
    want.replace(want.find("DIR"), 3, dir.string());
    EXPECT_THAT(*got, HasSubstr("0 log lines|"));
    EXPECT_THAT(*got, HasSubstr(want));

    ::chmod(dir.c_str(), 0700);
    ::chmod((dir / "prefs.sqlite").c_str(), 0600);
    EXPECT_EQ(listing(dir), before) << "something was moved or left behind";
    EXPECT_EQ(testing::readFile(dir / "prefs.sqlite"), bytes);
    if (c.withProgress) {
      auto store = PrefStore::open(dir);
      EXPECT_EQ(store->getInt("TotalCash"), 4200);
      EXPECT_EQ(store->getString("name"), "Ann");
    }
    // Made writable as told, the save takes writes again (companions left read-only failed them).
    auto store = PrefStore::open(dir);
    store->setInt("TotalCash", 4300);
    EXPECT_EQ(store->failedWrites(), 0) << store->lastWriteError();
  }
}

}  // namespace
}  // namespace vorn
