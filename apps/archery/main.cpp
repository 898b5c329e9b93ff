// archery: the game and its tools.
//   archery play [--headless] [--seconds S]   run the game
//   archery prefs list|get|set|reset          inspect or edit the save
//   archery content check                     validate the content files
//   archery events [--follow]                 print the services' event log
//   archery sim --levels N                    a bot plays N levels headless
// Every subcommand answers --help. Exit status: 0 done, 1 the command failed, 2 the command
// line is wrong (nothing was done).

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "apps/archery/Commands.h"
#include "apps/archery/DataDir.h"
#include "archery/Version.h"

int main(int argc, char** argv) {
  CLI::App app{"Archery: a 3D archery shooter, its headless simulator and its tools"};
  app.require_subcommand(1);
  app.fallthrough();
  app.footer("Exit status: 0 done; 1 the command ran and failed; 2 the command line is wrong (nothing was done).");
  app.set_version_flag("--version", std::string("archery ") + ARCHERY_VERSION + " (commit " + ARCHERY_COMMIT + ")",
                       "Print the version and the commit it was built from");
  app::Options options;
  options.dataDir = app::DefaultDataDir();
  options.dataDirOption =
      app.add_option("--data-dir", options.dataDir, "Folder of the save and the event log")
          ->type_name("DIR")
          ->capture_default_str();
  app::AddPrefsCommand(app, options);
  app::AddPlayCommand(app, options);
  app::AddContentCommand(app, options);
  app::AddEventsCommand(app, options);
  app::AddSimCommand(app, options);
  if (std::string unknown = app::UnknownCommand(app, argc, argv); !unknown.empty()) {
    std::fprintf(stderr, "archery: %s\n", unknown.c_str());
    return app::kExitUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version
    std::fprintf(stderr, "archery: %s\nRun 'archery --help' (or 'archery <command> --help') for the usage.\n", e.what());
    return app::kExitUsage;
  } catch (const app::UsageError& e) {
    std::fprintf(stderr, "archery: %s\n", e.what());
    return app::kExitUsage;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "archery: %s\n", e.what());
    return app::kExitFailure;
  }
  return options.exitCode;
}
