#pragma once
// The harness with the whole game installed: the shipped content (or a test's own), the saved
// data, the mission catalogue and every scene registered. Call Boot() to open scene 0.

#include <memory>

#include "scenes/GameContext.h"
#include "tests/support/Harness.h"

namespace testing_support {

class GameHarness : public Harness {
 public:
  GameHarness();
  explicit GameHarness(content::Content content);
  ~GameHarness();

  scenes::GameContext& game() { return *game_; }
  GameDataScriptable& data() { return game_->gameData; }
  MissionDataScriptable& missions() { return game_->missions; }
  void Boot() { engine().LoadScene(0); }
  // Loads the shipped content once per process; a failure fails the calling test.
  static const content::Content& ShippedContent();

 private:
  std::unique_ptr<scenes::GameContext> game_;
};

}  // namespace testing_support
