#pragma once
// The switch between the character showcase and the weapon shop that the character screen
// offers beside the footer: while its object is enabled the character's camera is the one in
// use and the weapon showcase is put away; its button (OnShopBtn) hands the screen to the
// shop's camera and models, turns the shop to its bow tab and closes the showcase. It sits on
// the character screen's panel, so it is enabled each time that screen opens. Built by the
// menu scene's assembly, which binds the character screen's weapons button to OnShopBtn.

#include "platform/engine/Engine.h"

class Inventory;
class InventoryDisplay;
class MainMenu;

class MainMenuHandler final : public engine::Component {
 public:
  engine::Ref<Inventory> inventory;
  engine::Ref<engine::GameObject> MiniHeaderObject;
  engine::Ref<engine::GameObject> SkinCamera;
  engine::Ref<engine::GameObject> ShopCamera;
  engine::Ref<engine::GameObject> ShopObjcets;
  engine::Ref<MainMenu> mainMenu;
  engine::Ref<InventoryDisplay> playerItemSelector;  // the menu's showcase

  void OnEnable() override;
  void OnShopBtn();
};
