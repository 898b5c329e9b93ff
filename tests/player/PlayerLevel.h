#pragma once
// A small level for the archer's suites: a walkable floor, one mission built from a spec the
// test gives, a level handler that hands the mission over, and the archer's rig. Play starts
// as the level controller starts it (set-up, then the walk to the first point).

#include <memory>

#include "game/flow/GameDataScriptable.h"
#include "game/flow/LevelDataHandler.h"
#include "scenes/AreaScene.h"
#include "scenes/content/Content.h"
#include "scenes/player/PlayerRig.h"
#include "tests/support/Harness.h"

class EnemyAi;

namespace player_tests {

// Holds the mission without loading a Controller scene on top.
class TestLevelHandler final : public LevelDataHandler {
 public:
  void Start() override {}
};

// A standing enemy with a body box and a head sphere (its hit boxes, kinematic while alive),
// facing the archer; `point` is the route point it belongs to (its approach wakes it).
EnemyAi& MakeEnemy(engine::Engine& e, LevelDataSet& mission, int point, engine::Vector3 at, bool twoHit = false);

content::RoutePoint Point(engine::Vector3 at, float facing = 0, int enemies = 1);
content::MissionSpec StraightRoute(int points, float spacing = 6);

class PlayerLevel {
 public:
  explicit PlayerLevel(const content::MissionSpec& mission, scenes::PlayerRigSettings settings = {});
  ~PlayerLevel();

  testing_support::Harness h;
  std::unique_ptr<GameDataScriptable> data;
  scenes::PlayerRig rig;
  LevelDataSet* mission = nullptr;
  engine::GameObject* ground = nullptr;

  engine::Engine& e() { return h.engine(); }
  // SetupController, then StartUpGamePlay 0.1 s later, as the level controller does.
  void StartPlay();
  // Runs until the archer stands ready at his current point; false when he never does.
  bool RunUntilReady(double maxSeconds = 30);
  // The screen's centre, where the tests put the finger.
  engine::Vector2 centre() const { return {960, 500}; }
  int ArrowsInFlight() const;
};

}  // namespace player_tests
