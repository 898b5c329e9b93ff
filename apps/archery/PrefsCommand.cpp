// archery prefs: the save as a person can read and edit it.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "apps/archery/Commands.h"
#include "apps/archery/DataDir.h"
#include "platform/storage/SqliteSettingsStore.h"

namespace app {

namespace {
struct PrefsArgs {
  std::string ns = storage::SqliteSettingsStore::kGame;
  std::string key, value, type = "int";
  bool all = false;
};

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
  o.exitCode = 1;
}
}  // namespace

void AddPrefsCommand(CLI::App& app, Options& options) {
  auto args = std::make_shared<PrefsArgs>();
  CLI::App* prefs = app.add_subcommand("prefs", "Read or change the saved settings");
  prefs->require_subcommand(1);
  prefs->add_option("--ns", args->ns, "Namespace: game (the save) or default (the platform's preferences)")
      ->check(CLI::IsMember({"game", "default"}))
      ->capture_default_str();
  auto open = [&options, args]() {
    return std::make_unique<storage::SqliteDatabase>(PrefsFile(options.dataDir), [](const std::string& m) {
      std::fprintf(stderr, "archery prefs: %s\n", m.c_str());
    });
  };

  CLI::App* list = prefs->add_subcommand("list", "Print every key with its type and value");
  list->callback([&options, args, open] {
    auto db = open();
    storage::SqliteSettingsStore s(*db, args->ns);
    for (const auto& e : s.List()) std::cout << e.key << '\t' << storage::ToString(e.type) << '\t' << e.ValueText() << '\n';
    (void)options;
  });

  CLI::App* get = prefs->add_subcommand("get", "Print the value of one key");
  get->add_option("key", args->key, "The key, e.g. Gold_")->required();
  get->callback([&options, args, open] {
    auto db = open();
    storage::SqliteSettingsStore s(*db, args->ns);
    auto e = s.Read(args->key);
    if (!e) return Fail(options, "no stored value for key '" + args->key + "' in namespace " + args->ns);
    std::cout << e->ValueText() << '\n';
  });

  CLI::App* set = prefs->add_subcommand("set", "Store a value under a key");
  set->add_option("key", args->key, "The key, e.g. Gold_")->required();
  set->add_option("value", args->value, "The value")->required();
  set->add_option("--type", args->type, "int, float or string")->capture_default_str();
  set->callback([&options, args, open] {
    storage::ValueType type;
    if (!storage::ParseValueType(args->type, type))
      return Fail(options, "unknown type '" + args->type + "' (use int, float or string)");
    storage::Entry e;
    e.key = args->key;
    e.type = type;
    if (type == storage::ValueType::Int && !ParseInt(args->value, e.intValue))
      return Fail(options, "'" + args->value + "' is not a 32-bit integer");
    if (type == storage::ValueType::Float && !ParseFloat(args->value, e.floatValue))
      return Fail(options, "'" + args->value + "' is not a number");
    if (type == storage::ValueType::String) e.stringValue = args->value;
    auto db = open();
    storage::SqliteSettingsStore s(*db, args->ns);
    s.Write(e);
  });

  CLI::App* reset = prefs->add_subcommand("reset", "Delete every key of the namespace (both with --all)");
  reset->add_flag("--all", args->all, "Reset the game's save and the platform's preferences");
  reset->callback([&options, args, open] {
    auto db = open();
    size_t n = 0;
    for (std::string ns : {std::string(storage::SqliteSettingsStore::kGame), std::string(storage::SqliteSettingsStore::kDefault)}) {
      if (!args->all && ns != args->ns) continue;
      storage::SqliteSettingsStore s(*db, ns);
      n += s.List().size();
      s.DeleteAll();
    }
    std::cout << "reset " << n << " keys\n";
    (void)options;
  });
}

}  // namespace app
