// The simulator subcommand on its own command line, so its suite can run it as a process
// with the same options the archery binary gives it.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>

#include "apps/archery/Commands.h"

namespace app {
void AddSimCommand(CLI::App& app, Options& options);
}

int main(int argc, char** argv) {
  CLI::App app{"archery sim on its own"};
  app.require_subcommand(1);
  app.fallthrough();
  app::Options options;
  app.add_option("--data-dir", options.dataDir, "Folder of the save and the event log")->required();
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
