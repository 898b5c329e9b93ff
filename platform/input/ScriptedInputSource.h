#pragma once
// A finger driven by a queue of steps: press at a point, drag by a delta over some frames,
// hold, release, and waits for frames or seconds of real time. Each step that touches the
// finger takes at least one frame, so a press and a release always land on different frames.
// Tests and the bot fill the queue; the rig plays one step per frame.

#include <deque>

#include "platform/input/InputSource.h"

namespace input {

class ScriptedInputSource final : public InputSource {
 public:
  ScriptedInputSource& Press(engine::Vector2 at);            // finger down at `at` (one frame)
  ScriptedInputSource& MoveTo(engine::Vector2 to, int frames = 1);  // while down or up
  ScriptedInputSource& Drag(engine::Vector2 delta, int frames = 1);  // in equal steps
  ScriptedInputSource& Hold(int frames);                     // unchanged for `frames`
  ScriptedInputSource& Release();                            // finger up (one frame)
  ScriptedInputSource& WaitFrames(int frames) { return Hold(frames); }
  ScriptedInputSource& WaitSeconds(double realSeconds);      // counted from when the step is reached
  ScriptedInputSource& WaitUntil(double realTime);           // absolute engine real time
  // Press, hold for `holdFrames` frames after the press frame, release.
  ScriptedInputSource& Tap(engine::Vector2 at, int holdFrames = 0);
  // The back button, reported on the next frame (whatever the finger's steps do).
  ScriptedInputSource& PressBack() {
    backPressed_ = true;
    return *this;
  }
  void Clear();

  bool idle() const { return steps_.empty(); }
  const PointerSample& current() const { return state_; }

  PointerSample Sample(const engine::Time& time) override;
  bool TakeBackPress() override {
    bool pressed = backPressed_;
    backPressed_ = false;
    return pressed;
  }

 private:
  enum class Kind { Press, Move, Hold, Release, WaitFor, WaitUntil };
  struct Step {
    explicit Step(Kind k, engine::Vector2 target = {}, int n = 1) : kind(k), v(target), frames(n) {}
    Kind kind;
    engine::Vector2 v;  // press point, or move target
    int frames = 1;
    double seconds = 0;
    bool begun = false;
    engine::Vector2 from;
  };
  std::deque<Step> steps_;
  PointerSample state_;
  bool backPressed_ = false;
  engine::Vector2 plannedEnd_;  // where the finger will be once the queue has played
};

}  // namespace input
