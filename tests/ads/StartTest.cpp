// The whole game's start: Splash runs the services and opens the menu or the level.

#include <gtest/gtest.h>

#include "core/Enums.h"
#include "tests/ads/GameWorld.h"
#include "tests/support/GameHarness.h"
#include "ui/LoadingScreen.h"

namespace {

using ads_test::GameWorld;

// The server value is text, so the number goes in as a string; -2 becomes "-2".
sdk::ServicesConfig WithDirectInGame(int64_t d) {
  sdk::ServicesConfig c;
  c.serverValues = {{"DirectInGame", std::to_string(d)}};
  return c;
}

struct DirectCase {
  const char* name;
  int64_t directInGame;
  int level;
  bool intoTheLevel;
};
class DirectInGame : public ::testing::TestWithParam<DirectCase> {};

// Boots the whole game as a returning player and reads the route from the order of scene loads:
// Splash then MainMenu, or Splash, a map and Controller.
TEST_P(DirectInGame, OpensTheLevelOrTheMenu) {
  const DirectCase& c = GetParam();
  GameWorld w(WithDirectInGame(c.directInGame), ads_test::Phone(4096));
  w.h.prefs().SetInt(StoredKeys::IniSystemsValues, 1);  // a returning player at level `level`
  w.h.prefs().SetInt(StoredKeys::Level, c.level);
  w.h.Boot();
  // The level route needs a third load. Waiting for the right number keeps the indexing below in
  // range.
  ASSERT_TRUE(w.h.RunUntil([&] { return w.loads.size() >= (c.intoTheLevel ? 3u : 2u); }, 20));
  EXPECT_EQ(w.h.engine().errorCount(), 0) << w.h.engine().lastError();
  EXPECT_EQ(w.loads[0], int(SceneNames::Splash));
  if (c.intoTheLevel) {
    // Accepts an index from MapFactory upwards; Controller must then come right after it, and the
    // menu must not appear at all.
    EXPECT_GE(w.loads[1], int(SceneNames::MapFactory));
    EXPECT_EQ(w.loads[2], int(SceneNames::Controller));
    EXPECT_FALSE(w.Reached(int(SceneNames::MainMenu)));
    // Both pointers are tested before the last line reads through them.
    ASSERT_TRUE(LoadingScreen::instance);
    ASSERT_TRUE(LoadingScreen::instance->LoadScreenObject);
    EXPECT_TRUE(LoadingScreen::instance->LoadScreenObject->activeSelf());  // shown at once for the level
  } else {
    EXPECT_EQ(w.loads[1], int(SceneNames::MainMenu));
  }
}

// Value 1 opens the level at 3 and at 4, value 3 does so at 3 but not at 4, and 0 and -2 lead to
// the menu at both levels.
INSTANTIATE_TEST_SUITE_P(Table, DirectInGame,
                         ::testing::Values(DirectCase{"ZeroLevel3", 0, 3, false}, DirectCase{"ZeroLevel4", 0, 4, false},
                                           DirectCase{"OneLevel3", 1, 3, true}, DirectCase{"OneLevel4", 1, 4, true},
                                           DirectCase{"ThreeLevel3", 3, 3, true},
                                           DirectCase{"ThreeLevel4", 3, 4, false},
                                           DirectCase{"MinusTwoLevel3", -2, 3, false},
                                           DirectCase{"MinusTwoLevel4", -2, 4, false}),
                         [](const auto& i) { return std::string(i.param.name); });

struct PhoneCase {
  const char* name;
  device::DeviceProfile phone;
  size_t admobStarts, maxStarts, consentUpdates;
};
class HeadlessStart : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(HeadlessStart, ReachesTheMenu) {
  const PhoneCase& c = GetParam();
  GameWorld w({}, c.phone);
  w.h.Boot();
  ASSERT_TRUE(w.h.RunUntil([&] { return w.Reached(int(SceneNames::MainMenu)); }, 20));
  // The start-up takes its six one-second steps and the proceed waits, and no more.
  EXPECT_NEAR(w.h.time().time, 7, 0.5);
  // Five more seconds let late start-up work surface before errors and calls are counted.
  w.h.RunSeconds(5);
  EXPECT_EQ(w.h.engine().errorCount(), 0) << w.h.engine().lastError();
  EXPECT_EQ(w.services.events().Count("admob", "Initialize"), c.admobStarts);
  EXPECT_EQ(w.services.events().Count("max", "InitializeSdk"), c.maxStarts);
  EXPECT_EQ(w.services.events().Count("consent", "Update"), c.consentUpdates);
  // With no network started, AdMob must have no event of any kind and MAX no interstitial load; a
  // format handler that asked anyway would show here.
  if (c.admobStarts == 0) { EXPECT_EQ(w.services.events().Count("admob") + w.services.events().Count("max", "LoadInterstitial"), 0u); }
  // The services object and the loading cover outlive the first scene.
  EXPECT_NE(w.h.engine().Find("GameRoot"), nullptr);
  EXPECT_TRUE(LoadingScreen::instance);
}

// The two conditions are independent: the 1024 phone still runs the consent update but starts
// neither network, while the offline one skips consent and starts both.
INSTANTIATE_TEST_SUITE_P(Table, HeadlessStart,
                         ::testing::Values(PhoneCase{"FourGigabytes", ads_test::Phone(4096), 1, 1, 1},
                                           PhoneCase{"OneGigabyteStartsNoAdNetwork", ads_test::Phone(1024), 0, 0, 1},
                                           PhoneCase{"OfflineSkipsTheConsentFlow", ads_test::Phone(4096, false), 1, 1, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
