// The archery command line, run as a person runs it: a real process, a real data folder.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunProcess.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

using Outcome = testing_support::ProcessOutcome;

// stdout and stderr together.
Outcome Archery(const std::string& args) { return testing_support::RunProcess(std::string(ARCHERY_BIN) + " " + args + " 2>&1"); }

// Splits on newlines without them. A closing newline adds no empty last element, so "a\nb\n" gives
// two entries and size() is the number of printed lines; empty output gives an empty vector. Blank
// lines in the middle are kept as empty strings, so tests that index from either end count them
// too.
std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Every file and folder under `dir`, for checking that a command left a folder as it was.
std::vector<std::string> Tree(const fs::path& dir) {
  std::vector<std::string> out;
  // The error_code overload keeps the existence check from throwing. A folder that does not exist
  // gives an empty list, the same result as an empty folder, so a test that must tell the two
  // apart asks fs::exists itself.
  std::error_code ec;
  if (!fs::exists(dir, ec)) return out;
  // Paths are stored relative to dir, and only the names are kept: two equal trees mean the same
  // files and folders, not the same bytes in them.
  for (auto& e : fs::recursive_directory_iterator(dir)) out.push_back(fs::relative(e.path(), dir).string());
  // Directory iteration has no guaranteed order, so two listings of an unchanged folder could
  // differ without the sort.
  std::sort(out.begin(), out.end());
  return out;
}

// Fixture giving each test a data folder path of its own. The folder itself is not made
// beforehand: a test that puts files in it creates it first, and the tests of read-only commands
// depend on it being absent.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::FreshTestDir("archery-cli", testing_support::Make::NameOnly);
  }
  // remove_all on a path that does not exist removes nothing and raises no error, so tests whose
  // commands never made the folder need no special case.
  void TearDown() override { fs::remove_all(dir); }
  // Begins with a space so that it can be appended straight to a command's arguments, and puts the
  // path in single quotes so that the shell passes it on as one word.
  std::string D() const { return " --data-dir '" + dir.string() + "'"; }
  fs::path dir;
};

// Each command is a new process, so a value that set stores and get prints has gone through the
// save on disk. The three keys cover the three types, and reset must count exactly those three.
TEST_F(Cli, SetThenGetPrintsTheValue) {
  ASSERT_EQ(Archery("prefs set Gold_ 500 --type int" + D()).status, 0);
  Outcome r = Archery("prefs get Gold_" + D());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "500\n");
  ASSERT_EQ(Archery("prefs set _Sound 0.5 --type float" + D()).status, 0);
  ASSERT_EQ(Archery("prefs set revenue_add 'a b' --type string" + D()).status, 0);
  Outcome list = Archery("prefs list" + D());
  // One line per key: key, type and value with tabs between. The keys come in byte order, where
  // the capital G sorts before the underscore and the underscore before the small r.
  EXPECT_EQ(list.out, "Gold_\tint\t500\n_Sound\tfloat\t0.5\nrevenue_add\tstring\ta b\n");
  Outcome reset = Archery("prefs reset --yes" + D());
  EXPECT_EQ(reset.out, "removed 3 keys (every key of namespace game) in " + dir.string() + "\n");
  EXPECT_EQ(Archery("prefs list" + D()).out, "");
}

// One command line that must be refused: the exit status (2 for a command line that is wrong,
// 1 for a command that ran and failed), a phrase of the message, and whether a save exists
// beforehand (holding Gold_ = 5). {dir} stands for the data folder, {content} for the shipped content.
struct BadCase {
  // Becomes the last part of the test's name through the generator below, so it must be unique in
  // the list and hold only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  const char* args;
  int status;
  // Looked for anywhere in the output, so a case may give just the telling part of a longer
  // message.
  const char* message;
  bool withSave = false;
};
// Cli supplies the folder and its clean-up, WithParamInterface supplies GetParam; TEST_P needs
// both in one class.
class CliErrors : public Cli, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CliErrors, ClearMessageTheRightExitStatusAndNothingWritten) {
  const BadCase& c = GetParam();
  // The save is written before the folder is listed, so its files belong to the state that the
  // refused command has to leave alone.
  if (c.withSave) { ASSERT_EQ(Archery("prefs set Gold_ 5" + D()).status, 0); }
  std::vector<std::string> before = Tree(dir);
  // Braces are repetition marks in a regular expression, hence the backslashes. The replacement
  // brings its own single quotes, so the cases write {dir} bare: "events --data-dir {dir}" becomes
  // "events --data-dir '/some/path'".
  std::string args = std::regex_replace(c.args, std::regex("\\{dir\\}"), "'" + dir.string() + "'");
  // An empty folder name joined to "/prefs.sqlite" would be a path in the root folder, which the
  // listing of dir cannot show. Comparing before with after, instead of demanding absence, keeps a
  // file that was already there from failing the test.
  bool rootSaveBefore = fs::exists("/prefs.sqlite");
  Outcome r = Archery(args);
  EXPECT_EQ(r.status, c.status) << r.out;
  EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  EXPECT_EQ(Tree(dir), before) << "a refused command writes nothing";
  EXPECT_EQ(fs::exists("/prefs.sqlite"), rootSaveBefore) << "nothing lands in the root folder";
}

