#include "platform/storage/SqliteSettingsStore.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace storage {

namespace fs = std::filesystem;

namespace {
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " ns TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL,"
    " ival INTEGER, fval REAL, sval TEXT, PRIMARY KEY (ns, key)) WITHOUT ROWID;";

bool ExecOk(sqlite3* db, const char* sql, std::string& error) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return false;
  }
  return true;
}
}  // namespace

SqliteDatabase::SqliteDatabase(std::string path, std::function<void(const std::string&)> onProblem, OpenMode mode)
    : path_(std::move(path)), onProblem_(std::move(onProblem)), mode_(mode) {
  if (mode_ == OpenMode::ReadOnly) {
    std::string error;
    if (TryOpen(error)) return;
    Close();
    throw std::runtime_error("cannot read settings file " + path_ + ": " + error);
  }
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  std::string error;
  if (TryOpen(error)) return;
  Close();
  // The file is damaged: keep it for inspection and start afresh.
  std::string aside = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
  fs::rename(path_, aside, ec);
  if (ec) {
    throw std::runtime_error("settings file " + path_ + " is unreadable (" + error +
                             ") and could not be moved aside: " + ec.message());
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code e2;
    if (fs::exists(path_ + suffix, e2)) fs::rename(path_ + suffix, aside + suffix, e2);
  }
  movedAside_ = aside;
  std::string message = "settings file " + path_ + " was damaged (" + error + "); it was moved to " + aside +
                        " and a fresh one was started";
  if (onProblem_) onProblem_(message);
  else std::fprintf(stderr, "settings: %s\n", message.c_str());
  std::string error2;
  if (!TryOpen(error2)) {
    Close();
    throw std::runtime_error("cannot create settings file " + path_ + ": " + error2);
  }
}

SqliteDatabase::~SqliteDatabase() { Close(); }

bool SqliteDatabase::TryOpen(std::string& error) {
  bool readOnly = mode_ == OpenMode::ReadOnly;
  int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
  std::string name = path_;
  if (readOnly && !fs::exists(path_ + "-wal")) {
    // No writer has the file open and nothing waits in its log: read the file as it stands,
    // so that reading leaves no -wal or -shm file behind.
    flags |= SQLITE_OPEN_URI;
    name = "file:";
    for (unsigned char ch : path_) {
      if (std::isalnum(ch) || ch == '/' || ch == '.' || ch == '-' || ch == '_') {
        name += char(ch);
      } else {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", ch);
        name += hex;
      }
    }
    name += "?immutable=1";
  }
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  if (!readOnly && !ExecOk(db_, "PRAGMA journal_mode=WAL;", error)) return false;
  if (!readOnly && !ExecOk(db_, "PRAGMA synchronous=FULL;", error)) return false;
  // quick_check reads every page: a torn or overwritten file shows up here, not mid-game.
  sqlite3_stmt* check = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  int step = sqlite3_step(check);
  std::string verdict = step == SQLITE_ROW && sqlite3_column_text(check, 0)
                            ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                            : sqlite3_errmsg(db_);
  sqlite3_finalize(check);
  if (verdict != "ok") {
    error = verdict;
    return false;
  }
  if (!readOnly && !ExecOk(db_, kSchema, error)) return false;
  // The table must have the columns this code writes.
  sqlite3_stmt* probe = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT ns, key, type, ival, fval, sval FROM prefs LIMIT 0;", -1, &probe, nullptr) !=
      SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  sqlite3_finalize(probe);
  read_ = Prepare("SELECT type, ival, fval, sval FROM prefs WHERE ns = ?1 AND key = ?2;");
  write_ = Prepare("INSERT OR REPLACE INTO prefs (ns, key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
  delete_ = Prepare("DELETE FROM prefs WHERE ns = ?1 AND key = ?2;");
  deleteAll_ = Prepare("DELETE FROM prefs WHERE ns = ?1;");
  list_ = Prepare("SELECT key, type, ival, fval, sval FROM prefs WHERE ns = ?1 ORDER BY key;");
  if (!read_ || !write_ || !delete_ || !deleteAll_ || !list_) {
    error = sqlite3_errmsg(db_);
    return false;
  }
  return true;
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

void SqliteDatabase::Check(int rc, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
  std::string message = std::string("settings file ") + path_ + ": " + what + " failed: " + sqlite3_errmsg(db_);
  if (onProblem_) onProblem_(message);
  else std::fprintf(stderr, "settings: %s\n", message.c_str());
}

namespace {
void BindText(sqlite3_stmt* s, int i, std::string_view t) {
  sqlite3_bind_text(s, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
}
Entry ReadRow(sqlite3_stmt* s, int col, std::string key) {
  Entry e;
  e.key = std::move(key);
  int type = sqlite3_column_int(s, col);
  e.type = type == 2 ? ValueType::Float : (type == 3 ? ValueType::String : ValueType::Int);
  e.intValue = int32_t(sqlite3_column_int64(s, col + 1));
  e.floatValue = float(sqlite3_column_double(s, col + 2));
  const unsigned char* t = sqlite3_column_text(s, col + 3);
  if (t) e.stringValue = reinterpret_cast<const char*>(t);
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
  else Check(rc, "read");
  sqlite3_reset(read_);
  return out;
}

void SqliteDatabase::Write(const std::string& ns, const Entry& e) {
  std::lock_guard<std::mutex> l(mutex_);
  BindText(write_, 1, ns);
  BindText(write_, 2, e.key);
  sqlite3_bind_int(write_, 3, int(e.type));
  sqlite3_bind_int64(write_, 4, e.intValue);
  sqlite3_bind_double(write_, 5, double(e.floatValue));
  BindText(write_, 6, e.stringValue);
  Check(sqlite3_step(write_), "write");
  sqlite3_reset(write_);
}

void SqliteDatabase::Delete(const std::string& ns, std::string_view key) {
  std::lock_guard<std::mutex> l(mutex_);
  BindText(delete_, 1, ns);
  BindText(delete_, 2, key);
  Check(sqlite3_step(delete_), "delete");
  sqlite3_reset(delete_);
}

void SqliteDatabase::DeleteAll(const std::string& ns) {
  std::lock_guard<std::mutex> l(mutex_);
  BindText(deleteAll_, 1, ns);
  Check(sqlite3_step(deleteAll_), "delete all");
  sqlite3_reset(deleteAll_);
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
  Check(rc, "list");
  sqlite3_reset(list_);
  return out;
}

}  // namespace storage
