// archery sim --levels N: a bot plays N levels from the saved progress, headless on the
// virtual clock, starting each one as a person does, with a tap on the current chapter of the
// menu's level map, and reports each level (with the mission's name and, for a lost one, why)
// and a summary: text lines, or JSON objects with --json; a progress bar when stdout is a
// terminal. A level lost five times in a row stops the run as stuck. --start-level and
// --mission play what a designer is editing, on a throwaway save unless --data-dir is given.
// --shop has the bot buy and equip the cheapest item it lacks after each level; --skill plays
// like a person of that skill.
//
// archery sim --all-missions [--seeds K]: every mission of the content, each from a fresh save
// in a folder of its own (never the player's), K times with seeds S, S + 1, ...; a table of the
// results, and exit status 1 naming each mission the bot never won.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "apps/archery/Commands.h"
#include "apps/archery/Missions.h"
#include "core/Enums.h"
#include "game/flow/GameManager.h"
#include "game/player/ControllerManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameHost.h"
#include "tools/bot/Bot.h"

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
  int arrows = 0;       // arrows loosed
  float health = 0;     // the archer's health when the level ended
  bot::Purchase bought;  // --shop: what the bot bought after the level (id -1: nothing)
};

// A level that has not ended after this much game time is reported as stuck.
constexpr double kLevelLimitSeconds = 600;
// This many losses of one level in a row stop the run.
constexpr int kStuckLosses = 5;
// The virtual clock's frame.
constexpr double kFrameSeconds = 1.0 / 60.0;

class Sim {
 public:
  Sim(scenes::GameHost& host, bot::Revive revive, double skill, uint64_t seed) : host_(host), e_(host.engine()) {
    auto* input = e_.GetSystem<input::InputSystem>();
    if (!input || !input->scripted()) throw std::runtime_error("the touch rig has no scripted finger");
    bot_ = std::make_unique<bot::Bot>(e_, *input->scripted());
    bot_->revive = revive;
    bot_->SetSkill(skill, seed);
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
    std::string why;
    if (!bot_->StartLevelFromMap(why)) {
      problem = "level " + std::to_string(r.level) + " could not be started: " + why;
      return false;
    }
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
    arrows_ = 0;
    arrowsLeft_ = -1;
    double played = 0;  // game seconds of play, without the lose screens
    for (;;) {
      double before = e_.time().unscaledTime;
      bool ended = RunUntil([] { return GameManager::instance->gameplayState != GameplayState::OnGoing; },
                            kLevelLimitSeconds - played, true);
      played += e_.time().unscaledTime - before;
      r.arrows = arrows_;
      if (ControllerManager* c = ControllerManager::instance.get()) r.health = c->CurrentHealth;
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
      // A bonus mission's last hit can open a rewarded video that covers the win for as long
      // as the video plays, so the wait allows for a whole video first.
      RunUntil([&] { return Shown("WinScreen"); }, 60);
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

  // Back in the menu: the bot buys the cheapest item it lacks, if the coins reach, and equips
  // it. False when a step of the purchase failed (`problem` says which).
  bool Shop(LevelResult& r, std::string& problem) {
    std::string why;
    if (bot_->BuyCheapestItem(r.bought, why)) return true;
    r.bought = {};
    if (why.empty()) return true;  // nothing the coins reach
    problem = "after " + Describe(r) + ", " + why;
    return false;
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
    // Past the last point the archer is still on his way to it.
    if (c) at = " at point " + std::to_string(std::min<size_t>(size_t(c->MoveIndex) + 1, c->MovePoints.size())) + " of " +
                std::to_string(c->MovePoints.size());
    if (gm && gm->IsBonusMission && gm->TimerStarted && gm->TimerValue == 0) return "the bonus timer ran out" + at;
    if (c && c->CurrentHealth <= 0) return "out of health" + at;
    return "out of arrows" + at;
  }
  int Scene() const { return e_.GetActiveScene().buildIndex; }
  // Whether an active object of that name exists, as Engine::Find answers, without searching
  // every object at each frame of a wait: the objects of that name, shown or not, are listed
  // once and again only after new objects were made.
  bool Shown(const char* name) {
    auto it = named_.find(std::string_view(name));
    if (it == named_.end()) it = named_.emplace(name, Named{}).first;
    Named& n = it->second;
    if (n.made != e_.objectsMade()) {
      n.made = e_.objectsMade();
      n.objects.clear();
      e_.FindObjectsOfType(everyTransform_, true);
      for (engine::Transform* t : everyTransform_)
        if (t->gameObject().name == name) n.objects.emplace_back(&t->gameObject());
      everyTransform_.clear();
    }
    for (const engine::Ref<engine::GameObject>& r : n.objects)
      if (engine::GameObject* g = r.get(); g && g->name == name && g->activeInHierarchy() && !g->destroyRequested())
        return true;
    return false;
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
      if (play) CountArrows();
    }
    return true;
  }
  // The arrows loosed: each fall of the quiver's count (a refill raises it); with unlimited
  // arrows, each release of a drawn bow.
  void CountArrows() {
    GameManager* gm = GameManager::instance.get();
    ControllerManager* c = ControllerManager::instance.get();
    if (!gm) return;
    if (gm->UnlimitedArrows) {
      bool drawn = c && c->WeaponDrawn;
      if (wasDrawn_ && !drawn && c && !c->Moving) ++arrows_;
      wasDrawn_ = drawn;
      return;
    }
    if (arrowsLeft_ >= 0 && gm->NumberOfArrows < arrowsLeft_) arrows_ += arrowsLeft_ - gm->NumberOfArrows;
    arrowsLeft_ = gm->NumberOfArrows;
  }
  void RunSeconds(double s) {
    for (long frames = long(s / kFrameSeconds); frames > 0; --frames) e_.RunFrame();
  }

  struct Named {
    uint64_t made = UINT64_MAX;  // the engine's objectsMade() when listed
    std::vector<engine::Ref<engine::GameObject>> objects;
  };

  scenes::GameHost& host_;
  engine::Engine& e_;
  std::unique_ptr<bot::Bot> bot_;
  std::map<std::string, Named, std::less<>> named_;
  std::vector<engine::Transform*> everyTransform_;  // the listing's scratch
  int arrows_ = 0;
  int arrowsLeft_ = -1;
  bool wasDrawn_ = false;
};

double Hundredths(double v) { return double(int64_t(v * 100 + (v < 0 ? -0.5 : 0.5))) / 100; }

// The keys in a fixed order, the level's place first, so that the lines read well.
nlohmann::ordered_json Json(const LevelResult& r, bool shop) {
  nlohmann::ordered_json j;
  j["level"] = r.level;
  j["area"] = r.area;
  j["mission"] = r.mission;
  j["bonus"] = r.bonus.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.bonus);
  j["result"] = r.won ? "won" : "lost";
  j["coins"] = r.coins;
  j["seconds"] = Hundredths(r.seconds);
  j["name"] = r.name;
  j["reason"] = r.won ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.reason);
  j["revives"] = r.revives;
  if (shop) {
    if (r.bought.id < 0) {
      j["bought"] = nullptr;
    } else {
      nlohmann::ordered_json b;
      b["list"] = r.bought.list;
      b["id"] = r.bought.id;
      b["name"] = r.bought.name;
      b["price"] = r.bought.price;
      b["equipped"] = r.bought.equipped;
      j["bought"] = b;
    }
  }
  return j;
}

