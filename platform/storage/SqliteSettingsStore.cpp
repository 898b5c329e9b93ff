#include "platform/storage/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace storage {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
#define ARCHERY_PREFS_COLUMNS                                        \
  " prefs (ns TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL," \
  " ival INTEGER, fval REAL, sval TEXT, PRIMARY KEY (ns, key)) WITHOUT ROWID;"
const char* kSchema = "CREATE TABLE IF NOT EXISTS" ARCHERY_PREFS_COLUMNS;
// For a reader of a file made by a start that was stopped before it made its table: the save is
// empty, and an empty table of this connection's own says so without writing to the file.
const char* kEmptySchema = "CREATE TEMP TABLE IF NOT EXISTS" ARCHERY_PREFS_COLUMNS;
#undef ARCHERY_PREFS_COLUMNS

int Exec(sqlite3* db, const char* sql, std::string& error) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) error = msg ? msg : sqlite3_errstr(rc);
  sqlite3_free(msg);
  return rc;
}

bool IsBusy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

int ElapsedMs(Clock::time_point since) {
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

std::string Seconds(int ms) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f s", ms / 1000.0);
  return buf;
}

bool Exists(const std::string& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}
}  // namespace

SqliteDatabase::SqliteDatabase(std::string path, std::function<void(const std::string&)> onProblem, int busyWaitMs,
                               Access access)
    : path_(std::move(path)), onProblem_(std::move(onProblem)), busyWaitMs_(busyWaitMs < 0 ? 0 : busyWaitMs),
      access_(access) {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  // A failure shows at open, with its reason.
  if (!parent.empty() && access_ == Access::ReadWrite) fs::create_directories(parent, ec);
  Clock::time_point start = Clock::now();
  for (;;) {
    std::string error;
    Trouble t = TryOpen(busyWaitMs_ - ElapsedMs(start), error);
    if (t == Trouble::None) return;
    Close();
    if (t == Trouble::Busy) {
      // Another program (or a second start racing this one) holds the file: wait, it is not damage.
      if (ElapsedMs(start) < busyWaitMs_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      throw std::runtime_error("settings file " + path_ + " stayed locked by another program for " +
                               Seconds(busyWaitMs_) + " (" + error + "); the file was left as it is");
    }
    if (t == Trouble::Other)
      throw std::runtime_error("cannot open settings file " + path_ + ": " + error + "; the file was left as it is");
    if (access_ == Access::ReadOnly)
      throw std::runtime_error("settings file " + path_ + " is damaged (" + error +
                               "); it was left as it is (the next game start moves it aside)");
    MoveAside(error);
    std::string error2;
    if (TryOpen(busyWaitMs_, error2) != Trouble::None) {
      Close();
      throw std::runtime_error("cannot create settings file " + path_ + " (the damaged one was moved to " +
                               movedAside_ + "): " + error2);
    }
    return;
  }
}

SqliteDatabase::~SqliteDatabase() { Close(); }

SqliteDatabase::Trouble SqliteDatabase::TryOpen(int remainingMs, std::string& error) {
  auto classify = [&](int rc) {
    if (error.empty()) error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    int primary = rc & 0xff;
    if (IsBusy(rc)) return Trouble::Busy;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return Trouble::Damaged;
    return Trouble::Other;
  };
  bool writing = access_ == Access::ReadWrite;
  int flags = (writing ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_FULLMUTEX;
  // The file read as it stands, with no -wal or -shm made beside it.
  auto openImmutable = [&]() {
    std::string uri = "file:";
    for (char c : path_) {
      if (c == '%' || c == '?' || c == '#') {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", unsigned(static_cast<unsigned char>(c)));
        uri += hex;
      } else {
        uri += c;
      }
    }
    uri += "?immutable=1";
    return sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_URI, nullptr);
  };
  // A reader of a file whose log is empty (no writer at work, nothing waiting to be applied)
  // reads it as it stands, so looking at a save leaves the folder as it was.
  bool asItStands = !writing && !Exists(path_ + "-wal");
  int rc = asItStands ? openImmutable() : sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) return classify(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, remainingMs > 0 ? remainingMs : 0);
  if (writing) {
    if ((rc = Exec(db_, "PRAGMA journal_mode=WAL;", error)) != SQLITE_OK) return classify(rc);
    if (sqlite3_db_readonly(db_, "main") == 1) {
      error = "the file is read-only, so no progress could be saved";
      return Trouble::Other;
    }
    if ((rc = Exec(db_, "PRAGMA synchronous=FULL;", error)) != SQLITE_OK) return classify(rc);
  } else if (int first = asItStands ? SQLITE_OK : Exec(db_, "SELECT count(*) FROM sqlite_master;", error);
             (first & 0xff) == SQLITE_READONLY || (first & 0xff) == SQLITE_CANTOPEN) {
    // A WAL file in a folder this process cannot write: its shared-memory file cannot be made,
    // and no writer can be at work there either, so the file is read as it stands.
    Close();
    error.clear();
    if ((rc = openImmutable()) != SQLITE_OK) return classify(rc);
    sqlite3_extended_result_codes(db_, 1);
  } else {
    error.clear();
  }
  // quick_check reads every page: a torn or overwritten file shows up here, not mid-game.
  sqlite3_stmt* check = nullptr;
  if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr)) != SQLITE_OK) return classify(rc);
  rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW && sqlite3_column_text(check, 0))
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db_);
    sqlite3_finalize(check);
    return classify(rc);
  }
  sqlite3_finalize(check);
  if (rc == SQLITE_ROW && verdict != "ok") {
    error = "integrity check: " + verdict;
    return Trouble::Damaged;
  }
  if (writing && (rc = Exec(db_, kSchema, error)) != SQLITE_OK) return classify(rc);
  if (!writing && !HasPrefsTable() && (rc = Exec(db_, kEmptySchema, error)) != SQLITE_OK) return classify(rc);
  // The table must have the columns this code writes; a table of another shape is not ours to
  // throw away (a newer version may have written it), so it stops the open instead.
  sqlite3_stmt* probe = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT ns, key, type, ival, fval, sval FROM prefs LIMIT 0;", -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (rc != SQLITE_OK) {
    if (IsBusy(rc)) return classify(rc);
    error = std::string("its prefs table has other columns than this game reads (") + sqlite3_errmsg(db_) + ")";
    return Trouble::Other;
  }
  read_ = Prepare("SELECT type, ival, fval, sval FROM prefs WHERE ns = ?1 AND key = ?2;");
  write_ = Prepare("INSERT OR REPLACE INTO prefs (ns, key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
  delete_ = Prepare("DELETE FROM prefs WHERE ns = ?1 AND key = ?2;");
  deleteAll_ = Prepare("DELETE FROM prefs WHERE ns = ?1;");
  list_ = Prepare("SELECT key, type, ival, fval, sval FROM prefs WHERE ns = ?1 ORDER BY key;");
  if (!read_ || !write_ || !delete_ || !deleteAll_ || !list_) return classify(sqlite3_errcode(db_));
  sqlite3_busy_timeout(db_, busyWaitMs_);
  return Trouble::None;
}

