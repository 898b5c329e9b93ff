#pragma once
// Easing curves: map a tween's linear progress 0..1 to the eased progress.

namespace tween {

enum class Ease {
  Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  OutBack, InBack, OutBounce, OutElastic
};

float Evaluate(Ease ease, float t);

}  // namespace tween
