// The new-area panel: at each level that opens an area it shows that area's picture, painted
// in the colours of the area's look, and no other area's.

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "tests/level/LevelFixture.h"

namespace {

using level_tests::LevelFixture;

struct Opening {
  int level;
  MissionLevelTypes area;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of Opening; without
// it a failing parameter prints as raw bytes.
void PrintTo(const Opening& o, std::ostream* os) { *os << o.level << " " << ToString(o.area); }

class NewAreaPicture : public ::testing::TestWithParam<Opening> {};

TEST_P(NewAreaPicture, ShowsTheAreaJustReachedInItsOwnColours) {
  LevelFixture f;
  f.h.data().SetCurrentLevel(2);
  f.StartLevel();
  GameManager& gm = f.gm();
  // Any ordinary level supplies the running game manager. Moving the saved level afterwards puts
  // the game where a win would have left it, without playing up to that level.
  f.h.data().SetCurrentLevel(GetParam().level);
  ASSERT_TRUE(gm.NewAreaUnlockedShow());
  f.h.RunFrames(2);
  ui::Image* picture = gm.JungleImg.get();
  ASSERT_NE(picture, nullptr);
  ASSERT_TRUE(picture->gameObject().activeInHierarchy());
  // For level 13 this gives "FactoryView", and its sky part below is "FactoryViewSky".
  const std::string shown = std::string(ToString(GetParam().area)) + "View";
  int views = 0;
  for (engine::Transform* child : picture->transform().children()) {
    const engine::GameObject& view = child->gameObject();
    // The length check must come first: for a three-letter name, size() - 4 wraps round and substr
    // throws.
    if (view.name.size() < 4 || view.name.substr(view.name.size() - 4) != "View") continue;
    ++views;
    EXPECT_EQ(view.activeSelf(), view.name == shown) << view.name;
  }
  // The loop checks nothing if no child's name ends in View, so the count guards against passing
  // on an empty picture.
  EXPECT_EQ(views, 9) << "one view per area";
  // The view's sky is the area's own.
  const content::AreaSpec& area = testing_support::GameHarness::ShippedContent().Area(GetParam().area);
  engine::GameObject* sky = nullptr;
  for (engine::Transform* child : picture->transform().children())
    if (child->gameObject().name == shown)
      for (engine::Transform* part : child->children())
        if (part->gameObject().name == shown + "Sky") sky = &part->gameObject();
  ASSERT_NE(sky, nullptr);
  // Checked before the look is dereferenced on the next line.
  ASSERT_TRUE(area.look);
  EXPECT_TRUE(sky->GetComponent<ui::Image>()->color == area.look->skyTop);
}

// Each level here is the one at which its area opens. The last argument names each case after its
// area, so area names must stay unique and valid in test names.
INSTANTIATE_TEST_SUITE_P(Level, NewAreaPicture,
                         ::testing::Values(Opening{13, MissionLevelTypes::Factory}, Opening{30, MissionLevelTypes::Prison},
                                           Opening{42, MissionLevelTypes::Snow}, Opening{52, MissionLevelTypes::Castle},
                                           Opening{62, MissionLevelTypes::Ancient}, Opening{67, MissionLevelTypes::Arab},
                                           Opening{72, MissionLevelTypes::Industrial},
                                           Opening{77, MissionLevelTypes::Christmas}),
                         [](const auto& info) { return std::string(ToString(info.param.area)); });

// Level 14 comes right after the one that opens Factory, so a panel that stayed on for later
// levels of an area would fail here.
TEST(NewAreaPicture, ALevelThatOpensNoAreaShowsNoPanel) {
  LevelFixture f;
  f.h.data().SetCurrentLevel(2);
  f.StartLevel();
  f.h.data().SetCurrentLevel(14);
  EXPECT_FALSE(f.gm().NewAreaUnlockedShow());
  EXPECT_FALSE(f.gm().NewAreaUnlockedBase->activeSelf());
}

}  // namespace
