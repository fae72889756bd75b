// The SQLite side of the save store: opening and vetting the file, loading every row, and the
// single-row upsert each write uses. Engine-internal; the game sees only PrefStore.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/pref_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vorn {

class PrefDb {
 public:
  struct Opened {
    std::unique_ptr<PrefDb> db;  // null on failure
    PrefMap rows;
    std::string error;         // why it failed
    bool fileAtFault = false;  // the file itself is unusable (as opposed to locks or memory)
    bool readOnly = false;     // the file is intact but cannot be written: never move it aside
  };

  // Opens an existing (possibly empty) file, checks it and loads every row. A file that is not
  // ours is never modified: nothing is written to it before it has passed every check.
  static Opened open(const std::filesystem::path& file);

  ~PrefDb();
  PrefDb(const PrefDb&) = delete;
  PrefDb& operator=(const PrefDb&) = delete;

  // Empty on success, else SQLite's message.
  std::string write(std::string_view key, int value);
  std::string write(std::string_view key, std::string_view value);
  std::string checkpoint();

 private:
  explicit PrefDb(sqlite3* db) : db_(db) {}
  std::string stepUpsert();

  sqlite3* db_;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace vorn
