// archery play: boots the first scene and runs the game, in a window when a display is there.
// The window runs on the wall clock; a screenshot run (--screenshot FILE --at S) runs on the
// virtual clock and writes the frame at game time S. --watch lets the bot play in the window
// (--skill sets how well).
// Headless runs use the virtual clock, so S seconds of game time cost only their computation;
// without --seconds they run until the start-up has opened the main menu (or, with
// "DirectInGame", the level). A headless run never touches SDL's video.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/archery/Commands.h"
#include "core/Enums.h"

#include "platform/frontend/GameWindow.h"
#include "platform/frontend/WindowParts.h"
#include "platform/frontend/WindowSystem.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameContext.h"
#include "scenes/GameHost.h"

namespace app {

namespace {
struct PlayArgs {
  bool headless = false;
  std::string seconds;  // empty: until the menu opens
  std::string deviceFile;
  std::string servicesFile;
  std::string contentFolder;
  std::string demoLevels;  // given: the bot plays that many levels headless, on a save of its own
  bool watch = false;
  std::string mission;  // --watch: play only this mission
  std::string skill;    // --watch: the bot's skill
  std::string screenshot;
  std::string at;
  std::string size = "1280x720";
  bool fps = false;
  bool noVsync = false;
  std::vector<std::string> presses;  // NAME@S: press that button at game time S
};

// A button pressed at a moment of game time, as a person's tap on it would.
struct TimedPress {
  std::string button;
  double at = 0;
  bool done = false;
};

// "NAME@S" with a button's object name and a time in seconds, else a usage error.
TimedPress ParsePress(const std::string& text) {
  size_t at = text.rfind('@');
  if (at == std::string::npos || at == 0 || at + 1 == text.size())
    throw UsageError("--press must read NAME@S (a button's name and the game time to press it), not '" + text + "'");
  return {text.substr(0, at), ParseSeconds("--press", text.substr(at + 1))};
}

// "WxH" with both sides from 16 to 8192 pixels, else a usage error naming the option.
void ParseSize(const std::string& text, int& width, int& height) {
  unsigned w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%u%c%u%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
      w > 8192 || h > 8192)
    throw UsageError("--size must read WxH with each side from 16 to 8192 pixels (e.g. 640x360), not '" + text + "'");
  width = int(w);
  height = int(h);
}

// A start-up that has not opened the menu after this much game time has failed.
constexpr double kStartLimitSeconds = 120;
}  // namespace

