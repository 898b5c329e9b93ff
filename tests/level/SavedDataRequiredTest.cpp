// The level controller needs the saved data: the Controller scene refuses to build without a
// game, and a GameManager set up without it reports the error and never starts the level.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/flow/GameDataScriptable.h"
#include "game/flow/GameManager.h"
#include "scenes/level/ControllerScene.h"
#include "tests/support/Harness.h"

namespace {

TEST(SavedDataRequired, ControllerSceneWithoutAGameThrowsNamingTheSavedData) {
  testing_support::Harness h;
  try {
    scenes::BuildControllerScene(h.engine(), nullptr);
    FAIL() << "built without saved data";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("saved data"), std::string::npos) << e.what();
  }
  EXPECT_EQ(h.engine().Find("Controller"), nullptr) << "nothing is left half built";
}

class GameManagerStart : public ::testing::TestWithParam<bool> {};

TEST_P(GameManagerStart, StartsOnlyWithSavedData) {
  const bool withData = GetParam();
  testing_support::Harness h;
  GameDataScriptable saved(h.prefs());
  GameManager& gm = h.engine().CreateGameObject("Level").AddComponent<GameManager>();
  if (withData) gm.gameDataScriptable = &saved;
  h.RunFrames(2);

  // Without missions the level plays on unlimited arrows once it has started.
  EXPECT_EQ(gm.UnlimitedArrows, withData);
  EXPECT_EQ(gm.NumberOfArrows, withData ? 99 : 0);
  EXPECT_EQ(GameManager::instance.get(), withData ? &gm : nullptr);
  EXPECT_EQ(gm.enabled(), withData);
  EXPECT_EQ(h.engine().errorCount(), withData ? 0 : 1) << h.engine().lastError();
  if (!withData) {
    EXPECT_NE(h.engine().lastError().find("'Level' has no saved data"), std::string::npos) << h.engine().lastError();
  }
}

INSTANTIATE_TEST_SUITE_P(Level, GameManagerStart, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "WithSavedData" : "WithoutSavedData"; });

}  // namespace
