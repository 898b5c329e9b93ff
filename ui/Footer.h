#pragma once
// The menu's footer: three screen buttons (character, play, weapon), each with a selected and
// an unselected look of which exactly one shows, two locked end buttons and two badges, in two
// interchangeable layouts (classic and new) of which the remote "NewFooter" switch picks one
// when the footer is created. Both layouts always show the same screen as selected. The main
// menu initialises it and calls SetLevelsPanel, SetWeaponsPanel and SetCharactersPanel as its
// screens open; the shop shows the badges again when it finds an affordable item.

#include <functional>

#include "platform/engine/Engine.h"

class MainMenu;
class GameDataScriptable;
namespace ui {
class Button;
}

class Footer final : public engine::Component {
 public:
  using BtnRef = engine::Ref<ui::Button>;
  using ObjRef = engine::Ref<engine::GameObject>;

  engine::Ref<MainMenu> manager;
  ObjRef panel, footerold, footernew;
  BtnRef characterUnselectedBtn, playUnselectedBtn, weaponUnselectedBtn, leftLockedBtn;
  BtnRef characterSelectedBtn, playSelectedBtn, weaponSelectedBtn, rightLockedBtn;
  ObjRef characterAlert, weaponAlert;
  BtnRef characterUnselectedBtn_New, playUnselectedBtn_New, weaponUnselectedBtn_New, leftLockedBtn_New;
  BtnRef characterSelectedBtn_New, playSelectedBtn_New, weaponSelectedBtn_New, rightLockedBtn_New;
  ObjRef characterAlert_New, weaponAlert_New;

  // What the unselected buttons open: the menu's character, level and weapon screens.
  struct Screens {
    std::function<void()> OpenCharacterSelectionPanel, OpenLevelSelectionPanel, OpenWeaponSelectionPanel;
  };

  void Awake() override;
  void Initialize(MainMenu* manager, Screens screens, GameDataScriptable* data = nullptr);
  void Show();
  void Hide();
  void SetLevelsPanel();
  void SetWeaponsPanel();
  void SetCharactersPanel();
  void DeselectAll();
  // Plays the animation authored on the button, if it has one: a locked button, or the button
  // of the screen already open, shakes instead of acting.
  void ShakeBtn(ui::Button* button);
  void UpdateAlertIcons();
  void OnDisable() override;

 private:
  Screens screens_;
  GameDataScriptable* data_ = nullptr;
  int subscription_ = 0;
};