// Several values sit on edges of number parsing. 99999999999999999999 does not fit in 64 bits;
// 4294967296 is 2 to the power 32, which would turn into 0 if cut down to 32 bits; "nan" compares
// false with every bound, so a plain "below or above" range test would let it pass; "inf" is above
// 0 and must still be refused. The empty --data-dir is tried on four commands, since each of them
// would otherwise open a folder. Each new case needs a name of its own.
INSTANTIATE_TEST_SUITE_P(
    Archery, CliErrors,
    ::testing::Values(
        // The command line is wrong: 2.
        BadCase{"UnknownCommand", "plya --data-dir {dir}", 2, "unknown command 'plya'; did you mean 'play'?"},
        BadCase{"UnknownCommandFarFromAny", "frobnicate --data-dir {dir}", 2,
                "unknown command 'frobnicate'; the commands are 'prefs', 'play', 'content', 'events', 'sim'"},
        BadCase{"UnknownSubcommand", "--data-dir {dir} prefs lsit", 2, "unknown command 'prefs lsit'; did you mean 'prefs list'?"},
        BadCase{"UnknownSubcommandAfterAnOption", "--data-dir {dir} prefs --ns game frobnicate", 2,
                "unknown command 'prefs frobnicate'"},
        BadCase{"NoCommand", "--data-dir {dir}", 2, "A subcommand is required"},
        BadCase{"LevelsZero", "sim --levels 0 --data-dir {dir}", 2, "--levels must be a whole number from 1 to 1000000"},
        BadCase{"LevelsNotANumber", "sim --levels many --data-dir {dir}", 2, "--levels must be a whole number from 1 to 1000000, not 'many'"},
        BadCase{"LevelsFraction", "sim --levels 2.5 --data-dir {dir}", 2, "--levels must be a whole number"},
        BadCase{"LevelsHuge", "sim --levels 99999999999999999999 --data-dir {dir}", 2, "--levels must be a whole number"},
        BadCase{"LevelsMissing", "sim --data-dir {dir}", 2, "--levels is required"},
        BadCase{"StartLevelZero", "sim --levels 1 --start-level 0 --data-dir {dir}", 2,
                "--start-level must be a whole number from 1 to 1000000"},
        BadCase{"DemoLevelsNegative", "play --demo-levels -3 --data-dir {dir}", 2, "--demo-levels must be a whole number"},
        BadCase{"SecondsNan", "play --headless --seconds nan --data-dir {dir}", 2, "--seconds must be a number of seconds above 0"},
        BadCase{"SecondsInf", "play --headless --seconds inf --data-dir {dir}", 2, "--seconds must be a number of seconds"},
        BadCase{"SecondsNegative", "play --headless --seconds -1 --data-dir {dir}", 2, "--seconds must be a number of seconds"},
        BadCase{"SecondsZero", "play --headless --seconds 0 --data-dir {dir}", 2, "--seconds must be a number of seconds"},
        BadCase{"EmptyDataDirPrefs", "--data-dir '' prefs set Gold_ 1", 2, "--data-dir must name a folder"},
        BadCase{"EmptyDataDirPlay", "--data-dir '' play --headless --seconds 1", 2, "--data-dir must name a folder"},
        BadCase{"EmptyDataDirSim", "sim --levels 1 --data-dir ''", 2, "--data-dir must name a folder"},
        BadCase{"EmptyDataDirEvents", "events --data-dir ''", 2, "--data-dir must name a folder"},
        BadCase{"BadRevive", "sim --levels 1 --revive maybe --data-dir {dir}", 2, "--revive must be free, video or never"},
        BadCase{"MissionOfNoArea", "sim --levels 1 --mission Mars:1 --data-dir {dir}", 2, "names no area"},
        BadCase{"MissionThatDoesNotExist", "sim --levels 1 --mission Jungle:99 --data-dir {dir}", 2, "has no such mission"},
        BadCase{"MissionOfTheWrongBonusKind", "sim --levels 1 --mission Jungle:0:chicken --data-dir {dir}", 2,
                "holds targets; write Jungle:0:target or Jungle:0:bonus"},
        BadCase{"SkillAboveOne", "sim --levels 1 --skill 1.5 --data-dir {dir}", 2,
                "--skill must be a number from 0 (a beginner) to 1 (the bot at its best), not '1.5'"},
        BadCase{"SkillBelowZero", "sim --levels 1 --skill=-0.1 --data-dir {dir}", 2, "--skill must be a number from 0"},
        BadCase{"SkillNotANumber", "sim --levels 1 --skill good --data-dir {dir}", 2, "not 'good'"},
        BadCase{"SkillNan", "sim --levels 1 --skill nan --data-dir {dir}", 2, "--skill must be a number from 0"},
        BadCase{"WatchSkillOutOfRange", "play --watch --skill 2 --data-dir {dir}", 2, "--skill must be a number from 0"},
        BadCase{"SkillWithoutWatch", "play --headless --skill 0.5 --data-dir {dir}", 2, "--skill is for --watch"},
        BadCase{"SeedsWithoutAllMissions", "sim --levels 1 --seeds 3 --data-dir {dir}", 2, "--seeds goes with --all-missions"},
        BadCase{"SeedsZero", "sim --all-missions --seeds 0 --data-dir {dir}", 2, "--seeds must be a whole number from 1 to 1000"},
        BadCase{"AllMissionsWithLevels", "sim --all-missions --levels 3 --data-dir {dir}", 2, "leave out --levels"},
        BadCase{"PlanOfNoArea", "content plan --mission Mars:1", 2,
                "names no area (the areas are Jungle, Factory, Prison, Snow, Castle, Ancient, Arab, Industrial, Christmas)"},
        BadCase{"PlanOfAMissionThatDoesNotExist", "content plan --mission Factory:99", 2, "has no such mission"},
        BadCase{"PlanWithoutAMission", "content plan", 2, "--mission is required"},
        BadCase{"ResetWithoutYes", "prefs reset --data-dir {dir}", 2, "add --yes", true},
        BadCase{"BadType", "prefs set Gold_ 5 --type bool --data-dir {dir}", 2, "--type must be int, float or string, not 'bool'"},
        BadCase{"NotAnInteger", "prefs set Gold_ 5x --type int --data-dir {dir}", 2, "'5x' is not a 32-bit integer"},
        BadCase{"IntegerTooLarge", "prefs set Gold_ 4294967296 --data-dir {dir}", 2, "is not a 32-bit integer"},
        BadCase{"NotAFloat", "prefs set _Sound loud --type float --data-dir {dir}", 2, "'loud' is not a number"},
        BadCase{"BadNamespace", "prefs --ns other list --data-dir {dir}", 2, "other"},
        // The command ran and failed: 1.
        BadCase{"MissingKey", "prefs get Gems_ --data-dir {dir}", 1, "no stored value for key 'Gems_'", true},
        BadCase{"NoSaveToRead", "prefs get Gold_ --data-dir {dir}", 1, "no save in"},
        BadCase{"NoEventLog", "events --data-dir {dir}", 1, "no event log"},
        BadCase{"PlayWithAMissingContentFolder", "play --headless --content /nonexistent/content --data-dir {dir}", 1,
                "/nonexistent/content: (folder): is not a content folder"},
        BadCase{"SimWithAMissingContentFolder", "sim --levels 1 --content /nonexistent/content --data-dir {dir}", 1,
                "is not a content folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// The cases run one after another on the same path that nothing has created, so a command that
// made the folder would be caught by its own check and would disturb the cases after it.
TEST_F(Cli, ReadOnlyCommandsOnAMissingFolderCreateNothing) {
  struct Case {
    const char* args;
    int status;
    const char* message;
  };
  // The last row differs on purpose: resetting a save that does not exist leaves nothing to
  // remove, which counts as success with status 0, while reading from one is a failure with status
  // 1.
  for (const Case& c : {Case{"prefs list", 1, "no save in"}, Case{"prefs get Gold_", 1, "no save in"},
                        Case{"prefs --ns default list", 1, "no save in"}, Case{"events", 1, "no event log"},
                        Case{"prefs reset --yes --all", 0, "removed 0 keys: no save in"}}) {
    Outcome r = Archery(std::string(c.args) + D());
    EXPECT_EQ(r.status, c.status) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << ": " << r.out;
    // Asked directly, because Tree gives an empty list for a missing folder and for an empty one.
    EXPECT_FALSE(fs::exists(dir)) << c.args << " made the data folder";
  }
}

// SQLite in write-ahead mode keeps -wal and -shm files beside the database while it is open. The
// listing is taken after set has exited and compared after both readers have, so a file left by
// either one shows up as an extra name.
TEST_F(Cli, ReadingASaveLeavesTheFolderAsItWas) {
  ASSERT_EQ(Archery("prefs set Gold_ 7" + D()).status, 0);
  std::vector<std::string> before = Tree(dir);
  EXPECT_EQ(Archery("prefs list" + D()).out, "Gold_\tint\t7\n");
  EXPECT_EQ(Archery("prefs get Gold_" + D()).out, "7\n");
  EXPECT_EQ(Tree(dir), before) << "reading left a file behind (a -wal or -shm)";
}

// Two keys go into the default namespace of the command, game, and one into the namespace called
// default. The steps build on each other: the refused reset must leave 2 keys, the confirmed one
// takes those 2 and spares the other namespace, and --all then finds exactly 1 key left, which
// also checks the singular wording.
TEST_F(Cli, ResetAsksForYesAndSaysHowManyKeysWent) {
  ASSERT_EQ(Archery("prefs set Gold_ 7" + D()).status, 0);
  ASSERT_EQ(Archery("prefs set _Level 3" + D()).status, 0);
  ASSERT_EQ(Archery("prefs --ns default set IABTCF_gdprApplies 1" + D()).status, 0);
  Outcome refused = Archery("prefs reset" + D());
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.out.find("prefs reset deletes every key of namespace game in " + dir.string() + "; add --yes"),
            std::string::npos)
      << refused.out;
  // Counts the lines of the listing, one for each key in the game namespace; the key of the other
  // namespace is not among them.
  EXPECT_EQ(Lines(Archery("prefs list" + D()).out).size(), 2u) << "a refused reset removes nothing";
  Outcome game = Archery("prefs reset --yes" + D());
  EXPECT_EQ(game.status, 0);
  // rfind with position 0 can match only at the very start, so a result of 0 means "begins with".
  // It is used here because the line goes on with the folder's path.
  EXPECT_EQ(game.out.rfind("removed 2 keys (every key of namespace game)", 0), 0u) << game.out;
  EXPECT_EQ(Archery("prefs --ns default list" + D()).out, "IABTCF_gdprApplies\tint\t1\n") << "the other namespace stays";
  EXPECT_EQ(Archery("prefs reset --all --yes" + D()).out.rfind("removed 1 key (every key of the save)", 0), 0u);
}

// One shell word holding any text (tabs, newlines and control characters included).
std::string ShellWord(const std::string& s) {
  std::string out = "'";
  // Inside single quotes the shell takes every character literally except the single quote itself.
  // That one is written by closing the quotes, adding an escaped quote and opening them again:
  // it's becomes 'it'\''s'.
  for (char ch : s) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

// The listing uses tabs between columns and a newline after each key, so a raw key "evil, tab,
// int, tab, 9, newline, Gold_" with value 1 would read as two rows, one for evil with 9 and one
// for Gold_ with 1. Such text has to come out quoted and escaped on a single line.
TEST_F(Cli, ListQuotesKeysAndValuesThatWouldForgeLines) {
  ASSERT_EQ(Archery("prefs set " + ShellWord("evil\tint\t9\nGold_") + " 1" + D()).status, 0);
  ASSERT_EQ(Archery("prefs set note " + ShellWord("two\nlines\x01") + " --type string" + D()).status, 0);
  // A value that begins with a double quote is quoted as well, or a reader could not tell it from
  // text that the listing had quoted.
  ASSERT_EQ(Archery("prefs set quoted " + ShellWord("\"starts with a quote") + " --type string" + D()).status, 0);
  // Double quotes and a backslash further inside a value cannot be taken for the quoted form, so
  // this one is printed as it stands.
  ASSERT_EQ(Archery("prefs set plain " + ShellWord("a \"b\" c\\d") + " --type string" + D()).status, 0);
  Outcome list = Archery("prefs list" + D());
  // The rows come back sorted by key, plain before quoted, although quoted was stored first. The
  // key set without --type is listed as int.
  EXPECT_EQ(list.out,
            "\"evil\\tint\\t9\\nGold_\"\tint\t1\n"
            "note\tstring\t\"two\\nlines\\x01\"\n"
            "plain\tstring\ta \"b\" c\\d\n"
            "quoted\tstring\t\"\\\"starts with a quote\"\n");
  EXPECT_EQ(Archery("prefs get note" + D()).out, "two\nlines\x01\n") << "get prints the value as stored";
}

TEST_F(Cli, VersionNamesTheReleaseAndTheCommit) {
  Outcome r = Archery("--version");
  EXPECT_EQ(r.status, 0);
  // regex_match has to cover the whole output, closing newline included, so any extra line fails.
  // The commit is either hex digits, with "-modified" allowed after them, or the word unknown.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("archery [0-9]+\\.[0-9]+\\.[0-9]+ \\(commit ([0-9a-f]+(-modified)?|unknown)\\)\n")))
      << r.out;
}

TEST_F(Cli, EverySubcommandAnswersHelp) {
  // The empty entry asks the program itself for help; the others ask a command or a subcommand. No
  // data folder is given, as help needs none.
  for (const char* sub : {"", "prefs", "prefs list", "prefs get", "prefs set", "prefs reset", "play", "sim", "events",
                          "content check", "content plan"}) {
    Outcome r = Archery(std::string(sub) + " --help");
    EXPECT_EQ(r.status, 0) << sub;
    EXPECT_NE(r.out.find("Usage:"), std::string::npos) << sub;
  }
}

TEST_F(Cli, PlayHeadlessRunsUntilTheMainMenuIsOpen) {
  Outcome r = Archery("play --headless" + D());
  EXPECT_EQ(r.status, 0) << r.out;
  std::vector<std::string> lines = Lines(r.out);
  // Has to stop the test when it fails: the checks below index the first line and the one before
  // the last, and size() - 2 on a shorter list would wrap round to a huge index.
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0].rfind("scene 0 Splash t=", 0), 0u) << r.out;
  // The menu's line must come directly before the closing "stopped after" line: with no --seconds,
  // opening the main menu is what ends the run. Other lines may stand between it and the splash
  // scene.
  EXPECT_EQ(lines[lines.size() - 2].rfind("scene 1 MainMenu t=", 0), 0u) << r.out;
  EXPECT_EQ(lines.back().rfind("stopped after", 0), 0u) << r.out;
}

// The other way for a headless run to end. The time limit falls while the splash scene is still
// showing, so the menu must not appear at all, and the message is matched only up to "1.0" to
// leave room for further digits.
TEST_F(Cli, PlayHeadlessForGivenSecondsStopsThen) {
  Outcome r = Archery("play --headless --seconds 1" + D());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene 0 Splash t="), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("MainMenu"), std::string::npos) << "one second is not enough for the start-up: " << r.out;
  EXPECT_NE(r.out.find("stopped after 1.0"), std::string::npos) << r.out;
}

TEST_F(Cli, PlayRefusesABrokenDeviceProfileNamingTheField) {
  // The data folder does not exist yet, and opening a file for writing does not create the folders
  // above it.
  fs::create_directories(dir);
  std::string f = (dir / "phone.json").string();
  FILE* out = fopen(f.c_str(), "w");
  // Valid JSON with a string where the field takes a number, so the failure comes from checking
  // the field and not from parsing the file.
  fputs("{\"systemMemoryMB\": \"lots\"}", out);
  fclose(out);
  Outcome r = Archery("play --headless --seconds 1 --device '" + f + "'" + D());
  // Status 1 and not 2: the command line is well formed, and it is the content of the file it
  // names that is refused.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("systemMemoryMB"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("phone.json"), std::string::npos) << r.out;
}

// The shipped content has to pass first; otherwise the failure of the copy would prove nothing
// about the edit made to it.
TEST_F(Cli, ContentCheckPassesOnShippedContentAndFailsOnABrokenCopyNamingFileAndField) {
  Outcome ok = Archery("content check");
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_NE(ok.out.find("content ok: 9 areas"), std::string::npos) << ok.out;

  // The recursive copy creates dir itself, so here the data folder path serves as the content
  // folder.
  fs::copy(ARCHERY_CONTENT_DIR, dir, fs::copy_options::recursive);
  {
    // Opening the stream empties the copied file, and the enclosing block closes it, so the new
    // text is on disk before the command reads it.
    std::ofstream f(dir / "areas" / "prison.json");
    f << R"({"area": "Prison", "ground": [], "missionz": []})";
  }
  Outcome bad = Archery("content check --content '" + dir.string() + "'");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("areas/prison.json: missionz: is not a known field"), std::string::npos) << bad.out;
  // One edited file must give two reports, one for the misspelt field and one for an entry in
  // missions.json. This shows that the check goes on after its first finding and also compares
  // files with each other.
  EXPECT_NE(bad.out.find("missions.json: orders[0][29]"), std::string::npos) << bad.out;
}

