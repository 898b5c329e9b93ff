/*
 * Plays a queue of finger steps, one per sampled frame, for a rig that polls it. The builder calls
 * append steps and return the source for chaining; Sample works on the front step and pops it when
 * done. Between steps the finger keeps its last state, also once the queue is empty.
 */
#include "platform/input/ScriptedInputSource.h"

#include <algorithm>

namespace input {

ScriptedInputSource& ScriptedInputSource::Press(engine::Vector2 at) {
  steps_.emplace_back(Kind::Press, at);
  plannedEnd_ = at;
  return *this;
}

ScriptedInputSource& ScriptedInputSource::MoveTo(engine::Vector2 to, int frames) {
  // At least one frame, since Sample divides by this count.
  steps_.emplace_back(Kind::Move, to, std::max(1, frames));
  plannedEnd_ = to;
  return *this;
}

// Press at (100, 100) followed by two drags of (50, 0) plans moves to (150, 100) and then (200,
// 100), before any frame has played.
ScriptedInputSource& ScriptedInputSource::Drag(engine::Vector2 delta, int frames) {
  // The target is resolved against where the finger will be when the step begins.
  return MoveTo(plannedEnd_ + delta, frames);
}

ScriptedInputSource& ScriptedInputSource::Hold(int frames) {
  if (frames > 0) steps_.emplace_back(Kind::Hold, engine::Vector2{}, frames);
  return *this;
}

ScriptedInputSource& ScriptedInputSource::Release() {
  steps_.emplace_back(Kind::Release);
  return *this;
}

ScriptedInputSource& ScriptedInputSource::WaitSeconds(double realSeconds) {
  Step s(Kind::WaitFor);
  s.seconds = realSeconds;
  steps_.push_back(s);
  return *this;
}

ScriptedInputSource& ScriptedInputSource::WaitUntil(double realTime) {
  Step s(Kind::WaitUntil);
  s.seconds = realTime;
  steps_.push_back(s);
  return *this;
}

ScriptedInputSource& ScriptedInputSource::Tap(engine::Vector2 at, int holdFrames) {
  return Press(at).Hold(holdFrames).Release();
}

void ScriptedInputSource::Clear() {
  steps_.clear();
  // The finger stays as it is, down or up, and the next Drag is measured from its present
  // position.
  plannedEnd_ = state_.position;
}

PointerSample ScriptedInputSource::Sample(const engine::Time& time) {
  // Waits that are already over take no frame of their own.
  while (!steps_.empty()) {
    Step& s = steps_.front();
    if (s.kind == Kind::WaitFor) {
      if (!s.begun) {
        s.begun = true;
        // The duration becomes a deadline: a wait of 1.5 seconds reached at time 10 ends at 11.5.
        s.seconds += time.unscaledTime;
        s.kind = Kind::WaitUntil;
      }
    }
    if (s.kind == Kind::WaitUntil) {
      // The small tolerance keeps rounding in the summed time from costing an extra frame.
      if (time.unscaledTime + 1e-9 >= s.seconds) {
        steps_.pop_front();
        continue;
      }
      return state_;
    }
    break;
  }
  if (steps_.empty()) return state_;

  Step& s = steps_.front();
  switch (s.kind) {
    case Kind::Press:
      state_.down = true;
      state_.position = s.v;
      steps_.pop_front();
      break;
    case Kind::Release:
      state_.down = false;
      steps_.pop_front();
      break;
    case Kind::Move: {
      if (!s.begun) {
        s.begun = true;
        s.from = state_.position;
        s.seconds = 0;  // frames done
      }
      s.seconds += 1;
      // A move from x = 0 to 90 over 3 frames gives 30, 60 and 90.
      float f = float(s.seconds) / float(s.frames);
      state_.position = s.from + (s.v - s.from) * f;
      if (s.seconds >= s.frames) {
        // Set to the exact target, so no rounding error carries into the next move.
        state_.position = s.v;
        steps_.pop_front();
      }
      break;
    }
    case Kind::Hold:
      if (--s.frames <= 0) steps_.pop_front();
      break;
    default:
      break;
  }
  return state_;
}

}  // namespace input
