// The shipped level catalogue: nine areas in the blocks the new-area panel opens, a second
// order of the same missions, a repeating list from every area, and missions that differ (turns,
// climbs, heights, cover, props, parkour, hostages, flying boxes) with difficulty that rises.
// Then the placement checks: a copy with a mission placed badly is caught naming the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "scenes/content/Content.h"
#include "tests/content/ChangedContent.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using content_tests::Describe;

// Loads and validates the shipped content once, on the first call, and shares that const copy with
// the tests that inspect it; load problems are reported in whichever test calls first, and the
// rest go on with what was loaded. The helpers below hide that an area keeps its missions either
// in its own lists or as numbered resource templates, and reduce a mission to a key that sets can
// hold. The order and difficulty tests read the shared copy, the scenery test parses a small area
// from text, and the placement cases edit a copy on disk, so none of them disturbs the shared one.
const content::Content& Shipped() {
  static const content::Content c = [] {
    std::vector<content::ContentError> errors;
    content::Content loaded = content::Load(content::DefaultFolder(), errors);
    content::Validate(loaded, errors);
    EXPECT_TRUE(errors.empty()) << Describe(errors);
    return loaded;
  }();
  return c;
}

// Resolves an entry of an order to its mission. For an area with the Resources handler, number 0
// without the bonus flag becomes "Levels/Level 0", and with it "Levels/Bonus 0". That template
// must exist, because the result of the lookup is dereferenced at once.
const content::MissionSpec& MissionOf(const content::Content& c, const MissionDataSets& d) {
  const content::AreaSpec& a = c.Area(d.LevelIs);
  if (a.handler == content::HandlerKind::Resources)
    return *c.Resource(std::string("Levels/") + (d.IsBounsMission ? "Bonus " : "Level ") +
                       std::to_string(d.LevelMissionNumberIs));
  // Other areas index one of their two lists by the number, and at() throws for a number past the
  // end. The reference returned belongs to c, which must outlive it.
  return (d.IsBounsMission ? a.bonusMissions : a.missions).at(size_t(d.LevelMissionNumberIs));
}

// The ordinary missions of an area in their order (the Jungle's are its resource templates).
std::vector<const content::MissionSpec*> Ordinary(const content::Content& c, MissionLevelTypes area) {
  // The pointers lead into c, so they hold only while c lives and its lists stay unchanged.
  std::vector<const content::MissionSpec*> out;
  const content::AreaSpec& a = c.Area(area);
  if (a.handler == content::HandlerKind::Resources) {
    // Counts up from 0 until a lookup gives null, so the numbering must have no gaps: with Level
    // 0, 1 and 3 present, only the first two would be found.
    for (int n = 0; const content::MissionSpec* m = c.Resource("Levels/Level " + std::to_string(n)); ++n) out.push_back(m);
  } else {
    for (const auto& m : a.missions) out.push_back(&m);
  }
  return out;
}

using Key = std::tuple<int, int, bool>;  // area, mission, bonus
// The bonus flag is part of the key because ordinary mission 0 and bonus mission 0 of an area
// share a number. The enum is cast to int to fit the tuple, whose built-in ordering lets std::set
// and std::multiset hold it.
Key KeyOf(const MissionDataSets& d) { return {int(d.LevelIs), d.LevelMissionNumberIs, d.IsBounsMission}; }

