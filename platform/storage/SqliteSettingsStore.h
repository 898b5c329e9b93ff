#pragma once
// The settings store on a SQLite file. Each Set is its own committed transaction in WAL mode,
// so a value written is on disk when the call returns and survives a killed process; WriteAll
// commits several values as one transaction. One file holds several namespaces: the game's own
// settings ("game") and a stand-in for the platform's default shared preferences ("default"),
// where the consent form leaves its keys. Used by the game host and the prefs tool.
//
// Opening tells three kinds of trouble apart, so a good save is never thrown away:
//  - a file SQLite reports as not a database or as malformed (including a failing quick_check)
//    is damaged: it is moved aside with its -wal and -shm companions, under a name no earlier
//    aside uses ("<file>.corrupt-<unix time>", then "-2", "-3" ...), and a fresh store starts;
//  - a file another connection holds busy or locked is waited for, up to `busyWaitMs`;
//  - anything else (a full disk, a read-only file or folder, no permission, a table this code
//    cannot read) throws std::runtime_error naming the file and the error; the file is left as is.
// Opened with Access::ReadOnly (for tools that only look), nothing is created, switched or moved:
// a damaged file throws too, and a read-only file or folder is no obstacle.
//
// A write that meets a busy file is retried up to `busyWaitMs`; a write that still fails is
// counted (writeFailures, lastWriteError) and reported through `onProblem` in one line, once per
// run of failures, so the caller can tell the player or exit non-zero instead of losing it quietly.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "platform/storage/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace storage {

// The save file inside a data folder.
inline std::string PrefsPath(const std::string& dataDir) { return dataDir + "/prefs.sqlite"; }

class SqliteDatabase {
 public:
  static constexpr int kDefaultBusyWaitMs = 10000;
  enum class Access { ReadWrite, ReadOnly };

  // Opens or creates the file (see above). `onProblem` hears about a file that had to be moved
  // aside and about failed reads and writes; without it they go to stderr.
  explicit SqliteDatabase(std::string path, std::function<void(const std::string&)> onProblem = {},
                          int busyWaitMs = kDefaultBusyWaitMs, Access access = Access::ReadWrite);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  const std::string& path() const { return path_; }
  // Where a damaged file was moved to on open; empty when the file was sound.
  const std::string& movedAsidePath() const { return movedAside_; }

  // Writes (and deletes) that failed for good after their retries, and the last one's message.
  size_t writeFailures() const;
  std::string lastWriteError() const;
  // Reads that failed (the caller then saw the key as missing), and the last one's message.
  size_t readFailures() const;
  std::string lastReadError() const;

  std::optional<Entry> Read(const std::string& ns, std::string_view key);
  void Write(const std::string& ns, const Entry& e);
  void WriteAll(const std::string& ns, const std::vector<Entry>& entries);
  void Delete(const std::string& ns, std::string_view key);
  void DeleteAll(const std::string& ns);
  std::vector<Entry> List(const std::string& ns);

 private:
  enum class Trouble { None, Busy, Damaged, Other };
  Trouble TryOpen(int remainingMs, std::string& error);
  void MoveAside(const std::string& why);
  void Close();
  sqlite3_stmt* Prepare(const char* sql);
  bool HasPrefsTable();
  // Runs `attempt` (which returns a SQLite result code and fills `error` on failure) until it succeeds, is no longer busy,
  // or the wait is over; counts and reports a failure. `what` names the operation and key.
  void RunWrite(const std::string& what, const std::function<int(std::string& error)>& attempt);
  int StepWrite(const std::string& ns, const Entry& e, std::string& error);
  void ReadFailed(const std::string& what, int rc);
  void Report(const std::string& message);

  std::string path_;
  std::string movedAside_;
  std::function<void(const std::string&)> onProblem_;
  int busyWaitMs_;
  Access access_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* read_ = nullptr;
  sqlite3_stmt* write_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
  mutable std::mutex mutex_;
  size_t writeFailures_ = 0, readFailures_ = 0;
  bool writeFailing_ = false, readFailing_ = false;  // the last write (read) failed
  std::string lastWriteError_, lastReadError_;
};

class SqliteSettingsStore final : public SettingsStore {
 public:
  static constexpr const char* kGame = "game";
  static constexpr const char* kDefault = "default";

  SqliteSettingsStore(SqliteDatabase& db, std::string ns) : db_(db), ns_(std::move(ns)) {}

  bool HasKey(std::string_view key) override { return db_.Read(ns_, key).has_value(); }
  void DeleteKey(std::string_view key) override { db_.Delete(ns_, key); }
  void DeleteAll() override { db_.DeleteAll(ns_); }
  std::vector<Entry> List() override { return db_.List(ns_); }
  std::optional<Entry> Read(std::string_view key) override { return db_.Read(ns_, key); }
  void Write(const Entry& e) override { db_.Write(ns_, e); }
  void WriteAll(const std::vector<Entry>& entries) override { db_.WriteAll(ns_, entries); }
  SqliteDatabase& database() { return db_; }

 private:
  SqliteDatabase& db_;
  std::string ns_;
};

}  // namespace storage
