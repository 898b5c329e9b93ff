#pragma once
// Frame time of one engine, and the clocks that drive it. The window runs on the wall clock;
// tests and the simulator run on a virtual clock that never sleeps, so a minute of play costs
// only its computation.

#include <chrono>
#include <cstdint>

namespace engine {

struct Time {
  float deltaTime = 0;           // scaled seconds of this frame
  float unscaledDeltaTime = 0;   // real seconds of this frame
  double time = 0;               // scaled seconds since start
  double unscaledTime = 0;       // real seconds since start
  float timeScale = 1;           // written by game code; 0 freezes scaled time
  float fixedDeltaTime = 0.02f;  // physics step, in scaled seconds
  float maximumDeltaTime = 1.0f / 3.0f;  // a long hitch counts as at most this much
  int64_t frameCount = 0;
  double realtimeSinceStartup() const { return unscaledTime; }
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds elapsed since the previous call (the first call measures from construction).
  virtual double NextFrameSeconds() = 0;
  // Real seconds since the clock started, as the services' event log reports them.
  virtual double Now() const = 0;
};

class WallClock final : public Clock {
 public:
  WallClock() : start_(std::chrono::steady_clock::now()), last_(start_) {}
  double NextFrameSeconds() override {
    auto now = std::chrono::steady_clock::now();
    double d = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return d;
  }
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_, last_;
};

// Each frame lasts `frameSeconds` exactly.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double frameSeconds = 1.0 / 60.0) : frame_(frameSeconds) {}
  double NextFrameSeconds() override {
    now_ += frame_;
    return frame_;
  }
  double Now() const override { return now_; }
  void SetFrameSeconds(double s) { frame_ = s; }
  double frameSeconds() const { return frame_; }

 private:
  double frame_;
  double now_ = 0;
};

}  // namespace engine
