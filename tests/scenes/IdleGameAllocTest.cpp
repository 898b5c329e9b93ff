// The whole game, idle, allocates nothing per frame: in the main menu after the start-up, and
// in a level while the archer stands at his first point. This binary counts every operator new.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Enums.h"
#include "scenes/GameHost.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

struct IdleCase {
  const char* name;
  const char* serverValues;  // the remote values the simulated server hands out
  int scene;                 // where the game settles
};

class IdleGame : public ::testing::TestWithParam<IdleCase> {};

TEST_P(IdleGame, FramesAllocateNothing) {
  fs::path dir = testing_support::FreshTestDir("archery-idle");
  std::string services = (dir / "services.json").string();
  {
    nlohmann::json config = nlohmann::json::parse(std::ifstream(content::DefaultFolder() + "/services.json"));
    config["remoteConfig"]["serverValues"] = nlohmann::json::parse(GetParam().serverValues);
    std::ofstream(services) << config.dump();
  }
  scenes::GameHost::Options o;
  o.dataDir = dir.string();
  o.servicesFile = services;
  {
    scenes::GameHost host(o, scenes::GameHost::LoadCheckedContent());
    host.engine().log().enabled = false;
    host.Boot();
    engine::Engine& e = host.engine();
    // Start-up, the first ads' loads and the scene's entrance are over well within a minute.
    while (e.time().unscaledTime < 60) e.RunFrame();
    ASSERT_TRUE(e.IsSceneLoaded(GetParam().scene)) << "the game did not reach scene " << GetParam().scene;
    long before = testing_support::Allocations();
    if (std::getenv("ARCHERY_TRACE_ALLOCATIONS")) testing_support::g_traceAllocations = true;
    for (int i = 0; i < 300; ++i) e.RunFrame();
    testing_support::g_traceAllocations = false;
    EXPECT_EQ(testing_support::Allocations() - before, 0) << "allocations in 5 s of idle frames";
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Game, IdleGame,
                         ::testing::Values(IdleCase{"MainMenu", "{}", int(SceneNames::MainMenu)},
                                           IdleCase{"Level", R"({"DirectInGame": 1})", int(SceneNames::Controller)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
