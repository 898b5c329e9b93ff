#pragma once
// The app's life as its system reports it, in one place: the desktop window (hidden, minimised
// or unfocused; shown again; closed) and a phone's activity (SDL's Android activity relays
// onPause, onResume, onTrimMemory and onDestroy as SDL_APP_* events) both call these, so the
// game meets the same pause, resume, low memory and quit wherever it runs. The back button
// reaches the game as the Escape key through the input source, not through here.
//
// Leaving the app pauses the engine (OnApplicationPause(true) to every component) unless
// something else has paused it already, such as a full-screen ad, whose own close resumes the
// game; coming back resumes only a pause that leaving made, or one whose ad closed while the
// app was away. Main thread only. One per engine, kept among its systems (Of).

#include <functional>

#include "platform/engine/Engine.h"

namespace engine {

class AppLifecycle final : public EngineSystem {
 public:
  explicit AppLifecycle(Engine& engine) : engine_(engine) {}
  // The engine's lifecycle, made on first use.
  static AppLifecycle& Of(Engine& engine);

  // onPause; the window hidden, minimised or unfocused.
  void EnterBackground();
  // onResume; the window shown or focused again.
  void EnterForeground();
  bool inBackground() const { return background_; }
  // onTrimMemory / onLowMemory: runs the low-memory handler (the device's notification).
  void LowMemory();
  // onDestroy: OnApplicationQuit to every component, once, as the window's close does.
  void Quit() { engine_.Quit(); }
  // A full-screen ad (or another screen of the system) opens over the game or closes. One that
  // closes while the app is away leaves the game paused until the app comes back.
  void Cover(bool covered);

  // Set by whoever owns the device (the game host).
  std::function<void()> onLowMemory;

 private:
  Engine& engine_;
  bool background_ = false;
  bool pausedByLeaving_ = false;
};

}  // namespace engine
