/*
 * Plays haptic patterns with the switch on, off and on again across several frames, then checks
 * that the list of plays and the log hold just the accepted ones.
 */
#include <gtest/gtest.h>

#include "platform/device/Haptics.h"
#include "tests/support/Harness.h"

namespace {

using device::HapticPattern;

TEST(Haptics, PlaysAreRecordedOnlyWhileSwitchedOn) {
  testing_support::Harness h;
  auto& hp = h.haptics();
  h.RunFrames(3);
  EXPECT_TRUE(hp.Play(HapticPattern::MediumImpact));
  hp.SetEnabled(false);
  EXPECT_FALSE(hp.Play(HapticPattern::HeavyImpact));
  EXPECT_FALSE(hp.Play(HapticPattern::Failure));
  hp.SetEnabled(true);
  h.RunFrames(1);
  EXPECT_TRUE(hp.Play(HapticPattern::Success));

  // Fatal on a wrong count, because the lines below index both entries.
  ASSERT_EQ(hp.plays().size(), 2u);
  EXPECT_EQ(hp.plays()[0].pattern, HapticPattern::MediumImpact);
  // Three frames ran before the first play, so it is stamped 3.
  EXPECT_EQ(hp.plays()[0].frame, 3);
  EXPECT_EQ(hp.plays()[1].pattern, HapticPattern::Success);
  EXPECT_GT(hp.plays()[1].time, hp.plays()[0].time);
  EXPECT_EQ(hp.Count(HapticPattern::HeavyImpact), 0);
  EXPECT_TRUE(h.LogContains("Haptics: Success"));
  EXPECT_FALSE(h.LogContains("Haptics: HeavyImpact"));
}

}  // namespace
