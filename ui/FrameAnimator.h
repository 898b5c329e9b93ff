#pragma once
// A sprite flip-book: shows its frames in turn at `fps` pictures a second of game time,
// wrapping after the last.

#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace ui {
class Image;
}

class FrameAnimator final : public engine::Component {
 public:
  engine::Ref<ui::Image> targetImage;
  std::vector<std::string> frames;  // sprite names
  float fps = 20;
  int index = 0;
  float elapsedTime = 0;

  void Update() override;
};
