// archery sim --levels N: a bot plays N levels from the saved progress, headless on the
// virtual clock, starting each one as the menu's play button does, and reports each level
// (with the mission's name and, for a lost one, why) and a summary: text lines, or JSON
// objects with --json; a progress bar when stdout is a terminal. A level lost five times in a
// row stops the run as stuck. --start-level and --mission play what a designer is editing,
// on a throwaway save unless --data-dir is given.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "apps/archery/Commands.h"
#include "core/Enums.h"
#include "game/flow/GameManager.h"
#include "game/player/ControllerManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameHost.h"
#include "tools/bot/Bot.h"
#include "ui/MainMenu.h"

namespace app {

namespace {

struct LevelResult {
  int level = 0;
  std::string area;
  int mission = 0;
  std::string name;   // the mission's name in the content
  std::string bonus;  // empty: not a bonus mission
  bool won = false;
  std::string reason;  // why a lost level was lost
  int coins = 0;
  double seconds = 0;
  int revives = 0;
};

// A level that has not ended after this much game time is reported as stuck.
constexpr double kLevelLimitSeconds = 600;
// This many losses of one level in a row stop the run.
constexpr int kStuckLosses = 5;
// The virtual clock's frame.
constexpr double kFrameSeconds = 1.0 / 60.0;

// The mission a level order's entry names, or null.
const content::MissionSpec* MissionOf(const content::Content& c, const MissionDataSets& set) {
  const content::AreaSpec& area = c.Area(set.LevelIs);
  if (area.handler == content::HandlerKind::Resources)
    return c.Resource(std::string("Levels/") + (set.IsBounsMission ? "Bonus " : "Level ") +
                      std::to_string(set.LevelMissionNumberIs));
  const auto& list = set.IsBounsMission ? area.bonusMissions : area.missions;
  if (set.LevelMissionNumberIs < 0 || size_t(set.LevelMissionNumberIs) >= list.size()) return nullptr;
  return &list[size_t(set.LevelMissionNumberIs)];
}

// --mission AREA:N[:bonus], where bonus is "target", "chicken" or "bonus" (the kind its items say).
MissionDataSets ParseMission(const std::string& text, const content::Content& c) {
  auto fail = [&](const std::string& why) {
    return UsageError("--mission must read AREA:N or AREA:N:bonus (e.g. Jungle:3, Jungle:0:target); '" + text +
                      "' " + why);
  };
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    size_t at = text.find(':', from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) throw fail("has " + std::to_string(parts.size()) + " parts");
  auto lower = [](std::string s) {
    for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  MissionDataSets set;
  bool areaFound = false;
  std::string areas;
  for (int i = 0; i < 9; ++i) {
    std::string name = ToString(MissionLevelTypes(i));
    areas += (i ? ", " : "") + name;
    if (lower(name) == lower(parts[0])) set.LevelIs = MissionLevelTypes(i), areaFound = true;
  }
  if (!areaFound) throw fail("names no area (the areas are " + areas + ")");
  set.LevelMissionNumberIs = int32_t(ParseWhole("--mission's mission number", parts[1], 0, 1000000));
  if (parts.size() == 3) {
    std::string kind = lower(parts[2]);
    set.IsBounsMission = true;
    if (kind == "target") set.BonusMissionType = BonusItemType::Target;
    else if (kind == "chicken") set.BonusMissionType = BonusItemType::Chicken;
    else if (kind != "bonus") throw fail("ends in '" + parts[2] + "', not target, chicken or bonus");
  }
  const content::MissionSpec* m = MissionOf(c, set);
  if (!m) {
    const content::AreaSpec& a = c.Area(set.LevelIs);
    std::string have = a.handler == content::HandlerKind::Resources
                           ? "its missions are the files of resources/Levels"
                           : "it has " + std::to_string(set.IsBounsMission ? a.bonusMissions.size() : a.missions.size()) +
                                 (set.IsBounsMission ? " bonus missions" : " missions");
    throw UsageError("--mission " + text + ": the content in " + c.folder + " has no such " +
                     (set.IsBounsMission ? "bonus mission" : "mission") + " (" + have + ")");
  }
  if (parts.size() == 3) {
    // A bonus mission is played as the kind of items it holds.
    BonusItemType holds = m->chickens.empty() ? BonusItemType::Target : BonusItemType::Chicken;
    if (lower(parts[2]) == "bonus") set.BonusMissionType = holds;
    else if (set.BonusMissionType != holds)
      throw UsageError("--mission " + text + ": that bonus mission (\"" + m->name + "\") holds " +
                       (holds == BonusItemType::Chicken ? "chickens" : "targets") + "; write " + parts[0] + ":" + parts[1] +
                       ":" + (holds == BonusItemType::Chicken ? "chicken" : "target") + " or " + parts[0] + ":" + parts[1] +
                       ":bonus");
  }
  set.MissionName = m->name;
  return set;
}

class Sim {
 public:
  Sim(scenes::GameHost& host, bot::Revive revive) : host_(host), e_(host.engine()) {
    auto* input = e_.GetSystem<input::InputSystem>();
    if (!input || !input->scripted()) throw std::runtime_error("the touch rig has no scripted finger");
    bot_ = std::make_unique<bot::Bot>(e_, *input->scripted());
    bot_->revive = revive;
  }

  // Boots and waits for the menu (or opens it when the start-up goes no further).
  void Start() {
    host_.Boot();
    if (!RunUntil([&] { return Scene() == int(SceneNames::MainMenu); }, 30)) {
      e_.LoadScene(int(SceneNames::MainMenu));
      e_.RunFrame();
      e_.RunFrame();
    }
  }

  // One level from the menu's play button back to the menu. False when it got stuck.
  bool PlayOne(LevelResult& r, std::string& problem) {
    GameDataScriptable& data = host_.game().gameData;
    MissionDataScriptable& missions = host_.game().missions;
    r.level = data.CurrentLevelNumber;
    int gold = data.GetGoldValue();
    MainMenu* menu = e_.FindObjectOfType<MainMenu>();
    if (!menu) {
      menu = &e_.CreateGameObject("SimMenu").AddComponent<MainMenu>();
      menu->gameDataScriptable = &data;
      menu->missionDataScriptable = &missions;
      e_.RunFrame();
    }
    menu->StartGame(true);
    if (!RunUntil([] { return bool(GameManager::instance); }, 30)) {
      problem = "level " + std::to_string(r.level) + " did not load";
      return false;
    }
    const MissionDataSets& set = missions.CurrentMissionSet;
    r.area = ToString(set.LevelIs);
    r.mission = set.LevelMissionNumberIs;
    r.bonus = set.IsBounsMission ? ToString(set.BonusMissionType) : "";
    const content::MissionSpec* spec = MissionOf(host_.game().content, set);
    r.name = spec ? spec->name : set.MissionName;
    bot_->NewLevel();
    double played = 0;  // game seconds of play, without the lose screens
    for (;;) {
      double before = e_.time().unscaledTime;
      bool ended = RunUntil([] { return GameManager::instance->gameplayState != GameplayState::OnGoing; },
                            kLevelLimitSeconds - played, true);
      played += e_.time().unscaledTime - before;
      if (!ended) {
        problem = Describe(r) + " did not end within " + std::to_string(int(kLevelLimitSeconds)) + " s of game time";
        return false;
      }
      r.seconds = played;
      if (GameManager::instance->gameplayState == GameplayState::Won) break;
      r.reason = WhyLost();
      // The lose screen: a revive as the policy says, else the way out.
      RunUntil([&] { return Shown("BtnLoseRevive_free") || Shown("BtnLoseRevive_ad") || Shown("BtnLoseNext"); }, 10);
      if (bot_->TakeRevive()) {
        // A free revive goes on at once; a video one once the video's reward is earned.
        if (RunUntil([] { return GameManager::instance && GameManager::instance->gameplayState == GameplayState::OnGoing; },
                     60)) {
          ++r.revives;
          r.reason.clear();
          continue;
        }
      }
      if (!Press("BtnLoseNext")) {
        problem = Describe(r) + " was lost (" + r.reason + ") and its lose screen offers no way out";
        return false;
      }
      break;
    }
    r.won = GameManager::instance->gameplayState == GameplayState::Won;
    if (r.won) {
      RunUntil([&] { return Shown("WinScreen"); }, 15);
      RunSeconds(2);  // the reward box fills
      if (Shown("RewardsPopUp")) Press("ClaimNoThanks");
      else Press("BtnWinNext");
    }
    RunUntil([&] { return Shown("BtnNewAreaUnlockedNext") || (Scene() == int(SceneNames::MainMenu) && !GameManager::instance); },
             15);
    if (Shown("BtnNewAreaUnlockedNext")) Press("BtnNewAreaUnlockedNext");
    if (!RunUntil([&] { return Scene() == int(SceneNames::MainMenu) && !GameManager::instance; }, 15)) {
      problem = Describe(r) + " never returned to the menu";
      return false;
    }
    r.coins = data.GetGoldValue() - gold;
    return true;
  }

  static std::string Describe(const LevelResult& r) {
    return "level " + std::to_string(r.level) + " (" + r.area + " mission " + std::to_string(r.mission) +
           (r.bonus.empty() ? "" : ", " + r.bonus + " bonus") + (r.name.empty() ? "" : ", \"" + r.name + "\"") + ")";
  }

 private:
  // Read when the level has just been lost.
  std::string WhyLost() const {
    GameManager* gm = GameManager::instance.get();
    ControllerManager* c = ControllerManager::instance.get();
    std::string at;
    if (c) at = " at point " + std::to_string(c->MoveIndex + 1) + " of " + std::to_string(c->MovePoints.size());
    if (gm && gm->IsBonusMission && gm->TimerStarted && gm->TimerValue == 0) return "the bonus timer ran out" + at;
    if (c && c->CurrentHealth <= 0) return "out of health" + at;
    return "out of arrows" + at;
  }
  int Scene() const { return e_.GetActiveScene().buildIndex; }
  bool Shown(const char* name) const {
    engine::GameObject* g = e_.Find(name);
    return g && g->activeInHierarchy();
  }
  bool Press(const char* name) {
    ui::UISystem* ui = e_.GetSystem<ui::UISystem>();
    return ui && ui->PressButton(name);
  }
  // Counted in frames of the virtual clock rather than in game time, which stands still
  // while a full-screen ad covers the game.
  bool RunUntil(const std::function<bool()>& pred, double seconds, bool play = false) {
    long frames = long(seconds / kFrameSeconds) + 1;
    while (!pred()) {
      if (frames-- <= 0 || e_.quitRequested()) return false;
      if (play) bot_->Tick();
      e_.RunFrame();
    }
    return true;
  }
  void RunSeconds(double s) {
    for (long frames = long(s / kFrameSeconds); frames > 0; --frames) e_.RunFrame();
  }

  scenes::GameHost& host_;
  engine::Engine& e_;
  std::unique_ptr<bot::Bot> bot_;
};

// The keys in a fixed order, the level's place first, so that the lines read well.
nlohmann::ordered_json Json(const LevelResult& r) {
  nlohmann::ordered_json j;
  j["level"] = r.level;
  j["area"] = r.area;
  j["mission"] = r.mission;
  j["bonus"] = r.bonus.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.bonus);
  j["result"] = r.won ? "won" : "lost";
  j["coins"] = r.coins;
  j["seconds"] = double(int64_t(r.seconds * 100 + 0.5)) / 100;
  j["name"] = r.name;
  j["reason"] = r.won ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.reason);
  j["revives"] = r.revives;
  return j;
}

std::string Line(const LevelResult& r) {
  char buf[512];
  std::string what = r.area + " mission " + std::to_string(r.mission) + (r.bonus.empty() ? "" : " (" + r.bonus + " bonus)") +
                     (r.name.empty() ? "" : " \"" + r.name + "\"");
  std::snprintf(buf, sizeof buf, "level %3d  %-44s %-4s  coins %6d  %7.1f s%s%s", r.level, what.c_str(),
                r.won ? "won" : "lost", r.coins, r.seconds, r.revives ? ("  revived " + std::to_string(r.revives)).c_str() : "",
                r.won ? "" : ("  " + r.reason).c_str());
  return buf;
}

void Progress(int done, int total) {
  const int width = 30;
  int filled = total > 0 ? done * width / total : width;
  std::printf("\r[%s%s] %d/%d", std::string(size_t(filled), '#').c_str(), std::string(size_t(width - filled), ' ').c_str(),
              done, total);
  std::fflush(stdout);
}
void ClearProgress() {
  std::printf("\r%*s\r", 50, "");
}

}  // namespace