TEST(Catalogue, TheFirstOrderVisitsTheAreasInTheBlocksTheNewAreaPanelOpens) {
  const content::Content& c = Shipped();
  const auto& order = c.game.orders.at(0).AllMissionsSet;
  // Has to stop the test on failure, since the loop below indexes the order without a bounds
  // check. With 84 entries the last block, from level 77, holds eight levels.
  ASSERT_GE(order.size(), 84u);
  // The level numbers at which the panel announces an area, and the area each opens.
  const std::pair<int, MissionLevelTypes> opens[] = {
      {1, MissionLevelTypes::Jungle},   {13, MissionLevelTypes::Factory}, {30, MissionLevelTypes::Prison},
      {42, MissionLevelTypes::Snow},    {52, MissionLevelTypes::Castle},  {62, MissionLevelTypes::Ancient},
      {67, MissionLevelTypes::Arab},    {72, MissionLevelTypes::Industrial}, {77, MissionLevelTypes::Christmas}};
  for (size_t b = 0; b < 9; ++b) {
    // Levels count from 1 and end is exclusive: the first block runs from 1 to 13, so it covers 12
    // levels, order[0] to order[11]. The last block has no successor, so its end is one past the
    // last level.
    int first = opens[b].first, end = b + 1 < 9 ? opens[b + 1].first : int(order.size()) + 1;
    bool bonus = false;
    for (int level = first; level < end; ++level) {
      EXPECT_EQ(order[size_t(level - 1)].LevelIs, opens[b].second) << "level " << level;
      bonus |= order[size_t(level - 1)].IsBounsMission;
    }
    EXPECT_TRUE(bonus) << ToString(opens[b].second) << " has no bonus mission in its block";
    // The map's chapters are the same blocks.
    ASSERT_GT(c.game.chapterLevels.size(), b);
    // The chapter size is the distance between two starts, for example 30 - 13 = 17 levels for the
    // second block.
    EXPECT_EQ(c.game.chapterLevels[b], end - first) << "chapter " << b;
  }
  EXPECT_EQ(order[0].LevelMissionNumberIs, 0);
  EXPECT_FALSE(order[0].IsBounsMission);
  EXPECT_EQ(MissionOf(c, order[0]).name, "Tutorial");
}

TEST(Catalogue, TheSecondOrderPlaysTheSameMissionsInAnotherSequence) {
  const content::Content& c = Shipped();
  ASSERT_GE(c.game.orders.size(), 2u);
  const auto& a = c.game.orders[0].AllMissionsSet;
  const auto& b = c.game.orders[1].AllMissionsSet;
  ASSERT_EQ(a.size(), b.size());
  // Multisets keep how often a mission appears, so one played twice in the first order must be
  // played twice in the second; plain sets would miss that.
  std::multiset<Key> first, second;
  int differ = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    first.insert(KeyOf(a[i]));
    second.insert(KeyOf(b[i]));
    differ += KeyOf(a[i]) != KeyOf(b[i]);
    // Both keep the blocks, so the new-area panel and the chapters hold for either.
    EXPECT_EQ(a[i].LevelIs, b[i].LevelIs) << "level " << i + 1;
  }
  EXPECT_EQ(first, second);
  // At least half the positions, rounded down, must hold a different mission, so 84 levels need 42
  // differences. Without this an identical second order would pass the comparison above.
  EXPECT_GE(differ, int(a.size()) / 2);
  EXPECT_EQ(KeyOf(b[0]), KeyOf(a[0])) << "the tutorial comes first in every order";
  // Each area opens with the same breather in both orders.
  size_t start = 0;
  // start is the running sum of the chapter sizes, thus the index of each chapter's first level:
  // 0, then 12, then 12 + 17 = 29. The assertion guards the indexing in case the sizes add up to
  // more than the order holds.
  for (int size : c.game.chapterLevels) {
    ASSERT_LT(start, a.size());
    EXPECT_EQ(KeyOf(b[start]), KeyOf(a[start])) << "level " << start + 1;
    start += size_t(size);
  }
}

TEST(Catalogue, EveryMissionIsReachableAndTheRepeatingListDrawsOnEveryArea) {
  const content::Content& c = Shipped();
  // Collects the missions of all orders and of the repeating list together, so a mission found in
  // only one of them still counts as reachable.
  std::set<Key> reachable;
  for (const auto& o : c.game.orders)
    for (const auto& d : o.AllMissionsSet) reachable.insert(KeyOf(d));
  std::set<int> repeatingAreas;
  for (const auto& d : c.game.repeating) {
    reachable.insert(KeyOf(d));
    repeatingAreas.insert(int(d.LevelIs));
  }
  EXPECT_GE(c.game.repeating.size(), 20u);
  EXPECT_EQ(repeatingAreas.size(), 9u);
  for (const content::AreaSpec& a : c.areas) {
    // Both counts come from what the area defines, not from the orders, so a mission added to an
    // area but to no list fails below.
    int ordinary = int(Ordinary(c, a.area).size()), bonus = 0;
    if (a.handler == content::HandlerKind::Resources) {
      while (c.Resource("Levels/Bonus " + std::to_string(bonus))) ++bonus;
    } else {
      bonus = int(a.bonusMissions.size());
    }
    EXPECT_GE(bonus, 1) << ToString(a.area);
    // The index in the area's list is the mission number used in the orders, so rebuilding the key
    // from m matches what KeyOf stored.
    for (int m = 0; m < ordinary; ++m) EXPECT_TRUE(reachable.count({int(a.area), m, false})) << ToString(a.area) << " " << m;
    for (int m = 0; m < bonus; ++m) EXPECT_TRUE(reachable.count({int(a.area), m, true})) << ToString(a.area) << " bonus " << m;
  }
}

