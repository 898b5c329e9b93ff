// One frame of a level in full: the archer at his point, N alerted enemies shooting homing
// bullets at him, and 20 arrows in flight, on the virtual clock with every platform system.
// N runs from 10 to 1,000, so a cost that grows faster than the crowd shows in the ratios.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "core/Enums.h"
#include "game/actors/EnemyAi.h"
#include "platform/anim/Animator.h"
#include "game/flow/GameManager.h"
#include "game/flow/MovePointData.h"
#include "game/player/ArrowScript.h"
#include "game/player/ControllerManager.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "game/player/PlayerItemSelector.h"
#include "scenes/GameHost.h"
#include "ui/MainMenu.h"

namespace {

content::Content WithEnemies(int n) {
  content::Content c = scenes::GameHost::LoadCheckedContent();
  content::MissionSpec m;
  m.name = "Crowd";
  content::RoutePoint p;
  p.pose.position = {0, 0, 8};
  p.data = content::PointData{n, false};
  m.route.push_back(p);
  // Rows of ten up to a hundred enemies; a crowd beyond that stands in rows of 25, so that a
  // thousand fill a 60 x 100 m block instead of a 250 m column.
  const int columns = n <= 100 ? 10 : 25;
  for (int i = 0; i < n; ++i) {
    content::EnemySpec e;
    e.pose.position = {-12.0f + 2.4f * float(i % columns - (columns - 10) / 2), 0, 24.0f + 2.5f * float(i / columns)};
    e.pose.facing = 180;
    m.enemies.push_back(e);
  }
  const MissionDataSets& level2 = c.game.orders.at(0).AllMissionsSet.at(1);
  c.resources["Levels/Level " + std::to_string(level2.LevelMissionNumberIs)] = m;
  return c;
}

class Level {
 public:
  explicit Level(int enemies) {
    dir_ = std::filesystem::temp_directory_path() / ("archery-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    scenes::GameHost::Options o;
    o.dataDir = dir_.string();
    host_ = std::make_unique<scenes::GameHost>(o, WithEnemies(enemies));
    engine::Engine& e = host_->engine();
    host_->Boot();
    for (int i = 0; i < 600 && e.GetActiveScene().buildIndex != int(SceneNames::MainMenu); ++i) e.RunFrame();
    host_->game().gameData.SetCurrentLevel(2);
    auto& menu = e.CreateGameObject("BenchMenu").AddComponent<MainMenu>();
    menu.gameDataScriptable = &host_->game().gameData;
    menu.missionDataScriptable = &host_->game().missions;
    e.RunFrame();
    menu.StartGame(false);
    for (int i = 0; i < 3000; ++i) {
      ControllerManager* c = ControllerManager::instance.get();
      if (GameManager::instance && c && c->CanShoot && !c->Moving) break;
      e.RunFrame();
    }
    ControllerManager& c = *ControllerManager::instance;
    c.DontTakeDamage = true;
    GameManager::instance->UnlimitedArrows = true;
    GameManager::instance->NumberOfArrows = 99;
    auto* point = c.MovePoints[0]->GetComponent<MovePointData>();
    for (auto& g : point->Enemies)
      if (auto* ai = g ? g->GetComponent<EnemyAi>() : nullptr) ai->SetEnemyAlert(true);
    arrow_ = c.playerItemSelector->SelectedCharacter()->SelectedArrow;
    from_ = c.playerItemSelector->SelectedCharacter()->arrowPointInHand.get();
    // Settle into the steady state: every gun cycling, bullets on their way.
    for (int i = 0; i < 300; ++i) Frame();
  }
  ~Level() {
    host_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Keeps 20 arrows in the air, flying up and away so they meet nothing.
  void TopUpArrows() {
    engine::Engine& e = host_->engine();
    arrows_.clear();
    e.FindObjectsOfType(arrows_);
    int flying = 0;
    for (ArrowScript* a : arrows_)
      if (!a->IsUsed) ++flying;
    engine::Vector3 at = from_ ? from_->position() : engine::Vector3{0, 1.5f, 8};
    for (int i = flying; i < 20; ++i)
      e.Instantiate(arrow_, at + engine::Vector3{0.2f * float(i % 5), 1.0f + 0.2f * float(i / 5), 0},
                    engine::Quaternion::Euler(-30, -20 + 2.0f * float(i), 0));
  }
  void Frame() {
    if (host_->engine().time().frameCount % 30 == 0) TopUpArrows();
    host_->engine().RunFrame();
  }
  engine::Engine& engine() { return host_->engine(); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<scenes::GameHost> host_;
  engine::Prefab arrow_;
  engine::Transform* from_ = nullptr;
  std::vector<ArrowScript*> arrows_;
};

void BM_LevelFrame(benchmark::State& state) {
  Level level(int(state.range(0)));
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (level.engine().time().frameCount % 30 == 0) level.TopUpArrows();
    state.ResumeTiming();
    level.engine().RunFrame();
    ++frames;
  }
  state.counters["errors"] = double(level.engine().errorCount());
  state.counters["enemies"] = double(state.range(0));
  state.SetItemsProcessed(frames);
}
BENCHMARK(BM_LevelFrame)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
