#pragma once
// A whole game run outside the tests: the engine on a clock, the device, the save on disk,
// the platform's systems (input, interface, tweens, animation, rendering data, audio,
// haptics, a seeded random source), the outside services and ad networks (their event log in
// the data directory; a full-screen ad pauses the engine until it closes) and the game context
// with every scene registered. The host picks the back-end behind each outside seam (services,
// ad networks, the device's system calls, haptics): the simulated ones and the desktop's unless
// its options name others, as a phone build does. `archery play` and `archery sim` both run the
// game through one of these. The host holds the data folder for its lifetime (a
// second game on the same folder is refused before it opens the save) and tells its command
// whether the save kept every write.

#include <functional>
#include <memory>
#include <string>

#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/Services.h"
#include "platform/storage/DataFolderLock.h"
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
    // The back-ends behind the outside seams; an empty one keeps the simulated or desktop one.
    struct Backends {
      sdk::ServiceProviderFactory services;
      sdk::AdNetworkProviderFactory adNetworks;
      std::function<std::unique_ptr<device::DevicePlatform>(const device::DeviceProfile&)> device;
      std::function<std::unique_ptr<device::HapticsBackend>()> haptics;
    } backends;
  };
  // Throws std::runtime_error naming the problem when the content is broken, when the save
  // cannot be opened, and (as storage::DataFolderInUse) when another game holds the data folder.
  GameHost(const Options& options, content::Content content);
  ~GameHost();

  engine::Engine& engine() { return *engine_; }
  GameContext& game() { return *game_; }
  device::Device& device() { return device_; }
  storage::SettingsStore& prefs() { return prefs_; }
  storage::SettingsStore& defaultPrefs() { return defaultPrefs_; }
  sdk::Services& services() { return *services_; }
  sdk::AdNetworks& adNetworks() { return *ads_; }
  // Loads scene 0 at the end of the next frame.
  void Boot() { engine_->LoadScene(0); }
  // Whether a read or write of the save failed for good during the run (the game went on, but
  // progress may be missing), and a one-line account of it for the command to print.
  bool storeFailed() const { return db_.writeFailures() > 0 || db_.readFailures() > 0; }
  std::string storeError() const;

  // The content of `folder` (default: content::DefaultFolder()), checked; throws with every
  // problem listed when it is broken.
  static content::Content LoadCheckedContent(const std::string& folder = content::DefaultFolder());

 private:
  device::Device device_;
  storage::DataFolderLock lock_;  // before the save: nothing is opened while another game runs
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
