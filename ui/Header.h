#pragma once
// The menu's header: the coin counter, the exit button (map screen) and the back-to-map button
// (shop and character screens). The main menu initialises it at start; from then on every
// change of the saved coins refreshes the counter, and the shop and the free-coins gift call
// SetCashTextValues directly after paying.

#include "platform/engine/Engine.h"

class MainMenu;
class GameDataScriptable;
namespace ui {
class Text;
}

class Header final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel, exitBtn, backToLevelBtn;
  engine::Ref<ui::Text> cashValueDisplay;
  engine::Ref<MainMenu> manager;

  // `data` is the menu's saved data (the manager's own when null).
  void Initialize(MainMenu* manager, GameDataScriptable* data = nullptr);
  void Show();
  void Hide();
  void SetCashTextValues();
  void ShowExitBtn();
  void ShowBackToLevelBtn();

  void OnDisable() override;

 private:
  GameDataScriptable* data_ = nullptr;
  int subscription_ = 0;
};
