#pragma once
// A seamless stream of bubbles: one bubble starts every lifetime / count seconds, grows from
// its start size to its end size over its lifetime and fades out over the last part of it, so
// the pictures take turns without a gap. Runs while its object is enabled, on game time. The
// stream is worked out from the time since it started, so a running stream allocates nothing
// (it sits on idle menus).

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/Ease.h"

namespace ui {
class Image;
}

class BubbleFadeOutFX final : public engine::Component {
 public:
  std::vector<engine::Ref<ui::Image>> bubbles;
  tween::Ease easeType = tween::Ease::Linear;
  engine::Vector2 bubbleStartSize{0, 0};
  engine::Vector2 bubbleEndSize{1, 1};
  float bubbleLifeTime = 2;
  float fadeBubbleFrom = 0.5f;  // fraction of the life after which the fade starts
  float staggerDelay = 0;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  // One bubble `age` seconds into its life.
  void Pose(ui::Image& bubble, float age) const;
  bool running_ = false;
  double elapsed_ = 0;  // since the stream started
};
