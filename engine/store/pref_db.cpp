#include "engine/store/pref_db.h"

#include <sqlite3.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace vorn {
namespace {

// Compared verbatim with what the file's schema table holds; changing this text makes every
// existing save look foreign, so it needs a migration alongside.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Long enough to ride out another instance's checkpoint, short enough not to freeze the game.
constexpr int kBusyTimeoutMs = 250;

// Failures that say nothing about the file's contents: moving it aside would not help.
bool blamesFile(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return false;
    default:
      return true;
  }
}

class Failure {
 public:
  Failure(sqlite3* db, int rc, std::string_view what)
      : rc_(rc), text_(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))) {}
  // A finding about the file itself, which is then moved aside (unless `rc` says otherwise).
  explicit Failure(std::string text, int rc = SQLITE_CORRUPT) : rc_(rc), text_(std::move(text)) {}
  int rc() const { return rc_; }
  const std::string& text() const { return text_; }

 private:
  int rc_;
  std::string text_;
};

// Runs a statement that returns text in its first column and collects those rows.
std::vector<std::string> queryText(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) throw Failure(db, rc, sql);
  std::vector<std::string> out;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    out.emplace_back(text ? text : "");
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) throw Failure(db, rc, sql);
  return out;
}

void exec(sqlite3* db, const char* sql) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) throw Failure(db, rc, sql);
}

void vetIntegrity(sqlite3* db) {
  std::vector<std::string> report = queryText(db, "PRAGMA integrity_check");
  if (report.size() != 1 || report[0] != "ok")
    throw Failure("integrity check failed: " + (report.empty() ? "no report" : report[0]));
}

// True when the file is empty and still needs our table.
bool vetSchema(sqlite3* db) {
  const std::string ours = std::string("table prefs: ") + kCreateTable;
  std::vector<std::string> objects =
      queryText(db, "SELECT type || ' ' || name || ': ' || ifnull(sql, '') FROM sqlite_schema");
  for (const std::string& object : objects)
    if (object != ours) throw Failure("not a save store (foreign schema: " + object + ")");
  return objects.empty();
}

void setJournal(sqlite3* db, const std::filesystem::path& file) {
  std::vector<std::string> mode = queryText(db, "PRAGMA journal_mode=WAL");
  // Some file systems cannot share the WAL index; the rollback journal is slower but as safe
  // against a killed process, so carry on with it.
  if (mode.empty() || mode[0] != "wal")
    Log::warning("save store " + file.string() + ": write-ahead log unavailable, using journal '" +
                 (mode.empty() ? std::string("?") : mode[0]) + "'");
  // Coins spent or earned must survive a power cut, not only a killed process: FULL syncs the
  // log at every commit (NORMAL would leave the last commits in the page cache). The game writes
  // on events, not per frame, so the sync is affordable.
  exec(db, "PRAGMA synchronous=FULL");
}

PrefMap loadRows(sqlite3* db, const std::filesystem::path& file) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) throw Failure(db, rc, "reading the keys");
  PrefMap rows;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
        if (v < INT_MIN || v > INT_MAX) {
          Log::warning("save store " + file.string() + ": key '" + key + "' holds " +
                       std::to_string(v) + ", beyond the int range; clamped");
          v = v < INT_MIN ? INT_MIN : INT_MAX;
        }
        rows.emplace(std::move(key), static_cast<int>(v));
        break;
      }
      case SQLITE_TEXT: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        rows.emplace(std::move(key),
                     std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
        break;
      }
      default:
        // Only an outside edit stores reals or blobs; the game never wrote them, so it reads the
        // key as absent until it writes it again.
        Log::warning("save store " + file.string() + ": key '" + key +
                     "' holds neither an int nor a string; ignored");
    }
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) throw Failure(db, rc, "reading the keys");
  return rows;
}

// Binds without copying; the view must outlive the step. An empty view may carry a null pointer,
// which SQLite would bind as NULL rather than as the empty text.
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

}  // namespace

PrefDb::Opened PrefDb::open(const std::filesystem::path& file) {
  Opened result;
  // Reading a WAL-mode file makes its -wal and -shm, with the file's own mode; a refused open
  // takes away those it made, so that a read-only save leaves no read-only companions behind to
  // fail the next run once the player has made the save writable again.
  std::error_code ec;
  const std::filesystem::path wal = file.string() + "-wal", shm = file.string() + "-shm";
  const bool hadWal = std::filesystem::exists(wal, ec), hadShm = std::filesystem::exists(shm, ec);
  sqlite3* raw = nullptr;
  // No SQLITE_OPEN_NOFOLLOW: it also refuses symlinked directories on the way, and a symlinked
  // ~/.local/share is common.
  int rc =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<PrefDb> db(new PrefDb(raw));  // closes the handle on every path out
  try {
    if (rc != SQLITE_OK) throw Failure(raw, rc, "cannot open");
    // Until the file has passed, closing must not fold its -wal into it: a file we move aside
    // stays exactly as we found it.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    vetIntegrity(raw);
    bool empty = vetSchema(raw);
    // Checked only once the file has passed: an intact save that cannot be written is the
    // player's progress, and moving it aside would show them an empty game.
    if (sqlite3_db_readonly(raw, "main") != 0)
      throw Failure("the file is intact but read-only", SQLITE_READONLY);
    setJournal(raw, file);
    if (empty) exec(raw, kCreateTable);
    rc = sqlite3_prepare_v3(raw, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &db->upsert_, nullptr);
    if (rc != SQLITE_OK) throw Failure(raw, rc, "preparing the write");
    result.rows = loadRows(raw, file);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  } catch (const Failure& f) {
    result.error = f.text();
    result.readOnly = f.rc() == SQLITE_READONLY;
    result.fileAtFault = !result.readOnly && blamesFile(f.rc());
    result.rows.clear();
    if (result.readOnly) {
      db.reset();  // closed first: SQLite still holds them open
      if (!hadWal) std::filesystem::remove(wal, ec);
      if (!hadShm) std::filesystem::remove(shm, ec);
    }
    return result;
  }
  result.db = std::move(db);
  return result;
}

PrefDb::~PrefDb() {
  sqlite3_finalize(upsert_);
  sqlite3_close(db_);
}

std::string PrefDb::write(std::string_view key, int value) {
  bindText(upsert_, 1, key);
  sqlite3_bind_int(upsert_, 2, value);
  return stepUpsert();
}

std::string PrefDb::write(std::string_view key, std::string_view value) {
  bindText(upsert_, 1, key);
  bindText(upsert_, 2, value);
  return stepUpsert();
}

std::string PrefDb::stepUpsert() {
  int rc = sqlite3_step(upsert_);
  std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(upsert_);
  // The bound views die with the caller's arguments.
  sqlite3_clear_bindings(upsert_);
  return error;
}

std::string PrefDb::checkpoint() {
  int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
}

}  // namespace vorn
