/*
 * Settles which mission an area scene plays, switches it on and then requests the Controller
 * scene. Start fixes that order, and the level step is virtual: the base class picks from lists
 * already in the scene, the custom one creates its mission from a stored template. Both take the
 * number and bonus flag from ChooseMission and leave the result in CurrentMissionData, which can
 * be null.
 */
#include "game/flow/LevelDataHandler.h"

#include "core/Enums.h"
#include "platform/engine/Resources.h"

void LevelDataHandler::Awake() {
  // Fills only an empty slot, so a second handler does not displace the first.
  if (!instance) instance = engine::Ref<LevelDataHandler>(this);
  if (auto* area = myLevelArea.get()) area->SetActive(true);
}

void LevelDataHandler::Start() {
  ActivatingLevel();
  ActivatingController();
}

void LevelDataHandler::ChooseMission() {
  // The testing override wins over the catalogue; with neither, both fields keep their present
  // values, by default mission 0 and not bonus.
  if (IsTestingMode) {
    CurrentMissionNumber = TestingIndex;
    CurrentMissionIsBounsMission = IsTestingBonusMission;
  } else if (missionDataScriptable) {
    CurrentMissionNumber = missionDataScriptable->GetCurrentLevelMissionNumber();
    CurrentMissionIsBounsMission = missionDataScriptable->GetIsBounsMission();
  }
}

void LevelDataHandler::ActivatingLevel() {
  ChooseMission();
  const auto& list = CurrentMissionIsBounsMission ? BonusMissionDatas : MissionDatas;
  // The number is a zero-based index: with five missions 0 to 4 pass, while 5 or -1 is logged and
  // leaves no mission, and Start still loads the Controller scene.
  if (CurrentMissionNumber < 0 || size_t(CurrentMissionNumber) >= list.size()) {
    engine().log().Error("Mission " + std::to_string(CurrentMissionNumber) + (CurrentMissionIsBounsMission ? " (bonus)" : "") +
                         " does not exist in scene " + engine().GetActiveScene().name);
    CurrentMissionData = nullptr;
    return;
  }
  CurrentMissionData = list[size_t(CurrentMissionNumber)];
  if (LevelDataSet* m = CurrentMissionData.get()) m->gameObject().SetActive(true);
}

void LevelDataHandler::ActivatingController() {
  engine().LoadScene(int(SceneNames::Controller), engine::LoadSceneMode::Additive);
}

void LevelDataHandler::SetEvnAmbience(bool Value) {
  for (auto& a : EvnAmbience)
    if (engine::GameObject* g = a.get()) g->SetActive(Value);
}

void LevelDataHandlerCustom::ActivatingLevel() {
  ChooseMission();
  // With the default path, bonus mission 3 is looked up as "Levels/Bonus 3".
  FetchMissionFromResources(CurrentMissionIsBounsMission ? BonusLabel : LevelLabel);
  if (LevelDataSet* m = CurrentMissionData.get()) m->gameObject().SetActive(true);
}

void LevelDataHandlerCustom::FetchMissionFromResources(const std::string& levelType) {
  std::string path = LevelsPath + levelType + std::to_string(CurrentMissionNumber);
  const engine::Resources* store = engine().Service<engine::Resources>();
  const engine::Prefab* prefab = store ? store->Load(path) : nullptr;
  // A missing store and a missing template both end here, before anything is created.
  if (!prefab) {
    engine().log().Error("Level template \"" + path + "\" was not found in the resource store");
    return;
  }
  engine::GameObject& level = engine().Instantiate(*prefab, &transform());
  instantiatedLevel = engine::Ref<engine::GameObject>(&level);
  CurrentMissionData = engine::Ref<LevelDataSet>(level.GetComponent<LevelDataSet>());
  if (LevelDataSet* m = CurrentMissionData.get()) m->gameObject().SetActive(true);
}
