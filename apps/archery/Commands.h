#pragma once
// The archery subcommands. Each Add* registers one on the application; the callbacks set the
// process exit status through the returned reference.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

namespace app {
struct Options {
  std::string dataDir;
  int exitCode = 0;
};
void AddPrefsCommand(CLI::App& app, Options& options);
void AddPlayCommand(CLI::App& app, Options& options);
void AddContentCommand(CLI::App& app, Options& options);
void AddEventsCommand(CLI::App& app, Options& options);
void AddSimCommand(CLI::App& app, Options& options);
// Plays `levels` levels with the bot from the save in `dataDir`; returns the exit status.
int RunSim(const std::string& dataDir, int levels, uint64_t seed, bool json, const std::string& servicesFile);
}  // namespace app