TEST(Catalogue, MissionsDifferAndGrowHarderThroughEachArea) {
  const content::Content& c = Shipped();
  // These two sets and the hostage and flying flags gather over the whole catalogue, while the
  // flags inside the loop start afresh for each area and must be met by that area alone.
  std::set<int> types, views;
  bool hostage = false, flying = false;
  for (const content::AreaSpec& a : c.areas) {
    SCOPED_TRACE(ToString(a.area));
    std::vector<const content::MissionSpec*> ms = Ordinary(c, a.area);
    // Keeps front() and back() valid further down, and leaves at least two missions for the prop
    // checks that begin at k = 2.
    ASSERT_GE(ms.size(), 4u);
    std::set<std::string> names;
    bool heavy = false, high = false, turn = false, climb = false, explosive = false, trap = false, money = false;
    for (size_t k = 0; k < ms.size(); ++k) {
      const content::MissionSpec& m = *ms[k];
      EXPECT_FALSE(m.name.empty());
      // insert() reports false for a name already in the set. The set is made anew for each area,
      // so two areas may share a mission name.
      EXPECT_TRUE(names.insert(m.name).second) << m.name << " twice";
      EXPECT_GE(m.enemies.size(), 2u) << m.name;
      EXPECT_LE(m.enemies.size(), 8u) << m.name;
      for (const auto& e : m.enemies) {
        heavy |= e.kind == EnemyKind::Heavy;
        high |= e.pose.position.y > 1;
      }
      for (const auto& p : m.route) {
        // A turn needs a point that is both off the centre line and facing away from 0; a sidestep
        // that still looks straight ahead does not count.
        turn |= p.pose.position.x != 0 && p.pose.facing != 0;
        climb |= p.pose.position.y > 1;
      }
      // Props stand in the missions after an area's first few.
      if (k >= 2) {
        explosive |= !m.explosives.empty();
        trap |= !m.traps.empty();
        money |= !m.moneyBoxes.empty();
      }
      // The comma keeps both inserts in the one statement the loop governs.
      for (const auto& p : m.parkour) types.insert(int(p.type)), views.insert(int(p.view));
      hostage |= m.hostage.has_value();
      flying |= m.flyingBoxPoint.has_value();
      // Every point that wakes enemies asks for all of them, so each must fall.
      for (size_t i = 0; i < m.route.size(); ++i) {
        // Counts the enemies assigned to this point. Enemies at points 0, 0 and 2 of a three-point
        // route require goals of 2, 0 and 1, so a point without enemies must ask for none.
        int here = 0;
        for (const auto& e : m.enemies) here += e.point == int(i);
        // The data is dereferenced on the next line, so a point without it has to end the test
        // here.
        ASSERT_TRUE(m.route[i].data) << m.name << " point " << i;
        EXPECT_EQ(m.route[i].data->numberOfEnemies, here) << m.name << " point " << i;
      }
    }
    // Combined into one expectation per area; the message prints each flag, so a failure shows
    // which feature the area lacks.
    EXPECT_TRUE(heavy && high && turn && climb) << "heavy " << heavy << " high " << high << " turn " << turn << " climb " << climb;
    EXPECT_TRUE(explosive && trap && money) << "explosive " << explosive << " trap " << trap << " money " << money;
    // A breather on arrival, then harder: the last mission holds more enemies than the first.
    EXPECT_GT(ms.back()->enemies.size(), ms.front()->enemies.size());
  }
  EXPECT_EQ(types.size(), 6u) << "every parkour move is used";
  EXPECT_EQ(views.size(), 5u) << "every parkour view is used";
  EXPECT_TRUE(hostage && flying);
  // Across the areas: the hardest mission of the last area is harder than that of the first.
  EXPECT_GT(Ordinary(c, MissionLevelTypes::Christmas).back()->enemies.size(),
            Ordinary(c, MissionLevelTypes::Jungle).back()->enemies.size());
}

