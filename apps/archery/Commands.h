#pragma once
// The archery subcommands. Each Add* registers one on the application; the callbacks set the
// process exit status through the returned reference.

#include <CLI/CLI.hpp>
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
}  // namespace app
