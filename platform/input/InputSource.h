#pragma once
// Where the touch rig's finger comes from. The rig asks its source once per frame for the
// state of the primary finger; a scripted source serves tests and the bot, and the window's
// frontend implements it from SDL's touch and mouse events (frontend::SdlInput).

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

namespace input {

struct PointerSample {
  bool down = false;
  engine::Vector2 position;  // screen pixels, origin bottom-left
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // The finger as it is this frame. Called once per frame, at the start of the frame.
  virtual PointerSample Sample(const engine::Time& time) = 0;
  // Whether the phone's back button (Escape on a desktop) went down since the last call.
  // Asked once per frame, right after Sample.
  virtual bool TakeBackPress() { return false; }
};

}  // namespace input
