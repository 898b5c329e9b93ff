#pragma once
// The main menu's controller. For now it sets normal time when the menu comes up and starts
// the current level from the play button: an interstitial request on every fifth level, then
// the loading cover and, after the load delay, the level's area scene.

#include "platform/engine/Engine.h"

class MissionDataScriptable;
class GameDataScriptable;

class MainMenu final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> touchBlocker;
  MissionDataScriptable* missionDataScriptable = nullptr;
  GameDataScriptable* gameDataScriptable = nullptr;

  // Does nothing once the menu has found itself without its data at start.
  void StartGame(bool showAds);
  engine::Routine LoadLevelRoutine();

  void Awake() override;
  void Start() override;
};
