// The content check against what a damaged or hostile content folder holds: numbers that do
// not fit their field, files over the size limit or nested too deep, the animator files the
// game loads missing or broken, and links that lead out of the content folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "scenes/content/Content.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Damages a temporary copy of the shipped content in one way per row and checks that the problem
// is reported under the right file, field and message. A BadContent row carries its own damage
// function and the texts to expect; the parameterized test builds a ContentCopy, applies the
// damage, runs Check on the copy and searches the errors. Load and Validate append to the same
// vector, so a problem counts whichever step raises it. The ContentLinks tests use the same copy
// to show which symbolic links are followed and which are refused.
std::vector<content::ContentError> Check(const std::string& folder) {
  std::vector<content::ContentError> errors;
  content::Content c = content::Load(folder, errors);
  content::Validate(c, errors);
  return errors;
}

// Gives one error per line for the failure messages, so a failed expectation shows what was
// reported instead; no errors give an empty string.
std::string Describe(const std::vector<content::ContentError>& errors) {
  std::string s;
  for (auto& e : errors) s += e.ToString() + "\n";
  return s;
}

// A copy of the shipped content in a temporary folder, removed with the fixture; `outside` is
// a sibling folder for files that must not be reached through the copy.
class ContentCopy {
 public:
  // The process id and the row's name go into the folder name, so test processes running side by
  // side do not write into one another's copy.
  explicit ContentCopy(const std::string& name) {
    base_ = fs::temp_directory_path() / ("archery-content-input-" + std::to_string(getpid()) + "-" + name);
    // A run that ended before its destructor may have left a folder of this name, and its damaged
    // files would mix with the fresh copy.
    fs::remove_all(base_);
    // Also creates base_ on the way, which the copy below needs: fs::copy makes the last folder of
    // its target but not the parents.
    fs::create_directories(outside());
    fs::copy(content::DefaultFolder(), dir(), fs::copy_options::recursive);
  }
  // Takes the copy and the sibling folder together. remove_all deletes a symbolic link itself and
  // does not follow it to its target.
  ~ContentCopy() { fs::remove_all(base_); }
  fs::path dir() const { return base_ / "content"; }
  fs::path outside() const { return base_ / "elsewhere"; }
  // Creates the file or replaces its whole text. The stream is a temporary that closes at the end
  // of the statement, so the text is on disk before the check reads it. The parent folder must
  // already exist.
  void Write(const std::string& rel, const std::string& text) const { std::ofstream(dir() / rel, std::ios::binary) << text; }
  // Replaces the JSON value at `pointer` of a file with raw text, such as 1e999, that a JSON
  // library would never write.
  void SetRaw(const std::string& rel, const std::string& pointer, const std::string& raw) const {
    json j = json::parse(std::ifstream(dir() / rel));
    // A missing object key on the path is created, not refused, which is how rows add a field such
    // as /elements/WinTitle/colour or a screen such as /banners/MapPanle.
    j[json::json_pointer(pointer)] = "@RAW@";
    std::string text = j.dump(1);
    // The quotes are part of the 7 characters replaced (5 of the marker and 2 quotes), so the raw
    // text stands as a bare value: "[250]" becomes an array, not a string.
    text.replace(text.find("\"@RAW@\""), 7, raw);
    Write(rel, text);
  }

 private:
  fs::path base_;
};

// One row of the table: a single kind of damage and the error it must raise.
struct BadContent {
  // Serves as the test's name and as part of the folder name, so it must be unique and made of
  // letters, digits or underscores, as GoogleTest asks of parameter names.
  const char* name;
  std::function<void(const ContentCopy&)> damage;
  // Compared as a whole, relative to the content folder; the field and the message need only
  // contain the expected text.
  const char* file;
  const char* field;
  const char* message;  // a part of the message
};

class DamagedContent : public ::testing::TestWithParam<BadContent> {};

