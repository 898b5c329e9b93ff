#pragma once
// The main menu's controller: builds the menu when the scene starts (time back to normal, the
// map filled from the saved progress, the loading cover taken down) and switches between its
// three screens, the level map, the weapon shop and the character screen. StartGame starts the
// current level: an interstitial request on every fifth level, then the loading cover and,
// after the load delay, the level's area scene. The menu scene's builder wires its screens.

#include "platform/engine/Engine.h"

class MissionDataScriptable;
class GameDataScriptable;
class LevelsDisplay;
class Inventory;
class InventoryDisplay;
class Header;
class Footer;

class MainMenu final : public engine::Component {
 public:
  // The screens and the chrome; the weapon shop, the character screen, the header and the
  // footer are optional and skipped while missing.
  Inventory* inventory = nullptr;
  LevelsDisplay* levelsDisplay = nullptr;
  InventoryDisplay* inventoryDisplay = nullptr;
  engine::Ref<engine::GameObject> touchBlocker;
  Header* header = nullptr;
  Footer* footer = nullptr;
  GameDataScriptable* gameDataScriptable = nullptr;
  MissionDataScriptable* missionDataScriptable = nullptr;

  // Does nothing once the menu has found itself without its data at start.
  void StartGame(bool showAds);
  engine::Routine LoadLevelRoutine();

  void OpenLevelSelectionPanel();
  void OpenWeaponSelectionPanel();
  void OpenCharacterSelectionPanel();
  // A tester's shortcut: stores level 40, which the game picks up at its next start.
  void RepeatingLevel();

  void Awake() override;
  void Start() override;

 private:
  void ShowMap(bool on);
  void ShowShop(bool on);
  void ShowCharacters(bool on);
};
