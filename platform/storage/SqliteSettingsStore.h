#pragma once
// The settings store on a SQLite file. Each Set is its own committed transaction in WAL mode,
// so a value written is on disk when the call returns and survives a killed process.
// One file holds several namespaces: the game's own settings ("game") and a stand-in for the
// platform's default shared preferences ("default"), where the consent form leaves its keys.
//
// A file that is not a database, or whose integrity check fails, is moved aside as
// "<file>.corrupt-<unix time>" with a message saying so, and a fresh store is started.

#include <memory>
#include <string>

#include "platform/storage/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace storage {

// The save file inside a data folder.
inline std::string PrefsPath(const std::string& dataDir) { return dataDir + "/prefs.sqlite"; }

// ReadOnly opens an existing file for reading only: it creates nothing (no folder, no file, no
// table), never moves a file aside, and throws naming the file when it cannot be read.
enum class OpenMode { ReadWrite, ReadOnly };

class SqliteDatabase {
 public:
  // Opens or creates the file. `onProblem` hears about a file that had to be moved aside.
  explicit SqliteDatabase(std::string path, std::function<void(const std::string&)> onProblem = {},
                          OpenMode mode = OpenMode::ReadWrite);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  const std::string& path() const { return path_; }
  // Where a damaged file was moved to on open; empty when the file was sound.
  const std::string& movedAsidePath() const { return movedAside_; }

  std::optional<Entry> Read(const std::string& ns, std::string_view key);
  void Write(const std::string& ns, const Entry& e);
  void Delete(const std::string& ns, std::string_view key);
  void DeleteAll(const std::string& ns);
  std::vector<Entry> List(const std::string& ns);

 private:
  bool TryOpen(std::string& error);
  void Close();
  void Check(int rc, const char* what);
  sqlite3_stmt* Prepare(const char* sql);

  std::string path_;
  std::string movedAside_;
  std::function<void(const std::string&)> onProblem_;
  OpenMode mode_ = OpenMode::ReadWrite;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* read_ = nullptr;
  sqlite3_stmt* write_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* list_ = nullptr;
  std::mutex mutex_;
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

 private:
  SqliteDatabase& db_;
  std::string ns_;
};

}  // namespace storage