std::string Line(const LevelResult& r) {
  char buf[512];
  std::string what = r.area + " mission " + std::to_string(r.mission) + (r.bonus.empty() ? "" : " (" + r.bonus + " bonus)") +
                     (r.name.empty() ? "" : " \"" + r.name + "\"");
  std::snprintf(buf, sizeof buf, "level %3d  %-44s %-4s  coins %6d  %7.1f s%s%s", r.level, what.c_str(),
                r.won ? "won" : "lost", r.coins, r.seconds, r.revives ? ("  revived " + std::to_string(r.revives)).c_str() : "",
                r.won ? "" : ("  " + r.reason).c_str());
  std::string line = buf;
  if (r.bought.id >= 0)
    line += "  bought " + r.bought.list + " " + std::to_string(r.bought.id) + " \"" + r.bought.name + "\" for " +
            std::to_string(r.bought.price) + (r.bought.equipped ? " and equipped it" : "");
  return line;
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

content::Content LoadContent(const SimSettings& args) {
  return args.contentFolder.empty() ? scenes::GameHost::LoadCheckedContent()
                                    : scenes::GameHost::LoadCheckedContent(args.contentFolder);
}

scenes::GameHost::Options HostOptions(const SimSettings& args, const std::string& dataDir, uint64_t seed) {
  scenes::GameHost::Options host;
  host.dataDir = dataDir;
  host.seed = seed;
  host.virtualClock = !args.wallClock;
  host.servicesFile = args.servicesFile;
  if (!args.deviceFile.empty()) host.device = device::DeviceProfile::Load(args.deviceFile);
  return host;
}

// The engine's errors and a failed save, said on stderr; true when there were any.
bool ReportTrouble(scenes::GameHost& game, const std::string& what) {
  bool trouble = false;
  if (game.engine().errorCount() > 0) {
    std::fprintf(stderr, "archery sim: %s%d errors, the last: %s\n", what.c_str(), game.engine().errorCount(),
                 game.engine().lastError().c_str());
    trouble = true;
  }
  if (game.storeFailed()) {
    std::fprintf(stderr, "archery sim: %s%s\n", what.c_str(), game.storeError().c_str());
    trouble = true;
  }
  return trouble;
}

// --- every mission ---

// One play of one mission from a fresh save.
struct MissionRun {
  uint64_t seed = 0;
  LevelResult level;
  std::string problem;  // the run got stuck or went wrong; the mission counts as not won
  bool won() const { return problem.empty() && level.won; }
};

MissionRun PlayMissionOnce(const SimSettings& args, const content::Content& shipped, const MissionEntry& m, uint64_t seed,
                           bot::Revive revive) {
  MissionRun run;
  run.seed = seed;
  char folder[] = "/tmp/archery-missions-XXXXXX";
  if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for a fresh save");
  auto cleanUp = [&] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  };
  try {
    // The mission alone: as level 1 when it opens a level order (the tutorial), else as the
    // one mission that repeats from level 2 on.
    content::Content content = shipped;
    content.game.orders = {MissionSetTypes{{m.set}}};
    content.game.repeating = {m.set};
    scenes::GameHost game(HostOptions(args, folder, seed), std::move(content));
    Sim sim(game, revive, args.skill, seed);
    sim.Start();
    if (!m.tutorial) game.game().gameData.SetCurrentLevel(2);
    if (!sim.PlayOne(run.level, run.problem) && run.problem.empty()) run.problem = "the run stopped";
    if (game.engine().errorCount() > 0 && run.problem.empty())
      run.problem = std::to_string(game.engine().errorCount()) + " errors, the last: " + game.engine().lastError();
    if (game.storeFailed() && run.problem.empty()) run.problem = game.storeError();
  } catch (...) {
    cleanUp();
    throw;
  }
  cleanUp();
  return run;
}

