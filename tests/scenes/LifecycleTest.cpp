// A phone's activity leaves and re-enters the app, reports low memory and closes it through
// the same entry points as the desktop window (engine::AppLifecycle). Driven in that order
// while the consent form is up, during a level and while a full-screen ad covers the game,
// the game answers as it does on a phone: it stands still while away and flushes its analytics
// buffer, the consent answer still arrives, a return from the background during a level
// brings the return ad, a return under an ad leaves the game paused until the ad closes, an
// ad that closes while the app is away leaves the game paused until the return, low memory
// collects garbage, and a quit keeps the saved progress.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/Enums.h"
#include "core/StoredKeys.h"
#include "game/flow/GameManager.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/input/InputSystem.h"
#include "scenes/GameHost.h"
#include "tests/support/TempDir.h"
#include "tools/bot/Bot.h"
#include "ui/MainMenu.h"

namespace {

size_t Shows(sdk::EventLog& log) {
  size_t n = 0;
  for (auto& r : log.All())
    n += (r.service == "admob" && r.op == "Show") || (r.service == "max" && r.op.rfind("Show", 0) == 0 &&
                                                      r.op.find("Banner") == std::string::npos &&
                                                      r.op.find("MRec") == std::string::npos);
  return n;
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testing_support::FreshTestDir("archery-lifecycle");
    scenes::GameHost::Options o;
    o.dataDir = (dir_ / "data").string();
    host_ = std::make_unique<scenes::GameHost>(o, scenes::GameHost::LoadCheckedContent());
    e().log().enabled = false;
    auto* input = e().GetSystem<input::InputSystem>();
    ASSERT_TRUE(input && input->scripted());
    bot_ = std::make_unique<bot::Bot>(e(), *input->scripted());
  }
  void TearDown() override {
    bot_.reset();
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  engine::Engine& e() { return host_->engine(); }
  sdk::EventLog& log() { return host_->services().events(); }
  engine::AppLifecycle& app() { return engine::AppLifecycle::Of(e()); }
  // Away for `seconds` of real time: the game stands still meanwhile. Leaving a running game
  // pauses it, which flushes the analytics buffer; one already paused (by an ad) stays so.
  void Away(double seconds) {
    double before = e().time().unscaledTime;
    size_t flushes = log().Count("appmetrica", "SendEventsBuffer");
    bool wasPaused = e().isPaused();
    app().EnterBackground();
    EXPECT_TRUE(e().isPaused());
    EXPECT_EQ(log().Count("appmetrica", "SendEventsBuffer"), flushes + (wasPaused ? 0 : 1))
        << "leaving a running game flushes the analytics buffer, once";
    double until = e().clock().Now() + seconds;
    while (e().clock().Now() < until) e().RunFrame();
    EXPECT_EQ(e().time().unscaledTime, before) << "the game ran on in the background";
  }
  // Frames until `pred` holds, for at most `seconds` of the clock's real time, which runs on
  // while the game is paused (the bot's own wait counts game time, which stands still then).
  bool RunReal(const std::function<bool()>& pred, double seconds) {
    double until = e().clock().Now() + seconds;
    while (!pred()) {
      if (e().clock().Now() >= until) return false;
      e().RunFrame();
    }
    return true;
  }
  void LowMemory() {
    int before = host_->device().gcCount();
    app().LowMemory();
    e().RunFrame();
    EXPECT_EQ(host_->device().gcCount(), before + 1) << "low memory did not collect garbage";
  }

  std::filesystem::path dir_;
  std::unique_ptr<scenes::GameHost> host_;
  std::unique_ptr<bot::Bot> bot_;
};

TEST_F(Lifecycle, PauseResumeLowMemoryAndQuitDuringTheConsentFormALevelAndAnAd) {
  // The consent form: the player is answering it when the app goes away.
  host_->Boot();
  ASSERT_TRUE(bot_->RunUntil([&] { return log().Count("consent", "Show") == 1; }, 30)) << "no consent form";
  Away(5);
  app().EnterForeground();
  EXPECT_FALSE(e().isPaused());
  LowMemory();
  ASSERT_TRUE(bot_->RunUntil([&] { return e().IsSceneLoaded(int(SceneNames::MainMenu)); }, 40))
      << "the start-up did not go on after the consent form";
  EXPECT_TRUE(host_->defaultPrefs().HasKey("IABTCF_PurposeConsents")) << "the form's answer was lost";

  // A level: away and back; the return brings the return-from-background ad.
  MainMenu* menu = e().FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  menu->StartGame(true);
  ASSERT_TRUE(bot_->RunUntil([] { return bool(GameManager::instance); }, 30));
  bot_->RunUntil([] { return false; }, 10);  // loaded ads, play under way
  ASSERT_EQ(GameManager::instance->gameplayState, GameplayState::OnGoing);
  float scale = e().time().timeScale;
  size_t shows = Shows(log());
  Away(3);
  app().EnterForeground();
  LowMemory();
  ASSERT_TRUE(RunReal([&] { return host_->adNetworks().screens().fullScreen; }, 5))
      << "coming back to a level showed no return ad";
  EXPECT_EQ(Shows(log()), shows + 1);

  // The ad on the screen: leaving and coming back leaves the game paused beneath it.
  ASSERT_TRUE(e().isPaused()) << "the game runs beneath a full-screen ad";
  Away(1);
  app().EnterForeground();
  EXPECT_TRUE(e().isPaused()) << "returning resumed the game beneath the ad";
  EXPECT_EQ(Shows(log()), shows + 1) << "a return under an ad asked for another ad";
  LowMemory();
  // Away again until the ad has closed on its own: the game waits for the player's return.
  app().EnterBackground();
  ASSERT_TRUE(RunReal([&] { return !host_->adNetworks().screens().fullScreen; }, 30)) << "the ad never closed";
  RunReal([] { return false; }, 0.5);
  EXPECT_TRUE(e().isPaused()) << "the ad's close resumed the game while the app was away";
  app().EnterForeground();
  EXPECT_FALSE(e().isPaused());
  ASSERT_TRUE(RunReal([&] { return !host_->adNetworks().screens().fullScreen && !e().isPaused(); }, 30))
      << "the game did not go on after the return";
  EXPECT_EQ(e().time().timeScale, scale);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->gameplayState, GameplayState::OnGoing);

  // Closing the app: the analytics buffer is flushed and the saved progress is on disk.
  ASSERT_TRUE(bot_->RunUntil([] { return GameManager::instance->gameplayState == GameplayState::Won; }, 300));
  int level = host_->game().gameData.CurrentLevelNumber;
  size_t flushes = log().Count("appmetrica", "SendEventsBuffer");
  app().Quit();
  EXPECT_TRUE(e().quitRequested());
  EXPECT_EQ(log().Count("appmetrica", "SendEventsBuffer"), flushes + 1);
  EXPECT_EQ(e().errorCount(), 0) << e().lastError();
  host_.reset();
  bot_.reset();
  {
    scenes::GameHost::Options o;
    o.dataDir = (dir_ / "data").string();
    scenes::GameHost again(o, scenes::GameHost::LoadCheckedContent());
    EXPECT_EQ(again.prefs().GetInt(StoredKeys::Level, -1), level) << "the progress of the closed app was lost";
    EXPECT_EQ(level, 2);
  }
}

}  // namespace
