#pragma once
// The test harness: a real engine on a virtual clock (60 frames a second, never sleeping),
// with the in-memory settings stores and a device profile provided to it, and ways to run
// it frame by frame, for some seconds, or until something holds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/storage/SettingsStore.h"

namespace testing_support {

class Harness {
 public:
  explicit Harness(double frameSeconds = 1.0 / 60.0);
  ~Harness();

  engine::Engine& engine() { return *engine_; }
  engine::VirtualClock& clock() { return *clock_; }
  engine::Time& time() { return engine_->time(); }
  storage::MemorySettingsStore& prefs() { return prefs_; }            // the game's store
  storage::MemorySettingsStore& defaultPrefs() { return defaultPrefs_; }  // the platform's default one
  device::Device& device() { return device_; }

  void RunFrames(int n);
  // Runs frames until `seconds` of real (unscaled) time have passed.
  void RunSeconds(double seconds);
  // Runs frames until `pred` holds, for at most `maxSeconds` of real time; true when it held.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 60.0);

  // Log lines written while the harness ran, newest last.
  const std::vector<std::string>& logLines() const { return logLines_; }
  bool LogContains(std::string_view text) const;

 private:
  engine::VirtualClock* clock_;
  std::unique_ptr<engine::Engine> engine_;
  storage::MemorySettingsStore prefs_;
  storage::MemorySettingsStore defaultPrefs_;
  device::Device device_;
  std::vector<std::string> logLines_;
};

}  // namespace testing_support
