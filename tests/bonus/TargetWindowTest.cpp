// A target's 5 s window against its 2 s drop when hit, on a bare harness with a level
// controller going on: the window lowers only a target that is up, and a target hit late in
// its window rises after the window has closed and stays up.

#include <gtest/gtest.h>

#include <vector>

#include "game/actors/bonus/BonusItemPartScript.h"
#include "game/actors/bonus/BonusItemScript.h"
#include "game/actors/bonus/RandomTargetActivator.h"
#include "game/flow/GameDataScriptable.h"
#include "game/flow/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/Harness.h"

namespace {

struct Sample {
  double at;  // seconds after the target was raised
  bool up;
};

struct WindowCase {
  const char* name;
  std::vector<double> hits;  // seconds after the raise at which an arrow hits the board
  double levelEndsAt;        // < 0: the level goes on
  std::vector<Sample> samples;
  int counted;
};

class TargetWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TargetWindow, UpAndDownOverTime) {
  const WindowCase& c = GetParam();
  testing_support::Harness h;
  engine::Engine& e = h.engine();
  GameDataScriptable saved(h.prefs());
  GameManager& gm = e.CreateGameObject("GameManager").AddComponent<GameManager>();
  gm.gameDataScriptable = &saved;
  engine::GameObject& root = e.CreateGameObject("Target");
  auto& item = root.AddComponent<BonusItemScript>();
  engine::GameObject& board = e.CreateGameObject("Board", &root.transform());
  board.AddComponent<engine::BoxCollider>();
  auto& part = board.AddComponent<BonusItemPartScript>();
  item.Parts.emplace_back(&part);
  // No targets of its own, so only the window under test raises and lowers this one.
  auto& activator = e.CreateGameObject("Activator").AddComponent<RandomTargetActivator>();
  h.RunFrames(2);
  ASSERT_EQ(gm.gameplayState, GameplayState::OnGoing);

  activator.StartCoroutine(activator.Target_Process(engine::Ref<BonusItemScript>(&item)));
  const double raised = h.time().time;
  auto up = [&] { return !item.IsDead && board.GetComponent<engine::BoxCollider>()->enabled(); };
  ASSERT_TRUE(up());
  std::vector<double> hits = c.hits;
  size_t next = 0;
  for (const Sample& s : c.samples) {
    while (h.time().time - raised < s.at) {
      if (next < hits.size() && h.time().time - raised >= hits[next]) {
        part.GetDamage();  // what the arrow's contact does
        ++next;
      }
      if (c.levelEndsAt >= 0 && h.time().time - raised >= c.levelEndsAt) gm.gameplayState = GameplayState::Won;
      h.RunFrames(1);
    }
    EXPECT_EQ(up(), s.up) << "at " << s.at << " s";
  }
  EXPECT_EQ(gm.TotalBonusTargetHits, c.counted);
}

INSTANTIATE_TEST_SUITE_P(
    BonusTargets, TargetWindow,
    ::testing::Values(
        WindowCase{"NeverHit", {}, -1, {{4.9, true}, {5.1, false}, {9, false}}, 0},
        // Rises 2 s after the hit, then the window lowers it as usual.
        WindowCase{"HitEarly", {1}, -1, {{1.1, false}, {2.9, false}, {3.1, true}, {4.9, true}, {5.1, false}}, 1},
        // The window closes while it is down; it rises after it and nothing lowers it again.
        WindowCase{"HitInTheLastTwoSeconds", {3.5}, -1, {{5.1, false}, {5.4, false}, {5.6, true}, {12, true}}, 1},
        // A second arrow into a target that is down does nothing.
        WindowCase{"HitTwiceWhileDown", {1, 1.5}, -1, {{2.9, false}, {3.1, true}}, 1},
        // Once the level is over, a raised target stays as it is.
        WindowCase{"LevelOverDuringTheWindow", {}, 2, {{5.1, true}, {9, true}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