// A reward naming an item the catalogue lacks and an enemy of a kind with no tuning: both are
// reported by the command, each with its file, field and value.
TEST_F(Cli, ContentCheckRejectsAnUnknownRewardItemAndAnUnknownEnemyKind) {
  fs::copy(ARCHERY_CONTENT_DIR, dir, fs::copy_options::recursive);
  // Reads a content file, lets the caller edit it in memory and writes it back. The output stream
  // is a temporary that closes at the end of its statement, so the file is complete by the time
  // the lambda returns.
  auto change = [&](const char* rel, const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = nlohmann::json::parse(std::ifstream(dir / rel));
    edit(j);
    std::ofstream(dir / rel) << j.dump(1);
  };
  // Index 4 has to exist in the shipped list: on a JSON array that can be written to, operator[]
  // with an index past the end fills the gap with nulls instead of failing, which would give a
  // different error from the one expected below.
  change("rewards.json", [](nlohmann::json& j) { j["flyingBox"][4]["item"] = 12; });
  change("areas/castle.json", [](nlohmann::json& j) { j["missions"][0]["enemies"][0]["kind"] = "archer"; });
  Outcome bad = Archery("content check --content '" + dir.string() + "'");
  EXPECT_EQ(bad.status, 1);
  // The indexes in a message count from zero like those in the edit, so flyingBox[4].item is the
  // very element changed above.
  EXPECT_NE(bad.out.find("rewards.json: flyingBox[4].item: names Arrows item 12, which items.json does not hold"),
            std::string::npos)
      << bad.out;
  EXPECT_NE(bad.out.find("areas/castle.json: missions[0].enemies[0].kind: must be one of \"soldier\", \"heavy\", not "
                         "\"archer\""),
            std::string::npos)
      << bad.out;
}

