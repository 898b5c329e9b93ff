#include "ui/BubbleFadeOutFX.h"

#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITweens.h"

namespace {
void SetSize(ui::Image& b, engine::Vector2 s) { b.transform().SetLocalScale({s.x, s.y, 1}); }
}  // namespace

void BubbleFadeOutFX::OnEnable() {
  if (bubbles.empty()) {
    engine().log().Warning("Bubbles array is not assigned or is empty.");
    return;
  }
  staggerDelay = bubbleLifeTime / float(bubbles.size());
  for (auto& b : bubbles)
    if (ui::Image* img = b.get()) SetSize(*img, bubbleStartSize);
  StartLoop();
}

void BubbleFadeOutFX::StartLoop() {
  if (loop_) loop_.Kill();
  loop_ = tween::NewSequence(engine());
  engine::Ref<BubbleFadeOutFX> self(this);
  for (auto& b : bubbles) {
    engine::Ref<ui::Image> bubble = b;
    loop_.AppendCallback([self, bubble] {
      BubbleFadeOutFX* me = self.get();
      ui::Image* img = bubble.get();
      if (me && img) me->Animate(*img);
    });
    loop_.AppendInterval(staggerDelay);
  }
  loop_.SetLoops(-1).SetTarget(this);
}

void BubbleFadeOutFX::Animate(ui::Image& bubble) {
  if (auto* tweens = engine().GetSystem<tween::TweenManager>()) {
    tweens->Kill(&bubble);
    tweens->Kill(&bubble.transform());
  }
  bubble.SetAlpha(1);
  SetSize(bubble, bubbleStartSize);
  tween::ScaleTo(bubble.transform(), {bubbleEndSize.x, bubbleEndSize.y, 1}, bubbleLifeTime).SetEase(easeType);
  ui::FadeTo(bubble, 0, bubbleLifeTime * (1 - fadeBubbleFrom))
      .SetDelay(bubbleLifeTime * fadeBubbleFrom)
      .SetEase(easeType);
}

void BubbleFadeOutFX::StopAll() {
  if (loop_) loop_.Kill();
  loop_ = {};
  if (auto* tweens = engine().GetSystem<tween::TweenManager>())
    for (auto& b : bubbles)
      if (ui::Image* img = b.get()) {
        tweens->Kill(img);
        tweens->Kill(&img->transform());
      }
}

void BubbleFadeOutFX::OnDisable() { StopAll(); }
