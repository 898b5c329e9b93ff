// Full-screen ads in play: the game stands still behind them as behind a trip to the
// background, their rewards reach the save, and the new player's grace of the level-end
// interstitials.

#include <gtest/gtest.h>

#include <set>

#include "core/StoredKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/WinScreenRewardsItemsData.h"
#include "game/player/ControllerManager.h"
#include "platform/ui/UISystem.h"
#include "tests/ads/GameWorld.h"
#include "tests/support/Bot.h"
#include "ui/MainMenu.h"

namespace {

using ads_test::GameWorld;
using BrivexMediation::CustomAdsScript;

// Drives the game frame by frame (with the bot when asked) and remembers, for every frame that
// began with the game paused, its real time, which is the time of the records it logged.
class Play {
 public:
  explicit Play(GameWorld& w) : w(w), bot(w.h) {}

  bool Until(const std::function<bool()>& pred, double seconds, bool play = false) {
    double end = w.h.clock().Now() + seconds;
    ui::UISystem& ui = w.h.uiSystem();
    while (!pred()) {
      if (w.h.clock().Now() >= end) return false;
      bool paused = w.h.engine().isPaused();
      if (play) bot.Tick();
      int clicks = ui.clickCount();
      w.h.engine().RunFrame();
      if (paused) {
        pausedFrames.insert(w.h.clock().Now());
        clicksWhilePaused += ui.clickCount() - clicks;
      }
    }
    return true;
  }
  void Seconds(double s) {
    Until([] { return false; }, s);
  }

  // The game's own reports (level starts and ends, actions, progression) logged while paused.
  std::vector<std::string> LevelEventsWhilePaused() {
    std::vector<std::string> out;
    for (auto& r : w.services.events().All()) {
      if (!pausedFrames.count(r.rt)) continue;
      bool level = (r.service == "appmetrica" && r.op == "ReportEvent") ||
                   (r.service == "gameanalytics" && (r.op == "NewProgressionEvent" || r.op == "NewDesignEvent")) ||
                   (r.service == "firebase" && r.op == "LogEvent" && r.Text("name").rfind("Level", 0) == 0);
      if (level) out.push_back(r.line);
    }
    return out;
  }

  // Opens the saved level from the menu, as its play button does, and waits for the first point.
  void StartLevel() {
    MainMenu* menu = w.h.engine().FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->StartGame(true);
    ASSERT_TRUE(Until([] {
      ControllerManager* c = ControllerManager::instance.get();
      return GameManager::instance && c && c->CanShoot && !c->Moving;
    }, 60)) << "the level never reached its first point";
  }

