// The content check: the shipped content passes; each kind of broken copy is caught with the
// file and the field named.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "scenes/content/Content.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Loads a content folder, validates what was loaded and returns the problems of both steps in one
// list, which the tests use in two ways. The shipped folder must give an empty list, and its
// content is then inspected in detail. Each broken case copies that folder, damages one file, runs
// the same check on the copy and searches the list for the expected file and field. The cases
// therefore start from content that passes: a problem already in the shipped files could hide
// whether the damage was what got caught.
std::vector<content::ContentError> Check(const std::string& folder, content::Content* out = nullptr) {
  std::vector<content::ContentError> errors;
  // Validation runs even when loading reported problems, so one call can return both kinds.
  content::Content c = content::Load(folder, errors);
  content::Validate(c, errors);
  // Filled in whether or not there were problems, so a caller that needs sound content has to look
  // at the returned list as well.
  if (out) *out = c;
  return errors;
}

// Gives one line per problem, and an empty string for an empty list.
std::string Describe(const std::vector<content::ContentError>& errors) {
  std::string s;
  for (auto& e : errors) s += e.ToString() + "\n";
  return s;
}

// Beyond the empty problem list, this pins down facts about the shipped content that the other
// tests and the broken cases lean on, such as which templates exist.
TEST(Content, ShippedContentPasses) {
  content::Content c;
  auto errors = Check(content::DefaultFolder(), &c);
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  // The content keeps an entry for an area even when it was not loaded, hence the separate test of
  // the present flag.
  for (auto& a : c.areas) {
    EXPECT_TRUE(a.present) << ToString(a.area);
    EXPECT_FALSE(a.ground.empty()) << ToString(a.area);
  }
  // Each area has a sky of its own, and its painted shapes wear their palette's colours.
  for (size_t i = 0; i < c.areas.size(); ++i) {
    const auto& a = c.areas[i];
    // Stops the test when a look is missing, because the look is dereferenced below. The inner
    // loop goes back only to earlier areas, whose looks have already passed this assertion.
    ASSERT_TRUE(a.look.has_value()) << ToString(a.area);
    // Comparing with earlier areas only covers each pair once: the third area is held against the
    // first and the second.
    for (size_t k = 0; k < i; ++k)
      EXPECT_FALSE(c.areas[k].look->skyTop == a.look->skyTop) << ToString(a.area) << " shares its sky";
    // Ground shapes take the look's ground colour, not a palette entry, so they are compared with
    // that single value.
    for (const auto& g : a.ground) EXPECT_TRUE(g.color == *a.look->ground) << ToString(a.area);
    // A shape with a negative paint index does not draw on the palette and is skipped.
    for (const auto& s : a.scenery)
      if (s.paint >= 0) {
        // at() throws if the index lies beyond the palette, so a bad index cannot read past its
        // end.
        EXPECT_TRUE(s.color == a.look->palette.at(size_t(s.paint))) << ToString(a.area) << " " << s.name;
      }
  }
  // One area with the tutorial, several ordinary missions and one bonus mission of each kind.
  const auto& order = c.game.orders.at(0).AllMissionsSet;
  EXPECT_EQ(order.at(0).LevelIs, MissionLevelTypes::Jungle);
  // Several broken cases edit templates by number, so the numbers looked up here have to exist.
  EXPECT_NE(c.Resource("Levels/Level 3"), nullptr);
  EXPECT_NE(c.Resource("Levels/Bonus 1"), nullptr);
  // Template names are not resolved as file paths: one that steps up with two dots finds nothing
  // and gives null.
  EXPECT_EQ(c.Resource("Levels/../game"), nullptr);
  // Every prop is used by some ordinary mission, and the Jungle's bonus templates are real.
  bool explosive = false, trap = false, money = false, flying = false, parkour = false;
  // The flags gather over all areas, so a prop needs to appear in just one mission. Only the area
  // files' own missions are visited here; bonus missions do not count.
  for (auto& a : c.areas)
    for (auto& m : a.missions) {
      explosive |= !m.explosives.empty();
      trap |= !m.traps.empty();
      money |= !m.moneyBoxes.empty();
      flying |= m.flyingBoxPoint.has_value();
      parkour |= !m.parkour.empty();
    }
  // Only the flying box may also come from a template; the other four props have to appear in an
  // area file.
  for (auto& [path, m] : c.resources) flying |= m.flyingBoxPoint.has_value();
  EXPECT_TRUE(explosive && trap && money && flying && parkour);
  const content::MissionSpec* targets = c.Resource("Levels/Bonus 0");
  const content::MissionSpec* chickens = c.Resource("Levels/Bonus 1");
  // Both pointers are dereferenced from here on, so a missing template must end the test.
  ASSERT_TRUE(targets && chickens);
  EXPECT_GE(targets->targets.size(), 2u);
  EXPECT_GE(chickens->chickens.size(), 2u);
  int ordinary = 0, rewards = 0;
  // The conditional picks one of the two counters and increments it: three plain chickens and one
  // reward chicken give ordinary 3 and rewards 1.
  for (auto& ch : chickens->chickens) (ch.reward ? rewards : ordinary)++;
  EXPECT_GE(rewards, 1);
  // The goal equals the plain chickens alone, 3 in that example and not 4, because reward chickens
  // do not add to the count of kills.
  EXPECT_EQ(chickens->route.at(0).data->numberOfEnemies, ordinary);
  // An absolute path must give null as well, even where a file exists at that path.
  EXPECT_EQ(c.Resource("/etc/passwd"), nullptr);
}