TEST_F(Cli, ContentIsFoundThroughTheEnvironmentBeforeAnythingElse) {
  // The folder exists but is empty, so the complaint about game.json can only come from reading
  // this folder; any fallback to the shipped content would make the check pass with status 0.
  fs::create_directories(dir);
  Outcome r = testing_support::RunProcess("ARCHERY_CONTENT='" + dir.string() + "' " + ARCHERY_BIN + " content check 2>&1");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("game.json"), std::string::npos) << "the empty folder named by ARCHERY_CONTENT is the one read: " << r.out;
}

// An installed copy (binary and content under a fresh prefix) runs from any folder, with no
// help from the source or the build tree.
TEST_F(Cli, AnInstalledGameRunsFromAnyFolder) {
  // Inside the test's own folder, so the installed copy goes away with it in TearDown.
  fs::path prefix = dir / "prefix";
  // Installs from the build tree the tests belong to, which therefore has to be fully built before
  // this test runs.
  Outcome install = testing_support::RunProcess("cmake --install '" + std::string(ARCHERY_BUILD_DIR) + "' --prefix '" +
                                                prefix.string() + "' 2>&1");
  ASSERT_EQ(install.status, 0) << install.out;
  fs::path exe = prefix / "bin" / "archery";
  ASSERT_TRUE(fs::exists(exe)) << install.out;
  EXPECT_TRUE(fs::exists(prefix / "share" / "archery" / "content" / "game.json")) << install.out;
  fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  // Takes away the other ways to find content: the working folder is an empty one, ARCHERY_CONTENT
  // is unset, and the system data folders point to a path that does not exist. What remains is the
  // content installed next to the binary.
  std::string run = "cd '" + elsewhere.string() + "' && env -u ARCHERY_CONTENT XDG_DATA_DIRS=/nonexistent '" + exe.string() + "' ";
  Outcome check = testing_support::RunProcess(run + "content check 2>&1");
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_NE(check.out.find("content ok: 9 areas"), std::string::npos) << check.out;
  // The count of areas would be the same if the source tree's content were read, so the printed
  // path is what proves which copy was used.
  EXPECT_NE(check.out.find((prefix / "share" / "archery" / "content").string()), std::string::npos)
      << "the installed content is the one read: " << check.out;
  Outcome play = testing_support::RunProcess(run + "--data-dir '" + (dir / "data").string() + "' play --headless 2>&1");
  EXPECT_EQ(play.status, 0) << play.out;
  EXPECT_NE(play.out.find("scene 1 MainMenu"), std::string::npos) << play.out;
}