int RunSim(const SimSettings& args) {
  bot::Revive revive;
  if (!bot::ParseRevive(args.revive, revive))
    throw UsageError("--revive must be free, video or never, not '" + args.revive + "'");
  content::Content content = args.contentFolder.empty() ? scenes::GameHost::LoadCheckedContent()
                                                        : scenes::GameHost::LoadCheckedContent(args.contentFolder);
  if (!args.mission.empty()) {
    // Every level plays the one mission: a one-entry order (level 1 would be its tutorial) and
    // the same mission repeating after it.
    MissionDataSets set = ParseMission(args.mission, content);
    content.game.orders = {MissionSetTypes{{set}}};
    content.game.repeating = {set};
  }
  if (args.throwaway) std::fprintf(stderr, "archery sim: playing on a throwaway save (give --data-dir to keep the progress)\n");
  int exitCode = 0;
  scenes::GameHost::Options host;
  host.dataDir = args.dataDir;
  host.seed = args.seed;
  host.virtualClock = !args.wallClock;
  host.servicesFile = args.servicesFile;
  if (!args.deviceFile.empty()) host.device = device::DeviceProfile::Load(args.deviceFile);
  scenes::GameHost game(host, std::move(content));
  if (args.onGame) args.onGame(game);
  Sim sim(game, revive);
  sim.Start();
  GameDataScriptable& data = game.game().gameData;
  if (args.startLevel > 0) data.SetCurrentLevel(args.startLevel);
  else if (!args.mission.empty() && data.CurrentLevelNumber <= 1) data.SetCurrentLevel(2);
  bool bar = !args.json && isatty(fileno(stdout));
  int won = 0, lost = 0, coins = 0;
  double seconds = 0;
  int played = 0;
  int lossesInARow = 0;
  std::string problem;
  for (int i = 0; i < args.levels; ++i) {
    if (bar) Progress(i, args.levels);
    LevelResult r;
    if (!sim.PlayOne(r, problem)) {
      if (game.engine().quitRequested()) problem.clear();  // stopped from outside, not stuck
      break;
    }
    ++played;
    (r.won ? won : lost)++;
    coins += r.coins;
    seconds += r.seconds;
    if (bar) ClearProgress();
    std::printf("%s\n", args.json ? Json(r).dump().c_str() : Line(r).c_str());
    std::fflush(stdout);
    lossesInARow = r.won ? 0 : lossesInARow + 1;
    if (lossesInARow >= kStuckLosses) {
      problem = "stuck: " + Sim::Describe(r) + " was lost " + std::to_string(lossesInARow) + " times in a row; the last time " +
                r.reason;
      break;
    }
  }
  if (bar) ClearProgress();
  char summary[256];
  std::snprintf(summary, sizeof summary, "played %d of %d levels: %d won, %d lost, %d coins, %.1f s of game time", played,
                args.levels, won, lost, coins, seconds);
  if (args.json) {
    // The summary as the last object; the sentence goes to stderr for a person watching.
    nlohmann::ordered_json s;
    s["requested"] = args.levels;
    s["played"] = played;
    s["won"] = won;
    s["lost"] = lost;
    s["coins"] = coins;
    s["seconds"] = double(int64_t(seconds * 100 + 0.5)) / 100;
    s["problem"] = problem.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(problem);
    nlohmann::ordered_json line;
    line["summary"] = s;
    std::printf("%s\n", line.dump().c_str());
    std::fprintf(stderr, "%s\n", summary);
  } else {
    std::printf("%s\n", summary);
  }
  if (!problem.empty()) {
    std::fprintf(stderr, "archery sim: %s\n", problem.c_str());
    exitCode = kExitFailure;
  }
  if (game.engine().errorCount() > 0) {
    std::fprintf(stderr, "archery sim: %d errors, the last: %s\n", game.engine().errorCount(),
                 game.engine().lastError().c_str());
    exitCode = kExitFailure;
  }
  if (game.storeFailed()) {
    std::fprintf(stderr, "archery sim: %s\n", game.storeError().c_str());
    exitCode = kExitFailure;
  }
  return exitCode;
}

