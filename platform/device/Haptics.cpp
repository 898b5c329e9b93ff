/*
 * Gates each requested pattern on one switch and records it before handing it to the motor.
 */
#include "platform/device/Haptics.h"

#include <string>

#include "platform/engine/Engine.h"

namespace device {

const char* ToString(HapticPattern p) { return engine::NameOf(kHapticPatternNames, p, "Unknown"); }

// A null back-end is replaced here, so backend_ can be dereferenced without a check.
Haptics::Haptics(engine::Engine& engine, std::unique_ptr<HapticsBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<DesktopHaptics>()) {}

void Haptics::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  engine_.log().Info(value ? "Haptics: switched on" : "Haptics: switched off");
}

bool Haptics::Play(HapticPattern pattern) {
  if (!enabled_) return false;
  // Recorded before the back-end runs, so a `felt` callback that reads plays() already finds this
  // play.
  plays_.push_back({pattern, engine_.time().unscaledTime, engine_.time().frameCount});
  backend_->Play(pattern);
  engine_.log().Info(std::string("Haptics: ") + ToString(pattern));
  return true;
}

int Haptics::Count(HapticPattern pattern) const {
  int n = 0;
  for (auto& p : plays_) n += p.pattern == pattern;
  return n;
}

}  // namespace device
