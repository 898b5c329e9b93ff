// archery content check: validates every content file and names the file and the field of
// each problem.

#include <cstdio>

#include "apps/archery/Commands.h"
#include "scenes/content/Content.h"

namespace app {
void AddContentCommand(CLI::App& app, Options& options) {
  CLI::App* contentCmd = app.add_subcommand("content", "Work with the content files");
  contentCmd->require_subcommand(1);
  CLI::App* check = contentCmd->add_subcommand("check", "Validate every content file");
  auto folder = std::make_shared<std::string>(content::DefaultFolder());
  check->add_option("--content", *folder, "Content folder; default: $ARCHERY_CONTENT, else the one beside the game")
      ->capture_default_str();
  check->callback([&options, folder] {
    std::vector<content::ContentError> errors;
    content::Content c = content::Load(*folder, errors);
    // The cross-file checks only mean something for a folder that loaded.
    bool noFolder = !errors.empty() && errors.front().field == "(folder)";
    if (!noFolder) content::Validate(c, errors);
    for (auto& e : errors) std::printf("%s\n", e.ToString().c_str());
    if (!errors.empty()) {
      std::printf("%zu problem%s in %s\n", errors.size(), errors.size() == 1 ? "" : "s", folder->c_str());
      options.exitCode = kExitFailure;
      return;
    }
    size_t missions = c.resources.size(), areas = 0;
    for (auto& a : c.areas) {
      areas += a.present ? 1 : 0;
      missions += a.missions.size() + a.bonusMissions.size();
    }
    size_t levels = 0;
    for (auto& o : c.game.orders) levels += o.AllMissionsSet.size();
    std::printf("content ok: %zu areas, %zu missions, %zu level orders (%zu levels), %zu repeating, in %s\n", areas,
                missions, c.game.orders.size(), levels, c.game.repeating.size(), folder->c_str());
  });
}
}  // namespace app
