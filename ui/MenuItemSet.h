#pragma once
// A generic menu screen: open and close it, with next, back and close buttons bound at start
// to handlers that do nothing yet. Its name, in-game flag and header flag describe the screen
// for the designer; no operation reads them.

#include <string>

#include "platform/engine/Engine.h"

class MainMenu;
namespace ui {
class Button;
}

class MenuItemSet final : public engine::Component {
 public:
  engine::Ref<MainMenu> mainMenu;
  bool InGameScreen = false;
  std::string MenuItemName = "Screen Name";
  bool ShowHeaderOnThisScreen = false;
  bool IsMenuItemOpen = false;
  engine::Ref<ui::Button> BtnNext, BtnBack, closeButton;

  void Start() override;
  void OpenMenuItem();
  void CloseMenuItem();
  void OnBtnNext() {}
  void OnBtnBack() {}
};