// One way to damage the content, with the place where the check must report it.
struct Breakage {
  // Used as the test's name suffix, so it must be unique and hold only letters and digits.
  const char* name;
  const char* file;  // the file to change, relative to the content folder
  // Edits the parsed file in place. Null means the file is not edited as JSON but overwritten with
  // a text that breaks off.
  std::function<void(json&)> change;
  // Must equal the problem's file exactly, written relative to the content folder.
  const char* expectFile;
  // Matched as a part of the problem's field, so "orders[0][7]" also accepts a problem reported at
  // "orders[0][7].mission".
  const char* expectField;
};

class BrokenContent : public ::testing::TestWithParam<Breakage> {};

// Works on a full copy because the check needs the whole folder: many rules compare one file with
// another, such as a mission number in missions.json with the missions an area has.
TEST_P(BrokenContent, NamesTheFileAndTheField) {
  fs::path dir = testing_support::FreshTestDir("archery-content", testing_support::Make::NameOnly);
  fs::copy(content::DefaultFolder(), dir, fs::copy_options::recursive);
  fs::path file = dir / GetParam().file;
  // A std::function built from nullptr converts to false, which selects the cut-off file.
  if (GetParam().change) {
    json j = json::parse(std::ifstream(file));
    GetParam().change(j);
    // The temporary stream is closed at the end of this statement, so the text is fully written
    // before the check reads it.
    std::ofstream(file) << j.dump(1);
  } else {
    // Opening the stream empties the file first, so what remains is an unterminated string that
    // cannot be parsed.
    std::ofstream(file) << "{ \"name\": \"cut off";
  }
  auto errors = Check(dir.string());
  // The copy is removed before the first assertion, since a failing ASSERT leaves the test at once
  // and would skip the removal.
  fs::remove_all(dir);
  // Separates damage that went unnoticed from damage reported in the wrong place, which the search
  // below covers.
  ASSERT_FALSE(errors.empty()) << "a broken copy passed";
  bool found = false;
  // Any one match is enough, as a single change may raise further problems elsewhere.
  for (auto& e : errors)
    if (e.file == GetParam().expectFile && e.field.find(GetParam().expectField) != std::string::npos) found = true;
  EXPECT_TRUE(found) << "expected " << GetParam().expectFile << " / " << GetParam().expectField << ", got:\n"
                     << Describe(errors);
}

