// archery play: boots the first scene and runs the game. Headless runs use the virtual clock,
// so S seconds of game time cost only their computation; without --seconds they run until
// the start-up has opened the main menu (or, with "DirectInGame", the level).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "apps/archery/Commands.h"
#include "core/Enums.h"
#include "scenes/GameHost.h"

namespace app {

namespace {
struct PlayArgs {
  bool headless = false;
  std::string seconds;  // empty: until the menu opens
  std::string deviceFile;
  std::string servicesFile;
  std::string contentFolder;
  std::string demoLevels = "3";
};

// A start-up that has not opened the menu after this much game time has failed.
constexpr double kStartLimitSeconds = 120;
}  // namespace

void AddPlayCommand(CLI::App& app, Options& options) {
  auto args = std::make_shared<PlayArgs>();
  CLI::App* play = app.add_subcommand("play", "Run the game");
  play->add_flag("--headless", args->headless, "Run without a window, on the virtual clock");
  play->add_option("--demo-levels", args->demoLevels, "Without a window: how many levels the bot plays")
      ->type_name("N")
      ->capture_default_str();
  play->add_option("--seconds", args->seconds,
                   "Seconds of game time to run headless; default: until the main menu is open")
      ->type_name("S");
  play->add_option("--device", args->deviceFile, "Device profile (JSON); default: this machine")
      ->check(CLI::ExistingFile);
  play->add_option("--services", args->servicesFile,
                   "Services file (JSON): how the outside services and ad networks behave; default: services.json of the content")
      ->check(CLI::ExistingFile);
  play->add_option("--content", args->contentFolder, "Content folder; default: $ARCHERY_CONTENT, else the installed one")
      ->type_name("DIR");
  play->callback([&options, args] {
    int demoLevels = int(ParseWhole("--demo-levels", args->demoLevels, 1, 1000000));
    double seconds = args->seconds.empty() ? 0 : ParseSeconds("--seconds", args->seconds);
    const std::string& dataDir = CheckedDataDir(options);
    if (!args->headless) {
      // No window in this build: show the game by letting the bot play the first levels, on a
      // save of its own so the player's progress is left as it is.
      char folder[] = "/tmp/archery-demo-XXXXXX";
      if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for the demo's save");
      std::printf("no window in this build: the bot plays the first %d levels headless\n", demoLevels);
      std::fflush(stdout);
      SimSettings sim;
      sim.dataDir = folder;
      sim.levels = demoLevels;
      sim.servicesFile = args->servicesFile;
      sim.contentFolder = args->contentFolder;
      sim.deviceFile = args->deviceFile;
      try {
        options.exitCode = RunSim(sim);
      } catch (...) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        throw;
      }
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
      return;
    }
    scenes::GameHost::Options host;
    host.dataDir = dataDir;
    if (!args->deviceFile.empty()) host.device = device::DeviceProfile::Load(args->deviceFile);
    host.servicesFile = args->servicesFile;
    scenes::GameHost game(host, args->contentFolder.empty() ? scenes::GameHost::LoadCheckedContent()
                                                            : scenes::GameHost::LoadCheckedContent(args->contentFolder));
    engine::Engine& engine = game.engine();
    bool started = false;  // the menu (or the level) is open
    engine.sceneLoaded.push_back([&engine, &started](const engine::Scene& s) {
      std::printf("scene %d %s t=%.2f\n", s.buildIndex, s.name.c_str(), engine.time().time);
      std::fflush(stdout);
      if (s.buildIndex == int(SceneNames::MainMenu) || s.buildIndex == int(SceneNames::Controller)) started = true;
    });
    game.Boot();
    double limit = seconds > 0 ? seconds : kStartLimitSeconds;
    int framesAfterStart = 0;  // the opened scene's components start on the frame after its load
    while (engine.time().unscaledTime < limit && !engine.quitRequested() && !game.device().quitRequested()) {
      engine.RunFrame();
      if (seconds == 0 && started && ++framesAfterStart > 2) break;
    }
    engine.Quit();
    std::printf("stopped after %.2f s of game time, %lld frames\n", engine.time().time,
                static_cast<long long>(engine.time().frameCount));
    if (seconds == 0 && !started) {
      std::fprintf(stderr, "archery play: the start-up did not open the main menu within %.0f s of game time\n",
                   kStartLimitSeconds);
      options.exitCode = kExitFailure;
    }
    if (engine.errorCount() > 0) {
      std::fprintf(stderr, "archery play: %d errors, the last: %s\n", engine.errorCount(), engine.lastError().c_str());
      options.exitCode = kExitFailure;
    }
    if (game.storeFailed()) {
      std::fprintf(stderr, "archery play: %s\n", game.storeError().c_str());
      options.exitCode = kExitFailure;
    }
  });
}

}  // namespace app