void SqliteDatabase::MoveAside(const std::string& why) {
  // Never over an earlier aside: two damaged files in one second keep both.
  std::string base = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
  std::string aside = base;
  for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n)
    aside = base + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (ec) {
    throw std::runtime_error("settings file " + path_ + " is damaged (" + why +
                             ") and could not be moved aside: " + ec.message());
  }
  // The companions go with it: a stale -wal left here would be replayed into the fresh file.
  for (const char* suffix : {"-wal", "-shm"}) {
    if (!Exists(path_ + suffix)) continue;
    std::error_code e2;
    fs::rename(path_ + suffix, aside + suffix, e2);
    if (e2) fs::remove(path_ + suffix, e2);
    if (e2) {
      throw std::runtime_error("settings file " + path_ + " was damaged and moved to " + aside + ", but its " +
                               suffix + " file could not be moved or removed: " + e2.message());
    }
  }
  movedAside_ = aside;
  Report("settings file " + path_ + " was damaged (" + why + "); it was moved to " + aside +
         " and a fresh one was started");
}

bool SqliteDatabase::HasPrefsTable() {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs';", -1, &q, nullptr) !=
      SQLITE_OK)
    return true;  // let the probe below report what is wrong
  bool found = sqlite3_step(q) == SQLITE_ROW;
  sqlite3_finalize(q);
  return found;
}

sqlite3_stmt* SqliteDatabase::Prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) return nullptr;
  return s;
}