// Neither --headless nor --watch is given, yet --demo-levels alone makes the run go without a
// window. The data folder is passed on purpose, so that a save written to it by the bot would be
// seen.
TEST_F(Cli, PlayWithoutAWindowLetsTheBotPlayOnASaveOfItsOwn) {
  Outcome r = Archery("play --demo-levels 1" + D());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("the bot plays the first 1 levels headless"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level   1  Jungle mission 0 \"Tutorial\""), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite")) << "the player's save is left alone";
}

TEST_F(Cli, LevelAdsReachTheSimulatedNetworks) {
  // Past the first levels' grace the win screen's next button asks for an interstitial, which
  // the ads manager serves through the mediation network; the event log shows it.
  Outcome sim = Archery("sim --levels 7" + D());
  ASSERT_EQ(sim.status, 0) << sim.out;
  // The event log outlives the simulator's process in the data folder, so the second command can
  // read what the first one recorded. Both therefore need the same --data-dir.
  Outcome log = Archery("events" + D());
  // The raw string keeps the JSON's own quotes readable. On failure just the first 2000 characters
  // of the log are printed, as it can be long.
  EXPECT_NE(log.out.find(R"("op":"ShowInterstitial")"), std::string::npos) << log.out.substr(0, 2000);
  EXPECT_NE(log.out.find(R"("placement":"OnWinNextButton")"), std::string::npos);
}

// The mission is written as area, index and kind. The seed is fixed because the video depends on
// how the run plays out; a change to the bot or to the random draws may call for another seed
// here.
TEST_F(Cli, TheSimulatorWaitsOutABonusRewardVideoBeforeTheWinScreen) {
  // With this seed the last target hit of the bonus mission opens the rewarded video, which
  // covers the win for the length of the video; the win screen only shows after it.
  Outcome sim = Archery("sim --levels 1 --mission Factory:3:bonus --seed 1" + D());
  ASSERT_EQ(sim.status, 0) << sim.out;
  EXPECT_NE(sim.out.find("won"), std::string::npos) << sim.out;
  Outcome log = Archery("events" + D());
  EXPECT_NE(log.out.find(R"("placement":"Bonus Mission Reward")"), std::string::npos) << "the video was not shown";
}

TEST_F(Cli, TheSimulatorSaysNoToALevelStartOfferAndPlaysOn) {
  // With "ShowGetItem" 2 level 2 opens with an item offer that blocks play until answered.
  fs::create_directories(dir);
  // Starts from the shipped services file and changes one server value, so everything else behaves
  // as in a normal run.
  nlohmann::json services = nlohmann::json::parse(std::ifstream(std::string(ARCHERY_CONTENT_DIR) + "/services.json"));
  services["remoteConfig"]["serverValues"]["ShowGetItem"] = 2;
  std::ofstream(dir / "services.json") << services.dump();
  Outcome sim = Archery("sim --levels 2 --services '" + (dir / "services.json").string() + "'" + D());
  EXPECT_EQ(sim.status, 0) << sim.out;
  // Both levels have to be counted as won: a bot stuck behind the offer could not finish the
  // second one.
  EXPECT_NE(sim.out.find("played 2 of 2 levels: 2 won"), std::string::npos) << sim.out;
}

// The objects of a --json run: every stdout line parsed by the JSON library.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> all;
  // parse throws on text that is not JSON, so one stray line on standard output fails the test.
  // Callers therefore keep the error stream apart and do not use Archery, which mixes it in.
  for (const std::string& l : Lines(out)) all.push_back(nlohmann::json::parse(l));
  return all;
}

TEST_F(Cli, SimJsonNamesEachMissionAndEndsWithASummary) {
  // From level 2 of a kept save: levels 2 and 3, then the save holds level 4.
  Outcome sim = testing_support::RunProcess(std::string(ARCHERY_BIN) + D() + " sim --levels 2 --start-level 2 --json 2>/dev/null");
  ASSERT_EQ(sim.status, 0) << sim.out;
  std::vector<nlohmann::json> objects = JsonLines(sim.out);
  // One object for each level played and one for the summary, 2 + 1 = 3. It must stop the test on
  // failure, as the lines below index the list.
  ASSERT_EQ(objects.size(), 3u) << sim.out;
  EXPECT_EQ(objects[0]["level"], 2);
  EXPECT_EQ(objects[0]["name"], "River Bend");
  EXPECT_EQ(objects[0]["result"], "won");
  // The reason is there but null for a level that was won; a lost one carries text instead.
  EXPECT_TRUE(objects[0]["reason"].is_null());
  EXPECT_EQ(objects[1]["level"], 3);
  EXPECT_EQ(objects[1]["name"], "Vine Bridge");
  const nlohmann::json& summary = objects[2]["summary"];
  EXPECT_EQ(summary["requested"], 2);
  EXPECT_EQ(summary["played"], 2);
  EXPECT_EQ(summary["won"], 2);
  EXPECT_EQ(summary["lost"], 0);
  // The total is compared with the sum of the level objects and not with a fixed number, so a
  // change of the coin rewards does not break the test.
  EXPECT_EQ(summary["coins"], objects[0]["coins"].get<int>() + objects[1]["coins"].get<int>());
  EXPECT_TRUE(summary["problem"].is_null());
  // Start level 2 plus two wins gives 4, the next level to play.
  EXPECT_EQ(Archery("prefs get _Level" + D()).out, "4\n") << "with --data-dir the progress is kept";
}

