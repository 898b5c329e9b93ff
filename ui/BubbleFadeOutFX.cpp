/*
 * Poses a looping set of images purely from elapsed time. OnEnable works out the stagger and
 * restarts the clock, Update turns the clock into an age for each bubble, and Pose turns that age
 * into scale and alpha.
 */
#include "ui/BubbleFadeOutFX.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"

namespace {
void SetSize(ui::Image& b, engine::Vector2 s) { b.transform().SetLocalScale({s.x, s.y, 1}); }
}  // namespace

void BubbleFadeOutFX::OnEnable() {
  running_ = false;
  if (bubbles.empty()) {
    engine().log().Warning("Bubbles array is not assigned or is empty.");
    return;
  }
  // Four bubbles with a lifetime of 2 start 0.5 seconds apart. An empty reference in the list
  // still takes up its turn.
  staggerDelay = bubbleLifeTime / float(bubbles.size());
  for (auto& b : bubbles)
    if (ui::Image* img = b.get()) SetSize(*img, bubbleStartSize);
  elapsed_ = 0;
  // A lifetime of zero or less never runs, which keeps the fmod in Update and the division in Pose
  // from using a zero divisor.
  running_ = bubbleLifeTime > 0;
}

// Bubble k starts at k × stagger and again every lifetime after that, so at any moment its
// age is the time since its latest start.
void BubbleFadeOutFX::Update() {
  if (!running_) return;
  elapsed_ += time().deltaTime;
  for (size_t k = 0; k < bubbles.size(); ++k) {
    ui::Image* img = bubbles[k].get();
    // With that same stagger of 0.5, at 3.2 seconds bubble 1 has 2.7 seconds behind it and so an
    // age of 0.7. A negative result means its first turn hasn't come.
    double since = elapsed_ - double(k) * staggerDelay;
    if (!img || since < 0) continue;
    Pose(*img, float(std::fmod(since, double(bubbleLifeTime))));
  }
}

void BubbleFadeOutFX::Pose(ui::Image& bubble, float age) const {
  float grown = tween::Evaluate(easeType, std::clamp(age / bubbleLifeTime, 0.0f, 1.0f));
  SetSize(bubble, {bubbleStartSize.x + (bubbleEndSize.x - bubbleStartSize.x) * grown,
                   bubbleStartSize.y + (bubbleEndSize.y - bubbleStartSize.y) * grown});
  // With a lifetime of 2 and a fade from 0.5, the fade runs from age 1 to 2, so a linear ease at
  // age 1.5 gives alpha 0.5. A fade of no length skips the division.
  float fadeStart = bubbleLifeTime * fadeBubbleFrom, fadeLength = bubbleLifeTime - fadeStart;
  float faded = age <= fadeStart ? 0.0f
                : fadeLength > 0 ? tween::Evaluate(easeType, std::clamp((age - fadeStart) / fadeLength, 0.0f, 1.0f))
                                 : 1.0f;
  bubble.SetAlpha(1 - faded);
}

void BubbleFadeOutFX::OnDisable() { running_ = false; }
