// The whole game on a save on disk, stopped the way a kill stops it: a level won and the game
// gone while its win screen shows still pays that level's coins at the next start, once; a
// player who left the screen is not paid twice. Each start holds the data folder, so a second
// game on the same folder is refused while one runs, and the folder is free once it is gone.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "core/Enums.h"
#include "core/StoredKeys.h"
#include "game/flow/GameManager.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameHost.h"
#include "ui/MainMenu.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const content::Content& Content() {
  static const content::Content c = scenes::GameHost::LoadCheckedContent();
  return c;
}

class Game {
 public:
  explicit Game(const fs::path& dir) {
    scenes::GameHost::Options o;
    o.dataDir = dir.string();
    host = std::make_unique<scenes::GameHost>(o, Content());
    host->engine().log().enabled = false;
    host->Boot();
    bool menu = RunUntil([&] { return host->engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }, 60);
    EXPECT_TRUE(menu) << "the game never reached the menu";
  }
  bool RunUntil(const std::function<bool()>& pred, double seconds) {
    engine::Engine& e = host->engine();
    double end = e.time().unscaledTime + seconds;
    while (!pred()) {
      if (e.time().unscaledTime >= end) return false;
      e.RunFrame();
    }
    return true;
  }
  bool Shown(const char* name) {
    engine::GameObject* g = host->engine().Find(name);
    return g && g->activeInHierarchy();
  }
  int Gold() { return host->game().gameData.GetGoldValue(); }
  int Owed() { return host->prefs().GetInt(StoredKeys::CoinsOwed); }
  // Plays the saved level from the menu to its win screen; returns the coins it earned.
  int WinALevel() {
    MainMenu* menu = host->engine().FindObjectOfType<MainMenu>();
    if (!menu) {
      ADD_FAILURE() << "no menu";
      return 0;
    }
    menu->StartGame(false);
    if (!RunUntil([] { return GameManager::instance && GameManager::instance->gameplayState == GameplayState::OnGoing; }, 30)) {
      ADD_FAILURE() << "the level never started";
      return 0;
    }
    RunUntil([] { return false; }, 1);
    GameManager::instance->GameEnd_Won();
    EXPECT_TRUE(RunUntil([&] { return Shown("WinScreen"); }, 15)) << "no win screen";
    return GameManager::instance->TotalKillsRewards;
  }
  std::unique_ptr<scenes::GameHost> host;
};

class WinScreenKill : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::FreshTestDir("archery-winkill", testing_support::Make::NameOnly);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(WinScreenKill, CoinsOfALevelWonBeforeTheKillArePaidAtTheNextStartOnce) {
  int gold0 = 0, coins = 0, level = 0;
  {
    Game game(dir);
    gold0 = game.Gold();
    coins = game.WinALevel();
    ASSERT_GT(coins, 0);
    level = game.host->game().gameData.CurrentLevelNumber;
    EXPECT_EQ(game.Gold(), gold0) << "nothing is paid on the win screen";
    EXPECT_EQ(game.Owed(), coins);
  }  // gone with the win screen up
  {
    Game next(dir);
    EXPECT_EQ(next.Gold(), gold0 + coins);
    EXPECT_EQ(next.Owed(), 0);
    EXPECT_EQ(next.host->game().gameData.CurrentLevelNumber, level);
    EXPECT_FALSE(next.host->storeFailed()) << next.host->storeError();
  }
  Game third(dir);
  EXPECT_EQ(third.Gold(), gold0 + coins) << "paid once";
}

TEST_F(WinScreenKill, APlayerWhoLeftTheWinScreenIsNotPaidAgain) {
  int gold0 = 0, coins = 0;
  {
    Game game(dir);
    gold0 = game.Gold();
    coins = game.WinALevel();
    ASSERT_TRUE(game.host->engine().GetSystem<ui::UISystem>()->PressButton("BtnWinNext"));
    EXPECT_EQ(game.Gold(), gold0 + coins);
    EXPECT_EQ(game.Owed(), 0);
  }  // gone before the menu came back
  Game next(dir);
  EXPECT_EQ(next.Gold(), gold0 + coins);
}

TEST_F(WinScreenKill, ASecondGameOnTheSameFolderIsRefusedWhileTheFirstRuns) {
  auto first = std::make_unique<Game>(dir);
  first->host->prefs().SetInt(StoredKeys::Level, 9);
  scenes::GameHost::Options o;
  o.dataDir = dir.string();
  try {
    scenes::GameHost second(o, Content());
    ADD_FAILURE() << "two games on one data folder";
  } catch (const storage::DataFolderInUse& e) {
    EXPECT_NE(std::string(e.what()).find("the data folder " + dir.string() + " is in use by"), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("(pid " + std::to_string(getpid()) + ")"), std::string::npos) << e.what();
  }
  EXPECT_EQ(first->host->prefs().GetInt(StoredKeys::Level), 9) << "the refused start touched nothing";
  first.reset();
  Game again(dir);
  EXPECT_EQ(again.host->game().gameData.CurrentLevelNumber, 9);
}

}  // namespace
