#include "scenes/GameHost.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/json/JsonInput.h"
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

namespace {

// The services file named, or else the content's services.json, or else the shipped values.
sdk::ServicesConfig ContentServices(const std::string& file, const content::Content& content) {
  if (!file.empty()) return sdk::ServicesConfig::Load(file);
  if (!content.files && content.folder.empty()) return sdk::ServicesConfig::Default();
  const files::FileSource& source = content.Files();
  if (!source.Exists("services.json")) return sdk::ServicesConfig::Default();
  std::string text;
  files::ReadResult read = source.Read("services.json", jsonin::kSettingsLimits.maxBytes, text);
  if (!read) throw sdk::ServicesConfigError(source.Where("services.json") + ": " + read.problem);
  return sdk::ServicesConfig::FromJson(text, "services.json");
}

}  // namespace

GameHost::GameHost(const Options& options, content::Content content)
    : device_(options.device, options.backends.device ? options.backends.device(options.device) : nullptr),
      lock_(options.dataDir),
      db_(storage::PrefsPath(options.dataDir)),
      prefs_(db_, storage::SqliteSettingsStore::kGame),
      defaultPrefs_(db_, storage::SqliteSettingsStore::kDefault) {
  std::unique_ptr<engine::Clock> clock;
  if (options.virtualClock) clock = std::make_unique<engine::VirtualClock>(1.0 / 60.0);
  else clock = std::make_unique<engine::WallClock>();
  engine_ = std::make_unique<engine::Engine>(std::move(clock));
  random_.Seed(options.seed);
  haptics_ = std::make_unique<device::Haptics>(*engine_,
                                               options.backends.haptics ? options.backends.haptics() : nullptr);
  engine_->Provide<storage::SettingsStore>(&prefs_);
  engine_->Provide<device::Device>(&device_);
  engine_->AddSystem<device::DeviceSystem>(*engine_, device_);
  // A phone's (or the window's) low-memory report reaches the device's handlers.
  engine::AppLifecycle::Of(*engine_).onLowMemory = [this] { device_.RaiseLowMemory(); };
  // Throws sdk::ServicesConfigError naming the file and the field when the file is broken.
  // Without a file of its own the game takes the services.json of its content.
  sdk::ServicesConfig services = ContentServices(options.servicesFile, content);
  // The store and privacy links are the content's (game.json), which the SDK manager opens;
  // they win over any a services file still names.
  for (auto [from, to] : {std::pair{&content.links.rateUs, &services.rateUsLink},
                          std::pair{&content.links.moreGames, &services.moreGamesLink},
                          std::pair{&content.links.privacyPolicy, &services.privacyPolicyLink}})
    if (!from->empty()) *to = *from;
  services_ = std::make_unique<sdk::Services>(std::move(services), defaultPrefs_, options.dataDir,
                                              options.backends.services);
  ads_ = std::make_unique<sdk::AdNetworks>(*services_, &device_,
                                           sdk::AdNetworksConfig::FromServices(services_->config()),
                                           options.backends.adNetworks);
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
