// archery: the game and its tools.
//   archery play [--headless] [--seconds S]   run the game
//   archery prefs list|get|set|reset          inspect or edit the save
//   archery content check                     validate the content files
//   archery events [--follow]                 print the services' event log
//   archery sim --levels N                    a bot plays N levels headless
// Every subcommand answers --help.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "apps/archery/Commands.h"
#include "apps/archery/DataDir.h"

int main(int argc, char** argv) {
  CLI::App app{"Archery: a 3D archery shooter, its headless simulator and its tools"};
  app.require_subcommand(1);
  app.fallthrough();
  app::Options options;
  options.dataDir = app::DefaultDataDir();
  app.add_option("--data-dir", options.dataDir, "Folder of the save and the event log")->capture_default_str();
  app::AddPrefsCommand(app, options);
  app::AddPlayCommand(app, options);
  app::AddContentCommand(app, options);
  app::AddEventsCommand(app, options);
  app::AddSimCommand(app, options);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "archery: %s\n", e.what());
    return 1;
  }
  return options.exitCode;
}
