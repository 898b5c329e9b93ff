#pragma once
// The whole game on the harness with the simulated services and the ads policy object alive
// (the level's ad requests wait at a desk for the test to settle), a bot at the touch rig,
// and the helpers the level suites share: start the saved level as the menu's play button
// does, wait for the win or lose screen, read the level events.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "scenes/content/Content.h"
#include "tests/support/Bot.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LevelAdsDesk.h"
#include "tests/support/ServicesFixture.h"

class EnemyAi;

namespace level_tests {

// A mission spec for the resource store, walking +Z from the origin.
struct EnemyAt {
  const char* kind;
  float x, z;
  int point;
  bool canSlowTime = true;
};
content::MissionSpec Mission(const std::string& name, std::vector<std::pair<float, int>> points,
                             std::vector<EnemyAt> enemies);
// The shipped content with level `level`'s mission (an ordinary Jungle one) replaced.
content::Content WithLevel(int level, const content::MissionSpec& mission);

class LevelFixture {
 public:
  explicit LevelFixture(content::Content content = testing_support::GameHarness::ShippedContent());
  ~LevelFixture();

  testing_support::GameHarness h;
  testing_support::LevelAdsDesk adsDesk{h.engine()};  // the level tests settle every video themselves
  std::unique_ptr<testing_support::ServicesFixture> services;
  std::unique_ptr<testing_support::Bot> bot;

  // Starts the saved level from a menu, as its play button does, and runs until the archer
  // stands ready at the first point.
  void StartLevel();
  GameManager& gm() { return *GameManager::instance; }
  bool Shown(const char* name);
  // The AppMetrica "GameData" events, as their JSON values, oldest first.
  std::vector<std::string> GameDataEvents() const;
  bool HasEvent(const std::string& json) const;
  bool InMainMenu();
  // Enemy `i` of route point `point` of the running level.
  EnemyAi* Enemy(int point, int i);
};

}  // namespace level_tests
