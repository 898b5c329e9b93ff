#pragma once
// The mission catalogue: maps the saved level number through the level order chosen by the
// remote value M_LEVELORDER to a mission, then loads that mission's area scene. Once the
// order is exhausted, levels cycle through the repeating missions. One object for the run.

#include <cstdint>
#include <vector>

#include "core/Enums.h"
#include "game/flow/GameDataScriptable.h"
#include "game/flow/MissionDataSets.h"

namespace engine {
class Engine;
}

class MissionDataScriptable {
 public:
  MissionDataScriptable(engine::Engine& engine, GameDataScriptable& gameData)
      : gameDataScriptable(&gameData), engine_(engine) {}

  std::vector<MissionDataSets> allMissionSets;
  std::vector<MissionDataSets> allRepeatingMissionSets;
  MissionDataSets CurrentMissionSet;
  int32_t CurrentMissionIs = -1;
  std::vector<MissionSetTypes> MissionOrderTypes;
  int64_t MissionOrderTypeValue = -1;
  GameDataScriptable* gameDataScriptable;
  bool IsRepeatingMission = false;
  bool IsTutorial = false;

  void SetCurrentLevel();
  // SetCurrentLevel, then a single load of the current mission's area scene.
  void ActivateLevel();
  int32_t GetCurrentLevelMissionNumber() const { return CurrentMissionSet.LevelMissionNumberIs; }
  bool GetIsBounsMission() const { return CurrentMissionSet.IsBounsMission; }
  BonusItemType GetBonusMissionType() const { return CurrentMissionSet.BonusMissionType; }

  // The area scene of a mission's area; a value outside the enumeration gives MapJungle.
  static SceneNames SceneOf(MissionLevelTypes area);

 private:
  engine::Engine& engine_;
};
