/*
 * Checks tweens, sequences and easing curves by stepping a harness's virtual clock to chosen times
 * and comparing the values, callbacks and counts found there. The fixture holds one float and
 * builds linear tweens on it, so an expected value is a plain fraction of the way between two
 * ends. Times are absolute seconds on the engine's unscaled clock, so each step of a test carries
 * on from the one before.
 */
#include <gtest/gtest.h>

#include "platform/tween/Tweens.h"
#include "tests/support/Harness.h"

namespace {

using testing_support::Harness;
using tween::Ease;
using tween::LoopType;

// A value to tween and a clock-free way to read it, on a harness at 60 frames a second.
struct Tweening : ::testing::Test {
  Harness h;
  float value = 0;
  tween::Tween Value(float to, float duration) {
    return tween::To(h.engine(), [this] { return value; }, [this](float v) { value = v; }, to, duration)
        .SetEase(Ease::Linear);
  }
  // Takes a moment, not a duration: At(0.5) followed by At(1.0) runs half a second more, and a
  // moment already reached runs no frame.
  void At(double seconds) {
    while (h.time().unscaledTime < seconds - 1e-9) h.RunFrames(1);
  }
};

TEST_F(Tweening, StartsFromTheValueItFindsAfterItsDelay) {
  // The delay ends at 0.5 s and the tween then covers 4 to 10 in one second, so at 1.0 s it is
  // halfway, at 4 + 6 * 0.5 = 7. Had it read its start when created, it would have begun at 0.
  Value(10, 1).SetDelay(0.5f);
  value = 4;  // changed before the tween starts: the tween starts from here
  At(0.5);
  EXPECT_FLOAT_EQ(value, 4);
  At(1.0);
  EXPECT_NEAR(value, 7, 1e-4);
  At(1.5);
  EXPECT_FLOAT_EQ(value, 10);
}

TEST_F(Tweening, SequenceRunsItsPartsInOrder) {
  std::vector<std::string> log;
  // The label is copied into the callback, but the time is read when the callback runs, so the log
  // shows when each part really fired.
  auto mark = [&](std::string what) {
    return [&log, what, this] {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%s@%.2f", what.c_str(), h.time().unscaledTime);
      log.push_back(buf);
    };
  };
  float other = 0;
  // Append adds a part at the end so far, Join starts one beside the part last appended, and
  // Insert places one at a set time. The first tween fills 0 to 0.5 s with the joined one ending
  // at 0.25, the interval reaches 0.75, and the last tween ends at 1.25. The inserted call waits
  // 0.1 s from 0.1, so it fires at 0.2.
  auto seq = tween::NewSequence(h.engine());
  seq.AppendCallback(mark("begin"));
  seq.Append(Value(1, 0.5f).OnComplete(mark("a")));
  seq.Join(tween::To(h.engine(), [&] { return other; }, [&](float v) { other = v; }, 1, 0.25f).OnComplete(mark("joined")));
  seq.AppendInterval(0.25f);
  seq.AppendCallback(mark("after interval"));
  seq.Append(Value(0, 0.5f).OnComplete(mark("b")));
  seq.Insert(0.1f, tween::DelayedCall(h.engine(), 0.1f, mark("inserted")));
  seq.OnComplete(mark("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  At(0.75);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_FLOAT_EQ(other, 1);
  At(1.0);
  // The last tween runs from 1 to 0 between 0.75 and 1.25 s, so this is its middle.
  EXPECT_NEAR(value, 0.5f, 1e-4);
  At(1.5);
  // The opening callback shows 0.02 because it runs in the first frame, at 1/60 s, rounded to two
  // places.
  EXPECT_EQ(log, (std::vector<std::string>{"begin@0.02", "inserted@0.20", "joined@0.25", "a@0.50",
                                           "after interval@0.75", "b@1.25", "done@1.25"}));
  EXPECT_EQ(h.engine().errorCount(), 0);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  std::vector<std::pair<double, float>> samples;  // real seconds, value
  int completes;
};

TEST_F(Tweening, LoopsRestartOrComeBack) {
  // A pass lasts 0.5 s, so 0.25, 0.75 and 1.25 are midpoints in either direction. Three restarts
  // end at 1.5 s and hold 1; two yoyo passes end at 1.0 s, back at 0. The endless one has made 20
  // passes by 10.25 s and is halfway through the next, with no completion.
  const std::vector<LoopCase> cases = {
      {"restart x3", 3, LoopType::Restart, {{0.25, 0.5f}, {0.75, 0.5f}, {1.25, 0.5f}, {2, 1}}, 1},
      {"yoyo x2", 2, LoopType::Yoyo, {{0.25, 0.5f}, {0.5, 1}, {0.75, 0.5f}, {1.5, 0}}, 1},
      {"yoyo forever", -1, LoopType::Yoyo, {{0.25, 0.5f}, {0.75, 0.5f}, {1.25, 0.5f}, {10.25, 0.5f}}, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A harness for each case starts its clock at zero, so the sample times hold for every row.
    Harness local;
    float v = 0;
    int completes = 0;
    auto t = tween::To(local.engine(), [&] { return v; }, [&](float x) { v = x; }, 1, 0.5f)
                 .SetEase(Ease::Linear)
                 .SetLoops(c.loops, c.type)
                 .OnComplete([&] { ++completes; });
    for (auto& [at, expected] : c.samples) {
      while (local.time().unscaledTime < at - 1e-9) local.RunFrames(1);
      EXPECT_NEAR(v, expected, 1e-3) << "at " << at;
    }
    // Completion is counted once for the whole run of loops, not once per pass.
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(t.IsActive(), c.loops < 0);
  }
}

TEST_F(Tweening, RepeatingSequenceRunsItsCallbacksEveryPass) {
  // The bubble stream: one callback per bubble, a stagger between them, forever.
  std::vector<int> starts;
  auto seq = tween::NewSequence(h.engine());
  for (int i = 0; i < 4; ++i) {
    seq.AppendCallback([&starts, i] { starts.push_back(i); });
    seq.AppendInterval(0.5f);
  }
  seq.SetLoops(-1);
  // Four intervals of 0.5 s make a pass of 2 s, so passes begin at about 0, 2 and 4 s. Stopping
  // just after 4 catches the first callback of the third pass and not the second, due at 4.5.
  At(4.01);
  EXPECT_EQ(starts, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
}

TEST_F(Tweening, KilledTweenCompletesOnlyWhenAsked) {
  int completes = 0;
  auto a = Value(10, 1).OnComplete([&] { ++completes; });
  At(0.5);
  a.Kill();
  float frozen = value;
  At(1.5);
  EXPECT_EQ(value, frozen);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(a.IsActive());

  // Starts at 1.5 s from wherever the killed tween left the value. At 1.75 it is a quarter done,
  // so reaching -5 below can only come from the completing kill.
  auto b = Value(-5, 1).OnComplete([&] { ++completes; });
  At(1.75);
  b.Kill(true);
  EXPECT_EQ(value, -5);
  EXPECT_EQ(completes, 1);
  b.Kill(true);  // already dead: nothing
  EXPECT_EQ(completes, 1);
}

TEST_F(Tweening, DestroyedTargetStopsTheTweenSilently) {
  auto& go = h.engine().CreateGameObject("Coin");
  int completes = 0, updates = 0;
  tween::MoveTo(go.transform(), {0, 10, 0}, 1).OnComplete([&] { ++completes; }).OnUpdate([&] { ++updates; });
  tween::ScaleTo(go.transform(), 2, 1);
  At(0.5);
  int before = updates;
  h.engine().Destroy(&go);
  At(1.5);
  EXPECT_EQ(completes, 0);
  // Leaves room for one update after the Destroy call, but no more.
  EXPECT_LE(updates, before + 1);
  EXPECT_EQ(h.tweens().activeCount(), 0);
  EXPECT_EQ(h.engine().errorCount(), 0);
}

TEST_F(Tweening, APausedTweenGoesWithItsTargetAndAPausedOneOnALiveTargetStays) {
  // Kept, paused, endless: the shape of a map title's float, which only bobs on one chapter.
  auto& gone = h.engine().CreateGameObject("GoneTitle");
  auto& kept = h.engine().CreateGameObject("KeptTitle");
  int kills = 0;
  auto floating = [&](engine::GameObject& go) {
    auto t = tween::LocalMoveTo(go.transform(), {0, 12, 0}, 0.8f).SetLoops(-1, LoopType::Yoyo).SetAutoKill(false);
    // Counts kill callbacks, to show below that losing the target does not run them.
    t.OnKill([&] { ++kills; });
    t.Pause();
    return t;
  };
  tween::Tween a = floating(gone), b = floating(kept);
  h.RunFrames(2);
  h.engine().Destroy(&gone);
  h.RunFrames(2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_EQ(h.tweens().activeCount(), 1);
  EXPECT_EQ(kills, 0) << "a tween whose object is gone stops without a word";
  a.Restart();  // a handle to the dropped tween does nothing
  b.Restart();
  At(h.time().unscaledTime + 0.4);
  // The rise takes 0.8 s, so this is half its time. The ease is not set here, so the test asks for
  // clear movement and not an exact height.
  EXPECT_GT(kept.transform().localPosition().y, 1);
  EXPECT_EQ(h.tweens().activeCount(), 1);
  EXPECT_EQ(h.engine().errorCount(), 0) << h.engine().lastError();
}

TEST_F(Tweening, KillByTargetReachesIntoSequences) {
  auto& a = h.engine().CreateGameObject("A");
  auto& b = h.engine().CreateGameObject("B");
  auto seq = tween::NewSequence(h.engine());
  seq.Append(tween::LocalMoveTo(a.transform(), {1, 0, 0}, 1)).Join(tween::LocalMoveTo(b.transform(), {1, 0, 0}, 1));
  tween::LocalRotateTo(a.transform(), {0, 90, 0}, 1);
  // The two are the move nested in the sequence and the separate rotation, both aimed at the same
  // transform. The other object's move has a different target, so the sequence still carries it to
  // 1.
  EXPECT_EQ(h.tweens().Kill(&a.transform()), 2);
  At(1.1);
  EXPECT_EQ(a.transform().localPosition(), engine::Vector3{});
  EXPECT_NEAR(b.transform().localPosition().x, 1, 1e-5);
}

TEST_F(Tweening, RewindAndRestartAKeptTween) {
  // A looping title float that the map pauses, rewinds and restarts.
  auto t = Value(1, 1).SetAutoKill(false);
  At(1.5);
  // With auto-kill off, a finished tween is both complete and active, which is what lets the
  // handle rewind and restart it.
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());
  t.Rewind();
  EXPECT_EQ(value, 0);
  At(2.0);
  EXPECT_EQ(value, 0);  // rewound tweens stay paused
  t.Restart();
  At(2.5);
  // Restarted at 2.0 s from 0, the one-second tween is halfway at 2.5.
  EXPECT_NEAR(value, 0.5f, 1e-3);
  t.Pause();
  At(3.0);
  EXPECT_NEAR(value, 0.5f, 1e-3);
}

TEST_F(Tweening, ACallbackThatThrowsIsReported) {
  Value(1, 0.1f).OnComplete([] { throw std::runtime_error("broken"); });
  At(0.5);
  // The exception becomes one counted engine error instead of leaving the frame loop, and the
  // tween's final value has still been written.
  EXPECT_EQ(h.engine().errorCount(), 1);
  EXPECT_EQ(value, 1);
}

TEST(Easing, EndsAreExactAndShapesAreRight) {
  struct Case {
    Ease ease;
    float atQuarter, atHalf;
  };
  // The values follow from the curves: OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375. InBack
  // dips below 0 and OutBack mirrors it above 1, so 1 + 0.0876975 at the half. A clamp to 0..1
  // would fail these rows.
  const std::vector<Case> cases = {
      {Ease::Linear, 0.25f, 0.5f},       {Ease::InQuad, 0.0625f, 0.25f},     {Ease::OutQuad, 0.4375f, 0.75f},
      {Ease::InOutQuad, 0.125f, 0.5f},   {Ease::InCubic, 0.015625f, 0.125f}, {Ease::OutCubic, 0.578125f, 0.875f},
      {Ease::InOutCubic, 0.0625f, 0.5f}, {Ease::InSine, 0.0761205f, 0.292893f}, {Ease::OutSine, 0.382683f, 0.707107f},
      {Ease::InOutSine, 0.146447f, 0.5f}, {Ease::InBack, -0.0641365f, -0.0876975f}, {Ease::OutBack, 0.8174f, 1.0876975f},
      {Ease::OutBounce, 0.472656f, 0.765625f}, {Ease::OutElastic, 0.911612f, 1.015625f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(int(c.ease));
    // The ends are compared exactly, without a tolerance, so a curve that finishes slightly off
    // its target fails.
    EXPECT_EQ(tween::Evaluate(c.ease, 0), 0);
    EXPECT_EQ(tween::Evaluate(c.ease, 1), 1);
    EXPECT_NEAR(tween::Evaluate(c.ease, 0.25f), c.atQuarter, 1e-4);
    EXPECT_NEAR(tween::Evaluate(c.ease, 0.5f), c.atHalf, 1e-4);
  }
}

}  // namespace