// Indices count from 0 and depend on the shipped files. FigureJointWithoutAName, for example,
// appends a part and expects it at index 6, so the shipped Hostage must have six parts; adding one
// means changing the expected field too. Values can depend on them as well: an end of 10 for the
// fog is wrong only because of where the shipped fog starts. Most cases change a single value, so
// that the expected problem has one cause.
INSTANTIATE_TEST_SUITE_P(
    Content, BrokenContent,
    ::testing::Values(
        Breakage{"UnknownField", "areas/factory.json", [](json& j) { j["grund"] = json::array(); }, "areas/factory.json",
                 "grund"},
        Breakage{"UnknownMissionField", "areas/snow.json", [](json& j) { j["missions"][0]["enemys"] = 1; },
                 "areas/snow.json", "missions[0].enemys"},
        Breakage{"EnemyAtPointWithoutData", "areas/prison.json",
                 [](json& j) { j["missions"][1]["route"][1].erase("data"); }, "areas/prison.json",
                 "missions[1].route[1].data"},
        Breakage{"EnemyAtMissingPoint", "areas/arab.json", [](json& j) { j["missions"][0]["enemies"][0]["point"] = 9; },
                 "areas/arab.json", "missions[0].enemies[0].point"},
        Breakage{"MoreKillsThanEnemies", "areas/castle.json",
                 [](json& j) { j["missions"][0]["route"][0]["data"]["numberOfEnemies"] = 5; }, "areas/castle.json",
                 "missions[0].route[0].data.numberOfEnemies"},
        Breakage{"MissionNumberOutOfArea", "missions.json", [](json& j) { j["orders"][0][7]["mission"] = 7; },
                 "missions.json", "orders[0][7]"},
        Breakage{"MissingResource", "missions.json", [](json& j) { j["repeating"][0]["mission"] = 40; },
                 "missions.json", "repeating[0]"},
        Breakage{"EmptyOrder", "missions.json", [](json& j) { j["orders"][1] = json::array(); }, "missions.json",
                 "orders[1]"},
        Breakage{"EmptyRepeating", "missions.json", [](json& j) { j["repeating"] = json::array(); }, "missions.json",
                 "repeating"},
        Breakage{"UnknownArea", "missions.json", [](json& j) { j["orders"][0][1]["area"] = "Moon"; }, "missions.json",
                 "orders[0][1].area"},
        Breakage{"OutOfRangeNavMesh", "areas/ancient.json", [](json& j) { j["navMesh"]["cellSize"] = 0; },
                 "areas/ancient.json", "navMesh.cellSize"},
        Breakage{"BadSkyColour", "areas/jungle.json", [](json& j) { j["look"]["skyTop"] = "blue"; }, "areas/jungle.json",
                 "look.skyTop"},
        Breakage{"LookWithoutSky", "areas/castle.json", [](json& j) { j["look"].erase("skyBottom"); },
                 "areas/castle.json", "look.skyBottom"},
        Breakage{"FogEndsBeforeItStarts", "areas/snow.json", [](json& j) { j["look"]["fog"]["end"] = 10; },
                 "areas/snow.json", "look.fog.end"},
        Breakage{"SunFromBelow", "areas/arab.json", [](json& j) { j["look"]["sunDirection"] = json::array({0, 1, 0}); },
                 "areas/arab.json", "look.sunDirection"},
        Breakage{"UnknownLookField", "areas/factory.json", [](json& j) { j["look"]["skyy"] = "#FFFFFF"; },
                 "areas/factory.json", "look.skyy"},
        Breakage{"BadPaletteColour", "areas/prison.json", [](json& j) { j["look"]["palette"][1] = 7; },
                 "areas/prison.json", "look.palette[1]"},
        Breakage{"PaintBeyondThePalette", "areas/christmas.json", [](json& j) { j["scenery"][2]["paint"] = 40; },
                 "areas/christmas.json", "scenery[2].paint"},
        Breakage{"PaintWithoutALook", "areas/industrial.json", [](json& j) { j.erase("look"); },
                 "areas/industrial.json", "scenery[0].paint"},
        Breakage{"PaintInAMissionTemplate", "resources/Levels/Level 2.json",
                 [](json& j) {
                   // Replaces the whole list so that the painted shape is at index 0. Paint 0
                   // would be the first colour of an area's palette, but a template belongs to no
                   // area file and has no palette to draw on, so even the lowest index must be
                   // refused.
                   j["scenery"] = json::array({json{{"shape", "box"}, {"position", {0, 0, 0}}, {"paint", 0}}});
                 },
                 "resources/Levels/Level 2.json", "scenery[0].paint"},
        Breakage{"FigurePartWithACollider", "figures.json",
                 [](json& j) { j["figures"]["Enemy"][0]["collider"] = true; }, "figures.json",
                 "figures.Enemy[0].collider"},
        Breakage{"FigurePartWithoutColour", "figures.json", [](json& j) { j["figures"]["Archer"][1].erase("color"); },
                 "figures.json", "figures.Archer[1].color"},
        Breakage{"FigureJointWithoutAName", "figures.json",
                 [](json& j) { j["figures"]["Hostage"].push_back(json{{"shape", "none"}, {"bone", "Hips"}}); },
                 "figures.json", "figures.Hostage[6].name"},
        Breakage{"FigureNotAList", "figures.json", [](json& j) { j["figures"]["Chicken"] = 3; }, "figures.json",
                 "figures.Chicken"},
        Breakage{"NegativeArrows", "game.json", [](json& j) { j["startingArrows"] = -1; }, "game.json",
                 "startingArrows"},
        Breakage{"BadPosition", "resources/Levels/Level 2.json",
                 [](json& j) { j["route"][0]["position"] = json::array({1, 2}); }, "resources/Levels/Level 2.json",
                 "route[0].position"},
        Breakage{"TruncatedFile", "resources/Levels/Bonus 0.json", nullptr, "resources/Levels/Bonus 0.json", "(file)"},
        Breakage{"AreaFileForAnotherArea", "areas/snow.json", [](json& j) { j["area"] = "Arab"; }, "areas/snow.json",
                 "area"},
        Breakage{"AnimatorStateMissing", "animators/archer.json",
                 [](json& j) { j["controllers"][0]["layers"][0]["defaultState"] = "Nowhere"; }, "animators/archer.json",
                 "controllers[0].layers[0]"},
        Breakage{"HostageFreedPoseWithoutClip", "animators/hostage.json",
                 [](json& j) { j["controllers"][0]["layers"][1]["states"][0]["clip"] = "Nowhere"; },
                 "animators/hostage.json", "controllers[0].layers[1].states[0].clip"},
        Breakage{"UnknownExplosiveField", "areas/factory.json",
                 [](json& j) { j["missions"][1]["explosives"][0]["radus"] = 3; }, "areas/factory.json",
                 "missions[1].explosives[0].radus"},
        Breakage{"ZeroBlastRadius", "areas/factory.json", [](json& j) { j["missions"][1]["explosives"][0]["radius"] = 0; },
                 "areas/factory.json", "missions[1].explosives[0].radius"},
        Breakage{"ExplosiveAtMissingPoint", "areas/factory.json",
                 [](json& j) { j["missions"][1]["explosives"][1]["point"] = 2; }, "areas/factory.json",
                 "missions[1].explosives[1].point"},
        Breakage{"SupportWithoutPosition", "areas/factory.json",
                 [](json& j) {
                   // The first support is complete and the second has only a size, so the problem
                   // must name supports[1], which shows that each support is checked and not just
                   // the first. The nested braces build an array of two objects, since neither
                   // element of the outer list is a pair that begins with a string.
                   j["missions"][3]["traps"][0]["supports"] = {{{"position", {0, 1.7, -1}}, {"size", {0.3, 3.4, 0.3}}},
                                                               {{"size", {0.3, 3.4, 0.3}}}};
                 },
                 "areas/factory.json", "missions[3].traps[0].supports[1].position"},
        Breakage{"TrapWithoutSupports", "areas/factory.json",
                 [](json& j) { j["missions"][0]["traps"][0]["supports"] = json::array(); }, "areas/factory.json",
                 "missions[0].traps[0].supports"},
        Breakage{"MoneyBoxAtMissingPoint", "areas/factory.json",
                 [](json& j) { j["missions"][1]["moneyBoxes"][0]["point"] = 5; }, "areas/factory.json",
                 "missions[1].moneyBoxes[0].point"},
        Breakage{"ChickenAtMissingPoint", "resources/Levels/Bonus 1.json",
                 [](json& j) { j["chickens"][0]["point"] = 3; }, "resources/Levels/Bonus 1.json", "chickens[0].point"},
        Breakage{"ChickenWithoutPoint", "areas/snow.json",
                 [](json& j) { j["bonusMissions"][0]["chickens"][0].erase("point"); }, "areas/snow.json",
                 "bonusMissions[0].chickens[0].point"},
        // Reward chickens do not count, so a goal of every chicken would never be met.
        Breakage{"MoreChickensAskedThanCount", "resources/Levels/Bonus 1.json",
                 [](json& j) { j["route"][0]["data"]["numberOfEnemies"] = 4; }, "resources/Levels/Bonus 1.json",
                 "route[0].data.numberOfEnemies"},
        Breakage{"RewardNotABool", "resources/Levels/Bonus 0.json",
                 [](json& j) { j["targets"][0]["reward"] = "yes"; }, "resources/Levels/Bonus 0.json", "targets[0].reward"},
        Breakage{"TargetsDoNotWalk", "areas/arab.json", [](json& j) { j["bonusMissions"][0]["targets"][0]["walk"] = 3; },
                 "areas/arab.json", "bonusMissions[0].targets[0].walk"},
        Breakage{"UnknownParkourMove", "areas/factory.json",
                 [](json& j) { j["missions"][1]["parkour"][0]["type"] = "Backflip"; }, "areas/factory.json",
                 "missions[1].parkour[0].type"},
        Breakage{"ParkourFasterThanLife", "areas/factory.json",
                 [](json& j) { j["missions"][1]["parkour"][0]["timeChange"] = 2; }, "areas/factory.json",
                 "missions[1].parkour[0].timeChange"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