TEST(Catalogue, SceneryKindsArePlacedTurnedAndPaintedFromTheAreasPalette) {
  const content::Content& c = Shipped();
  const content::AreaSpec& factory = c.Area(MissionLevelTypes::Factory);
  ASSERT_TRUE(factory.sceneryKinds.count("crates"));
  std::vector<content::ContentError> errors;
  content::Content copy;
  // Only loading is exercised here. Validate is not run, because this copy holds a single area and
  // the point is how a kind's parts turn into placed shapes.
  std::string text = R"({"area": "Factory", "ground": [{"shape": "box", "position": [0, -0.5, 40], "size": [40, 1, 110]}],
    "look": {"skyTop": "#101010", "skyBottom": "#202020", "palette": ["#FF0000", "#00FF00"]},
    "sceneryKinds": {"post": [{"shape": "box", "position": [1, 0.5, 0], "size": [0.2, 1, 0.2], "paint": 1}]},
    "missions": [{"name": "M", "playerStart": {"position": [0, 0, 0]}, "route": [{"position": [0, 0, 8]}],
      "scenery": [{"kind": "post", "position": [5, 0, 10], "facing": 90}, {"kind": "post", "position": [0, 0, 20]}]}]})";
  content::LoadText("areas/factory.json", text, copy, errors);
  ASSERT_TRUE(errors.empty()) << Describe(errors);
  const auto& scenery = copy.Area(MissionLevelTypes::Factory).missions.at(0).scenery;
  // The kind has one part and is placed twice, so two shapes come out, in the order of the
  // placements.
  ASSERT_EQ(scenery.size(), 2u);
  // Turned a quarter to the right, the post's offset along +X now points along -Z.
  EXPECT_NEAR(scenery[0].position.x, 5, 1e-4);
  // The part sits 1 m along X from its origin; turned by 90 degrees that becomes -1 along Z, so 10
  // - 1 = 9, while X stays at 5.
  EXPECT_NEAR(scenery[0].position.z, 9, 1e-4);
  EXPECT_NEAR(scenery[0].rotation.y, 90, 1e-4);
  // The second placement has no facing, so the offset is added as it is: 0 + 1 = 1.
  EXPECT_NEAR(scenery[1].position.x, 1, 1e-4);
  // Paint counts from 0, so 1 picks the second palette entry, #00FF00.
  EXPECT_TRUE(scenery[0].color == engine::Color(0, 1, 0, 1));
  // The part has no name of its own and is expected to go by its kind's.
  EXPECT_EQ(scenery[0].name, "post");
}

// One change to a copy of the shipped content, and the problem it must raise.
struct Misplaced {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  // Relative to the content folder; it is both the file to edit and the file the problem must
  // name.
  const char* file;
  std::function<void(json&)> change;
  // Compared for equality, index included, so the change must hit exactly the element named here.
  const char* expectField;
  const char* expectMessage;  // a part of the message
};

class MisplacedContent : public ::testing::TestWithParam<Misplaced> {};

// One matching problem is enough; others raised by the same change are tolerated, since a
// misplaced object can break several rules at once.
TEST_P(MisplacedContent, IsCaughtNamingTheField) {
  auto errors = content_tests::ProblemsOfChangedCopy("archery-catalogue", GetParam().file, GetParam().change);
  EXPECT_TRUE(content_tests::RaisedProblem(errors, GetParam().file, GetParam().expectField, GetParam().expectMessage));
}

