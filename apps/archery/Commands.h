#pragma once
// The archery subcommands. Each Add* registers one on the application; the callbacks set the
// process exit status through Options, or throw UsageError for a command line that cannot run
// as written. main turns a usage error into exit status 2 and any other failure into 1.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace scenes {
class GameHost;
}

namespace app {

inline constexpr int kExitFailure = 1;  // the command ran and failed (a broken file, a failed write)
inline constexpr int kExitUsage = 2;    // the command line is wrong; nothing was done

struct Options {
  std::string dataDir;
  CLI::Option* dataDirOption = nullptr;
  int exitCode = 0;
  // True when --data-dir was given on the command line (not the default folder).
  bool DataDirGiven() const { return dataDirOption && dataDirOption->count() > 0; }
};

// A command line that cannot be run as written; the message says what to write instead.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "--levels must be a whole number from 1 to 1000000, not 'x'" unless `text` is one.
long long ParseWhole(const std::string& option, const std::string& text, long long lo, long long hi);
// A finite number of seconds above 0 (at most a million), else a UsageError naming the option.
double ParseSeconds(const std::string& option, const std::string& text);
// The data folder of a command that reads or writes it; refuses an empty one.
const std::string& CheckedDataDir(const Options& options);

// Before parsing: the first word that names no subcommand where one is expected, as the message
// "unknown command 'plya'; did you mean 'play'?"; empty when every word is known.
std::string UnknownCommand(const CLI::App& app, int argc, const char* const* argv);

void AddPrefsCommand(CLI::App& app, Options& options);
void AddPlayCommand(CLI::App& app, Options& options);
void AddContentCommand(CLI::App& app, Options& options);
void AddEventsCommand(CLI::App& app, Options& options);
void AddSimCommand(CLI::App& app, Options& options);

// What `archery sim` plays and how; `play` without a window fills one in for its demo.
struct SimSettings {
  std::string dataDir;
  int levels = 1;
  uint64_t seed = 1;
  bool json = false;
  std::string servicesFile;
  std::string contentFolder;  // empty: content::DefaultFolder()
  std::string deviceFile;     // empty: this machine
  std::string revive = "video";
  int startLevel = 0;         // 0: the saved level
  std::string mission;        // AREA:N[:bonus]; empty: the level order's missions
  bool throwaway = false;     // dataDir is a folder of the run's own, removed after it
  bool wallClock = false;     // real time (a person watching in a window); else the virtual clock
  double skill = 1;           // the bot's skill, 0 (a beginner) to 1 (as well as it can)
  bool shop = false;          // after each level the bot buys the cheapest item it lacks and equips it
  bool allMissions = false;   // every mission of the content once, each from a fresh save of its own
  int seeds = 1;              // with allMissions: runs per mission, seeds seed, seed + 1, ...
  // Called once the game exists, before it boots: `play --watch` puts it in a window. A run whose
  // engine is asked to quit (the window closed, the screenshot taken) stops without a problem.
  std::function<void(scenes::GameHost&)> onGame;
};
// Plays the levels with the bot; returns the exit status.
int RunSim(const SimSettings& settings);
// "--skill must be a number from 0 to 1, not 'x'" unless `text` is one.
double ParseSkill(const std::string& option, const std::string& text);

}  // namespace app