struct MissionSummary {
  const MissionEntry* entry = nullptr;
  std::vector<MissionRun> runs;
  int won() const {
    int n = 0;
    for (const MissionRun& r : runs) n += r.won() ? 1 : 0;
    return n;
  }
  double Mean(double (*of)(const MissionRun&)) const {
    double sum = 0;
    for (const MissionRun& r : runs) sum += of(r);
    return runs.empty() ? 0 : sum / double(runs.size());
  }
  // Why the last lost run was lost.
  std::string WhyLost() const {
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
      if (!it->problem.empty()) return it->problem;
      if (!it->level.won) return it->level.reason;
    }
    return "";
  }
};

double SecondsOf(const MissionRun& r) { return r.level.seconds; }
double ArrowsOf(const MissionRun& r) { return r.level.arrows; }
double HealthOf(const MissionRun& r) { return r.level.health; }
double RevivesOf(const MissionRun& r) { return r.level.revives; }

nlohmann::ordered_json MissionJson(const MissionSummary& s) {
  const MissionEntry& m = *s.entry;
  nlohmann::ordered_json j;
  j["mission"] = MissionLabel(m.set);
  j["area"] = ToString(m.set.LevelIs);
  j["number"] = m.set.LevelMissionNumberIs;
  j["bonus"] = m.set.IsBounsMission ? nlohmann::ordered_json(ToString(m.set.BonusMissionType)) : nlohmann::ordered_json(nullptr);
  j["name"] = m.name;
  j["tutorial"] = m.tutorial;
  j["where"] = m.where;
  j["runs"] = s.runs.size();
  j["won"] = s.won();
  j["winRate"] = Hundredths(s.runs.empty() ? 0 : double(s.won()) / double(s.runs.size()));
  j["seconds"] = Hundredths(s.Mean(SecondsOf));
  j["arrows"] = Hundredths(s.Mean(ArrowsOf));
  j["health"] = Hundredths(s.Mean(HealthOf));
  j["revives"] = Hundredths(s.Mean(RevivesOf));
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  for (const MissionRun& r : s.runs) {
    nlohmann::ordered_json o;
    o["seed"] = r.seed;
    o["result"] = r.won() ? "won" : "lost";
    o["seconds"] = Hundredths(r.level.seconds);
    o["arrows"] = r.level.arrows;
    o["health"] = Hundredths(r.level.health);
    o["revives"] = r.level.revives;
    std::string why = !r.problem.empty() ? r.problem : r.level.reason;
    o["reason"] = r.won() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(why);
    results.push_back(o);
  }
  j["results"] = results;
  return j;
}

