/*
 * Boots the whole game on the harness, brings it to the main menu and answers the level suites'
 * questions about the running level. A mission built here replaces one level's entry in a copy of
 * the shipped content, and the constructor moves that content into the harness before booting. A
 * test then saves the level it wants and calls StartLevel, since the level is chosen from the
 * saved data. The controller and game manager are reached through their static instances, so enemy
 * lookups find nothing until a level runs.
 */
#include "tests/level/LevelFixture.h"

#include "core/Enums.h"
#include "game/actors/EnemyAi.h"
#include "game/flow/LevelAds.h"
#include "game/flow/MovePointData.h"
#include "game/player/ControllerManager.h"
#include "services/ads/CustomAdsScript.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/MainThreadDispatcher.h"
#include "services/startup/LowMemoryScript.h"
#include "ui/MainMenu.h"

namespace level_tests {

// Each pair in points is a distance along Z and the kills that point needs: {8, 2} becomes a route
// point at (0, 0, 8) with a count of 2. Enemies name their point by its zero-based place in that
// list, and facing 180 turns them back towards the start of the route.
content::MissionSpec Mission(const std::string& name, std::vector<std::pair<float, int>> points,
                             std::vector<EnemyAt> enemies) {
  content::MissionSpec m;
  m.name = name;
  for (auto [z, count] : points) {
    content::RoutePoint p;
    p.pose.position = {0, 0, z};
    p.data = content::PointData{count, false};
    m.route.push_back(p);
  }
  for (const EnemyAt& e : enemies) {
    content::EnemySpec s;
    engine::ParseName(kEnemyKindNames, e.kind, s.kind);
    s.pose.position = {e.x, 0, e.z};
    s.pose.facing = 180;
    s.point = e.point;
    s.canSlowTime = e.canSlowTime;
    m.enemies.push_back(s);
  }
  return m;
}

// Levels count from 1 and the order list from 0, so level 2 reads entry 1. The key is built from
// that entry's mission number, which need not equal the level. A level outside the list throws
// from at().
content::Content WithLevel(int level, const content::MissionSpec& mission) {
  content::Content c = testing_support::GameHarness::ShippedContent();
  // Ordinary Jungle levels come from the resource store as "Levels/Level <mission>".
  const MissionDataSets& entry = c.game.orders.at(0).AllMissionsSet.at(size_t(level - 1));
  c.resources["Levels/Level " + std::to_string(entry.LevelMissionNumberIs)] = mission;
  return c;
}

LevelFixture::LevelFixture(content::Content content) : h(std::move(content)) {
  services = std::make_unique<testing_support::ServicesFixture>(h);
  bot = std::make_unique<testing_support::Bot>(h);
  h.Boot();
  // The start-up scene brings up the services and opens the menu; a bare one only loads the save.
  bool menu = h.RunUntil([this] { return h.engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }, 15);
  if (!BrivexMediation::CustomAdsScript::Instance) {
    engine::GameObject& ads = h.engine().CreateGameObject("CustomAdsScript");
    ads.AddComponent<BrivexMediation::CustomAdsScript>();
    // The object has to outlive scene changes, because the menu may be loaded just below and each
    // level loads after that.
    h.engine().DontDestroyOnLoad(ads);
  }
  if (!menu) h.engine().LoadScene(int(SceneNames::MainMenu));
  h.RunFrames(2);
}

LevelFixture::~LevelFixture() {
  // The services' objects let go of the device before the harness's device goes.
  std::vector<BrivexMediation::LowMemoryScript*> guards;
  h.engine().FindObjectsOfType(guards, true);
  for (auto* g : guards) h.engine().Destroy(&g->gameObject());
  // This frame runs while every member still exists. Members are then destroyed in reverse order
  // of declaration: bot, services, ads desk and the harness last.
  h.RunFrames(1);
}

// Set the current level before calling this. A failed wait returns from this function only, so the
// calling test carries on with the failure recorded.
void LevelFixture::StartLevel() {
  engine::GameObject& menu = h.engine().CreateGameObject("MainMenuController");
  auto& m = menu.AddComponent<MainMenu>();
  m.gameDataScriptable = &h.data();
  m.missionDataScriptable = &h.missions();
  h.RunFrames(1);
  m.StartGame(true);
  ASSERT_TRUE(h.RunUntil([] {
    ControllerManager* c = ControllerManager::instance.get();
    return GameManager::instance && c && c->CanShoot && !c->Moving;
  }, 30)) << "the level never reached its first point";
}

// A missing object counts as not shown, and so does an active one under an inactive parent. A
// misspelt name therefore passes an EXPECT_FALSE.
bool LevelFixture::Shown(const char* name) {
  engine::GameObject* g = h.engine().Find(name);
  return g && g->activeInHierarchy();
}

std::vector<std::string> LevelFixture::GameDataEvents() const {
  std::vector<std::string> out;
  for (auto& r : services->events().Find("appmetrica", "ReportEvent"))
    if (r.Text("message") == "GameData") out.push_back(r.Text("json"));
  return out;
}

// The whole text is compared, so key order and spacing must match exactly.
bool LevelFixture::HasEvent(const std::string& json) const {
  for (auto& e : GameDataEvents())
    if (e == json) return true;
  return false;
}

// The scene index alone is not enough: the level's game manager must be gone too.
bool LevelFixture::InMainMenu() {
  const engine::Scene& s = h.engine().GetActiveScene();
  return s.buildIndex == int(SceneNames::MainMenu) && !GameManager::instance;
}

}  // namespace level_tests

namespace level_tests {
// Returns null for whatever is absent on the way. A negative index turns into a huge size_t and
// fails the range checks.
EnemyAi* LevelFixture::Enemy(int point, int i) {
  ControllerManager* c = ControllerManager::instance.get();
  if (!c || size_t(point) >= c->MovePoints.size() || !c->MovePoints[size_t(point)]) return nullptr;
  auto* data = c->MovePoints[size_t(point)]->GetComponent<MovePointData>();
  if (!data || size_t(i) >= data->Enemies.size() || !data->Enemies[size_t(i)]) return nullptr;
  return data->Enemies[size_t(i)]->GetComponent<EnemyAi>();
}
}  // namespace level_tests
