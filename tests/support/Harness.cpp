/*
 * Assembles an engine on a virtual clock with a fixed phone profile, then steps it frame by frame.
 * The constructor provides the services, adds the systems and keeps raw pointers to what the
 * engine owns. Waiting is measured on that clock, not the host's.
 */
#include "tests/support/Harness.h"

#include "platform/input/InputSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UISystem.h"

namespace testing_support {

namespace {
device::DeviceProfile TestPhone() {
  // A mid-range phone, the same on every machine so tests never depend on the host.
  device::DeviceProfile p;
  p.systemMemoryMB = 4096;
  p.graphicsMemoryMB = 1024;
  p.processorType = "ARM64 FP ASIMD AES";
  p.processorFrequencyMHz = 2000;
  p.processorCount = 8;
  p.deviceType = "Handheld";
  p.deviceModel = "Test Phone";
  p.deviceUniqueIdentifier = "a1b2c3d4e5f60718";
  p.supportsASTC6x6 = true;
  p.installerName = "com.android.vending";
  p.advertisingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
  return p;
}
}  // namespace

Harness::Harness(double frameSeconds) : device_(TestPhone()) {
  auto clock = std::make_unique<engine::VirtualClock>(frameSeconds);
  // Taken before the move below hands the clock to the engine; it is valid only while the engine
  // lives.
  clock_ = clock.get();
  engine_ = std::make_unique<engine::Engine>(std::move(clock));
  engine_->log().SetSink([this](engine::LogLevel, std::string_view line) { logLines_.emplace_back(line); });
  engine_->Provide<storage::SettingsStore>(&prefs_);
  engine_->Provide<device::Device>(&device_);
  engine_->AddSystem<device::DeviceSystem>(*engine_, device_);
  // Input first: the interface reads the pointer sampled in the same frame.
  input_ = &engine_->AddSystem<input::InputSystem>(*engine_);
  ui_ = &engine_->AddSystem<ui::UISystem>(*engine_, input_);
  tweens_ = &engine_->AddSystem<tween::TweenManager>(*engine_);
  haptics_ = std::make_unique<device::Haptics>(*engine_);
  engine_->Provide<device::Haptics>(haptics_.get());
  engine_->Provide<engine::Random>(&random_);
  touch_ = std::make_unique<TouchDriver>(*this, *input_->scripted());
}

Harness::~Harness() { ShutdownEngine(); }

void Harness::ShutdownEngine() {
  // The driver holds a reference obtained from the input system, so it goes first. A second call,
  // from the base destructor, finds both pointers empty and does nothing.
  touch_.reset();
  engine_.reset();
}

void Harness::RunFrames(int n) {
  for (int i = 0; i < n; ++i) engine_->RunFrame();
}

void Harness::RunSeconds(double seconds) {
  // The 1e-9 keeps rounding from costing an extra frame: 0.5 s at 60 frames a second takes 30
  // frames, not 31.
  double end = clock_->Now() + seconds - 1e-9;
  while (clock_->Now() < end) engine_->RunFrame();
}

bool Harness::RunUntil(const std::function<bool()>& pred, double maxSeconds) {
  double end = clock_->Now() + maxSeconds;
  // Tested before the first frame and again after the last, so a condition met on the final frame
  // still counts.
  while (!pred()) {
    if (clock_->Now() >= end) return false;
    engine_->RunFrame();
  }
  return true;
}

bool Harness::PressButton(std::string_view name) { return ui_->PressButton(name); }

bool Harness::LogContains(std::string_view text) const {
  for (auto& l : logLines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace testing_support
