// Two whole games in one process, one after the other and side by side frame by frame. Each
// keeps its own managers, the services' run flags and the level's ad requests, so a game
// never starts from another's state: the second of two in a row starts with every flag
// cleared, and two running at once each tell their outside services exactly what a game
// running alone tells them, while one plays a level and the other stays in its menu.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "game/flow/GameManager.h"
#include "scenes/GameHost.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CustomAdsScript.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/startup/SDKManager.h"
#include "tests/support/TempDir.h"
#include "ui/LoadingScreen.h"
#include "ui/MainMenu.h"

namespace fs = std::filesystem;
using namespace BrivexMediation;

namespace {

const content::Content& Content() {
  static const content::Content c = scenes::GameHost::LoadCheckedContent();
  return c;
}

// What the game's static names read for the engine whose frame ran last.
struct Flags {
  bool allSdk = false, firebase = false, admob = false, max = false, pluginConfigSent = false;
  bool splashShown = false, adShowing = false, levelStartSent = false;
  int32_t currentLevel = 0;
  CustomAdsScript* ads = nullptr;
  GameManager* gm = nullptr;
  LoadingScreen* cover = nullptr;
};

Flags ReadFlags() {
  Flags f;
  f.allSdk = SDKManager::AllSDKInitialized;
  f.firebase = SDKManager::FirebaseInitialized;
  f.admob = SDKManager::AdmobIsInitialized;
  f.max = SDKManager::MaxMediationIsInitialized;
  f.pluginConfigSent = SDKManager::PluginConfigValuesSent;
  f.splashShown = AdsManager::IsSplashAdShown;
  f.adShowing = AdsManager::IsAdShowing;
  f.levelStartSent = AnalyticsManager::LevelStartEventIsSent;
  f.currentLevel = AnalyticsManager::currentLevel;
  f.ads = CustomAdsScript::Instance.get();
  f.gm = GameManager::instance.get();
  f.cover = LoadingScreen::instance.get();
  return f;
}

class Game {
 public:
  explicit Game(const fs::path& dir) {
    scenes::GameHost::Options o;
    o.dataDir = dir.string();
    host = std::make_unique<scenes::GameHost>(o, Content());
    host->engine().log().enabled = false;
    host->Boot();
  }
  engine::Engine& engine() { return host->engine(); }
  // One frame of this game; the static names read this game's values until another runs.
  Flags Frame() {
    engine().RunFrame();
    Flags f = ReadFlags();
    // Every handle a static name gives is an object of this game.
    EXPECT_EQ(f.ads, engine().FindObjectOfType<CustomAdsScript>(true));
    EXPECT_EQ(f.gm, engine().FindObjectOfType<GameManager>(true));
    EXPECT_EQ(f.cover, engine().FindObjectOfType<LoadingScreen>(true));
    return f;
  }
  bool InMenu() { return engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }
  void PlayTheSavedLevel() {
    MainMenu* menu = engine().FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->StartGame(false);
  }
  // What the outside services were told, in order, with the game times.
  std::vector<std::string> Told() {
    std::vector<std::string> out;
    for (const sdk::EventRecord& r : host->services().events().All()) out.push_back(r.line);
    return out;
  }
  std::unique_ptr<scenes::GameHost> host;
};

class TwoGames : public ::testing::Test {
 protected:
  fs::path Dir(const char* name) {
    fs::path d = base / name;
    fs::create_directories(d);
    return d;
  }
  void TearDown() override { fs::remove_all(base); }
  fs::path base = testing_support::FreshTestDir("archery-twogames");
};

// Frames until the menu is up and the services have settled, for a game on its own.
constexpr int kSettle = 120;

TEST_F(TwoGames, TheSecondOfTwoInARowStartsWithEveryFlagClearedAndRunsAsTheFirstDid) {
  std::vector<std::string> firstTold;
  int frames = 0;
  {
    Game first(Dir("first"));
    Flags f;
    while (!first.InMenu() && frames < 60 * 60) f = first.Frame(), ++frames;
    ASSERT_TRUE(first.InMenu());
    for (int i = 0; i < kSettle; ++i) f = first.Frame();
    frames += kSettle;
    ASSERT_TRUE(f.allSdk && f.firebase && f.admob && f.max && f.pluginConfigSent);
    ASSERT_NE(f.ads, nullptr);
    firstTold = first.Told();
    ASSERT_FALSE(firstTold.empty());
  }
  Game second(Dir("second"));
  // Made, not yet run: nothing of the first game shows through.
  Flags fresh = ReadFlags();
  EXPECT_FALSE(fresh.allSdk || fresh.firebase || fresh.admob || fresh.max || fresh.pluginConfigSent);
  EXPECT_FALSE(fresh.splashShown || fresh.adShowing || fresh.levelStartSent);
  EXPECT_EQ(fresh.currentLevel, 0);
  EXPECT_EQ(fresh.ads, nullptr);
  EXPECT_EQ(fresh.cover, nullptr);
  for (int i = 0; i < frames; ++i) second.Frame();
  EXPECT_TRUE(second.InMenu());
  EXPECT_EQ(second.Told(), firstTold) << "the second game's start-up differs from the first's";
}

TEST_F(TwoGames, SideBySideFrameByFrameNeitherSeesTheOthersState) {
  // A game alone, for the record of what its services hear.
  std::vector<std::string> alone;
  int toMenu = 0;
  {
    Game solo(Dir("solo"));
    while (!solo.InMenu() && toMenu < 60 * 60) solo.Frame(), ++toMenu;
    ASSERT_TRUE(solo.InMenu());
    for (int i = 0; i < kSettle; ++i) solo.Frame();
    alone = solo.Told();
  }

  Game a(Dir("a")), b(Dir("b"));
  Flags fa, fb;
  for (int i = 0; i < toMenu + kSettle; ++i) {
    fa = a.Frame();
    fb = b.Frame();
    if (fa.ads || fb.ads) {
      ASSERT_NE(fa.ads, fb.ads) << "frame " << i;
    }
  }
  ASSERT_TRUE(a.InMenu() && b.InMenu());
  EXPECT_EQ(a.Told(), alone) << "the first of two side by side heard something else";
  EXPECT_EQ(b.Told(), alone) << "the second of two side by side heard something else";
  EXPECT_TRUE(fa.allSdk && fb.allSdk);

  // One plays a level while the other stays in its menu.
  a.PlayTheSavedLevel();
  bool started = false;
  for (int i = 0; i < 60 * 30 && !started; ++i) {
    fa = a.Frame();
    fb = b.Frame();
    started = fa.gm && fa.levelStartSent;
    EXPECT_EQ(fb.gm, nullptr) << "frame " << i;
    EXPECT_FALSE(fb.levelStartSent) << "frame " << i;
  }
  ASSERT_TRUE(started) << "the level never started";
  EXPECT_EQ(fa.currentLevel, a.host->game().gameData.CurrentLevelNumber);
  for (int i = 0; i < 60; ++i) {
    fa = a.Frame();
    fb = b.Frame();
    EXPECT_NE(fa.gm, nullptr);
    EXPECT_EQ(fb.gm, nullptr);
    EXPECT_FALSE(fb.levelStartSent);
    EXPECT_EQ(fb.currentLevel, 0);
  }
  EXPECT_TRUE(b.InMenu());
  std::vector<std::string> told = b.Told();
  ASSERT_GE(told.size(), alone.size());
  told.resize(alone.size());
  EXPECT_EQ(told, alone) << "the game in its menu heard the other's level";
  for (const sdk::EventRecord& r : b.host->services().events().All())
    EXPECT_EQ(r.line.find("Level_"), std::string::npos) << "the game in its menu reported a level: " << r.line;
  EXPECT_EQ(a.engine().errorCount(), 0) << a.engine().lastError();
  EXPECT_EQ(b.engine().errorCount(), 0) << b.engine().lastError();
}

}  // namespace
