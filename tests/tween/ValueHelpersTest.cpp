/*
 * Checks the random generator, animation curves and colour gradients against bounds and values
 * that can be worked out by hand. The generators start from fixed seeds, so the statistical checks
 * can be repeated exactly. Where a test walks a table, SCOPED_TRACE makes a failure name its case.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Gradient.h"
#include "platform/engine/Random.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

TEST(Random, IntegerRangesExcludeTheirMaximum) {
  engine::Random r(7);
  struct Case {
    int min, max;
    std::set<int> possible;
  };
  // The second argument is the excluded one, whichever way round the bounds are: (3, 0) yields 1,
  // 2 and 3 but not 0. Equal bounds return that bound.
  const std::vector<Case> cases = {
      {0, 2, {0, 1}}, {-3, 0, {-3, -2, -1}}, {5, 5, {5}}, {3, 0, {1, 2, 3}}, {0, 1, {0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(r.Range(c.min, c.max));
    EXPECT_EQ(seen, c.possible);
  }
  // The widest span does not overflow.
  for (int i = 0; i < 100; ++i) {
    // Here max - min is 2^32 - 1, more than a 32-bit int can hold.
    int v = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
  }
}

TEST(Random, FloatRangesIncludeBothEnds) {
  engine::Random r(11);
  // These start reversed so that the first draw replaces both. Over 20000 draws, missing the outer
  // 0.001 at either end has a chance of about e^-20.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Range(0.05f, 0.2f);
    ASSERT_GE(v, 0.05f);
    ASSERT_LE(v, 0.2f);
    float u = r.value();
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  float swapped = r.Range(1.0f, -1.0f);
  EXPECT_GE(swapped, -1.0f);
  EXPECT_LE(swapped, 1.0f);
}

TEST(Random, SameSeedSameSequence) {
  engine::Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 50; ++i) {
    float va = a.value();
    EXPECT_EQ(va, b.value());
    differs |= va != c.value();
  }
  EXPECT_TRUE(differs);
  a.Seed(5);
  b.Seed(5);
  EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(Random, PointsStayInTheirShapes) {
  engine::Random r(3);
  for (int i = 0; i < 500; ++i) {
    EXPECT_LE(r.insideUnitSphere().magnitude(), 1.0f + 1e-6f);
    EXPECT_NEAR(r.onUnitSphere().magnitude(), 1.0f, 1e-5f);
    EXPECT_LE(r.insideUnitCircle().magnitude(), 1.0f + 1e-6f);
  }
}

TEST(Curve, EvaluatesKeysAndHermiteBetween) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    std::vector<std::pair<float, float>> samples;
  };
  // An infinite outgoing tangent makes the segment a step: it holds 1 at 0.99 and jumps to 3 at
  // the next key.
  AnimationCurve steps({Keyframe(0, 1, 0, INFINITY), Keyframe(1, 3, 0, 0)});
  AnimationCurve fade({Keyframe(0, 0, 0, 4), Keyframe(0.25f, 1, 0, 0), Keyframe(1, 0, -2, 0)});
  // By default the nearest end value holds outside the keys. Ease in-out at 0.25 is 3 * 0.0625 - 2
  // * 0.015625 = 0.15625.
  const std::vector<Case> cases = {
      {"linear", AnimationCurve::Linear(0, 0, 2, 10), {{0, 0}, {0.5f, 2.5f}, {1, 5}, {2, 10}, {3, 10}, {-1, 0}}},
      {"ease in-out", AnimationCurve::EaseInOut(0, 0, 1, 1), {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}}},
      {"constant", AnimationCurve::Constant(0, 1, 0.7f), {{0, 0.7f}, {0.5f, 0.7f}, {5, 0.7f}}},
      {"step", steps, {{0, 1}, {0.99f, 1}, {1, 3}}},
      // Slopes 4 into a peak at 0.25 and -2 arriving at 1: at 0.125 the curve is
      // 0.5 * 0 + 0.125 * 0.25 * 4 + 0.5 * 1 - 0.125 * 0.25 * 0 = 0.625.
      {"keys with tangents", fade, {{0, 0}, {0.125f, 0.625f}, {0.25f, 1}, {1, 0}}},
      {"empty", AnimationCurve(), {{0.5f, 0}}},
      {"one key", AnimationCurve({Keyframe(3, 2)}), {{0, 2}, {9, 2}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& [t, v] : c.samples) EXPECT_NEAR(c.curve.Evaluate(t), v, 1e-5) << "t=" << t;
  }
}

TEST(Curve, WrapModesOutsideTheKeys) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  // Looping reads 1.25 as 0.25. Bouncing has a period of 2, so -1.75 reads as 0.25 and, past the
  // end, 1.25 reads as 2 - 1.25 = 0.75.
  c.postWrapMode = WrapMode::Loop;
  c.preWrapMode = WrapMode::PingPong;
  EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-5);
  EXPECT_NEAR(c.Evaluate(-0.25f), 0.25f, 1e-5);
  EXPECT_NEAR(c.Evaluate(-1.75f), 0.25f, 1e-5);
  c.postWrapMode = WrapMode::PingPong;
  EXPECT_NEAR(c.Evaluate(1.25f), 0.75f, 1e-5);
  EXPECT_EQ(c.AddKey(Keyframe(0.5f, 2)), 1);
  EXPECT_EQ(c.AddKey(Keyframe(0.5f, 3)), 1);  // same time replaces
  EXPECT_EQ(c.length(), 3);
}

TEST(GradientColours, BlendAndFixed) {
  // The colour keys are out of time order on purpose: the gradient has to order them itself. Alpha
  // has separate keys, falling from 1 to 0.
  engine::Gradient g({{engine::Color::red(), 0}, {engine::Color::blue(), 1}, {engine::Color::green(), 0.5f}},
                     {{1, 0}, {0, 1}});
  struct Case {
    float t;
    engine::Color blend, fixed;
  };
  // Blend at 0.25 is halfway from red to green. Fixed takes the first key at or after the time,
  // separately for colour and alpha: 0.25 gives green from the key at 0.5 and alpha 0 from the key
  // at 1.
  const std::vector<Case> cases = {
      {0, {1, 0, 0, 1}, {1, 0, 0, 1}},
      {0.25f, {0.5f, 0.5f, 0, 0.75f}, {0, 1, 0, 0}},
      {0.5f, {0, 1, 0, 0.5f}, {0, 1, 0, 0}},
      {0.75f, {0, 0.5f, 0.5f, 0.25f}, {0, 0, 1, 0}},
      {1, {0, 0, 1, 0}, {0, 0, 1, 0}},
      {2, {0, 0, 1, 0}, {0, 0, 1, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.t);
    g.mode = engine::GradientMode::Blend;
    engine::Color b = g.Evaluate(c.t);
    EXPECT_NEAR(b.r, c.blend.r, 1e-5);
    EXPECT_NEAR(b.g, c.blend.g, 1e-5);
    EXPECT_NEAR(b.b, c.blend.b, 1e-5);
    EXPECT_NEAR(b.a, c.blend.a, 1e-5);
    g.mode = engine::GradientMode::Fixed;
    engine::Color f = g.Evaluate(c.t);
    EXPECT_EQ(f.r, c.fixed.r);
    EXPECT_EQ(f.g, c.fixed.g);
    EXPECT_EQ(f.b, c.fixed.b);
    EXPECT_EQ(f.a, c.fixed.a);
  }
  EXPECT_EQ(engine::Gradient().Evaluate(0.3f), engine::Color::white());
}

}  // namespace