// A level that cannot be won (one arrow for a route of three enemies) stops the run after five
// losses in a row, with a line naming the level, the mission and why; the mission's name is
// escaped in the JSON, and the run, given no --data-dir, leaves the player's save alone.
TEST_F(Cli, SimReportsALevelItCannotGetPast) {
  fs::path content = dir / "content";
  // The copy creates only the last folder of its target path, so the parent has to be there first.
  fs::create_directories(dir);
  fs::copy(ARCHERY_CONTENT_DIR, content, fs::copy_options::recursive);
  nlohmann::json game = nlohmann::json::parse(std::ifstream(content / "game.json"));
  game["startingArrows"] = 1;
  std::ofstream(content / "game.json") << game.dump();
  // Monkey Hollow holds three enemies: one arrow and one revive a try never clear it.
  fs::path levelFile = content / "resources" / "Levels" / "Level 3.json";
  nlohmann::json level = nlohmann::json::parse(std::ifstream(levelFile));
  // A double quote and a tab both need escaping in JSON. The name has to come back unchanged after
  // parsing, and stand unescaped in the message on the error stream.
  const std::string name = "First \"Blood\"\tagain";
  level["name"] = name;
  std::ofstream(levelFile) << level.dump();

  // XDG_DATA_HOME decides where a save goes by default. It points to a folder nobody has made, so
  // its mere existence after the run would show that the player's save had been touched.
  fs::path home = dir / "xdg";
  fs::path err = dir / "err.txt";
  // Standard output is captured for the JSON and the error stream goes to a file, so that the two
  // can be checked separately.
  Outcome sim = testing_support::RunProcess("XDG_DATA_HOME='" + home.string() + "' " + ARCHERY_BIN +
                                            " sim --levels 10 --json --mission Jungle:3 --content '" + content.string() +
                                            "' 2>'" + err.string() + "'");
  std::ifstream errIn(err);
  // The extra parentheses keep this from being read as a function declaration. The empty braces
  // stand for the end-of-stream iterator, so the whole file is read.
  std::string errors((std::istreambuf_iterator<char>(errIn)), {});
  EXPECT_EQ(sim.status, 1) << sim.out << errors;
  std::vector<nlohmann::json> objects = JsonLines(sim.out);
  // Ten levels were asked for, but the fifth loss in a row ends the run: five level objects and
  // the summary make 6.
  ASSERT_EQ(objects.size(), 6u) << sim.out;
  for (size_t i = 0; i < 5; ++i) {
    // The level number stays at 2 on every try, since a loss does not move the save on.
    EXPECT_EQ(objects[i]["level"], 2) << objects[i];
    EXPECT_EQ(objects[i]["area"], "Jungle");
    EXPECT_EQ(objects[i]["mission"], 3);
    EXPECT_EQ(objects[i]["name"], name);
    EXPECT_EQ(objects[i]["result"], "lost");
    EXPECT_EQ(objects[i]["reason"].get<std::string>().rfind("out of arrows at point ", 0), 0u) << objects[i];
    // The first loss ever takes the free revive, the later ones a rewarded video's.
    EXPECT_EQ(objects[i]["revives"], 1) << objects[i];
  }
  const nlohmann::json& summary = objects[5]["summary"];
  EXPECT_EQ(summary["played"], 5);
  EXPECT_EQ(summary["lost"], 5);
  std::string problem = summary["problem"].get<std::string>();
  // Matched only as a prefix, up to "out of arrows", because the text goes on with where the
  // arrows ran out.
  EXPECT_EQ(problem.rfind("stuck: level 2 (Jungle mission 3, \"" + name + "\") was lost 5 times in a row; the last time out of arrows", 0),
            0u)
      << problem;
  EXPECT_NE(errors.find("archery sim: " + problem), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(home)) << "a designer's run plays on a throwaway save";
}

