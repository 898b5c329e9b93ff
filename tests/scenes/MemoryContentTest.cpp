// The whole game runs from content served by an in-memory source, as a phone serves it from
// its app package: loaded, booted to the main menu and the first level (the tutorial) played
// to its win, while the default content folder points at a path that does not exist and the
// content names no folder, so nothing can have been read from disk.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Enums.h"
#include "game/flow/GameManager.h"
#include "platform/files/FileSource.h"
#include "platform/input/InputSystem.h"
#include "scenes/GameHost.h"
#include "tests/support/TempDir.h"
#include "tools/bot/Bot.h"
#include "ui/MainMenu.h"

namespace {

// Points $ARCHERY_CONTENT (the default folder) elsewhere for the test's life.
class ContentVariable {
 public:
  explicit ContentVariable(const std::string& value) {
    if (const char* v = std::getenv("ARCHERY_CONTENT")) saved_ = v, had_ = true;
    ::setenv("ARCHERY_CONTENT", value.c_str(), 1);
  }
  ~ContentVariable() {
    if (had_) ::setenv("ARCHERY_CONTENT", saved_.c_str(), 1);
    else ::unsetenv("ARCHERY_CONTENT");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST(MemoryContent, TheGameBootsAndPlaysTheTutorialFromMemory) {
  std::filesystem::path dir = testing_support::FreshTestDir("archery-memory-content");
  const std::string missing = (dir / "no-such-content").string();
  auto memory = std::make_shared<files::MemorySource>("package");
  memory->AddFolder(ARCHERY_CONTENT_DIR);
  ContentVariable nowhere(missing);

  std::vector<content::ContentError> errors;
  content::Content c = content::Load(memory, errors);
  content::Validate(c, errors);
  for (auto& e : errors) ADD_FAILURE() << e.ToString();
  ASSERT_TRUE(errors.empty());
  EXPECT_TRUE(c.folder.empty());
  size_t readsToLoad = memory->reads();
  EXPECT_GT(readsToLoad, 20u);

  scenes::GameHost::Options o;
  o.dataDir = (dir / "data").string();
  {
    scenes::GameHost host(o, std::move(c));
    engine::Engine& e = host.engine();
    e.log().enabled = false;
    auto* input = e.GetSystem<input::InputSystem>();
    ASSERT_TRUE(input && input->scripted());
    bot::Bot bot(e, *input->scripted());
    host.Boot();
    ASSERT_TRUE(bot.RunUntil([&] { return e.IsSceneLoaded(int(SceneNames::MainMenu)); }, 30))
        << "no main menu: " << e.lastError();
    MainMenu* menu = e.FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(host.game().gameData.CurrentLevelNumber, 1);
    menu->StartGame(true);
    ASSERT_TRUE(bot.RunUntil([] { return bool(GameManager::instance); }, 30)) << e.lastError();
    EXPECT_TRUE(host.game().missions.IsTutorial) << "the first level is not the tutorial";
    ASSERT_TRUE(bot.RunUntil([] { return GameManager::instance->gameplayState == GameplayState::Won; }, 300))
        << "the tutorial was not won";
    EXPECT_EQ(host.game().gameData.CurrentLevelNumber, 2) << "the win was not saved";
    EXPECT_EQ(e.errorCount(), 0) << e.lastError();
    EXPECT_GT(memory->reads(), readsToLoad) << "the scenes read their animators and layouts elsewhere";
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  std::filesystem::remove_all(dir);
}

}  // namespace