// A wall of the mission's own, 4 m high, between `from` and `to` (x, z).
json WallBetween(const json& from, const json& to) {
  // The centre is halfway between the two points: from (0, 0, 8) to (4, 0, 20) it lies at x 2, z
  // 14. The heights of the points are ignored, and a centre at y 2 with a height of 4 makes the
  // wall span 0 to 4.
  double x = (from[0].get<double>() + to[0].get<double>()) / 2, z = (from[2].get<double>() + to[2].get<double>()) / 2;
  return json{{"name", "Wall"}, {"shape", "box"}, {"position", {x, 2, z}}, {"size", {1.5, 4, 1.5}}};
}

// The indices refer to the shipped files, so reordering missions, route points or enemies there
// can make a case edit a different element, or miss the problem it expects.
INSTANTIATE_TEST_SUITE_P(
    Content, MisplacedContent,
    ::testing::Values(
        Misplaced{"SceneryKindTheAreaLacks", "areas/snow.json",
                  [](json& j) {
                    // Inserted at the front so that the expected index is 0 however many pieces of
                    // scenery the mission has.
                    auto& s = j["missions"][1]["scenery"];
                    s.insert(s.begin(), json{{"kind", "igloo"}, {"position", {0, 0, 30}}});
                  },
                  "missions[1].scenery[0].kind", "is not a scenery kind of this area: 'igloo'"},
        Misplaced{"SceneryKindPaintedBeyondThePalette", "areas/castle.json",
                  [](json& j) { j["sceneryKinds"]["turret"][0]["paint"] = 12; }, "sceneryKinds.turret[0].paint",
                  "names colour 12 but the area's look.palette has 4"},
        Misplaced{"SceneryKindInAResourceTemplate", "resources/Levels/Level 3.json",
                  [](json& j) { j["scenery"].insert(j["scenery"].begin(), json{{"kind", "log"}, {"position", {0, 0, 30}}}); },
                  "scenery[0].kind",
                  "only the missions of an area file can place"},
        Misplaced{"RoutePointInsideScenery", "areas/prison.json",
                  [](json& j) {
                    // The pillar takes its place from the route point itself, so the case holds
                    // even if that point is moved. The problem is expected on the point, not on
                    // the pillar.
                    j["missions"][2]["scenery"].push_back(
                        json{{"name", "Pillar"}, {"shape", "box"}, {"position", j["missions"][2]["route"][1]["position"]},
                             {"size", {2, 4, 2}}});
                  },
                  "missions[2].route[1].position", "lies inside the scenery 'Pillar'"},
        Misplaced{"RoutePointOffTheGround", "areas/arab.json",
                  [](json& j) { j["missions"][0]["route"][0]["position"][1] = 3; }, "missions[0].route[0].position",
                  "is off the walkable ground"},
        Misplaced{"EnemyInTheAir", "areas/industrial.json",
                  [](json& j) { j["missions"][1]["enemies"][0]["position"][1] = 6; }, "missions[1].enemies[0].position",
                  "stands in the air"},
        Misplaced{"EnemyBehindAWall", "areas/factory.json",
                  [](json& j) {
                    // The wall must cross the line from the point this enemy belongs to, so the
                    // point is read from the enemy instead of being fixed here.
                    json& m = j["missions"][4];
                    int point = m["enemies"][0]["point"];
                    m["scenery"].push_back(WallBetween(m["route"][size_t(point)]["position"], m["enemies"][0]["position"]));
                  },
                  "missions[4].enemies[0].position", "the scenery 'Wall' is in the way"},
        Misplaced{"TargetBehindAWall", "areas/castle.json",
                  [](json& j) {
                    // Blocks the view from route point 0, which the expected message names; target
                    // 1 is the one hidden.
                    json& m = j["bonusMissions"][0];
                    m["scenery"].push_back(WallBetween(m["route"][0]["position"], m["targets"][1]["position"]));
                  },
                  "bonusMissions[0].targets[1].position", "cannot be seen from route point 0"},
        Misplaced{"ParkourOffTheRoute", "areas/christmas.json",
                  [](json& j) { j["missions"][3]["parkour"][0]["position"] = {-17, 0.5, 90}; },
                  "missions[3].parkour[0].position", "is off the route"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