void SqliteDatabase::Close() {
  for (sqlite3_stmt** s : {&read_, &write_, &delete_, &deleteAll_, &list_}) {
    if (*s) sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

void SqliteDatabase::Report(const std::string& message) {
  if (onProblem_) onProblem_(message);
  else std::fprintf(stderr, "settings: %s\n", message.c_str());
}

size_t SqliteDatabase::writeFailures() const {
  std::lock_guard<std::mutex> l(mutex_);
  return writeFailures_;
}
std::string SqliteDatabase::lastWriteError() const {
  std::lock_guard<std::mutex> l(mutex_);
  return lastWriteError_;
}
size_t SqliteDatabase::readFailures() const {
  std::lock_guard<std::mutex> l(mutex_);
  return readFailures_;
}
std::string SqliteDatabase::lastReadError() const {
  std::lock_guard<std::mutex> l(mutex_);
  return lastReadError_;
}

void SqliteDatabase::RunWrite(const std::string& what, const std::function<int(std::string&)>& attempt) {
  Clock::time_point start = Clock::now();
  int rc;
  std::string error;
  for (;;) {
    int remaining = busyWaitMs_ - ElapsedMs(start);
    sqlite3_busy_timeout(db_, remaining > 0 ? remaining : 0);
    error.clear();
    rc = attempt(error);
    if (rc == SQLITE_OK || rc == SQLITE_DONE) break;
    if (error.empty()) error = sqlite3_errstr(rc);
    // Busy cases the busy handler does not cover (a lock met inside a transaction) come back here.
    if (IsBusy(rc) && ElapsedMs(start) < busyWaitMs_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    break;
  }
  sqlite3_busy_timeout(db_, busyWaitMs_);
  if (rc == SQLITE_OK || rc == SQLITE_DONE) {
    if (writeFailing_)
      Report("settings file " + path_ + ": writes work again (" + std::to_string(writeFailures_) + " failed so far)");
    writeFailing_ = false;
    return;
  }
  ++writeFailures_;
  lastWriteError_ = "settings file " + path_ + ": " + what + " failed: " + error +
                    (IsBusy(rc) ? " (still locked after " + Seconds(busyWaitMs_) + ")" : "") + "; it was not saved";
  // One line per run of failures: a full disk must not bury the log in repeats.
  if (!writeFailing_) Report(lastWriteError_);
  writeFailing_ = true;
}

void SqliteDatabase::ReadFailed(const std::string& what, int /*rc*/) {
  ++readFailures_;
  lastReadError_ = "settings file " + path_ + ": " + what + " failed: " + sqlite3_errmsg(db_);
  if (!readFailing_) Report(lastReadError_);
  readFailing_ = true;
}

namespace {
void BindText(sqlite3_stmt* s, int i, std::string_view t) {
  sqlite3_bind_text(s, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  const unsigned char* t = sqlite3_column_text(s, col);
  return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, col))) : "NULL";
}

// A row as an entry. A value its type cannot hold (written by another program, or a damaged
// field) is marked invalid rather than cut to size: 2^64 - 1 must not read as -1.
Entry ReadRow(sqlite3_stmt* s, int col, std::string key) {
  Entry e;
  e.key = std::move(key);
  int type = sqlite3_column_type(s, col) == SQLITE_INTEGER ? sqlite3_column_int(s, col) : 0;
  switch (type) {
    case 1: {
      e.type = ValueType::Int;
      int ct = sqlite3_column_type(s, col + 1);
      if (ct == SQLITE_FLOAT) {
        // A whole number too big for 64 bits is kept as a real number: 2^64 - 1 lands here.
        double d = sqlite3_column_double(s, col + 1);
        e.invalid = ColumnText(s, col + 1) +
                    (std::fabs(d) >= 2147483648.0 ? " is out of the range of a 32-bit integer" : " is not a whole number");
        break;
      }
      if (ct != SQLITE_INTEGER) {
        e.invalid = ColumnText(s, col + 1) + " is not an integer";
        break;
      }
      sqlite3_int64 v = sqlite3_column_int64(s, col + 1);
      if (v < INT32_MIN || v > INT32_MAX) e.invalid = std::to_string(v) + " is out of the range of a 32-bit integer";
      else e.intValue = int32_t(v);
      break;
    }
    case 2: {
      e.type = ValueType::Float;
      int ct = sqlite3_column_type(s, col + 2);
      if (ct != SQLITE_FLOAT && ct != SQLITE_INTEGER) {
        e.invalid = ColumnText(s, col + 2) + " is not a number";
        break;
      }
      double d = sqlite3_column_double(s, col + 2);
      if (std::isfinite(d) && std::fabs(d) > double(FLT_MAX)) e.invalid = ColumnText(s, col + 2) + " is out of the range of a float";
      else e.floatValue = float(d);
      break;
    }
    case 3: {
      e.type = ValueType::String;
      int ct = sqlite3_column_type(s, col + 3);
      if (ct == SQLITE_NULL) break;
      if (ct != SQLITE_TEXT) e.invalid = "the value is not a text";
      else e.stringValue = ColumnText(s, col + 3);
      break;
    }
    default:
      e.type = ValueType::Int;
      e.invalid = "unknown value type " + ColumnText(s, col);
  }
  return e;
}
}  // namespace

std::optional<Entry> SqliteDatabase::Read(const std::string& ns, std::string_view key) {
  std::lock_guard<std::mutex> l(mutex_);
  BindText(read_, 1, ns);
  BindText(read_, 2, key);
  std::optional<Entry> out;
  int rc = sqlite3_step(read_);
  if (rc == SQLITE_ROW) out = ReadRow(read_, 0, std::string(key));
  else if (rc != SQLITE_DONE) ReadFailed("read of '" + std::string(key) + "'", rc);
  else readFailing_ = false;
  sqlite3_reset(read_);
  return out;
}

int SqliteDatabase::StepWrite(const std::string& ns, const Entry& e, std::string& error) {
  BindText(write_, 1, ns);
  BindText(write_, 2, e.key);
  sqlite3_bind_int(write_, 3, int(e.type));
  sqlite3_bind_int64(write_, 4, e.intValue);
  sqlite3_bind_double(write_, 5, double(e.floatValue));
  BindText(write_, 6, e.stringValue);
  int rc = sqlite3_step(write_);
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
  sqlite3_reset(write_);
  return rc;
}

void SqliteDatabase::Write(const std::string& ns, const Entry& e) {
  std::lock_guard<std::mutex> l(mutex_);
  RunWrite("write of '" + e.key + "'", [&](std::string& error) { return StepWrite(ns, e, error); });
}

void SqliteDatabase::WriteAll(const std::string& ns, const std::vector<Entry>& entries) {
  if (entries.empty()) return;
  std::lock_guard<std::mutex> l(mutex_);
  std::string what = "write of " + std::to_string(entries.size()) + " values ('" + entries.front().key + "' ...)";
  RunWrite(what, [&](std::string& error) {
    // IMMEDIATE takes the write lock up front, so a busy file is met (and waited for) here.
    int rc = Exec(db_, "BEGIN IMMEDIATE;", error);
    if (rc != SQLITE_OK) return rc;
    for (const Entry& e : entries) {
      rc = StepWrite(ns, e, error);
      if (rc != SQLITE_DONE) break;
    }
    if (rc == SQLITE_DONE) rc = Exec(db_, "COMMIT;", error);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) {
      std::string ignored;  // the report keeps the failing call's message, not the rollback's
      Exec(db_, "ROLLBACK;", ignored);
    }
    return rc;
  });
}

