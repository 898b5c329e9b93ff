// archery content check: validates every content file and names the file and the field of
// each problem. archery content plan --mission AREA:N: a top-down SVG drawing of a mission.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "apps/archery/Commands.h"
#include "apps/archery/MissionPlan.h"
#include "apps/archery/Missions.h"
#include "scenes/content/Content.h"

namespace app {
// Registers the two subcommands and returns; the work happens in the callbacks, which run later
// during parsing. They hold options by reference, so it must outlive the parse.
void AddContentCommand(CLI::App& app, Options& options) {
  CLI::App* contentCmd = app.add_subcommand("content", "Work with the content files");
  // Exactly one subcommand must follow, so a bare "archery content" is refused by the parser.
  contentCmd->require_subcommand(1);
  CLI::App* check = contentCmd->add_subcommand("check", "Validate every content file");
  // Shared ownership keeps this string alive after the function returns: the parser writes into it
  // and the callback reads it.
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
      // Broken content sets the status instead of throwing UsageError, which main would turn into
      // 2, the status for a wrong command line.
      options.exitCode = kExitFailure;
      return;
    }
    // Files in resources count as missions too: 2 of them plus one area with 10 missions and 3
    // bonus missions make 15. The missions of an area are added even when it is not marked
    // present.
    size_t missions = c.resources.size(), areas = 0;
    for (auto& a : c.areas) {
      areas += a.present ? 1 : 0;
      missions += a.missions.size() + a.bonusMissions.size();
    }
    // Sums the lengths of the orders, so a mission listed in two orders counts twice.
    size_t levels = 0;
    for (auto& o : c.game.orders) levels += o.AllMissionsSet.size();
    std::printf("content ok: %zu areas, %zu missions, %zu level orders (%zu levels), %zu repeating, in %s\n", areas,
                missions, c.game.orders.size(), levels, c.game.repeating.size(), folder->c_str());
  });

  struct PlanArgs {
    std::string folder = content::DefaultFolder();
    std::string mission, out;
  };
  auto plan = std::make_shared<PlanArgs>();
  CLI::App* planCmd = contentCmd->add_subcommand("plan", "Draw a mission from above as an SVG picture");
  planCmd->add_option("--mission", plan->mission, "The mission: AREA:N or AREA:N:bonus, e.g. Factory:1 or Jungle:0:target")
      ->type_name("AREA:N[:bonus]")
      ->required();
  planCmd->add_option("--out", plan->out, "Write the SVG to this file; default: standard output")->type_name("FILE.svg");
  planCmd->add_option("--content", plan->folder, "Content folder; default: $ARCHERY_CONTENT, else the one beside the game")
      ->capture_default_str();
  planCmd->callback([&options, plan] {
    std::vector<content::ContentError> errors;
    content::Content c = content::Load(plan->folder, errors);
    // Problems go to standard error here because standard output may be carrying the SVG. Validate
    // is not run, so only load errors stop a drawing.
    if (!errors.empty()) {
      for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
      std::fprintf(stderr, "archery content plan: %zu problem%s in %s; 'archery content check' lists them too\n",
                   errors.size(), errors.size() == 1 ? "" : "s", plan->folder.c_str());
      options.exitCode = kExitFailure;
      return;
    }
    // The mission text can be resolved only now, since ParseMission needs the loaded content.
    MissionDataSets set = ParseMission("--mission", plan->mission, c);
    const content::MissionSpec* m = MissionOf(c, set);
    std::string svg = MissionPlanSvg(c, set, *m);
    // Nothing but the picture is written in this case, so the output can be piped straight into a
    // file or viewer.
    if (plan->out.empty()) {
      std::fwrite(svg.data(), 1, svg.size(), stdout);
      return;
    }
    std::ofstream file(plan->out, std::ios::binary | std::ios::trunc);
    file << svg;
    // Closing flushes the buffer, so a write that fails only at that point is still seen by the
    // test below. The same test catches a file that could not be opened.
    file.close();
    if (!file) {
      std::fprintf(stderr, "archery content plan: cannot write %s: %s\n", plan->out.c_str(), std::strerror(errno));
      options.exitCode = kExitFailure;
      return;
    }
    std::printf("%s: %s \"%s\" drawn from above\n", plan->out.c_str(), MissionLabel(set).c_str(), m->name.c_str());
  });
}
}  // namespace app