// Two losses of a level that cannot be won, under each revive policy: the revives taken on the
// first loss ever (only the free revive is offered, and it is the lose screen's one way out)
// and on the second (only the rewarded video's).
struct ReviveCase {
  // Passed to --revive as it is and also used as the test's name, so it has to suit both.
  const char* policy;
  bool videoRevive;  // taken on the second loss
};
// Pairs the data folder fixture with a revive policy as the parameter.
class SimRevives : public Cli, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(SimRevives, TheBotRevivesAsItsPolicySays) {
  fs::path content = dir / "content";
  fs::create_directories(dir);
  fs::copy(ARCHERY_CONTENT_DIR, content, fs::copy_options::recursive);
  nlohmann::json game = nlohmann::json::parse(std::ifstream(content / "game.json"));
  game["startingArrows"] = 1;
  std::ofstream(content / "game.json") << game.dump();
  // Monkey Hollow: one enemy at the first point, two at the second; one arrow a life.
  Outcome sim = Archery(std::string("sim --levels 2 --revive ") + GetParam().policy + " --mission Jungle:3 --content '" +
                        content.string() + "'" + D());
  // Two losses still end with status 0: the run played the number of levels it was asked for and
  // stayed below the five losses in a row that count as stuck.
  EXPECT_EQ(sim.status, 0) << sim.out;
  std::vector<std::string> lines = Lines(sim.out);
  // One line for each of the two tries and one closing line.
  ASSERT_EQ(lines.size(), 3u) << sim.out;
  EXPECT_NE(lines[0].find("lost"), std::string::npos) << lines[0];
  // Checked before the policy is looked at: even "never" revives on the first loss, since the lose
  // screen offers no other way on.
  EXPECT_NE(lines[0].find("revived 1"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("lost"), std::string::npos) << lines[1];
  if (GetParam().videoRevive) {
    // The revive's arrow takes the archer on to the last point before he runs out again.
    EXPECT_NE(lines[1].find("revived 1"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("out of arrows at point 2 of 2"), std::string::npos) << lines[1];
  } else {
    // Both branches end at point 2 of 2, so the missing "revived" text is what sets "never" and
    // "free" apart from "video" on the second loss.
    EXPECT_EQ(lines[1].find("revived"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("out of arrows at point 2 of 2"), std::string::npos) << lines[1];
  }
}

// "never" and "free" expect the same result, because after the first loss the offered revive is
// the video's, which neither of them takes.
INSTANTIATE_TEST_SUITE_P(Archery, SimRevives,
                         ::testing::Values(ReviveCase{"never", false}, ReviveCase{"free", false}, ReviveCase{"video", true}),
                         [](const auto& info) { return std::string(info.param.policy); });

// A copy of the shipped content in `to`, for a test to change.
fs::path CopyContent(const fs::path& to) {
  // The parent folder is made here because the copy creates just the last folder of the path. The
  // target itself must be new: without an overwrite option, copying onto files that exist is an
  // error.
  fs::create_directories(to.parent_path());
  fs::copy(ARCHERY_CONTENT_DIR, to, fs::copy_options::recursive);
  return to;
}
// parse throws for a missing file as well as for a broken one, as both leave it without a valid
// value, so a wrong path fails the test at once.
nlohmann::json ReadJson(const fs::path& file) { return nlohmann::json::parse(std::ifstream(file)); }
// The temporary stream closes at the end of the statement, so a command started next reads the
// complete file.
void WriteJson(const fs::path& file, const nlohmann::json& j) { std::ofstream(file) << j.dump(1); }

// Without --skill, with --skill 1 and with a lower skill twice on the same seed: the bot at
// its best is today's bot byte for byte; a lower skill plays a slower game, the same for a seed.
TEST_F(Cli, SimSkillOneIsTheBotAtItsBestAndALowerSkillRepeatsForASeed) {
  // No --data-dir is passed, so each run plays on a throwaway save and none inherits progress from
  // the run before. The error stream is dropped to keep the output pure JSON that can be compared
  // as text.
  auto run = [&](const std::string& extra) {
    return testing_support::RunProcess(std::string(ARCHERY_BIN) + " sim --levels 1 --json --mission Jungle:1 " + extra +
                                       " 2>/dev/null");
  };
  Outcome plain = run(""), best = run("--skill 1"), low = run("--skill 0.2"), lowAgain = run("--skill 0.2");
  ASSERT_EQ(plain.status, 0) << plain.out;
  // The whole output is compared, every number in it included, so passing the default skill
  // explicitly must not change a single draw or timing.
  EXPECT_EQ(best.out, plain.out);
  EXPECT_EQ(lowAgain.out, low.out);
  std::vector<nlohmann::json> fast = JsonLines(best.out), slow = JsonLines(low.out);
  ASSERT_EQ(fast.size(), 2u) << best.out;
  ASSERT_EQ(slow.size(), 2u) << low.out;
  // The margin of one second asks for a clear difference in pace and not just a rounding
  // difference.
  EXPECT_GT(slow[0]["seconds"].get<double>(), fast[0]["seconds"].get<double>() + 1) << low.out;
}

// The shop of a copied content prices one bow, one skin and one arrow for coins and leaves
// every other item to ads; with coins enough, each visit after a level buys the cheapest one
// still locked and equips it, and the save and the event log show it.
TEST_F(Cli, SimShopBuysTheCheapestItemItLacksAndEquipsIt) {
  fs::path content = CopyContent(dir / "content");
  nlohmann::json items = ReadJson(content / "items.json");
  // Starts at 1, so the first item of each list keeps its shipped settings. All the others are
  // closed to coins here, and the three calls of price below then open item 1 of each list again.
  for (const char* list : {"Characters", "Bows", "Arrows"})
    for (size_t i = 1; i < items[list].size(); ++i) items[list][i]["buyCase"] = "RewardUnlock";
  auto price = [&](const char* list, int coins, const char* how) {
    items[list][1]["price"] = coins;
    items[list][1]["buyCase"] = how;
  };
  price("Bows", 100, "CashAndRewardUnlock");
  price("Characters", 200, "CashAndTry");
  price("Arrows", 300, "CashAndRewardUnlock");
  WriteJson(content / "items.json", items);
  std::string c = " --content '" + content.string() + "'";
  // Creates the save and plays one level. The coins are set only afterwards, so what this level
  // paid is overwritten and the shop run starts with exactly 350.
  ASSERT_EQ(Archery("sim --levels 1" + c + D()).status, 0);
  ASSERT_EQ(Archery("prefs set Gold_ 350" + D()).status, 0);
  Outcome sim = testing_support::RunProcess(std::string(ARCHERY_BIN) + D() + " sim --levels 2 --shop --json" + c + " 2>/dev/null");
  ASSERT_EQ(sim.status, 0) << sim.out;
  std::vector<nlohmann::json> objects = JsonLines(sim.out);
  ASSERT_EQ(objects.size(), 3u) << sim.out;
  // After the first level: the bow (the cheapest); after the second: the skin, as the coins
  // the levels paid reach it.
  EXPECT_EQ(objects[0]["bought"]["list"], "Bows") << objects[0];
  EXPECT_EQ(objects[0]["bought"]["id"], 1);
  EXPECT_EQ(objects[0]["bought"]["price"], 100);
  EXPECT_EQ(objects[0]["bought"]["equipped"], true);
  EXPECT_EQ(objects[1]["bought"]["list"], "Characters") << objects[1];
  EXPECT_EQ(objects[1]["bought"]["id"], 1);
  // Reads one key back through the command line, from the same save the simulator used. The key is
  // the list's name followed by the item's id, or by _Selected for the item in use.
  auto stored = [&](const std::string& key) { return Archery("prefs get " + key + D()).out; };
  EXPECT_EQ(stored("Bows1"), "1\n");
  EXPECT_EQ(stored("Bows_Selected"), "1\n");
  EXPECT_EQ(stored("Characters1"), "1\n");
  EXPECT_EQ(stored("Characters_Selected"), "1\n");
  Outcome log = Archery("events" + D());
  // The log holds this action as JSON text inside a JSON string, so its quotes appear with
  // backslashes and the raw strings keep them. The spelling has to match the log letter for
  // letter.
  for (const char* action : {R"({\"shop\":{\"Bow\":{\"1\":\"Bought\"}}})", R"({\"shop\":{\"Bow\":{\"1\":\"EqipButton\"}}})",
                             R"({\"shop\":{\"Skin\":{\"1\":\"Bought\"}}})"})
    EXPECT_NE(log.out.find(action), std::string::npos) << action;
}

// A content folder of two missions, the second unwinnable with one arrow: every mission is
// played from a fresh save (the player's save is never made), each seed once, and the run
// exits 1 naming the mission the bot never won, and only that one.
TEST_F(Cli, SimAllMissionsNamesTheMissionsTheBotCannotWin) {
  fs::path content = CopyContent(dir / "content");
  nlohmann::json game = ReadJson(content / "game.json");
  game["startingArrows"] = 1;
  WriteJson(content / "game.json", game);
  nlohmann::json order = nlohmann::json::array({{{"name", "Tutorial"}, {"area", "Jungle"}, {"mission", 0}},
                                                {{"area", "Jungle"}, {"mission", 3}}});
  nlohmann::json missions = ReadJson(content / "missions.json");
  // Stays an array of two arrays. The JSON library turns a braced list into an object only when
  // each element is a pair that starts with a string, and each order here starts with an object.
  missions["orders"] = {order, order};
  missions["repeating"] = nlohmann::json::array({{{"area", "Jungle"}, {"mission", 3}}});
  WriteJson(content / "missions.json", missions);
  // Together with the next loop this leaves two missions in the whole content: the level files
  // other than 0 and 3 go, and the missions written inside the area files are emptied.
  for (auto& f : fs::directory_iterator(content / "resources" / "Levels"))
    if (f.path().filename() != "Level 0.json" && f.path().filename() != "Level 3.json") fs::remove(f.path());
  for (auto& f : fs::directory_iterator(content / "areas")) {
    nlohmann::json area = ReadJson(f.path());
    for (const char* list : {"missions", "bonusMissions"})
      if (area.contains(list)) area[list] = nlohmann::json::array();
    WriteJson(f.path(), area);
  }
  fs::path home = dir / "xdg";
  fs::path err = dir / "err.txt";
  Outcome sim = testing_support::RunProcess("XDG_DATA_HOME='" + home.string() + "' " + ARCHERY_BIN +
                                            " sim --all-missions --seeds 2 --json --content '" + content.string() + "' 2>'" +
                                            err.string() + "'");
  std::ifstream errIn(err);
  std::string errors((std::istreambuf_iterator<char>(errIn)), {});
  EXPECT_EQ(sim.status, 1) << sim.out << errors;
  std::vector<nlohmann::json> objects = JsonLines(sim.out);
  // The two orders name each mission twice, but a mission is reported once: two objects and a
  // summary.
  ASSERT_EQ(objects.size(), 3u) << sim.out;
  EXPECT_EQ(objects[0]["mission"], "Jungle:0");
  EXPECT_EQ(objects[0]["tutorial"], true);
  EXPECT_EQ(objects[0]["won"], 2);
  EXPECT_EQ(objects[0]["winRate"], 1.0);
  // The places where a mission occurs are gathered in one list. The order counts from 0 and the
  // level from 1.
  EXPECT_EQ(objects[0]["where"], nlohmann::json::array({"order 0 level 1", "order 1 level 1"}));
  EXPECT_EQ(objects[1]["mission"], "Jungle:3");
  EXPECT_EQ(objects[1]["won"], 0);
  ASSERT_EQ(objects[1]["results"].size(), 2u);
  // --seeds 2 means seeds 1 and 2, with the results in that order.
  EXPECT_EQ(objects[1]["results"][0]["seed"], 1);
  EXPECT_EQ(objects[1]["results"][1]["seed"], 2);
  EXPECT_EQ(objects[1]["results"][0]["reason"].get<std::string>().rfind("out of arrows", 0), 0u) << objects[1];
  EXPECT_EQ(objects[1]["results"][0]["arrows"], 2) << "one arrow, and one more with the revive";
  EXPECT_EQ(objects[2]["summary"]["neverWon"], nlohmann::json::array({"Jungle:3"}));
  // The progress lines go to the error stream, so standard output stays one JSON object per line.
  EXPECT_NE(errors.find("[1/2] Jungle:0 \"Tutorial\": won 2 of 2"), std::string::npos) << errors;
  EXPECT_NE(errors.find("the bot cannot win 1 mission: Jungle:3 \"Monkey Hollow\" (out of arrows"), std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("cannot win 1 mission: Jungle:0"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(home)) << "the player's save is never touched";
}

// A mission written for the test, drawn from above: its title, each route point numbered,
// each enemy by kind, its explosive, its parkour trigger and its hostage.
TEST_F(Cli, ContentPlanDrawsTheMissionsRoutePointsEnemiesAndProps) {
  fs::path content = CopyContent(dir / "content");
  // Small enough to count by hand: three route points, two soldiers, one heavy and one of each
  // prop. Enemies name their route point from 0, while the drawing numbers the points from 1.
  // Angle brackets in the name test the escaping.
  nlohmann::json level = nlohmann::json::parse(R"({
    "name": "Plan <Test>",
    "playerStart": {"position": [0, 0, 0], "facing": 0},
    "route": [
      {"position": [0, 0, 8], "facing": 0, "data": {"numberOfEnemies": 1}},
      {"position": [6, 2, 16], "facing": 90, "data": {"numberOfEnemies": 2}},
      {"position": [6, 2, 26], "facing": 45}],
    "enemies": [
      {"kind": "soldier", "position": [0, 0, 20], "facing": 180, "point": 0},
      {"kind": "heavy", "position": [14, 3, 18], "facing": 270, "point": 1},
      {"kind": "soldier", "position": [12, 0, 24], "facing": 180, "point": 1}],
    "explosives": [{"position": [3, 0, 22]}],
    "parkour": [{"position": [3, 0, 12], "type": "JumpOver"}],
    "hostage": {"position": [6, 2, 30], "facing": 180}})");
  WriteJson(content / "resources" / "Levels" / "Level 1.json", level);
  fs::path svg = dir / "plan.svg";
  // The area is written in small letters on purpose: it is accepted, and the report below still
  // names it Jungle.
  Outcome r = Archery("content plan --mission jungle:1 --out '" + svg.string() + "' --content '" + content.string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Jungle:1 \"Plan <Test>\""), std::string::npos) << r.out;
  std::ifstream in(svg);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  EXPECT_NE(text.find("Plan &lt;Test&gt;"), std::string::npos) << "the name, escaped";
  // The part of the drawing between a group's opening and its end.
  auto group = [&](const std::string& id) {
    // The text is cut at the first closing g after the opening, which works as long as these
    // groups hold no groups of their own. A group that is absent gives an empty string, so the
    // counts and searches on it fail instead of matching another part of the drawing.
    size_t at = text.find("<g id=\"" + id + "\">");
    if (at == std::string::npos) return std::string();
    return text.substr(at, text.find("</g>", at) - at);
  };
  auto count = [](const std::string& s, const std::string& what) {
    size_t n = 0;
    // Moves on by one character after each hit, so no occurrence is skipped.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  std::string route = group("route"), enemies = group("enemies");
  // The surrounding markup is part of the search, so a 1, 2 or 3 inside another label is not
  // counted as a point number.
  for (const char* n : {">1</text>", ">2</text>", ">3</text>"}) EXPECT_EQ(count(route, n), 1u) << n;
  EXPECT_EQ(count(route, ">4</text>"), 0u);
  // Both come from the second route point: numberOfEnemies is 2 and the middle coordinate, the
  // height, is 2.
  EXPECT_NE(route.find("2 to kill, +2.0 m"), std::string::npos) << "the point's kills and its height";
  EXPECT_EQ(count(enemies, "<circle"), 2u) << "two soldiers";
  EXPECT_EQ(count(enemies, "<rect"), 1u) << "one heavy";
  EXPECT_NE(enemies.find("+3.0 m"), std::string::npos) << "the heavy stands high";
  EXPECT_EQ(count(group("props"), "<circle"), 1u) << "the explosive";
  EXPECT_NE(group("parkour").find("JumpOver"), std::string::npos);
  EXPECT_EQ(count(group("hostage"), "<polygon"), 1u);
  EXPECT_NE(text.find("<g id=\"legend\">"), std::string::npos);
  EXPECT_NE(text.find("<g id=\"scale\">"), std::string::npos);
  // Without --out the drawing goes to standard output, the same.
  Outcome out = testing_support::RunProcess(std::string(ARCHERY_BIN) + " content plan --mission Jungle:1 --content '" +
                                            content.string() + "' 2>/dev/null");
  // Equal to the file byte for byte, so without --out nothing but the drawing may reach standard
  // output. The capital J here also shows that the spelling of the area does not change the
  // picture.
  EXPECT_EQ(out.out, text);
}

}  // namespace
