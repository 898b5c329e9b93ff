#pragma once
// The phone's haptics: one global switch and the platform's standard patterns. A play while
// switched off does nothing. Every play that reaches the motor is recorded (pattern, time) for
// tests and the simulator, and reported on the engine log.
// Owned by the app (or the test harness) and provided to the engine as a service.

#include <cstdint>
#include <vector>

#include "platform/engine/EnumNames.h"

namespace engine {
class Engine;
}

namespace device {

enum class HapticPattern : int { MediumImpact = 0, HeavyImpact = 1, Success = 2, Failure = 3 };
inline constexpr engine::EnumName<HapticPattern> kHapticPatternNames[] = {
    {HapticPattern::MediumImpact, "MediumImpact"},
    {HapticPattern::HeavyImpact, "HeavyImpact"},
    {HapticPattern::Success, "Success"},
    {HapticPattern::Failure, "Failure"},
};
const char* ToString(HapticPattern p);

struct HapticPlay {
  HapticPattern pattern;
  double time;    // engine real time of the play, seconds
  int64_t frame;  // engine frame of the play
};

class Haptics {
 public:
  explicit Haptics(engine::Engine& engine) : engine_(engine) {}

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);

  // True when the pattern was played (haptics switched on).
  bool Play(HapticPattern pattern);

  const std::vector<HapticPlay>& plays() const { return plays_; }
  int Count(HapticPattern pattern) const;
  void ClearPlays() { plays_.clear(); }

 private:
  engine::Engine& engine_;
  bool enabled_ = true;
  std::vector<HapticPlay> plays_;
};

}  // namespace device