void AddPlayCommand(CLI::App& app, Options& options) {
  auto args = std::make_shared<PlayArgs>();
  CLI::App* play = app.add_subcommand("play", "Run the game");
  play->add_flag("--headless", args->headless, "Run without a window, on the virtual clock");
  play->add_option("--demo-levels", args->demoLevels,
                   "Without a window: the bot plays this many levels headless, on a save of its own")
      ->type_name("N");
  play->add_flag("--watch", args->watch, "The bot plays in the window, for a person to watch");
  play->add_option("--mission", args->mission, "With --watch: play only this mission, AREA:N or AREA:N:bonus")
      ->type_name("AREA:N[:bonus]");
  play->add_option("--skill", args->skill,
                   "With --watch: how well the bot plays, from 0 (a beginner) to 1 (its best, the default)")
      ->type_name("0..1");
  play->add_option("--screenshot", args->screenshot, "Write the frame at game time --at S to this PNG file (virtual clock)")
      ->type_name("FILE");
  play->add_option("--at", args->at, "With --screenshot: the game time of the frame, in seconds")->type_name("S");
  play->add_option("--size", args->size, "With --screenshot: the picture's size")->type_name("WxH")->capture_default_str();
  play->add_option("--press", args->presses,
                   "Press the button named NAME at game time S, as a tap would (repeatable; with the window)")
      ->type_name("NAME@S");
  play->add_flag("--fps", args->fps, "Show the frame time on screen, in milliseconds");
  play->add_flag("--no-vsync", args->noVsync, "Draw as fast as possible instead of at the display's rate");
  play->add_option("--seconds", args->seconds,
                   "Seconds of game time to run headless; default: until the main menu is open")
      ->type_name("S");
  play->add_option("--device", args->deviceFile, "Device profile (JSON); default: this machine")
      ->check(CLI::ExistingFile);
  play->add_option("--services", args->servicesFile,
                   "Services file (JSON): how the outside services and ad networks behave; default: services.json of the content")
      ->check(CLI::ExistingFile);
  play->add_option("--content", args->contentFolder, "Content folder; default: $ARCHERY_CONTENT, else the installed one")
      ->type_name("DIR");
  play->callback([&options, args] {
    double seconds = args->seconds.empty() ? 0 : ParseSeconds("--seconds", args->seconds);
    bool windowed = !args->headless && args->demoLevels.empty();
    if (args->headless && (args->watch || !args->screenshot.empty() || args->fps))
      throw UsageError("--headless runs without a window; leave out --watch, --screenshot and --fps");
    if (args->screenshot.empty() != args->at.empty())
      throw UsageError("--screenshot FILE and --at S go together: the frame at game time S is written to FILE");
    if (!args->mission.empty() && !args->watch) throw UsageError("--mission is for --watch (the bot plays that mission)");
    std::vector<TimedPress> presses;
    for (const std::string& p : args->presses) presses.push_back(ParsePress(p));
    if (!presses.empty() && (!windowed || args->watch))
      throw UsageError("--press is for the window the player drives; leave out --headless, --demo-levels and --watch");
    if (!args->skill.empty() && !args->watch) throw UsageError("--skill is for --watch (how well the bot plays)");
    double skill = args->skill.empty() ? 1 : ParseSkill("--skill", args->skill);
    frontend::Screenshot shot;
    if (!args->screenshot.empty()) {
      shot.file = args->screenshot;
      shot.at = ParseSeconds("--at", args->at);
      ParseSize(args->size, shot.width, shot.height);
    }
    const std::string& dataDir = CheckedDataDir(options);
    if (!args->demoLevels.empty()) {
      // The bot plays the first levels headless, on a save of its own so the player's progress
      // is left as it is.
      int demoLevels = int(ParseWhole("--demo-levels", args->demoLevels, 1, 1000000));
      char folder[] = "/tmp/archery-demo-XXXXXX";
      if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for the demo's save");
      std::printf("the bot plays the first %d levels headless\n", demoLevels);
      std::fflush(stdout);
      SimSettings sim;
      sim.dataDir = folder;
      sim.levels = demoLevels;
      sim.servicesFile = args->servicesFile;
      sim.contentFolder = args->contentFolder;
      sim.deviceFile = args->deviceFile;
      try {
        options.exitCode = RunSim(sim);
      } catch (...) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        throw;
      }
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
      return;
    }
    if (windowed && !frontend::DisplayAvailable()) {
      std::fprintf(stderr,
                   "archery play: no display to open a window on (DISPLAY is not set); run 'archery play --headless' "
                   "to play without one, or 'archery play --demo-levels 3' to watch the bot's results\n");
      options.exitCode = kExitFailure;
      return;
    }
    frontend::WindowOptions windowOptions;
    windowOptions.vsync = !args->noVsync;
    windowOptions.hidden = !shot.file.empty();
    if (!shot.file.empty()) windowOptions.width = shot.width, windowOptions.height = shot.height;
    std::unique_ptr<frontend::GameWindow> window;
    std::unique_ptr<frontend::WindowParts> parts;  // after the window: its GL objects go while the context is there
    frontend::ScreenshotResult shotResult;
    auto openWindow = [&](scenes::GameHost& game, bool playerInput) {
      parts.reset();  // a window opened before goes with its parts first
      window.reset();
      try {
        window = std::make_unique<frontend::GameWindow>(windowOptions);
      } catch (const frontend::NoDisplay& e) {
        throw std::runtime_error(std::string(e.what()) + "; run 'archery play --headless' to play without a window");
      }
      if (!shot.file.empty()) {
        window->followWindowSize = false;
        game.engine().screen().SetSize(shot.width, shot.height);
      }
      // In --watch the bot's scripted finger stays in charge, so the window's input is not
      // installed; screenshots run on the virtual clock, so they keep the silent device.
      parts = std::make_unique<frontend::WindowParts>(*window, game.engine(), scenes::ContentFilesOf(game.engine()),
                                                      "fonts/DejaVuSans.ttf", playerInput, shot.file.empty());
      auto& system = game.engine().AddSystem<frontend::WindowSystem>(game.engine(), *window, shot, &shotResult);
      system.showFrameTime = args->fps;
      window->PumpEvents(game.engine());
    };
    auto finish = [&] {
      if (!shotResult.error.empty()) {
        std::fprintf(stderr, "archery play: %s\n", shotResult.error.c_str());
        options.exitCode = kExitFailure;
      } else if (!shot.file.empty() && shotResult.captured) {
        std::printf("screenshot %s (%dx%d) at %.2f s of game time\n", shot.file.c_str(), shot.width, shot.height, shot.at);
      } else if (!shot.file.empty()) {
        std::fprintf(stderr, "archery play: the game stopped before %.2f s of game time; no screenshot was written\n",
                     shot.at);
        options.exitCode = kExitFailure;
      }
    };
    if (args->watch) {
      SimSettings sim;
      sim.dataDir = dataDir;
      sim.levels = 1000000;
      sim.servicesFile = args->servicesFile;
      sim.contentFolder = args->contentFolder;
      sim.deviceFile = args->deviceFile;
      sim.mission = args->mission;
      sim.skill = skill;
      sim.wallClock = shot.file.empty();
      sim.onGame = [&](scenes::GameHost& game) { openWindow(game, false); };
      bool throwaway = !args->mission.empty() && !options.DataDirGiven();
      char folder[] = "/tmp/archery-watch-XXXXXX";
      if (throwaway) {
        if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for a throwaway save");
        sim.dataDir = folder;
      }
      int status = 0;
      try {
        status = RunSim(sim);
      } catch (...) {
        parts.reset();
        window.reset();
        if (throwaway) std::filesystem::remove_all(folder);
        throw;
      }
      options.exitCode = status;
      finish();
      parts.reset();
      window.reset();
      if (throwaway) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
      }
      return;
    }
    scenes::GameHost::Options host;
    host.dataDir = dataDir;
    host.virtualClock = !windowed || !shot.file.empty();
    if (!args->deviceFile.empty()) host.device = device::DeviceProfile::Load(args->deviceFile);
    host.servicesFile = args->servicesFile;
    scenes::GameHost game(host, args->contentFolder.empty() ? scenes::GameHost::LoadCheckedContent()
                                                            : scenes::GameHost::LoadCheckedContent(args->contentFolder));
    engine::Engine& engine = game.engine();
    bool started = false;  // the menu (or the level) is open
    engine.sceneLoaded.push_back([&engine, &started](const engine::Scene& s) {
      std::printf("scene %d %s t=%.2f\n", s.buildIndex, s.name.c_str(), engine.time().time);
      std::fflush(stdout);
      if (s.buildIndex == int(SceneNames::MainMenu) || s.buildIndex == int(SceneNames::Controller)) started = true;
    });
    if (windowed) {
      openWindow(game, true);
      game.Boot();
      // A person plays until the window closes or the game quits; a screenshot run until its frame.
      double limit = seconds > 0 ? seconds : 1e300;
      while (engine.time().unscaledTime < limit && !engine.quitRequested() && !game.device().quitRequested()) {
        engine.RunFrame();
        for (TimedPress& p : presses) {
          if (p.done || engine.time().time < p.at) continue;
          p.done = true;
          auto* ui = engine.GetSystem<ui::UISystem>();
          if (!ui || !ui->PressButton(p.button)) {
            std::fprintf(stderr, "archery play: --press %s@%g: no button '%s' that can be pressed at %.2f s\n",
                         p.button.c_str(), p.at, p.button.c_str(), engine.time().time);
            options.exitCode = kExitFailure;
            engine.Quit();
          }
        }
      }
      engine.Quit();
      if (options.exitCode == kExitFailure) {
        parts.reset();
        window.reset();
        return;
      }
      finish();
      parts.reset();
      window.reset();
      if (engine.errorCount() > 0) {
        std::fprintf(stderr, "archery play: %d errors, the last: %s\n", engine.errorCount(), engine.lastError().c_str());
        options.exitCode = kExitFailure;
      }
      if (game.storeFailed()) {
        std::fprintf(stderr, "archery play: %s\n", game.storeError().c_str());
        options.exitCode = kExitFailure;
      }
      return;
    }
    game.Boot();
    double limit = seconds > 0 ? seconds : kStartLimitSeconds;
    int framesAfterStart = 0;  // the opened scene's components start on the frame after its load
    while (engine.time().unscaledTime < limit && !engine.quitRequested() && !game.device().quitRequested()) {
      engine.RunFrame();
      if (seconds == 0 && started && ++framesAfterStart > 2) break;
    }
    engine.Quit();
    std::printf("stopped after %.2f s of game time, %lld frames\n", engine.time().time,
                static_cast<long long>(engine.time().frameCount));
    if (seconds == 0 && !started) {
      std::fprintf(stderr, "archery play: the start-up did not open the main menu within %.0f s of game time\n",
                   kStartLimitSeconds);
      options.exitCode = kExitFailure;
    }
    if (engine.errorCount() > 0) {
      std::fprintf(stderr, "archery play: %d errors, the last: %s\n", engine.errorCount(), engine.lastError().c_str());
      options.exitCode = kExitFailure;
    }
    if (game.storeFailed()) {
      std::fprintf(stderr, "archery play: %s\n", game.storeError().c_str());
      options.exitCode = kExitFailure;
    }
  });
}

}  // namespace app