std::string Clip(const std::string& s, size_t width) {
  return s.size() <= width ? s : s.substr(0, width - 1) + "~";
}

int RunAllMissions(const SimSettings& args, bot::Revive revive) {
  content::Content content = LoadContent(args);
  std::vector<MissionEntry> missions = AllMissions(content);
  if (missions.empty()) {
    std::fprintf(stderr, "archery sim: the content in %s holds no missions\n", content.folder.c_str());
    return kExitFailure;
  }
  std::fprintf(stderr, "archery sim: %zu missions, %d run%s each at skill %g, each on a fresh save of its own\n",
               missions.size(), args.seeds, args.seeds == 1 ? "" : "s", args.skill);
  std::vector<MissionSummary> all;
  all.reserve(missions.size());
  for (size_t i = 0; i < missions.size(); ++i) {
    MissionSummary s;
    s.entry = &missions[i];
    for (int k = 0; k < args.seeds; ++k) s.runs.push_back(PlayMissionOnce(args, content, missions[i], args.seed + uint64_t(k), revive));
    std::string verdict = args.seeds == 1 ? (s.won() ? "won" : "lost")
                                          : "won " + std::to_string(s.won()) + " of " + std::to_string(args.seeds);
    std::fprintf(stderr, "[%zu/%zu] %s \"%s\": %s%s\n", i + 1, missions.size(), MissionLabel(missions[i].set).c_str(),
                 missions[i].name.c_str(), verdict.c_str(), s.won() == 0 ? (" (" + s.WhyLost() + ")").c_str() : "");
    std::fflush(stderr);
    if (args.json) {
      std::printf("%s\n", MissionJson(s).dump().c_str());
      std::fflush(stdout);
    }
    all.push_back(std::move(s));
  }
  std::vector<const MissionSummary*> neverWon;
  int runs = 0, wins = 0;
  for (const MissionSummary& s : all) {
    runs += int(s.runs.size());
    wins += s.won();
    if (s.won() == 0) neverWon.push_back(&s);
  }
  if (args.json) {
    nlohmann::ordered_json s;
    s["missions"] = all.size();
    s["runs"] = runs;
    s["won"] = wins;
    s["winRate"] = Hundredths(runs ? double(wins) / runs : 0);
    s["skill"] = args.skill;
    nlohmann::ordered_json never = nlohmann::ordered_json::array();
    for (const MissionSummary* m : neverWon) never.push_back(MissionLabel(m->entry->set));
    s["neverWon"] = never;
    nlohmann::ordered_json line;
    line["summary"] = s;
    std::printf("%s\n", line.dump().c_str());
  } else {
    bool many = args.seeds > 1;
    std::printf("%-20s %-26s %-18s %-10s %8s %7s %7s %7s\n", "mission", "name", "first met", many ? "won" : "result",
                "seconds", "arrows", "health", "revives");
    for (const MissionSummary& s : all) {
      std::string result = many ? std::to_string(s.won()) + "/" + std::to_string(s.runs.size()) + " " +
                                      std::to_string(int(std::lround(100.0 * s.won() / double(s.runs.size())))) + "%"
                                : (s.won() ? "won" : "lost");
      std::string where = s.entry->where.empty() ? "in no list" : s.entry->where.front();
      std::printf("%-20s %-26s %-18s %-10s %8.1f %7.1f %7.0f %7.1f\n", MissionLabel(s.entry->set).c_str(),
                  Clip(s.entry->name, 26).c_str(), Clip(where, 18).c_str(), result.c_str(), s.Mean(SecondsOf),
                  s.Mean(ArrowsOf), s.Mean(HealthOf), s.Mean(RevivesOf));
    }
    std::printf("%zu missions, %d runs: %d won (%d%%) at skill %g\n", all.size(), runs, wins,
                int(std::lround(runs ? 100.0 * wins / runs : 0)), args.skill);
  }
  if (neverWon.empty()) return 0;
  std::string list;
  for (const MissionSummary* m : neverWon)
    list += std::string(list.empty() ? "" : "; ") + MissionLabel(m->entry->set) + " \"" + m->entry->name + "\" (" +
            m->WhyLost() + ")";
  std::fprintf(stderr, "archery sim: the bot cannot win %zu mission%s: %s\n", neverWon.size(),
               neverWon.size() == 1 ? "" : "s", list.c_str());
  return kExitFailure;
}

}  // namespace

double ParseSkill(const std::string& option, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  double v = text.empty() ? NAN : std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v) || v < 0 || v > 1)
    throw UsageError(option + " must be a number from 0 (a beginner) to 1 (the bot at its best), not '" + text + "'");
  return v;
}

