#include "platform/frontend/WindowSystem.h"

#include <exception>

namespace frontend {

WindowSystem::WindowSystem(engine::Engine& engine, GameWindow& window, Screenshot screenshot, ScreenshotResult* result)
    : engine_(engine),
      window_(window),
      screenshot_(std::move(screenshot)),
      result_(result ? result : &own_),
      last_(std::chrono::steady_clock::now()) {}

void WindowSystem::OnFrameBegin() {
  if (engine_.isPaused()) Frame();
}

void WindowSystem::OnFrameEnd() { Frame(); }

void WindowSystem::Frame() {
  window_.PumpEvents(engine_);
  if (window_.closeRequested()) {
    engine_.Quit();
    return;
  }
  // The wall time between drawn frames (on the virtual clock: what computing a frame costs).
  auto now = std::chrono::steady_clock::now();
  float ms = std::chrono::duration<float, std::milli>(now - last_).count();
  last_ = now;
  smoothedMs_ = smoothedMs_ < 0 ? ms : smoothedMs_ * 0.9f + ms * 0.1f;
  window_.frameMilliseconds = showFrameTime ? smoothedMs_ : -1;
  if (!screenshot_.file.empty()) {
    if (result_->captured || engine_.time().unscaledTime + 1e-9 < screenshot_.at) return;
    result_->captured = true;
    try {
      WritePng(screenshot_.file, window_.RenderOffscreen(engine_, screenshot_.width, screenshot_.height),
               screenshot_.width, screenshot_.height);
    } catch (const std::exception& e) {
      result_->error = e.what();
    }
    engine_.Quit();
    return;
  }
  // The frame drawn last time is shown now, after the game computed this one while the
  // rasteriser drew it.
  window_.Present();
  window_.DrawFrame(engine_);
}

}  // namespace frontend