void AddSimCommand(CLI::App& app, Options& options) {
  struct Raw {
    SimSettings s;
    std::string levels, seed = "1", startLevel;
  };
  auto raw = std::make_shared<Raw>();
  CLI::App* sim = app.add_subcommand("sim", "A bot plays levels from the saved progress, headless");
  sim->add_option("--levels", raw->levels, "How many levels to play (1 to 1000000)")->required()->type_name("N");
  sim->add_option("--seed", raw->seed, "Seed of the game's random source")->type_name("S")->capture_default_str();
  sim->add_flag("--json", raw->s.json, "One JSON object per level, then a summary object");
  sim->add_option("--services", raw->s.servicesFile, "Services file (JSON); default: services.json of the content")
      ->check(CLI::ExistingFile);
  sim->add_option("--content", raw->s.contentFolder, "Content folder; default: $ARCHERY_CONTENT, else the installed one")
      ->type_name("DIR");
  sim->add_option("--device", raw->s.deviceFile, "Device profile (JSON); default: this machine")
      ->check(CLI::ExistingFile);
  sim->add_option("--revive", raw->s.revive,
                  "Revives the bot takes: free (only the first loss's free one), video (also those paid by a rewarded "
                  "video) or never (none, but for the first loss's free one: that lose screen has no other way out)")
      ->type_name("free|video|never")
      ->capture_default_str();
  sim->add_option("--start-level", raw->startLevel,
                  "Play from this level number (a throwaway save unless --data-dir is given)")
      ->type_name("N");
  sim->add_option("--mission", raw->s.mission,
                  "Play only this mission: AREA:N or AREA:N:bonus, e.g. Jungle:3 (a throwaway save unless --data-dir is given)")
      ->type_name("AREA:N[:bonus]");
  sim->callback([&options, raw] {
    SimSettings s = raw->s;
    s.levels = int(ParseWhole("--levels", raw->levels, 1, 1000000));
    s.seed = uint64_t(ParseWhole("--seed", raw->seed, 0, INT64_MAX));
    if (!raw->startLevel.empty()) s.startLevel = int(ParseWhole("--start-level", raw->startLevel, 1, 1000000));
    bot::Revive revive;
    if (!bot::ParseRevive(s.revive, revive)) throw UsageError("--revive must be free, video or never, not '" + s.revive + "'");
    bool throwaway = (s.startLevel > 0 || !s.mission.empty()) && !options.DataDirGiven();
    if (!throwaway) {
      s.dataDir = CheckedDataDir(options);
      options.exitCode = RunSim(s);
      return;
    }
    // A designer's run leaves the player's save alone.
    char folder[] = "/tmp/archery-sim-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for a throwaway save");
    s.dataDir = folder;
    s.throwaway = true;
    auto cleanUp = [&] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    };
    try {
      options.exitCode = RunSim(s);
    } catch (...) {
      cleanUp();
      throw;
    }
    cleanUp();
  });
}

}  // namespace app
