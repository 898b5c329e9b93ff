#pragma once
// A whole game run outside the tests: the engine on a clock, the device, the save on disk,
// the platform's systems (input, interface, tweens, animation, rendering data, audio,
// haptics, a seeded random source) and the game context with every scene registered.
// the simulated outside services and ad networks (their event log in the data directory),
// `archery play` and `archery sim` both run the game through one of these.

#include <memory>
#include <string>

#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/Services.h"
#include "platform/storage/SqliteSettingsStore.h"
#include "scenes/GameContext.h"

namespace scenes {

// Adds the platform's engine systems in the order the frame needs them (input before the
// interface that reads it) and provides haptics and the random source.
void InstallPlatform(engine::Engine& engine, device::Haptics& haptics, engine::Random& random);

class GameHost {
 public:
  struct Options {
    std::string dataDir;
    device::DeviceProfile device = device::DeviceProfile::FromHost();
    bool virtualClock = true;
    uint64_t seed = 1;
    // The simulated outside services and ad networks; empty: services.json of the content folder.
    std::string servicesFile;
  };
  // Throws std::runtime_error naming the problem when the content is broken.
  GameHost(const Options& options, content::Content content);
  ~GameHost();

  engine::Engine& engine() { return *engine_; }
  GameContext& game() { return *game_; }
  device::Device& device() { return device_; }
  storage::SettingsStore& prefs() { return prefs_; }
  storage::SettingsStore& defaultPrefs() { return defaultPrefs_; }
  sdk::Services& services() { return *services_; }
  sdk::AdNetworks& adNetworks() { return *ads_; }
  // Problems the save reported after it opened (failed writes).
  int storageProblems() const { return storageProblems_; }
  // Loads scene 0 at the end of the next frame.
  void Boot() { engine_->LoadScene(0); }

  // The content of `folder` (default: content::DefaultFolder()), checked; throws with every
  // problem listed when it is broken.
  static content::Content LoadCheckedContent(const std::string& folder = content::DefaultFolder());

 private:
  device::Device device_;
  int storageProblems_ = 0;
  storage::SqliteDatabase db_;
  storage::SqliteSettingsStore prefs_;
  storage::SqliteSettingsStore defaultPrefs_;
  std::unique_ptr<sdk::Services> services_;
  std::unique_ptr<sdk::AdNetworks> ads_;  // after the services: it goes first
  std::unique_ptr<engine::Engine> engine_;
  engine::Random random_;
  std::unique_ptr<device::Haptics> haptics_;
  std::unique_ptr<GameContext> game_;
};

}  // namespace scenes
