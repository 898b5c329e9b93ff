#include "scenes/GameHost.h"

#include <cstdio>
#include <filesystem>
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
  // The cross-file checks only mean something for a folder that loaded.
  bool noFolder = !errors.empty() && errors.front().field == "(folder)";
  if (!noFolder) content::Validate(c, errors);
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
  // Without a file of its own the game takes the content folder's services.json.
  std::string servicesFile = options.servicesFile;
  if (servicesFile.empty() && !content.folder.empty() && std::filesystem::exists(content.folder + "/services.json"))
    servicesFile = content.folder + "/services.json";
  sdk::ServicesConfig services =
      servicesFile.empty() ? sdk::ServicesConfig::Default() : sdk::ServicesConfig::Load(servicesFile);
  // The store and privacy links are the content's (game.json), which the SDK manager opens;
  // they win over any a services file still names.
  for (auto [from, to] : {std::pair{&content.links.rateUs, &services.rateUsLink},
                          std::pair{&content.links.moreGames, &services.moreGamesLink},
                          std::pair{&content.links.privacyPolicy, &services.privacyPolicyLink}})
    if (!from->empty()) *to = *from;
  services_ = std::make_unique<sdk::Services>(std::move(services), defaultPrefs_, options.dataDir);
  ads_ = std::make_unique<sdk::AdNetworks>(*services_, &device_);
  engine_->Provide<sdk::Services>(services_.get());
  engine_->Provide<sdk::AdNetworks>(ads_.get());
  // A full-screen ad pauses the game until it closes, as on a phone.
  sdk::PauseBehindFullScreenAds(*engine_, *ads_);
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
  ads_->SetScreenCoverListener({});
  engine_.reset();
}

}  // namespace scenes
