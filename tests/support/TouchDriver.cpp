/*
 * Plays queued finger gestures by running harness frames until the finger is idle.
 */
#include "tests/support/TouchDriver.h"

#include "platform/ui/RectTransform.h"
#include "tests/support/Harness.h"

namespace testing_support {

void TouchDriver::Play() {
  // The guard ends the loop if the finger never goes idle: 100000 frames is about 28 minutes of
  // clock time.
  for (int guard = 0; !finger_.idle() && guard < 100000; ++guard) harness_.RunFrames(1);
}

void TouchDriver::Tap(engine::Vector2 at, int holdFrames) {
  finger_.Tap(at, holdFrames);
  Play();
}

bool TouchDriver::TapObject(std::string_view name) {
  engine::GameObject* go = harness_.engine().Find(name);
  auto* rt = go ? go->GetComponent<ui::RectTransform>() : nullptr;
  if (!rt) return false;
  Tap(rt->screenRect().center());
  return true;
}

}  // namespace testing_support
