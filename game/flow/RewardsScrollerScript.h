#pragma once
// The win screen's multiplier scroller: a needle sweeps over 2x..5x; the claim freezes it and
// GameManager pays the level's coins times the multiplier under the needle after a video.

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

class GameManager;
namespace ui {
class Text;
class Button;
}  // namespace ui
namespace audio {
class AudioSource;
}
namespace anim {
class Animator;
}

class RewardsScrollerScript final : public engine::Component {
 public:
  engine::Ref<GameManager> gameManager;
  int32_t MultiValue = 1;
  engine::Ref<ui::Text> MultiValueText2x, MultiValueText3x, MultiValueText4x, MultiValueText5x;
  engine::Ref<ui::Text> ClaimBtnValueText2x, ClaimBtnValueText3x, ClaimBtnValueText4x, ClaimBtnValueText5x;
  engine::Ref<audio::AudioSource> audioSrc;
  audio::AudioClipPtr tickSfx;
  engine::Ref<anim::Animator> ScrollerAnimator;
  int32_t TotalKillsRewards = 0;

  void MultiEvent_2() { ShowValue(2); }
  void MultiEvent_3() { ShowValue(3); }
  void MultiEvent_4() { ShowValue(4); }
  void MultiEvent_5() { ShowValue(5); }
  void ShowValue(int MultiValueX);
  void OnBtnGiveRewardShow(ui::Button* ClaimBtnUsed);

  void Start() override;
  bool OnAnimationEvent(const std::string& handler, const std::string& argument) override;
};
