#pragma once
// In every area scene: picks the mission that the saved progress (or a designer's testing
// override) asks for, switches it on, and loads the shared Controller scene on top.

#include <cstdint>
#include <string>
#include <vector>

#include "game/flow/LevelDataSet.h"
#include "game/flow/MissionDataScriptable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

class LevelDataHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> myLevelArea;
  std::vector<engine::Ref<LevelDataSet>> MissionDatas;
  std::vector<engine::Ref<LevelDataSet>> BonusMissionDatas;
  int32_t CurrentMissionNumber = 0;
  bool CurrentMissionIsBounsMission = false;
  engine::Ref<LevelDataSet> CurrentMissionData;
  static inline engine::PerEngine<engine::Ref<LevelDataHandler>> instance;
  std::vector<engine::Ref<engine::GameObject>> EvnAmbience;
  bool IsTestingMode = false;
  bool IsTestingBonusMission = false;
  int32_t TestingIndex = 0;
  MissionDataScriptable* missionDataScriptable = nullptr;

  void Awake() override;
  void Start() override;

  virtual void ActivatingLevel();
  void ActivatingController();
  LevelDataSet* GetCurrentMissionData() const { return CurrentMissionData.get(); }
  void SetEvnAmbience(bool Value);

 protected:
  // The mission number and bonus flag, from the testing override or the catalogue.
  void ChooseMission();
};

// The variant that creates its mission from the resource store instead of holding them all.
class LevelDataHandlerCustom final : public LevelDataHandler {
 public:
  engine::Ref<engine::GameObject> instantiatedLevel;
  std::string LevelsPath = "Levels/";
  static constexpr const char* LevelLabel = "Level ";
  static constexpr const char* BonusLabel = "Bonus ";

  void ActivatingLevel() override;
  void FetchMissionFromResources(const std::string& levelType);
};
