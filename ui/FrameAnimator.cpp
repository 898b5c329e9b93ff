/*
 * Moves on by at most one picture per update and writes the sprite only when it differs.
 */
#include "ui/FrameAnimator.h"

#include "platform/ui/Image.h"

void FrameAnimator::Update() {
  if (frames.empty()) return;
  if (index < 0 || index >= int(frames.size())) index = 0;
  if (ui::Image* img = targetImage.get(); img && img->sprite != frames[size_t(index)]) img->sprite = frames[size_t(index)];
  // At 20 fps a picture lasts at least 0.05 seconds; any time beyond that is dropped.
  if (fps > 0 && elapsedTime >= 1 / fps) {
    ++index;
    elapsedTime = 0;
  }
  elapsedTime += time().deltaTime;
  if (index >= int(frames.size())) index = 0;
}
