#include "ui/MainMenu.h"

#include "core/YieldWaitSecondsScript.h"
#include "game/flow/GameDataScriptable.h"
#include "game/flow/LevelAds.h"
#include "game/flow/MissionDataScriptable.h"
#include "core/StoredKeys.h"
#include "services/ads/CustomAdsScript.h"
#include "ui/LevelsDisplay.h"
#include "game/shop/Inventory.h"
#include "ui/InventoryDisplay.h"
#include "ui/Footer.h"
#include "ui/Header.h"
#include "ui/Audio_Manager.h"
#include "ui/LoadingScreen.h"

// Whatever left the level (the pause screen's home button leaves time stopped) the menu runs
// at normal speed.
void MainMenu::Awake() { time().timeScale = 1; }
void MainMenu::Start() {
  time().timeScale = 1;
  // The header and footer are set up here once they are wired (InventoryDisplay.Initialize,
  // Header.Initialize, Footer.Initialize, in that order around the map).
  if (inventoryDisplay) inventoryDisplay->Initialize(this);
  if (levelsDisplay) levelsDisplay->Initialize(this);
  OpenLevelSelectionPanel();
  if (Audio_Manager* audio = Audio_Manager::instance.get()) audio->SetBackGround(BackGroundType::MenuIntro);
  LoadingScreen::SetActive(false, 0);
  // The menu's builder gives it the saved level and the mission catalogue; without them the
  // play button has no level to start, which is a wiring fault, reported once.
  if (!gameDataScriptable || !missionDataScriptable) {
    engine().ReportError("MainMenu", "object '" + name() + "' has no " +
                                         (gameDataScriptable ? "mission catalogue (missionDataScriptable)"
                                                             : "saved data (gameDataScriptable)") +
                                         "; the play button does nothing");
    SetEnabled(false);
  }
}

void MainMenu::StartGame(bool showAds) {
  if (!enabled()) return;
  int level = gameDataScriptable->CurrentLevelNumber;
  if (showAds && level - 1 >= 1 && level % 5 == 0 && LevelAds::Present())
    LevelAds::ShowAdmobAds("OnLevelSelectionPlayButton_Admob", true, true);
  StartCoroutine(LoadLevelRoutine());
}

engine::Routine MainMenu::LoadLevelRoutine() {
  if (engine::GameObject* blocker = touchBlocker.get()) blocker->SetActive(true);
  LoadingScreen::SetActive(true, 0);
  auto* ads = BrivexMediation::CustomAdsScript::Instance.get();
  if (ads && ads->loadingScreenDelay) co_await YieldWaitSecondsScript::waitForSecondsRealtime3;
  else co_await YieldWaitSecondsScript::waitForSeconds2;
  int level = gameDataScriptable->CurrentLevelNumber;
  LevelAds::SendLevelActions("normal", std::to_string(level), {"PlayButton"});
  missionDataScriptable->ActivateLevel();
}

// The weapon shop, the character screen, the header and the footer are wired into these
// switches when their screens join the menu scene; until then only the map switches.
void MainMenu::ShowMap(bool on) {
  if (!levelsDisplay) return;
  if (on) levelsDisplay->Show();
  else levelsDisplay->Hide();
}
void MainMenu::ShowShop(bool on) {
  if (!inventory) return;
  if (on) inventory->Show();
  else inventory->Hide();
}
void MainMenu::ShowCharacters(bool on) {
  if (!inventoryDisplay) return;
  if (on) inventoryDisplay->Show();
  else inventoryDisplay->Hide();
}

void MainMenu::OpenLevelSelectionPanel() {
  ShowCharacters(false);
  ShowShop(false);
  ShowMap(true);
  if (header) header->ShowExitBtn();
  if (footer) footer->SetLevelsPanel();
}

void MainMenu::OpenWeaponSelectionPanel() {
  ShowCharacters(false);
  ShowMap(false);
  ShowShop(true);
  if (header) header->ShowBackToLevelBtn();
  if (footer) footer->SetWeaponsPanel();
}

void MainMenu::OpenCharacterSelectionPanel() {
  ShowMap(false);
  ShowShop(false);
  ShowCharacters(true);
  if (header) header->ShowBackToLevelBtn();
  if (footer) footer->SetCharactersPanel();
}

void MainMenu::RepeatingLevel() {
  engine().log().Info("Triggered");
  if (gameDataScriptable) gameDataScriptable->store().SetInt(StoredKeys::Level, 40);
}
