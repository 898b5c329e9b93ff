// archery play: boots the first scene and runs the game. Headless runs use the virtual clock,
// so S seconds of game time cost only their computation.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <memory>

#include "apps/archery/Commands.h"
#include "scenes/GameHost.h"

namespace app {

namespace {
struct PlayArgs {
  bool headless = false;
  double seconds = 5.0;
  std::string deviceFile;
  std::string servicesFile;
  int demoLevels = 3;
};
}  // namespace

void AddPlayCommand(CLI::App& app, Options& options) {
  auto args = std::make_shared<PlayArgs>();
  CLI::App* play = app.add_subcommand("play", "Run the game");
  play->add_flag("--headless", args->headless, "Run without a window, on the virtual clock");
  play->add_option("--demo-levels", args->demoLevels, "Without a window: how many levels the bot plays")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  play->add_option("--seconds", args->seconds, "Seconds of game time to run headless")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  play->add_option("--device", args->deviceFile, "Device profile (JSON); default: this machine")
      ->check(CLI::ExistingFile);
  play->add_option("--services", args->servicesFile,
                   "Services file (JSON): how the outside services and ad networks behave; default: content/services.json")
      ->check(CLI::ExistingFile);
  play->callback([&options, args] {
    if (!args->headless) {
      // No window in this build: show the game by letting the bot play the first levels, on a
      // save of its own so the player's progress is left as it is.
      char folder[] = "/tmp/archery-demo-XXXXXX";
      if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for the demo's save");
      std::printf("no window in this build: the bot plays the first %d levels headless\n", args->demoLevels);
      std::fflush(stdout);
      options.exitCode = RunSim(folder, args->demoLevels, 1, false, args->servicesFile);
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
      return;
    }
    scenes::GameHost::Options host;
    host.dataDir = options.dataDir;
    if (!args->deviceFile.empty()) host.device = device::DeviceProfile::Load(args->deviceFile);
    host.servicesFile = args->servicesFile;
    scenes::GameHost game(host, scenes::GameHost::LoadCheckedContent());
    engine::Engine& engine = game.engine();
    engine.sceneLoaded.push_back([&engine](const engine::Scene& s) {
      std::printf("scene %d %s t=%.2f\n", s.buildIndex, s.name.c_str(), engine.time().time);
      std::fflush(stdout);
    });
    game.Boot();
    while (engine.time().unscaledTime < args->seconds && !engine.quitRequested() && !game.device().quitRequested())
      engine.RunFrame();
    engine.Quit();
    std::printf("stopped after %.2f s of game time, %lld frames\n", engine.time().time,
                static_cast<long long>(engine.time().frameCount));
    if (engine.errorCount() > 0) {
      std::fprintf(stderr, "archery play: %d errors, the last: %s\n", engine.errorCount(), engine.lastError().c_str());
      options.exitCode = 1;
    }
    if (game.storeFailed()) {
      std::fprintf(stderr, "archery play: %s\n", game.storeError().c_str());
      options.exitCode = 1;
    }
  });
}

}  // namespace app
