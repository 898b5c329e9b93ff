#pragma once
// The start-up routine of the first scene: starts the outside services, waits frame by frame
// until they report ready and the start-up ad step is over, sends the game-start event, and
// half a second later opens the main menu or, when the remote "DirectInGame" says so, the
// player's current level. Runs once per app run.

#include "game/flow/GameDataScriptable.h"
#include "game/flow/MissionDataScriptable.h"
#include "platform/engine/Engine.h"

namespace BrivexMediation {
class CustomAdsScript;
}

class GameStater final : public engine::Component {
 public:
  engine::Ref<BrivexMediation::CustomAdsScript> customAdsScript;
  GameDataScriptable* gameDataScriptable = nullptr;
  MissionDataScriptable* missionDataScriptable = nullptr;

  void Start() override;

  // The start-up path: straight into the level for d = 1, or for d other than 0 with d at
  // least the current level number; the main menu otherwise (so always for d <= 0).
  static bool GoesDirectlyInGame(int64_t d, int currentLevel);

 private:
  engine::Routine StartUp();
};