  GameWorld& w;
  testing_support::Bot bot;
  std::set<double> pausedFrames;
  int clicksWhilePaused = 0;
};

// A player at `level` who has used the free revive, in the main menu.
void Boot(GameWorld& w, Play& play, int level) {
  w.h.Boot();
  ASSERT_TRUE(play.Until([&] { return w.Reached(int(SceneNames::MainMenu)); }, 30));
  w.h.data().SetCurrentLevel(level);
  w.h.prefs().SetInt(StoredKeys::FreeFirstLose, 1);
}

sdk::ServicesConfig Shipped() { return sdk::ServicesConfig::Default(); }

size_t RewardedShows(GameWorld& w, const std::string& placement) {
  size_t n = 0;
  for (auto& r : w.services.events().Find("max", "ShowRewardedAd"))
    if (r.Text("placement") == placement) ++n;
  const std::string unit = w.adNetworks->networks().config().admob.Unit("rewarded");
  for (auto& r : w.services.events().Find("admob", "Show"))
    if (r.Text("adUnitId") == unit) ++n;
  return n;
}

// The bonus mission's reward video lasts longer than the mission's timer with the shipped
// timings; the mission waits behind it and the reward is saved once it has been watched.
TEST(AdsInPlay, TheBonusRewardVideoHoldsTheMissionAndItsRewardReachesTheSave) {
  sdk::ServicesConfig shipped = Shipped();
  // The jungle target bonus (level 4) with only its reward target, so the bot aims at that one.
  content::Content game = testing_support::GameHarness::ShippedContent();
  std::vector<content::BonusItemSpec>& targets = game.resources.at("Levels/Bonus 0").targets;
  std::erase_if(targets, [](const content::BonusItemSpec& t) { return !t.reward; });
  ASSERT_EQ(targets.size(), 1u);
  GameWorld w(shipped, ads_test::Phone(4096), sdk::AdNetworksConfig::FromServices(shipped), std::move(game));
  Play play(w);
  Boot(w, play, 4);
  ASSERT_TRUE(play.Until([] { return CustomAdsScript::Instance && CustomAdsScript::Instance->IsRewardedVideoLoaded(); }, 60));
  play.StartLevel();
  GameManager* gm = GameManager::instance.get();
  ASSERT_TRUE(gm && gm->IsBonusMission);
  engine::Ref<GameManager> level(gm);

  play.bot.rewardItemsLast = false;
  ASSERT_TRUE(play.Until([&] { return RewardedShows(w, "Bonus Mission Reward") > 0 || !level ||
                                      level->gameplayState != GameplayState::OnGoing; }, 60, true));
  ASSERT_EQ(RewardedShows(w, "Bonus Mission Reward"), 1u)
      << "level " << bool(level) << " state " << int(level ? level->gameplayState : GameplayState::Lose) << " hits "
      << (level ? level->TotalBonusTargetHits : -1) << " shots " << play.bot.shotsReleased() << " video "
      << CustomAdsScript::Instance->IsRewardedVideoLoaded();
  const WinScreenRewardsItemsData reward = gm->InUseBonusMissionReward;
  const char* list = RewardItemList(reward.RewardTypeIs);
  int gold = w.h.data().GetGoldValue();

  // The video opens and the game stops: the mission's timer and both clocks stand still.
  ASSERT_TRUE(play.Until([&] { return w.h.engine().isPaused(); }, 2, true));
  double gameTime = w.h.time().time, unscaled = w.h.time().unscaledTime, opened = w.h.clock().Now();
  int timer = gm->TimerValue;
  EXPECT_FALSE(w.h.PressButton("PauseBtn")) << "no finger reaches a game behind an ad";
  ASSERT_TRUE(play.Until([&] { return !w.h.engine().isPaused(); }, 30, true)) << "the video never closed";
  EXPECT_NEAR(w.h.clock().Now() - opened, 15, 0.1) << "the video ran to its end on its own clock";
  EXPECT_DOUBLE_EQ(w.h.time().time, gameTime);
  EXPECT_DOUBLE_EQ(w.h.time().unscaledTime, unscaled);
  ASSERT_TRUE(level);
  EXPECT_EQ(gm->TimerValue, timer);
  EXPECT_EQ(gm->gameplayState, GameplayState::OnGoing);

  // Half a second of play later the reward is paid, into the save.
  auto paid = [&] {
    return list ? w.h.data().GetItemDataOf(list, reward.RewardsId) == 1
                : w.h.data().GetGoldValue() == gold + reward.RewardsIfCoinsAmmount;
  };
  ASSERT_TRUE(play.Until(paid, 2, true)) << reward.RewardsName;

  // The mission goes on to its end and the game returns to the menu.
  ASSERT_TRUE(play.Until([&] { return !level || level->gameplayState != GameplayState::OnGoing; }, 60, true));
  EXPECT_EQ(w.h.engine().errorCount(), 0) << w.h.engine().lastError();
  EXPECT_GT(play.pausedFrames.size(), 800u);
  EXPECT_EQ(play.LevelEventsWhilePaused(), std::vector<std::string>{});
  EXPECT_EQ(play.clicksWhilePaused, 0);
  EXPECT_EQ(w.loadsWhilePaused, 0);
}

// The in-level arrow offer: the video is watched with the level standing still, and the
// quiver is filled from the saved arrow count afterwards.
TEST(AdsInPlay, TheArrowRefillIsPaidAfterTheVideoWithTheLevelHeld) {
  sdk::ServicesConfig shipped = Shipped();
  GameWorld w(shipped, ads_test::Phone(4096), sdk::AdNetworksConfig::FromServices(shipped));
  Play play(w);
  Boot(w, play, 2);
  ASSERT_TRUE(play.Until([] { return CustomAdsScript::Instance && CustomAdsScript::Instance->IsRewardedVideoLoaded(); }, 60));
  play.StartLevel();
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  engine::Ref<GameManager> level(gm);
  gm->NumberOfArrows = 1;
  gm->SetNumberOfArrowsText();
  play.Seconds(0.1);
  ASSERT_TRUE(w.h.PressButton("ArrowRewardedButton"));
  ASSERT_TRUE(play.Until([&] { return w.h.engine().isPaused(); }, 2));
  EXPECT_EQ(RewardedShows(w, "ArrowRewardInGP"), 1u);
  double gameTime = w.h.time().time;
  ASSERT_TRUE(play.Until([&] { return !w.h.engine().isPaused(); }, 30));
  EXPECT_DOUBLE_EQ(w.h.time().time, gameTime);
  EXPECT_EQ(gm->NumberOfArrows, 1) << "paid only once the video has closed";
  ASSERT_TRUE(play.Until([&] { return level && level->NumberOfArrows == w.h.data().CurrentArrows; }, 2));
  EXPECT_GT(w.h.data().CurrentArrows, 1);
  EXPECT_EQ(gm->gameplayState, GameplayState::OnGoing);
  EXPECT_EQ(play.LevelEventsWhilePaused(), std::vector<std::string>{});
  EXPECT_EQ(play.clicksWhilePaused, 0);
  EXPECT_EQ(w.loadsWhilePaused, 0);
}

// The interstitial on the way out of a level covers the game: the way to the menu waits
// behind it, and nothing is loaded while it is open.
TEST(AdsInPlay, NoSceneLoadsBehindAnInterstitial) {
  sdk::ServicesConfig c;
  c.serverValues = {{"AdShowAfterLvl", "0"}, {"AdTime", "0"}, {"StartAdTime", "0"}};
  GameWorld w(c, ads_test::Phone(4096));
  Play play(w);
  Boot(w, play, 2);
  ASSERT_TRUE(play.Until([] { return CustomAdsScript::Instance && CustomAdsScript::Instance->IsInterstitialLoaded(); }, 30));
  play.StartLevel();
  GameManager::instance->GameEnd_Won();
  ASSERT_TRUE(play.Until([&] {
    engine::GameObject* s = w.h.engine().Find("WinScreen");
    return s && s->activeInHierarchy();
  }, 15));
  play.Seconds(2);
  ASSERT_TRUE(w.h.PressButton("BtnWinNext") || w.h.PressButton("ClaimNoThanks"));
  ASSERT_TRUE(play.Until([&] { return w.h.engine().isPaused(); }, 3)) << "no interstitial opened";
  size_t loads = w.loads.size();
  double opened = w.h.clock().Now();
  ASSERT_TRUE(play.Until([&] { return !w.h.engine().isPaused(); }, 30));
  EXPECT_NEAR(w.h.clock().Now() - opened, 2, 0.1);
  EXPECT_EQ(w.loads.size(), loads) << "a scene was loaded behind the ad";
  ASSERT_TRUE(play.Until([&] {
    return w.h.engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu) && !GameManager::instance;
  }, 30));
  EXPECT_EQ(w.loadsWhilePaused, 0);
  EXPECT_EQ(play.LevelEventsWhilePaused(), std::vector<std::string>{});
  EXPECT_EQ(w.h.engine().errorCount(), 0) << w.h.engine().lastError();
}

