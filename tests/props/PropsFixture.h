#pragma once
// A level on the whole game with props placed by hand into its running mission, and a shooter
// that aims the weapon camera through the touch rig at any point of the world, as a player
// drags the aim line onto it, and lets go.

#include <functional>

#include "game/player/ArrowLazerScript.h"
#include "tests/level/LevelFixture.h"

namespace props_tests {

class PropsLevel : public level_tests::LevelFixture {
 public:
  // Level 2 is the given mission; the saved level is set to it and started.
  explicit PropsLevel(const content::MissionSpec& mission);
  void Start();
  engine::Transform* MissionRoot();
  // Draws, aims until the aim line passes within a few pixels of `aimAt()` and, unless
  // `release` is false, lets go. False when the archer could not shoot in time.
  bool Aim(const std::function<engine::Vector3()>& aimAt, bool release = true, double seconds = 20);
  bool ShootAt(engine::Vector3 point) {
    return Aim([point] { return point; });
  }
  ArrowLazerScript* Line();
  // Runs until the arrow just released has landed.
  void RunUntilArrowsLand(double seconds = 6);
  bool HasAction(const char* a, const char* b);
};

}  // namespace props_tests
