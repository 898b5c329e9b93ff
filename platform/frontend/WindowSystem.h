#pragma once
// Puts an engine's frames on a GameWindow: after every frame (the frame's last step) it handles
// the window's events and draws; while the game is paused (in the background, behind a
// full-screen ad) the engine runs no frame end, so it does the same at the paused frame's start
// and the ad's screen stays on show. Closing the window quits the engine as the game's own quit
// does. In screenshot mode it draws nothing until game time reaches `captureAt`, then renders
// that one frame off screen, writes it as a PNG and quits.
//
// Added by `archery play` after the game host's systems, so it runs last in each frame.

#include <chrono>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/frontend/GameWindow.h"

namespace frontend {

struct Screenshot {
  std::string file;  // empty: no screenshot
  double at = 0;     // seconds of game time (unscaled: time the game ran, pauses left out)
  int width = 1280, height = 720;
};

// What came of a screenshot, kept by the caller: the system goes with its engine.
struct ScreenshotResult {
  bool captured = false;
  std::string error;  // why the file could not be written
};

class WindowSystem final : public engine::EngineSystem {
 public:
  WindowSystem(engine::Engine& engine, GameWindow& window, Screenshot screenshot = {},
               ScreenshotResult* result = nullptr);

  void OnFrameBegin() override;
  void OnFrameEnd() override;
  bool RunsWhilePaused() const override { return true; }

  bool showFrameTime = false;

 private:
  void Frame();

  engine::Engine& engine_;
  GameWindow& window_;
  Screenshot screenshot_;
  ScreenshotResult own_;
  ScreenshotResult* result_;
  std::chrono::steady_clock::time_point last_;
  float smoothedMs_ = -1;
};

}  // namespace frontend