// With "AdShowAfterLvl" 5 the shipped scene's grace skips the win-next and lose-retry
// interstitials of levels 1 to 5 and asks for them from level 6.
struct GraceCase {
  const char* name;
  int level;
  bool won;
  bool grace;  // the services file's setting
  bool requested;
};
class NewPlayerGrace : public ::testing::TestWithParam<GraceCase> {};

TEST_P(NewPlayerGrace, SkipsTheLevelEndInterstitialsOfTheFirstLevels) {
  const GraceCase& g = GetParam();
  sdk::ServicesConfig c;
  c.newPlayerAdGrace = g.grace;
  c.serverValues = {{"AdShowAfterLvl", "5"}, {"AdTime", "0"}, {"StartAdTime", "0"}};
  GameWorld w(c, ads_test::Phone(4096));
  Play play(w);
  Boot(w, play, g.level);
  ASSERT_TRUE(CustomAdsScript::Instance);
  EXPECT_EQ(CustomAdsScript::Instance->IsGameStartedFirstTime, g.grace);
  ASSERT_TRUE(play.Until([] { return CustomAdsScript::Instance->IsInterstitialLoaded(); }, 30));
  play.StartLevel();
  ASSERT_EQ(CustomAdsScript::Instance->AD_SHOW_AFTER_LEVEL, 5);
  const char* placement = g.won ? "OnWinNextButton" : "OnLoseRetryButton";
  const char* screen = g.won ? "WinScreen" : "BtnLoseNext";
  if (g.won) GameManager::instance->GameEnd_Won();
  else GameManager::instance->GameEnd_Lose(true);
  ASSERT_TRUE(play.Until([&] {
    engine::GameObject* s = w.h.engine().Find(screen);
    return s && s->activeInHierarchy();
  }, 15));
  play.Seconds(2);
  size_t before = w.services.events().Count("max", "ShowInterstitial") + w.services.events().Count("admob", "Show");
  if (g.won) ASSERT_TRUE(w.h.PressButton("BtnWinNext") || w.h.PressButton("ClaimNoThanks"));
  else ASSERT_TRUE(w.h.PressButton("BtnLoseNext"));
  play.Seconds(1);
  size_t shows = 0;
  for (auto& r : w.services.events().Find("max", "ShowInterstitial")) shows += r.Text("placement") == placement;
  size_t any = w.services.events().Count("max", "ShowInterstitial") + w.services.events().Count("admob", "Show");
  EXPECT_EQ(shows, g.requested ? 1u : 0u) << placement;
  EXPECT_EQ(any - before, g.requested ? 1u : 0u);
  EXPECT_EQ(w.h.engine().errorCount(), 0) << w.h.engine().lastError();
}

INSTANTIATE_TEST_SUITE_P(
    Table, NewPlayerGrace,
    ::testing::Values(GraceCase{"WinLevel1", 1, true, true, false}, GraceCase{"WinLevel5", 5, true, true, false},
                      GraceCase{"WinLevel6", 6, true, true, true}, GraceCase{"LoseLevel1", 1, false, true, false},
                      GraceCase{"LoseLevel5", 5, false, true, false}, GraceCase{"LoseLevel6", 6, false, true, true},
                      GraceCase{"WinLevel2WithoutTheGrace", 2, true, false, true},
                      GraceCase{"LoseLevel2WithoutTheGrace", 2, false, false, true}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
