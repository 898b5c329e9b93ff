#pragma once
// One entry of a level order: which area, which mission of the area, and whether it is a
// bonus mission (and of which kind).

#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"

struct MissionDataSets {
  std::string MissionName;  // a designer's label
  MissionLevelTypes LevelIs = MissionLevelTypes::Jungle;
  int32_t LevelMissionNumberIs = 0;
  bool IsBounsMission = false;
  BonusItemType BonusMissionType = BonusItemType::Target;
};

// One level order: entry i is level i + 1.
struct MissionSetTypes {
  std::vector<MissionDataSets> AllMissionsSet;
};
