#include "scenes/GameHost.h"

#include <stdexcept>

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UISystem.h"

namespace scenes {

void InstallPlatform(engine::Engine& engine, device::Haptics& haptics, engine::Random& random) {
  auto& input = engine.AddSystem<input::InputSystem>(engine);
  engine.AddSystem<ui::UISystem>(engine, &input);
  engine.AddSystem<tween::TweenManager>(engine);
  anim::AnimationSystem::Install(engine);
  render::RenderSystem::Install(engine);
  audio::AudioSystem::Install(engine);
  engine.Provide<device::Haptics>(&haptics);
  engine.Provide<engine::Random>(&random);
}

content::Content GameHost::LoadCheckedContent(const std::string& folder) {
  std::vector<content::ContentError> errors;
  content::Content c = content::Load(folder, errors);
  content::Validate(c, errors);
  if (!errors.empty()) {
    std::string all;
    for (auto& e : errors) all += "\n  " + e.ToString();
    throw std::runtime_error("the content has " + std::to_string(errors.size()) +
                             " problems (run archery content check):" + all);
  }
  return c;
}

GameHost::GameHost(const Options& options, content::Content content)
    : device_(options.device),
      lock_(options.dataDir),
      db_(storage::PrefsPath(options.dataDir)),
      prefs_(db_, storage::SqliteSettingsStore::kGame),
      defaultPrefs_(db_, storage::SqliteSettingsStore::kDefault) {
  std::unique_ptr<engine::Clock> clock;
  if (options.virtualClock) clock = std::make_unique<engine::VirtualClock>(1.0 / 60.0);
  else clock = std::make_unique<engine::WallClock>();
  engine_ = std::make_unique<engine::Engine>(std::move(clock));
  random_.Seed(options.seed);
  haptics_ = std::make_unique<device::Haptics>(*engine_);
  engine_->Provide<storage::SettingsStore>(&prefs_);
  engine_->Provide<device::Device>(&device_);
  engine_->AddSystem<device::DeviceSystem>(*engine_, device_);
  // Throws sdk::ServicesConfigError naming the file and the field when the file is broken.
  sdk::ServicesConfig services =
      options.servicesFile.empty() ? sdk::ServicesConfig::Default() : sdk::ServicesConfig::Load(options.servicesFile);
  services_ = std::make_unique<sdk::Services>(std::move(services), defaultPrefs_, options.dataDir);
  ads_ = std::make_unique<sdk::AdNetworks>(*services_, &device_);
  engine_->Provide<sdk::Services>(services_.get());
  engine_->Provide<sdk::AdNetworks>(ads_.get());
  engine_->AddSystem<sdk::ServicesSystem>(*engine_, *services_);
  InstallPlatform(*engine_, *haptics_, random_);
  game_ = std::make_unique<GameContext>(*engine_, prefs_, std::move(content));
  game_->Install();
}

std::string GameHost::storeError() const {
  std::string out;
  if (size_t n = db_.writeFailures())
    out = std::to_string(n) + (n == 1 ? " write" : " writes") + " to the save failed, the last: " + db_.lastWriteError();
  if (size_t n = db_.readFailures())
    out += (out.empty() ? "" : "; ") + std::to_string(n) + (n == 1 ? " read" : " reads") +
           " of the save failed, the last: " + db_.lastReadError();
  return out;
}

GameHost::~GameHost() {
  // The engine's objects go first: their teardown may still reach the context and the store.
  engine_.reset();
}

}  // namespace scenes
