#include "platform/engine/AppLifecycle.h"

namespace engine {

AppLifecycle& AppLifecycle::Of(Engine& engine) {
  if (auto* l = engine.GetSystem<AppLifecycle>()) return *l;
  return engine.AddSystem<AppLifecycle>(engine);
}

void AppLifecycle::EnterBackground() {
  background_ = true;
  // An ad's own pause is left to the ad; a second report finds the game paused already.
  if (!engine_.isPaused()) {
    pausedByLeaving_ = true;
    engine_.SetApplicationPause(true);
  }
}

void AppLifecycle::EnterForeground() {
  background_ = false;
  if (pausedByLeaving_) {
    pausedByLeaving_ = false;
    engine_.SetApplicationPause(false);
  }
}

void AppLifecycle::Cover(bool covered) {
  if (!covered && background_) {
    // The game stays still until the player is back.
    pausedByLeaving_ = true;
    return;
  }
  if (covered) pausedByLeaving_ = false;  // the ad's close now lifts the pause
  engine_.SetApplicationPause(covered);
}

void AppLifecycle::LowMemory() {
  if (onLowMemory) onLowMemory();
}

}  // namespace engine
