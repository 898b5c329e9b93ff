// archery play: boots the first scene and runs the game. Headless runs use the virtual clock,
// so S seconds of game time cost only their computation.

#include <cstdio>
#include <memory>

#include "apps/archery/Commands.h"
#include "apps/archery/DataDir.h"
#include "platform/device/Device.h"
#include "platform/storage/SqliteSettingsStore.h"
#include "scenes/GameContext.h"

namespace app {

namespace {
struct PlayArgs {
  bool headless = false;
  double seconds = 5.0;
  std::string deviceFile;
};
}  // namespace

void AddPlayCommand(CLI::App& app, Options& options) {
  auto args = std::make_shared<PlayArgs>();
  CLI::App* play = app.add_subcommand("play", "Run the game");
  play->add_flag("--headless", args->headless, "Run without a window, on the virtual clock");
  play->add_option("--seconds", args->seconds, "Seconds of game time to run headless")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  play->add_option("--device", args->deviceFile, "Device profile (JSON); default: this machine")
      ->check(CLI::ExistingFile);
  play->callback([&options, args] {
    if (!args->headless) std::printf("no window in this build: running headless\n");
    device::DeviceProfile profile =
        args->deviceFile.empty() ? device::DeviceProfile::FromHost() : device::DeviceProfile::Load(args->deviceFile);
    device::Device phone(profile);
    storage::SqliteDatabase db(PrefsFile(options.dataDir));
    storage::SqliteSettingsStore prefs(db, storage::SqliteSettingsStore::kGame);
    storage::SqliteSettingsStore platformPrefs(db, storage::SqliteSettingsStore::kDefault);

    engine::Engine engine(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    engine.Provide<storage::SettingsStore>(&prefs);
    engine.Provide<device::Device>(&phone);
    engine.AddSystem<device::DeviceSystem>(engine, phone);
    engine.sceneLoaded.push_back([&engine](const engine::Scene& s) {
      std::printf("scene %d %s t=%.2f\n", s.buildIndex, s.name.c_str(), engine.time().time);
      std::fflush(stdout);
    });
    std::vector<content::ContentError> errors;
    content::Content content = content::Load(content::DefaultFolder(), errors);
    content::Validate(content, errors);
    if (!errors.empty()) {
      for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
      std::fprintf(stderr, "archery play: the content has %zu problems; run archery content check\n", errors.size());
      options.exitCode = 1;
      return;
    }
    scenes::GameContext game(engine, prefs, std::move(content));
    game.Install();
    engine.LoadScene(0);
    while (engine.time().unscaledTime < args->seconds && !engine.quitRequested() && !phone.quitRequested())
      engine.RunFrame();
    engine.Quit();
    std::printf("stopped after %.2f s of game time, %lld frames\n", engine.time().time,
                static_cast<long long>(engine.time().frameCount));
    if (engine.errorCount() > 0) {
      std::fprintf(stderr, "archery play: %d errors, the last: %s\n", engine.errorCount(), engine.lastError().c_str());
      options.exitCode = 1;
    }
  });
}

}  // namespace app
