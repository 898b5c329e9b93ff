/*
 * Checks UI tweens by running them frame by frame in a test engine and reading the widgets
 * afterwards. One test measures when a fill passes its half and its end in real time under
 * different time scales. The others check the end values of several tweens run together, and that
 * a kill aimed at one game object leaves its neighbour's tween running.
 */
#include <gtest/gtest.h>

#include "platform/tween/TweenManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UITweens.h"
#include "tests/support/Harness.h"

namespace {

using testing_support::Harness;

struct FillCase {
  const char* name;
  float timeScale;
  bool unscaled;
  double halfAt;   // real seconds when the bar is half full (-1: never)
  double fullAt;   // real seconds when it is full (-1: never within the run)
};

TEST(FillTween, ReachesItsValueOnTheRightClock) {
  // Expected times are tween time divided by the scale: half of the one-second fill at 0.25 comes
  // at 0.5 / 0.25 = 2.0 real seconds. Unscaled rows ignore the scale.
  const std::vector<FillCase> cases = {
      {"normal", 1, false, 0.5, 1.0},
      {"slow motion", 0.25f, false, 2.0, 4.0},
      {"paused", 0, false, -1, -1},
      {"paused but unscaled", 0, true, 0.5, 1.0},
      {"slow and unscaled", 0.1f, true, 0.5, 1.0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
    auto& bar = ui::CreateImage(h.engine(), "Bar", canvas.gameObject());
    bar.SetFillAmount(0);
    h.time().timeScale = c.timeScale;
    bool done = false;
    ui::FillTo(bar, 1, 1).SetEase(tween::Ease::Linear).SetUpdate(c.unscaled).OnComplete([&] { done = true; });
    double halfSeen = -1, fullSeen = -1;
    // Five seconds outlasts the slowest case, which ends at 4.0; the small margin keeps rounding
    // in the summed clock from adding a frame.
    while (h.time().unscaledTime < 5 - 1e-9) {
      h.RunFrames(1);
      // The -1 start value latches the first frame only, and the slack accepts a fill that rounds
      // to just under half.
      if (halfSeen < 0 && bar.fillAmount() >= 0.5f - 1e-4f) halfSeen = h.time().unscaledTime;
      if (fullSeen < 0 && done) fullSeen = h.time().unscaledTime;
    }
    if (c.halfAt < 0) {
      EXPECT_EQ(bar.fillAmount(), 0);
      EXPECT_FALSE(done);
    } else {
      EXPECT_NEAR(halfSeen, c.halfAt, 1.5 / 60);
      EXPECT_NEAR(fullSeen, c.fullAt, 1.5 / 60);
      EXPECT_EQ(bar.fillAmount(), 1);
    }
  }
}

TEST(WidgetTweens, FadesMovesAndSizesLandOnTheirEnds) {
  Harness h;
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
  auto& img = ui::CreateImage(h.engine(), "Img", canvas.gameObject(), {0, 0}, {100, 100});
  auto& group = canvas.gameObject().AddComponent<ui::CanvasGroup>();
  auto* rt = img.GetComponent<ui::RectTransform>();
  ui::FadeTo(img, 0.2f, 0.5f);
  ui::FadeTo(group, 0, 0.5f);
  ui::AnchorMoveYTo(*rt, 300, 0.5f);
  ui::SizeTo(*rt, {40, 60}, 0.5f);
  h.RunSeconds(0.6);
  EXPECT_FLOAT_EQ(img.color.a, 0.2f);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  // The group sits on the parent canvas, so its zero alpha hides the image although the image's
  // own alpha is 0.2.
  EXPECT_FLOAT_EQ(img.renderedAlpha(), 0);
  EXPECT_EQ(rt->anchoredPosition(), (engine::Vector2{0, 300}));
  EXPECT_EQ(rt->sizeDelta(), (engine::Vector2{40, 60}));
  EXPECT_EQ(h.tweens().activeCount(), 0);
}

TEST(WidgetTweens, KillingByObjectStopsItsWidgetTweens) {
  Harness h;
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
  auto& bubble = ui::CreateImage(h.engine(), "Bubble", canvas.gameObject());
  auto& other = ui::CreateImage(h.engine(), "Other", canvas.gameObject());
  ui::FadeTo(bubble, 0, 1);
  ui::SizeTo(*bubble.GetComponent<ui::RectTransform>(), {0, 0}, 1);
  ui::FadeTo(other, 0, 1);
  h.RunFrames(1);
  // The fade acts on the image and the resize on its RectTransform, yet both count because they
  // share a game object.
  EXPECT_EQ(h.tweens().Kill(bubble.gameObject()), 2);
  float a = bubble.color.a;
  h.RunSeconds(1.1);
  EXPECT_EQ(bubble.color.a, a);
  EXPECT_EQ(other.color.a, 0);
}

}  // namespace
