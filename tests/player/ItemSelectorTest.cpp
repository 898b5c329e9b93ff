// The archer is dressed from the stored selection: that skin alone is on, holding that bow
// and that arrow with the aim line in its drawing hand, its spine is the one the aim bends,
// and a shot flies that arrow's template. A selection outside its list dresses item 0.

#include <gtest/gtest.h>

#include "core/ItemLists.h"
#include "game/player/AimControllerManager.h"
#include "game/player/ArrowLazerScript.h"
#include "game/player/BowStringScript.h"
#include "game/player/ControllerManager.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "game/player/PlayerItemSelector.h"
#include "tests/player/PlayerLevel.h"

namespace player_tests {
namespace {

// The stored numbers are what the save data holds; skin, bow and arrow are the list indices the
// level should then use. They differ only where a stored number is outside its list.
struct DressCase {
  const char* name;
  int storedSkin, storedBow, storedArrow;
  int skin, bow, arrow;
};

class Dressing : public ::testing::TestWithParam<DressCase> {};

// The selection is stored before StartPlay so that it is already there when the archer is dressed.
// The checks then go from what is switched on, through what hangs in which hand, to the arrow that
// is really shot.
TEST_P(Dressing, TheStoredSelectionIsWhatTheLevelPlaysWith) {
  const DressCase& c = GetParam();
  PlayerLevel level(StraightRoute(1));
  level.data->SetSelectItemDataOf(ItemLists::Characters, c.storedSkin);
  level.data->SetSelectItemDataOf(ItemLists::Bows, c.storedBow);
  level.data->SetSelectItemDataOf(ItemLists::Arrows, c.storedArrow);
  level.StartPlay();
  ASSERT_TRUE(level.RunUntilReady());

  PlayerItemSelector& s = *level.rig.selector;
  // Going through the whole list also catches a second skin left on beside the right one.
  for (size_t i = 0; i < s.playerCharacters.size(); ++i)
    EXPECT_EQ(s.playerCharacters[i]->gameObject().activeSelf(), int(i) == c.skin) << "skin " << i;
  PlayerAnimatorEventsHandler* archer = s.SelectedCharacter();
  ASSERT_NE(archer, nullptr);
  EXPECT_EQ(archer, s.playerCharacters[size_t(c.skin)].get());
  for (size_t i = 0; i < s.AllBowsInHand.size(); ++i)
    EXPECT_EQ(s.AllBowsInHand[i]->gameObject().activeSelf(), int(i) == c.bow) << "bow " << i;
  EXPECT_EQ(archer->SelectedBow.get(), s.AllBowsInHand[size_t(c.bow)].get());
  EXPECT_EQ(s.AllBowsInHand[size_t(c.bow)]->transform().parent(), archer->bowPointInHand.get());
  EXPECT_EQ(s.AllArrowsInHand[size_t(c.arrow)]->transform().parent(), archer->arrowPointInHand.get());
  // The aim line shares its parent with the arrow in hand, so the two move together as the bow is
  // drawn.
  EXPECT_EQ(level.rig.lazer->transform().parent(), archer->arrowPointInHand.get());
  // Bending the spine of another skin would turn a body that is switched off and leave the visible
  // one straight.
  EXPECT_EQ(level.rig.aim->bone.get(), archer->spine.get());

  level.h.touch().Press(level.centre()).Hold(100).Release().Play();
  // LastArrow stays empty until the shot has produced an arrow, so its name can be read only after
  // this wait.
  ASSERT_TRUE(level.h.RunUntil([&] { return bool(archer->LastArrow); }, 2));
  EXPECT_EQ(archer->LastArrow->name, "Arrow " + std::to_string(c.arrow));
  // This holds for the out of range case too: falling back to item 0 must not count as an error.
  EXPECT_EQ(level.e().errorCount(), 0) << level.e().lastError();
}

// The second case uses three different numbers, so mixing up two lists would show. In the last, 6
// and 5 are the first indices past the end of the skins and the bows.
INSTANTIATE_TEST_SUITE_P(Cases, Dressing,
                         ::testing::Values(DressCase{"FirstItems", 0, 0, 0, 0, 0, 0},
                                           DressCase{"SkinTwoBowOneArrowThree", 2, 1, 3, 2, 1, 3},
                                           DressCase{"LastOfEach", 5, 4, 4, 5, 4, 4},
                                           DressCase{"OutOfRangeDressesTheFirst", 6, 5, 9, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Dressing falls back silently on screen, so the log is where a bad selection can be noticed; the
// message has to give the list, the stored number and the valid range.
TEST(Dressing, AnOutOfRangeSelectionIsNamedInTheLog) {
  PlayerLevel level(StraightRoute(1));
  level.data->SetSelectItemDataOf(ItemLists::Bows, 7);
  level.StartPlay();
  level.h.RunFrames(1);
  EXPECT_TRUE(level.h.LogContains("Bows selection 7 is outside 0..4"));
}

}  // namespace
}  // namespace player_tests
