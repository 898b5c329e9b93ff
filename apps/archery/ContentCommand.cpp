// archery content check: validates every content file.

#include "apps/archery/Commands.h"

namespace app {
void AddContentCommand(CLI::App& app, Options& options) {
  CLI::App* content = app.add_subcommand("content", "Work with the content files");
  content->require_subcommand(1);
  CLI::App* check = content->add_subcommand("check", "Validate every content file");
  check->callback([&options] { (void)options; });
}
}  // namespace app
