// archery events: prints the services' event log of the data folder.

#include "apps/archery/Commands.h"

namespace app {
void AddEventsCommand(CLI::App& app, Options& options) {
  CLI::App* events = app.add_subcommand("events", "Print the event log of the simulated services");
  events->callback([&options] {
    std::fprintf(stderr, "archery events: the event log is not written by this build yet\n");
    options.exitCode = 1;
  });
}
}  // namespace app
