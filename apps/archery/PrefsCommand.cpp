// archery prefs: the save as a person can read and edit it. list and get only read: they open
// the file read-only and create nothing; a data folder without a save is reported as such.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "apps/archery/Commands.h"
#include "apps/archery/DataDir.h"
#include "platform/storage/DataFolderLock.h"
#include "platform/storage/SqliteSettingsStore.h"

namespace app {

namespace {
struct PrefsArgs {
  std::string ns = storage::SqliteSettingsStore::kGame;
  std::string key, value, type = "int";
  bool all = false;
  bool yes = false;
};

// A key or value as one field of a listing line: as it is, unless it holds a control character
// (a tab or a newline would forge fields or lines) or starts with a quote; then it is quoted
// with C-style escapes.
std::string Field(const std::string& text) {
  bool plain = text.empty() || text[0] != '"';
  for (unsigned char ch : text)
    if (ch < 0x20 || ch == 0x7f) plain = false;
  if (plain) return text;
  std::string out = "\"";
  for (unsigned char ch : text) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (ch < 0x20 || ch == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", ch);
          out += buf;
        } else {
          out += char(ch);
        }
    }
  }
  return out + "\"";
}

bool ParseInt(const std::string& s, int32_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  out = int32_t(v);
  return true;
}

bool ParseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  if (*end != '\0' || errno == ERANGE) return false;
  out = v;
  return true;
}

void Fail(Options& o, const std::string& message) {
  std::fprintf(stderr, "archery prefs: %s\n", message.c_str());
  o.exitCode = kExitFailure;
}
}  // namespace

void AddPrefsCommand(CLI::App& app, Options& options) {
  auto args = std::make_shared<PrefsArgs>();
  CLI::App* prefs = app.add_subcommand("prefs", "Read or change the saved settings");
  prefs->require_subcommand(1);
  prefs->add_option("--ns", args->ns, "Namespace: game (the save) or default (the platform's preferences)")
      ->check(CLI::IsMember({"game", "default"}))
      ->capture_default_str();
  // The save for changing it, held like a running game holds it: a change made under a game
  // would be overwritten by it, so a held folder is refused with the name of its holder.
  struct Writable {
    std::unique_ptr<storage::DataFolderLock> lock;
    std::unique_ptr<storage::SqliteDatabase> db;
  };
  auto open = [&options]() {
    const std::string& dir = CheckedDataDir(options);
    Writable w;
    w.lock = std::make_unique<storage::DataFolderLock>(dir);
    w.db = std::make_unique<storage::SqliteDatabase>(PrefsFile(dir), [](const std::string& m) {
      std::fprintf(stderr, "archery prefs: %s\n", m.c_str());
    });
    return w;
  };
  // A change the disk did not take is a failed command, not a silent one.
  auto checkWritten = [&options](storage::SqliteDatabase& db) {
    if (db.writeFailures() > 0) Fail(options, "the save was not changed: " + db.lastWriteError());
  };
  // The save for reading, or null (with the message and exit status set) when there is none.
  auto openToRead = [&options]() -> std::unique_ptr<storage::SqliteDatabase> {
    const std::string& dir = CheckedDataDir(options);
    std::error_code ec;
    if (!std::filesystem::exists(PrefsFile(dir), ec)) {
      Fail(options, "no save in " + dir);
      return nullptr;
    }
    return std::make_unique<storage::SqliteDatabase>(
        PrefsFile(dir), [](const std::string& m) { std::fprintf(stderr, "archery prefs: %s\n", m.c_str()); },
        storage::SqliteDatabase::kDefaultBusyWaitMs, storage::SqliteDatabase::Access::ReadOnly);
  };

  CLI::App* list = prefs->add_subcommand("list", "Print every key with its type and value, one per line, tab-separated");
  list->callback([args, openToRead] {
    auto db = openToRead();
    if (!db) return;
    storage::SqliteSettingsStore s(*db, args->ns);
    for (const auto& e : s.List())
      std::cout << Field(e.key) << '\t' << storage::ToString(e.type) << '\t' << Field(e.ValueText()) << '\n';
  });

  CLI::App* get = prefs->add_subcommand("get", "Print the value of one key");
  get->add_option("key", args->key, "The key, e.g. Gold_")->required();
  get->callback([&options, args, openToRead] {
    auto db = openToRead();
    if (!db) return;
    storage::SqliteSettingsStore s(*db, args->ns);
    auto e = s.Read(args->key);
    if (!e) return Fail(options, "no stored value for key '" + args->key + "' in namespace " + args->ns);
    std::cout << e->ValueText() << '\n';
  });

  CLI::App* set = prefs->add_subcommand("set", "Store a value under a key");
  set->add_option("key", args->key, "The key, e.g. Gold_")->required();
  set->add_option("value", args->value, "The value")->required();
  set->add_option("--type", args->type, "int, float or string")->capture_default_str();
  set->callback([args, open, checkWritten] {
    storage::ValueType type;
    if (!storage::ParseValueType(args->type, type))
      throw UsageError("--type must be int, float or string, not '" + args->type + "'");
    storage::Entry e;
    e.key = args->key;
    e.type = type;
    if (type == storage::ValueType::Int && !ParseInt(args->value, e.intValue))
      throw UsageError("'" + args->value + "' is not a 32-bit integer (use --type float or string for other values)");
    if (type == storage::ValueType::Float && !ParseFloat(args->value, e.floatValue))
      throw UsageError("'" + args->value + "' is not a number");
    if (type == storage::ValueType::String) e.stringValue = args->value;
    Writable w = open();
    storage::SqliteSettingsStore s(*w.db, args->ns);
    s.Write(e);
    checkWritten(*w.db);
  });

  CLI::App* reset = prefs->add_subcommand("reset", "Delete every key of the namespace (both with --all); needs --yes");
  reset->add_flag("--all", args->all, "Reset the game's save and the platform's preferences");
  reset->add_flag("--yes", args->yes, "Yes, delete them");
  reset->callback([&options, args, open, checkWritten] {
    std::string what = args->all ? "every key of the save" : "every key of namespace " + args->ns;
    const std::string& dir = CheckedDataDir(options);
    if (!args->yes) throw UsageError("prefs reset deletes " + what + " in " + dir + "; add --yes to do it");
    std::error_code ec;
    if (!std::filesystem::exists(PrefsFile(dir), ec)) {
      std::cout << "removed 0 keys: no save in " << dir << '\n';
      return;
    }
    Writable w = open();
    size_t n = 0;
    for (std::string ns : {std::string(storage::SqliteSettingsStore::kGame), std::string(storage::SqliteSettingsStore::kDefault)}) {
      if (!args->all && ns != args->ns) continue;
      storage::SqliteSettingsStore s(*w.db, ns);
      n += s.List().size();
      s.DeleteAll();
    }
    checkWritten(*w.db);
    if (options.exitCode != 0) return;
    std::cout << "removed " << n << " key" << (n == 1 ? "" : "s") << " (" << what << ") in " << dir << '\n';
  });
}

}  // namespace app
