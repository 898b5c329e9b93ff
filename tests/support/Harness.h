#pragma once
// The test harness: a real engine on a virtual clock (60 frames a second, never sleeping),
// with the in-memory settings stores and a device profile provided to it, and ways to run
// it frame by frame, for some seconds, or until something holds. The engine also gets the
// touch rig (driven by a scripted finger), the user interface's system, the tween manager,
// haptics and a seeded random source.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/storage/SettingsStore.h"
#include "tests/support/TouchDriver.h"

namespace input {
class InputSystem;
}
namespace ui {
class UISystem;
}
namespace tween {
class TweenManager;
}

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
  device::Haptics& haptics() { return *haptics_; }
  engine::Random& random() { return random_; }  // seeded the same for every test
  input::InputSystem& input() { return *input_; }
  ui::UISystem& uiSystem() { return *ui_; }
  tween::TweenManager& tweens() { return *tweens_; }
  TouchDriver& touch() { return *touch_; }
  // Presses the named button as a finger would (see ui::UISystem::PressButton); the listeners
  // run during the call. False when the press is ignored.
  bool PressButton(std::string_view name);

  void RunFrames(int n);
  // Runs frames until `seconds` of the clock's real time have passed (they pass while the game
  // is paused too, when its unscaled time stands still).
  void RunSeconds(double seconds);
  // Runs frames until `pred` holds, for at most `maxSeconds` of the clock's time; true when it held.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 60.0);

  // Log lines written while the harness ran, newest last.
  const std::vector<std::string>& logLines() const { return logLines_; }
  bool LogContains(std::string_view text) const;

 protected:
  // Destroys every object of the engine (with their callbacks) and then the engine. A derived
  // harness calls it first in its destructor, so no component outlives what it refers to.
  void ShutdownEngine();

 private:
  engine::VirtualClock* clock_;
  // Declared before the engine so they outlive components that use them while it shuts down.
  std::unique_ptr<device::Haptics> haptics_;
  engine::Random random_{20240611};
  storage::MemorySettingsStore prefs_;
  storage::MemorySettingsStore defaultPrefs_;
  device::Device device_;
  std::vector<std::string> logLines_;
  std::unique_ptr<engine::Engine> engine_;
  input::InputSystem* input_ = nullptr;
  ui::UISystem* ui_ = nullptr;
  tween::TweenManager* tweens_ = nullptr;
  std::unique_ptr<TouchDriver> touch_;
};

}  // namespace testing_support