TEST_P(DamagedContent, IsReportedWithTheFileAndTheField) {
  ContentCopy copy(GetParam().name);
  GetParam().damage(copy);
  auto errors = Check(copy.dir().string());
  // File, field and message must all match on the same error. Further errors are allowed, since
  // one piece of damage can raise several.
  bool found = false;
  for (auto& e : errors)
    found |= e.file == GetParam().file && e.field.find(GetParam().field) != std::string::npos &&
             e.message.find(GetParam().message) != std::string::npos;
  EXPECT_TRUE(found) << "expected " << GetParam().file << " / " << GetParam().field << " / " << GetParam().message
                     << ", got:\n"
                     << Describe(errors);
}

// The damage names its place by JSON pointer and the error by field path:
// /missions/1/explosives/0/radius is reported as missions[1].explosives[0].radius. An error about
// the file as a whole has "(file)" as its field. The last argument names the tests after their
// rows, so a failure points straight to the damage.
INSTANTIATE_TEST_SUITE_P(
    Content, DamagedContent,
    ::testing::Values(
        BadContent{"AKeyWithNoName", [](const ContentCopy& c) { c.Write("game.json", R"({"": 9})"); }, "game.json",
                   "\"\"", "is not a known field"},
        BadContent{"FacingBeyondADouble",
                   [](const ContentCopy& c) { c.SetRaw("resources/Levels/Level 2.json", "/route/0/facing", "1e999"); },
                   "resources/Levels/Level 2.json", "route[0].facing", "1e999"},
        BadContent{"RadiusBeyondAFloat",
                   [](const ContentCopy& c) { c.SetRaw("areas/factory.json", "/missions/1/explosives/0/radius", "1e300"); },
                   "areas/factory.json", "missions[1].explosives[0].radius", "must be a number from 0.1 to 100, not 1e+300"},
        BadContent{"PositionBeyondAFloat",
                   [](const ContentCopy& c) { c.SetRaw("areas/factory.json", "/missions/0/route/0/position/1", "1e300"); },
                   "areas/factory.json", "missions[0].route[0].position[1]", "must be a number from -1000000 to 1000000"},
        BadContent{"KillsGiven3e10",
                   [](const ContentCopy& c) {
                     // 3e10 is a whole number in value, but more than a 32-bit integer can hold
                     // (2147483647), so the range has to be judged before any narrowing.
                     c.SetRaw("areas/castle.json", "/missions/0/route/0/data/numberOfEnemies", "3e10");
                   },
                   "areas/castle.json", "missions[0].route[0].data.numberOfEnemies", "must be a whole number from 0 to 1000"},
        BadContent{"KillsGivenAFraction",
                   [](const ContentCopy& c) {
                     // 2.5 lies within 0 to 1000, so it is the fraction that must be refused here,
                     // not rounded or cut to 2.
                     c.SetRaw("areas/castle.json", "/missions/0/route/0/data/numberOfEnemies", "2.5");
                   },
                   "areas/castle.json", "missions[0].route[0].data.numberOfEnemies", "must be a whole number from 0 to 1000"},
        BadContent{"GoldBeyond2To63",
                   [](const ContentCopy& c) { c.SetRaw("game.json", "/startingGold", "18446744073709551615"); },
                   "game.json", "startingGold", "must be a whole number from 0 to 100000000, not 18446744073709551615"},
        BadContent{"ChapterBeyond2To63",
                   [](const ContentCopy& c) { c.SetRaw("game.json", "/chapterLevels/1", "9223372036854775808"); },
                   "game.json", "chapterLevels[1]", "whole number"},
        BadContent{"DeepMission",
                   [](const ContentCopy& c) {
                     // The brackets balance, so this is well-formed JSON and its depth of 85000 is
                     // what breaks the rule. It goes in as text and is never built as a JSON value
                     // here.
                     c.SetRaw("resources/Levels/Level 1.json", "/route/0/data",
                              std::string(85000, '[') + std::string(85000, ']'));
                   },
                   "resources/Levels/Level 1.json", "route[0].data", "nested deeper than 64 levels"},
        BadContent{"OversizeArea",
                   [](const ContentCopy& c) {
                     // 17u << 20 is 17825792 characters in one string. The text is well-formed, so
                     // the size is what must be reported, not a syntax error.
                     c.Write("areas/jungle.json", "{\"area\": \"Jungle\", \"x\": \"" + std::string(17u << 20, 'x') + "\"}");
                   },
                   "areas/jungle.json", "(file)", "more than the limit"},
        BadContent{"ArcherAnimatorMissing", [](const ContentCopy& c) { fs::remove(c.dir() / "animators/archer.json"); },
                   "animators/archer.json", "(file)", "missing"},
        BadContent{"LevelAnimatorMissing", [](const ContentCopy& c) { fs::remove(c.dir() / "animators/level.json"); },
                   "animators/level.json", "(file)", "missing"},
        BadContent{"ArcherAnimatorCutOff", [](const ContentCopy& c) { c.Write("animators/archer.json", "{ \"clips\": ["); },
                   "animators/archer.json", "(file)", "not valid JSON"},
        BadContent{"ArcherAnimatorNumberOverflow",
                   [](const ContentCopy& c) { c.SetRaw("animators/archer.json", "/clips/0/length", "1e999"); },
                   "animators/archer.json", "clips[0].length", "1e999"},
        BadContent{"ArcherWithoutBowController",
                   [](const ContentCopy& c) {
                     json j = json::parse(std::ifstream(c.dir() / "animators/archer.json"));
                     // The controller is found by name, as its index may change. The loop variable
                     // must be a reference, or the rename would be lost with a copy. The file
                     // stays valid JSON, so the absent name is what the check has to notice.
                     for (auto& k : j["controllers"])
                       if (k["name"] == "Bow") k["name"] = "Longbow";
                     c.Write("animators/archer.json", j.dump(1));
                   },
                   "animators/archer.json", "controllers", "'Bow'"},
        BadContent{"LevelWithoutEnemyController",
                   [](const ContentCopy& c) {
                     json j = json::parse(std::ifstream(c.dir() / "animators/level.json"));
                     // Same approach as for the bow: the controller is still there, under a name
                     // the check does not look for.
                     for (auto& k : j["controllers"])
                       if (k["name"] == "Enemy") k["name"] = "Foe";
                     c.Write("animators/level.json", j.dump(1));
                   },
                   "animators/level.json", "controllers", "'Enemy'"},
        BadContent{"LayoutMissing", [](const ContentCopy& c) { fs::remove(c.dir() / "layout/level.json"); },
                   "layout/level.json", "(file)", "missing"},
        BadContent{"LayoutCutOff", [](const ContentCopy& c) { c.Write("layout/level.json", "{ \"elements\": {"); },
                   "layout/level.json", "(file)", "not valid JSON"},
        BadContent{"LayoutKeyWithNoName", [](const ContentCopy& c) { c.Write("layout/level.json", R"({"": 9})"); },
                   "layout/level.json", "\"\"", "is not a known field"},
        BadContent{"LayoutWithoutElements", [](const ContentCopy& c) { c.Write("layout/level.json", "{}"); },
                   "layout/level.json", "elements", "is required"},
        BadContent{"LayoutPositionOfOneNumber",
                   [](const ContentCopy& c) { c.SetRaw("layout/level.json", "/elements/BtnWinNext/position", "[250]"); },
                   "layout/level.json", "elements.BtnWinNext.position", "two numbers"},
        BadContent{"LayoutPositionBeyondADouble",
                   [](const ContentCopy& c) { c.SetRaw("layout/level.json", "/elements/BtnWinNext/position", "[1e999, 0]"); },
                   "layout/level.json", "elements.BtnWinNext.position", "1e999"},
        BadContent{"LayoutNegativeSize",
                   [](const ContentCopy& c) { c.SetRaw("layout/level.json", "/elements/JungleImg/size", "[-600, 340]"); },
                   "layout/level.json", "elements.JungleImg.size", "from 0"},
        BadContent{"LayoutLabelNotAText",
                   [](const ContentCopy& c) { c.SetRaw("layout/level.json", "/elements/BtnLoseNext/label", "7"); },
                   "layout/level.json", "elements.BtnLoseNext.label", "must be a string"},
        BadContent{"LayoutElementWithoutPosition",
                   [](const ContentCopy& c) { c.SetRaw("layout/level.json", "/elements/WinTitle", R"({"label": "WON"})"); },
                   "layout/level.json", "elements.WinTitle.position", "is required"},
        BadContent{"LayoutElementOfAnUnknownField",
                   [](const ContentCopy& c) { c.SetRaw("layout/level.json", "/elements/WinTitle/colour", "\"red\""); },
                   "layout/level.json", "elements.WinTitle.colour", "is not a known field"},
        BadContent{"LayoutLosesAButton",
                   [](const ContentCopy& c) {
                     json j = json::parse(std::ifstream(c.dir() / "layout/level.json"));
                     j["elements"].erase("BtnWinNext");
                     c.Write("layout/level.json", j.dump(1));
                   },
                   "layout/level.json", "elements.BtnWinNext", "is missing"},
        BadContent{"LayoutMisspellsAButton",
                   [](const ContentCopy& c) {
                     json j = json::parse(std::ifstream(c.dir() / "layout/level.json"));
                     // The entry is copied before the old key is erased; the other way round,
                     // reading the erased key would create it again as null. The misspelt element
                     // has a sound body, so its name is what must be reported.
                     j["elements"]["BtnWinNxet"] = j["elements"]["BtnWinNext"];
                     j["elements"].erase("BtnWinNext");
                     c.Write("layout/level.json", j.dump(1));
                   },
                   "layout/level.json", "elements.BtnWinNxet", "not an element the game places"},
        BadContent{"BannerOfAnUnknownKind",
                   [](const ContentCopy& c) { c.SetRaw("layout/level.json", "/banners/WinScreen/show", "\"Big\""); },
                   "layout/level.json", "banners.WinScreen.show", "Big"},
        BadContent{"BannerAtAnUnknownPlace",
                   [](const ContentCopy& c) { c.SetRaw("layout/level.json", "/banners/PauseScreen/squareAt", "\"Middle\""); },
                   "layout/level.json", "banners.PauseScreen.squareAt", "Middle"},
        BadContent{"BannerDelayBelowZero",
                   [](const ContentCopy& c) { c.SetRaw("layout/level.json", "/banners/LoseScreen/delay", "-1"); },
                   "layout/level.json", "banners.LoseScreen.delay", "from 0"},
        BadContent{"BannersLoseAScreen",
                   [](const ContentCopy& c) {
                     json j = json::parse(std::ifstream(c.dir() / "layout/level.json"));
                     j["banners"].erase("LoseScreen");
                     c.Write("layout/level.json", j.dump(1));
                   },
                   "layout/level.json", "banners.LoseScreen", "is missing"},
        BadContent{"BannersOfAMisspeltScreen",
                   [](const ContentCopy& c) { c.SetRaw("layout/menu-chrome.json", "/banners/MapPanle", R"({"show": "NONE"})"); },
                   "layout/menu-chrome.json", "banners.MapPanle", "not a screen of this layout"},
        BadContent{"BannerOfAnUnknownField",
                   [](const ContentCopy& c) { c.SetRaw("layout/menu-chrome.json", "/banners/MapPanel/colour", "\"red\""); },
                   "layout/menu-chrome.json", "banners.MapPanel.colour", "is not a known field"},
        BadContent{"PropsAnimatorMissing", [](const ContentCopy& c) { fs::remove(c.dir() / "animators/props.json"); },
                   "animators/props.json", "(file)", "missing"},
        BadContent{"PropsWithoutFlyingBoxController",
                   [](const ContentCopy& c) {
                     json j = json::parse(std::ifstream(c.dir() / "animators/props.json"));
                     for (auto& k : j["controllers"])
                       if (k["name"] == "Flying Box") k["name"] = "Crate";
                     c.Write("animators/props.json", j.dump(1));
                   },
                   "animators/props.json", "controllers", "'Flying Box'"},
        BadContent{"PropsChestOpeningWithoutClip",
                   [](const ContentCopy& c) { c.SetRaw("animators/props.json", "/controllers/0/layers/0/states/1/clip", "\"Chest Swing\""); },
                   "animators/props.json", "controllers[0].layers[0].states[1].clip", "Chest Swing"},
        BadContent{"AreaLinkedOutside",
                   [](const ContentCopy& c) {
                     fs::copy_file(c.dir() / "areas/jungle.json", c.outside() / "jungle.json");
                     // The link cannot be created while a file of that name exists. Its target is
                     // an exact copy of the shipped file, so its place is the one thing wrong.
                     fs::remove(c.dir() / "areas/jungle.json");
                     fs::create_symlink(c.outside() / "jungle.json", c.dir() / "areas/jungle.json");
                   },
                   "areas/jungle.json", "(file)", "outside the content folder"},
        BadContent{"ResourceFolderLinkedOutside",
                   [](const ContentCopy& c) {
                     // Here the link is a parent folder, while the level file itself is an
                     // ordinary file. The error is still expected under the path of a file reached
                     // through it.
                     fs::rename(c.dir() / "resources/Levels", c.outside() / "Levels");
                     fs::create_directory_symlink(c.outside() / "Levels", c.dir() / "resources/Levels");
                   },
                   "resources/Levels/Level 0.json", "(file)", "outside the content folder"},
        BadContent{"AnimatorLinkedOutside",
                   [](const ContentCopy& c) {
                     fs::rename(c.dir() / "animators/archer.json", c.outside() / "archer.json");
                     // A relative target is resolved from the folder that holds the link: from
                     // content/animators, two steps up is base_, then elsewhere/archer.json.
                     fs::create_symlink("../../elsewhere/archer.json", c.dir() / "animators/archer.json");
                   },
                   "animators/archer.json", "(file)", "outside the content folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A link that stays inside the folder is the designer's business and loads as usual, and so
// does a content folder that is itself reached through a link.
TEST(ContentLinks, InsideTheFolderAreFollowed) {
  ContentCopy copy("LinksInside");
  fs::rename(copy.dir() / "areas/jungle.json", copy.dir() / "jungle-shared.json");
  // Resolved from areas, this is jungle-shared.json at the top of the copy, so the link does not
  // leave the content folder.
  fs::create_symlink("../jungle-shared.json", copy.dir() / "areas/jungle.json");
  fs::path viaLink = copy.outside() / "content-link";
  // The whole copy is now reached through a link that lies outside it. Comparing resolved file
  // paths with the unresolved folder path would put the files outside and fail this test.
  fs::create_directory_symlink(copy.dir(), viaLink);
  auto errors = Check(viaLink.string());
  // Needs the shipped content itself to be free of errors, and the extra jungle-shared.json to
  // raise none.
  EXPECT_TRUE(errors.empty()) << Describe(errors);
}

TEST(ContentLinks, ResourcesFromOutsideAreNotLoaded) {
  ContentCopy copy("ResourceOutside");
  fs::rename(copy.dir() / "resources/Levels/Level 3.json", copy.outside() / "Level 3.json");
  fs::create_symlink(copy.outside() / "Level 3.json", copy.dir() / "resources/Levels/Level 3.json");
  std::vector<content::ContentError> errors;
  // Validate is not called, so the linked level must already be refused while loading.
  content::Content c = content::Load(copy.dir().string(), errors);
  EXPECT_EQ(c.Resource("Levels/Level 3"), nullptr);
  // A neighbouring level that was not moved is present, so the null above is not the result of a
  // load that failed altogether.
  EXPECT_NE(c.Resource("Levels/Level 2"), nullptr);
}

}  // namespace
