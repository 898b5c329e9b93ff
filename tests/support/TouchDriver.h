#pragma once
// Drives the touch rig's scripted finger from a test: queue a gesture, then run the frames it
// needs. Positions are screen pixels (origin bottom-left).

#include <string_view>

#include "platform/engine/Math.h"
#include "platform/input/ScriptedInputSource.h"

namespace testing_support {

class Harness;

class TouchDriver {
 public:
  TouchDriver(Harness& harness, input::ScriptedInputSource& finger) : harness_(harness), finger_(finger) {}

  input::ScriptedInputSource& finger() { return finger_; }

  // Queue only; the frames run later (RunFrames, or Play).
  TouchDriver& Press(engine::Vector2 at) { finger_.Press(at); return *this; }
  TouchDriver& Drag(engine::Vector2 delta, int frames = 1) { finger_.Drag(delta, frames); return *this; }
  TouchDriver& MoveTo(engine::Vector2 to, int frames = 1) { finger_.MoveTo(to, frames); return *this; }
  TouchDriver& Hold(int frames) { finger_.Hold(frames); return *this; }
  TouchDriver& Release() { finger_.Release(); return *this; }

  // Runs frames until every queued step has played (the last step's frame included).
  void Play();
  // Press and release at a point, with the frames they take.
  void Tap(engine::Vector2 at, int holdFrames = 0);
  // Taps the centre of the named active object's rectangle; false when there is none.
  bool TapObject(std::string_view name);

 private:
  Harness& harness_;
  input::ScriptedInputSource& finger_;
};

}  // namespace testing_support
