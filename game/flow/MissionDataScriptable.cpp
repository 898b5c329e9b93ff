/*
 * Picks the mission for the saved level and opens its area scene. ActivateLevel must run
 * SetCurrentLevel first, because the scene is chosen from CurrentMissionSet, which that call
 * fills. The getters in the header read the same field, so they describe the mission of the latest
 * call.
 */
#include "game/flow/MissionDataScriptable.h"

#include "platform/engine/Engine.h"
#include "services/ads/CustomAdsScript.h"

// Level numbers count from 1 and indexes from 0. With 10 ordered missions, level 10 gives index 9,
// the last entry; level 11 gives index 10, which is past the end, so a repeating mission is taken.
void MissionDataScriptable::SetCurrentLevel() {
  CurrentMissionIs = gameDataScriptable->CurrentLevelNumber - 1;
  MissionOrderTypeValue = 0;
  if (auto* ads = BrivexMediation::CustomAdsScript::Instance.get()) {
    MissionOrderTypeValue = ads->M_LEVELORDER;
    // An order number outside the list falls back to order 0.
    if (MissionOrderTypeValue < 0 || MissionOrderTypeValue >= int64_t(MissionOrderTypes.size())) MissionOrderTypeValue = 0;
  }
  // With no orders at all, allMissionSets keeps what it already held.
  if (size_t(MissionOrderTypeValue) < MissionOrderTypes.size())
    allMissionSets = MissionOrderTypes[size_t(MissionOrderTypeValue)].AllMissionsSet;

  if (CurrentMissionIs < int32_t(allMissionSets.size())) {
    IsRepeatingMission = false;
    // A level number below 1 (a damaged save) plays the first entry, the tutorial.
    size_t index = CurrentMissionIs < 0 ? 0 : size_t(CurrentMissionIs);
    if (index < allMissionSets.size()) CurrentMissionSet = allMissionSets[index];
    IsTutorial = CurrentMissionIs <= 0;
    return;
  }
  IsRepeatingMission = true;
  IsTutorial = false;
  if (allRepeatingMissionSets.empty()) {
    // Without a repeating list the last ordered mission keeps playing.
    CurrentMissionIs = int32_t(allMissionSets.size()) - 1;
    if (!allMissionSets.empty()) CurrentMissionSet = allMissionSets.back();
    return;
  }
  // The level number itself is wrapped here, not the index: level 11 with 4 repeating missions
  // gives 11 % 4 = 3, the last of them.
  CurrentMissionIs = gameDataScriptable->CurrentLevelNumber % int32_t(allRepeatingMissionSets.size());
  CurrentMissionSet = allRepeatingMissionSets[size_t(CurrentMissionIs)];
}

SceneNames MissionDataScriptable::SceneOf(MissionLevelTypes area) {
  switch (area) {
    case MissionLevelTypes::Jungle: return SceneNames::MapJungle;
    case MissionLevelTypes::Factory: return SceneNames::MapFactory;
    case MissionLevelTypes::Prison: return SceneNames::MapPrison;
    case MissionLevelTypes::Snow: return SceneNames::MapSnow;
    case MissionLevelTypes::Castle: return SceneNames::MapCastle;
    case MissionLevelTypes::Ancient: return SceneNames::MapAncient;
    case MissionLevelTypes::Arab: return SceneNames::MapArab;
    case MissionLevelTypes::Industrial: return SceneNames::MapIndustrial;
    case MissionLevelTypes::Christmas: return SceneNames::MapChristmas;
  }
  return SceneNames::MapJungle;
}

void MissionDataScriptable::ActivateLevel() {
  SetCurrentLevel();
  engine_.LoadScene(int(SceneOf(CurrentMissionSet.LevelIs)), engine::LoadSceneMode::Single);
}
