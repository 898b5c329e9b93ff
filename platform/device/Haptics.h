#pragma once
// The phone's haptics: one global switch and the platform's standard patterns. A play while
// switched off does nothing. Every play that reaches the back-end is recorded (pattern, time)
// for tests and the simulator, and reported on the engine log. The back-end drives the motor:
// a phone build's vibrator through JNI; on the desktop DesktopHaptics, which hands each play to
// whoever wants to feel it (the window nudges its camera).
// Owned by the app (or the test harness) and provided to the engine as a service.

#include <cstdint>
#include <functional>
#include <memory>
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

// What plays a pattern on the device. Main thread.
class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  virtual void Play(HapticPattern pattern) = 0;
};

// The desktop's motor: nothing to shake but the picture. `felt` (set by the window) gets every
// play; without it a play only counts.
class DesktopHaptics final : public HapticsBackend {
 public:
  void Play(HapticPattern pattern) override {
    ++played_;
    if (felt) felt(pattern);
  }
  int played() const { return played_; }
  std::function<void(HapticPattern)> felt;

 private:
  int played_ = 0;
};

class Haptics {
 public:
  // `backend`: the motor; null picks DesktopHaptics.
  explicit Haptics(engine::Engine& engine, std::unique_ptr<HapticsBackend> backend = nullptr);
  HapticsBackend& backend() { return *backend_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);

  // True when the pattern was played (haptics switched on).
  bool Play(HapticPattern pattern);

  const std::vector<HapticPlay>& plays() const { return plays_; }
  int Count(HapticPattern pattern) const;
  void ClearPlays() { plays_.clear(); }

 private:
  engine::Engine& engine_;
  std::unique_ptr<HapticsBackend> backend_;
  bool enabled_ = true;
  std::vector<HapticPlay> plays_;
};

}  // namespace device