void SqliteDatabase::Delete(const std::string& ns, std::string_view key) {
  std::lock_guard<std::mutex> l(mutex_);
  RunWrite("delete of '" + std::string(key) + "'", [&](std::string& error) {
    BindText(delete_, 1, ns);
    BindText(delete_, 2, key);
    int rc = sqlite3_step(delete_);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_reset(delete_);
    return rc;
  });
}

void SqliteDatabase::DeleteAll(const std::string& ns) {
  std::lock_guard<std::mutex> l(mutex_);
  RunWrite("delete of every key of '" + ns + "'", [&](std::string& error) {
    BindText(deleteAll_, 1, ns);
    int rc = sqlite3_step(deleteAll_);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_reset(deleteAll_);
    return rc;
  });
}

std::vector<Entry> SqliteDatabase::List(const std::string& ns) {
  std::lock_guard<std::mutex> l(mutex_);
  std::vector<Entry> out;
  BindText(list_, 1, ns);
  int rc;
  while ((rc = sqlite3_step(list_)) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(list_, 0);
    out.push_back(ReadRow(list_, 1, k ? reinterpret_cast<const char*>(k) : ""));
  }
  if (rc != SQLITE_DONE) ReadFailed("list of '" + ns + "'", rc);
  sqlite3_reset(list_);
  return out;
}

}  // namespace storage
