#include "game/flow/GameStater.h"

#include "core/Enums.h"
#include "core/YieldWaitSecondsScript.h"
#include "services/ads/CustomAdsScript.h"
#include "ui/LoadingScreen.h"

bool GameStater::GoesDirectlyInGame(int64_t d, int currentLevel) {
  return d == 1 || (d != 0 && d >= currentLevel);
}

void GameStater::Start() {
  // The first scene's builder gives it the saved level and the mission catalogue; without them
  // there is no level to open, which is a wiring fault, reported once.
  if (!gameDataScriptable || !missionDataScriptable) {
    engine().ReportError("GameStater", "object '" + name() + "' has no " +
                                           (gameDataScriptable ? "mission catalogue (missionDataScriptable)"
                                                               : "saved data (gameDataScriptable)") +
                                           "; the game does not start");
    SetEnabled(false);
    return;
  }
  StartCoroutine(StartUp());
}

engine::Routine GameStater::StartUp() {
  using BrivexMediation::CustomAdsScript;
  if (CustomAdsScript* ads = customAdsScript.get()) {
    ads->StartMediationPlugin();
    // Re-tested once per frame; should the ads object go, the wait ends instead of reading it.
    engine::Ref<CustomAdsScript> ref = customAdsScript;
    engine::WaitUntil ready{[ref] {
      CustomAdsScript* a = ref.get();
      return !a || a->IsPluginInitialized().Test();
    }};
    co_await ready;
  }
  CustomAdsScript::GameStartEvent();
  co_await YieldWaitSecondsScript::waitForSeconds0_5;
  CustomAdsScript* ads = customAdsScript.get();
  int level = gameDataScriptable->CurrentLevelNumber;
  if (ads && GoesDirectlyInGame(ads->DIRECT_IN_GAME, level)) {
    LoadingScreen::SetActive(true, 0);
    missionDataScriptable->ActivateLevel();
  } else {
    engine().LoadScene(int(SceneNames::MainMenu));
  }
}