int RunSim(const SimSettings& args) {
  bot::Revive revive;
  if (!bot::ParseRevive(args.revive, revive))
    throw UsageError("--revive must be free, video or never, not '" + args.revive + "'");
  if (args.allMissions) return RunAllMissions(args, revive);
  content::Content content = LoadContent(args);
  if (!args.mission.empty()) {
    // Every level plays the one mission: a one-entry order (level 1 would be its tutorial) and
    // the same mission repeating after it.
    MissionDataSets set = ParseMission("--mission", args.mission, content);
    content.game.orders = {MissionSetTypes{{set}}};
    content.game.repeating = {set};
  }
  if (args.throwaway) std::fprintf(stderr, "archery sim: playing on a throwaway save (give --data-dir to keep the progress)\n");
  int exitCode = 0;
  scenes::GameHost game(HostOptions(args, args.dataDir, args.seed), std::move(content));
  if (args.onGame) args.onGame(game);
  Sim sim(game, revive, args.skill, args.seed);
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
    bool shopped = !args.shop || sim.Shop(r, problem);
    ++played;
    (r.won ? won : lost)++;
    coins += r.coins;
    seconds += r.seconds;
    if (bar) ClearProgress();
    std::printf("%s\n", args.json ? Json(r, args.shop).dump().c_str() : Line(r).c_str());
    std::fflush(stdout);
    if (!shopped) break;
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
    s["seconds"] = Hundredths(seconds);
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
  if (ReportTrouble(game, "")) exitCode = kExitFailure;
  return exitCode;
}

void AddSimCommand(CLI::App& app, Options& options) {
  struct Raw {
    SimSettings s;
    std::string levels, seed = "1", startLevel, skill = "1", seeds;
  };
  auto raw = std::make_shared<Raw>();
  CLI::App* sim = app.add_subcommand("sim", "A bot plays levels from the saved progress, headless");
  sim->add_option("--levels", raw->levels, "How many levels to play (1 to 1000000); or give --all-missions")->type_name("N");
  sim->add_option("--seed", raw->seed, "Seed of the game's random source and the bot's")->type_name("S")->capture_default_str();
  sim->add_flag("--json", raw->s.json, "One JSON object per level (per mission with --all-missions), then a summary object");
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
  sim->add_option("--skill", raw->skill,
                  "How well the bot plays, from 0 (a beginner: slow to react, rough aim, slips as it lets go) to 1 (its "
                  "best); the same seed plays the same game")
      ->type_name("0..1")
      ->capture_default_str();
  sim->add_flag("--shop", raw->s.shop,
                "After each level the bot buys, in the menu's shop, the cheapest item it does not own that its coins "
                "reach, and equips it");
  sim->add_flag("--all-missions", raw->s.allMissions,
                "Play every mission of the content (the level orders', the repeating ones, the bonus ones and any no "
                "list names) once, each from a fresh save in a folder of its own; print a table and exit 1 naming each "
                "mission the bot never won");
  sim->add_option("--seeds", raw->seeds, "With --all-missions: play each mission K times, with seeds S, S+1, ... (1 to 1000)")
      ->type_name("K");
  sim->callback([&options, raw] {
    SimSettings s = raw->s;
    s.seed = uint64_t(ParseWhole("--seed", raw->seed, 0, INT64_MAX));
    s.skill = ParseSkill("--skill", raw->skill);
    bot::Revive revive;
    if (!bot::ParseRevive(s.revive, revive)) throw UsageError("--revive must be free, video or never, not '" + s.revive + "'");
    if (s.allMissions) {
      // Every mission starts from a fresh save of its own; nothing here reads or writes a save.
      if (!raw->levels.empty() || !raw->startLevel.empty() || !s.mission.empty() || s.shop)
        throw UsageError("--all-missions plays every mission once from a fresh save; leave out --levels, --start-level, "
                         "--mission and --shop");
      if (!raw->seeds.empty()) s.seeds = int(ParseWhole("--seeds", raw->seeds, 1, 1000));
      options.exitCode = RunSim(s);
      return;
    }
    if (!raw->seeds.empty()) throw UsageError("--seeds goes with --all-missions (the runs of each mission)");
    if (raw->levels.empty()) throw UsageError("--levels is required: give --levels N, or --all-missions to play every mission once");
    s.levels = int(ParseWhole("--levels", raw->levels, 1, 1000000));
    if (!raw->startLevel.empty()) s.startLevel = int(ParseWhole("--start-level", raw->startLevel, 1, 1000000));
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
