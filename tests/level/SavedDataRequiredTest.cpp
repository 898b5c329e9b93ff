// The level controller needs the saved data: the Controller scene refuses to build without a
// game, and a GameManager set up without it reports the error and never starts the level. The
// same holds for every component whose builder hands it the saved data or a required
// reference: the player rig refuses to build without the saved data, and a component wired
// without what it needs reports the missing field once and stays off.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "game/flow/GameDataScriptable.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameStater.h"
#include "game/flow/MissionDataScriptable.h"
#include "game/flow/WinScreenRewardsScript.h"
#include "game/player/PlayerItemSelector.h"
#include "scenes/level/ControllerScene.h"
#include "scenes/player/PlayerRig.h"
#include "services/ads/AdsManager.h"
#include "services/ads/ApplicationPauseADScript.h"
#include "services/startup/SDKManager.h"
#include "tests/support/Harness.h"
#include "ui/MainMenu.h"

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

TEST(SavedDataRequired, PlayerRigWithoutSavedDataThrowsNamingIt) {
  testing_support::Harness h;
  try {
    scenes::BuildPlayerRig(h.engine(), nullptr, {});
    FAIL() << "built without saved data";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("saved data (gameData)"), std::string::npos) << e.what();
  }
  EXPECT_EQ(h.engine().Find("PlayerRig"), nullptr) << "nothing is left half built";
}

// What a builder hands a component: the saved data, and the mission catalogue where it needs one.
struct Wiring {
  GameDataScriptable* data;
  MissionDataScriptable* missions;
};

struct RequiredCase {
  const char* name;
  // Builds the component on `go` as its builder would, inside one construction group.
  std::function<engine::Component&(engine::GameObject& go, const Wiring&)> build;
  bool needsMissions;
  const char* missingData;  // what the error names without the saved data
};

const RequiredCase kRequired[] = {
    {"WinScreenRewardsScript",
     [](engine::GameObject& go, const Wiring& w) -> engine::Component& {
       auto& c = go.AddComponent<WinScreenRewardsScript>();
       c.gameDataScriptable = w.data;
       return c;
     },
     false, "saved data (gameDataScriptable)"},
    {"MainMenu",
     [](engine::GameObject& go, const Wiring& w) -> engine::Component& {
       auto& c = go.AddComponent<MainMenu>();
       c.gameDataScriptable = w.data;
       c.missionDataScriptable = w.missions;
       return c;
     },
     true, "saved data (gameDataScriptable)"},
    {"GameStater",
     [](engine::GameObject& go, const Wiring& w) -> engine::Component& {
       auto& c = go.AddComponent<GameStater>();
       c.gameDataScriptable = w.data;
       c.missionDataScriptable = w.missions;
       return c;
     },
     true, "saved data (gameDataScriptable)"},
    {"PlayerItemSelector",
     [](engine::GameObject& go, const Wiring& w) -> engine::Component& {
       auto& c = go.AddComponent<PlayerItemSelector>();
       c.gameDataScriptable = w.data;
       return c;
     },
     false, "saved data (gameDataScriptable)"},
    {"ApplicationPauseADScript",
     [](engine::GameObject& go, const Wiring& w) -> engine::Component& {
       auto& c = go.AddComponent<BrivexMediation::ApplicationPauseADScript>();
       c.sDKManager = &go.AddComponent<BrivexMediation::SDKManager>();
       c.adsManager = &go.AddComponent<BrivexMediation::AdsManager>();
       c.gameDataScriptable = w.data;
       return c;
     },
     false, "saved data (gameDataScriptable)"},
};

// Which of a component's required references the case leaves out.
enum class Left { Nothing, SavedData, Missions };

class RequiredReferences : public ::testing::TestWithParam<std::tuple<RequiredCase, Left>> {};

// Every component wired, then without each reference it takes.
std::vector<std::tuple<RequiredCase, Left>> AllCases() {
  std::vector<std::tuple<RequiredCase, Left>> out;
  for (const RequiredCase& c : kRequired) {
    out.emplace_back(c, Left::Nothing);
    out.emplace_back(c, Left::SavedData);
    if (c.needsMissions) out.emplace_back(c, Left::Missions);
  }
  return out;
}

std::string CaseName(const ::testing::TestParamInfo<RequiredReferences::ParamType>& i) {
  static const char* const left[] = {"Wired", "WithoutSavedData", "WithoutMissions"};
  return std::string(std::get<0>(i.param).name) + "_" + left[int(std::get<1>(i.param))];
}

TEST_P(RequiredReferences, AMissingOneIsReportedOnceByNameAndTheComponentStaysOff) {
  const auto& [c, left] = GetParam();
  testing_support::Harness h;
  GameDataScriptable saved(h.prefs());
  MissionDataScriptable missions(h.engine(), saved);
  Wiring w{left == Left::SavedData ? nullptr : &saved, left == Left::Missions ? nullptr : &missions};
  engine::Engine& e = h.engine();
  e.BeginConstruction();
  engine::Component& component = c.build(e.CreateGameObject(c.name), w);
  e.EndConstruction();
  h.RunFrames(3);

  if (left == Left::Nothing) {
    EXPECT_EQ(e.errorCount(), 0) << e.lastError();
    EXPECT_TRUE(component.enabled());
    return;
  }
  EXPECT_EQ(e.errorCount(), 1) << e.lastError();
  EXPECT_FALSE(component.enabled());
  const std::string expected = std::string(c.name) + ": object '" + c.name + "' has no " +
                               (left == Left::SavedData ? c.missingData : "mission catalogue (missionDataScriptable)");
  EXPECT_EQ(e.lastError().rfind(expected, 0), 0u) << e.lastError();
}

INSTANTIATE_TEST_SUITE_P(Components, RequiredReferences,
                         ::testing::ValuesIn(AllCases()),
                         CaseName);

// The return-from-background ad's two managers are as required as its saved data.
TEST(RequiredReferences, ReturnAdWithoutItsManagersNamesTheFirstMissing) {
  testing_support::Harness h;
  GameDataScriptable saved(h.prefs());
  engine::Engine& e = h.engine();
  e.BeginConstruction();
  auto& pause = e.CreateGameObject("Services").AddComponent<BrivexMediation::ApplicationPauseADScript>();
  pause.gameDataScriptable = &saved;
  e.EndConstruction();
  h.RunFrames(1);
  EXPECT_FALSE(pause.enabled());
  EXPECT_EQ(e.errorCount(), 1);
  EXPECT_NE(e.lastError().find("has no SDKManager (sDKManager)"), std::string::npos) << e.lastError();
  // A return from the background does nothing then, rather than reaching a missing manager.
  e.SetApplicationPause(true);
  e.SetApplicationPause(false);
  EXPECT_EQ(e.errorCount(), 1) << e.lastError();
}

}  // namespace
