// archery sim --levels N: a bot plays N levels from the saved progress, headless on the
// virtual clock, starting each one as the menu's play button does, and reports each level
// and a summary (JSON lines with --json; a progress bar when stdout is a terminal).

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "apps/archery/Commands.h"
#include "core/Enums.h"
#include "game/flow/GameManager.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameHost.h"
#include "scenes/bot/Bot.h"
#include "ui/MainMenu.h"

namespace app {

void AddSimCommand(CLI::App& app, Options& options);

namespace {

struct SimArgs {
  int levels = 1;
  uint64_t seed = 1;
  bool json = false;
  std::string servicesFile;
};

struct LevelResult {
  int level = 0;
  std::string area;
  int mission = 0;
  std::string bonus;  // empty: not a bonus mission
  bool won = false;
  int coins = 0;
  double seconds = 0;
};

// A level that has not ended after this much game time is reported as stuck.
constexpr double kLevelLimitSeconds = 600;

class Sim {
 public:
  Sim(scenes::GameHost& host) : host_(host), e_(host.engine()) {
    auto* input = e_.GetSystem<input::InputSystem>();
    if (!input || !input->scripted()) throw std::runtime_error("the touch rig has no scripted finger");
    bot_ = std::make_unique<bot::Bot>(e_, *input->scripted());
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
    double start = e_.time().unscaledTime;
    bool revived = false;
    for (;;) {
      bool ended = RunUntil([] { return GameManager::instance->gameplayState != GameplayState::OnGoing; },
                            kLevelLimitSeconds - (e_.time().unscaledTime - start), true);
      if (!ended) {
        problem = "level " + std::to_string(r.level) + " (" + r.area + " mission " + std::to_string(r.mission) +
                  (r.bonus.empty() ? "" : ", " + r.bonus + " bonus") + ") did not end within " +
                  std::to_string(int(kLevelLimitSeconds)) + " s of game time";
        return false;
      }
      r.seconds = e_.time().unscaledTime - start;
      if (GameManager::instance->gameplayState == GameplayState::Won) break;
      // The lose screen: the free revive when offered, then the way out.
      RunUntil([&] { return Shown("BtnLoseRevive_free") || Shown("BtnLoseNext"); }, 10);
      if (!revived && Shown("BtnLoseRevive_free") && Press("BtnLoseRevive_free")) {
        revived = true;
        continue;
      }
      Press("BtnLoseNext");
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
      problem = "level " + std::to_string(r.level) + " never returned to the menu";
      return false;
    }
    r.coins = data.GetGoldValue() - gold;
    return true;
  }

 private:
  int Scene() const { return e_.GetActiveScene().buildIndex; }
  bool Shown(const char* name) const {
    engine::GameObject* g = e_.Find(name);
    return g && g->activeInHierarchy();
  }
  bool Press(const char* name) {
    ui::UISystem* ui = e_.GetSystem<ui::UISystem>();
    return ui && ui->PressButton(name);
  }
  bool RunUntil(const std::function<bool()>& pred, double seconds, bool play = false) {
    double end = e_.time().unscaledTime + seconds;
    while (!pred()) {
      if (e_.time().unscaledTime >= end || e_.quitRequested()) return false;
      if (play) bot_->Tick();
      e_.RunFrame();
    }
    return true;
  }
  void RunSeconds(double s) {
    double end = e_.time().unscaledTime + s;
    while (e_.time().unscaledTime < end) e_.RunFrame();
  }

  scenes::GameHost& host_;
  engine::Engine& e_;
  std::unique_ptr<bot::Bot> bot_;
};

std::string Json(const LevelResult& r) {
  char buf[512];
  std::string bonus = r.bonus.empty() ? "null" : "\"" + r.bonus + "\"";
  std::snprintf(buf, sizeof buf,
                "{\"level\":%d,\"area\":\"%s\",\"mission\":%d,\"bonus\":%s,\"result\":\"%s\",\"coins\":%d,\"seconds\":%.2f}",
                r.level, r.area.c_str(), r.mission, bonus.c_str(), r.won ? "won" : "lost", r.coins, r.seconds);
  return buf;
}

std::string Line(const LevelResult& r) {
  char buf[256];
  std::string what = r.area + " mission " + std::to_string(r.mission) + (r.bonus.empty() ? "" : " (" + r.bonus + " bonus)");
  std::snprintf(buf, sizeof buf, "level %3d  %-32s %-4s  coins %6d  %7.1f s", r.level, what.c_str(),
                r.won ? "won" : "lost", r.coins, r.seconds);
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

int RunSim(const std::string& dataDir, int levels, uint64_t seed, bool json, const std::string& servicesFile) {
  auto args = std::make_shared<SimArgs>();
  args->levels = levels;
  args->seed = seed;
  args->json = json;
  args->servicesFile = servicesFile;
  int exitCode = 0;
  scenes::GameHost::Options host;
  host.dataDir = dataDir;
  host.seed = args->seed;
  host.servicesFile = args->servicesFile;
  scenes::GameHost game(host, scenes::GameHost::LoadCheckedContent());
  Sim sim(game);
  sim.Start();
  bool bar = !args->json && isatty(fileno(stdout));
  int won = 0, lost = 0, coins = 0;
  double seconds = 0;
  int played = 0;
  std::string problem;
  for (int i = 0; i < args->levels; ++i) {
    if (bar) Progress(i, args->levels);
    LevelResult r;
    if (!sim.PlayOne(r, problem)) break;
    ++played;
    (r.won ? won : lost)++;
    coins += r.coins;
    seconds += r.seconds;
    if (bar) ClearProgress();
    std::printf("%s\n", args->json ? Json(r).c_str() : Line(r).c_str());
    std::fflush(stdout);
  }
  if (bar) ClearProgress();
  char summary[256];
  std::snprintf(summary, sizeof summary, "played %d of %d levels: %d won, %d lost, %d coins, %.1f s of game time",
                played, args->levels, won, lost, coins, seconds);
  // With --json stdout carries only the level objects.
  std::fprintf(args->json ? stderr : stdout, "%s\n", summary);
  if (!problem.empty()) {
    std::fprintf(stderr, "archery sim: %s\n", problem.c_str());
    exitCode = 1;
  }
  if (game.engine().errorCount() > 0) {
    std::fprintf(stderr, "archery sim: %d errors, the last: %s\n", game.engine().errorCount(),
                 game.engine().lastError().c_str());
    exitCode = 1;
  }
  if (game.storeFailed()) {
    std::fprintf(stderr, "archery sim: %s\n", game.storeError().c_str());
    exitCode = 1;
  }
  return exitCode;
}

void AddSimCommand(CLI::App& app, Options& options) {
  auto args = std::make_shared<SimArgs>();
  CLI::App* sim = app.add_subcommand("sim", "A bot plays levels from the saved progress, headless");
  sim->add_option("--levels", args->levels, "How many levels to play")->required()->check(CLI::PositiveNumber);
  sim->add_option("--seed", args->seed, "Seed of the game's random source")->capture_default_str();
  sim->add_flag("--json", args->json, "One JSON object per level");
  sim->add_option("--services", args->servicesFile, "Services file (JSON); default: the shipped one")
      ->check(CLI::ExistingFile);
  sim->callback([&options, args] {
    options.exitCode = RunSim(options.dataDir, args->levels, args->seed, args->json, args->servicesFile);
  });
}

}  // namespace app
