#pragma once
// The main menu's showcase of the equipped items: one character model holding the chosen bow
// and arrow (the character screen) and one bow and one arrow model on the weapon screen. The
// menu calls Initialize once when it starts and Show/Hide when the character screen opens and
// closes; the shop calls the Select*ById operations whenever it highlights an item, so the
// showcase previews it. Every model list is indexed by the item's index in its category and
// holds one entry per item; the attachment point lists hold one entry per skin.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

class MainMenu;
class GameDataScriptable;

class InventoryDisplay final : public engine::Component {
 public:
  engine::Ref<MainMenu> manager;
  GameDataScriptable* gameDataScriptable = nullptr;

  engine::Ref<engine::GameObject> skinCamera;
  engine::Ref<engine::GameObject> characterParentObject;
  engine::Ref<engine::GameObject> panel;

  std::vector<engine::Ref<engine::GameObject>> allCharacters;
  std::vector<engine::Ref<engine::GameObject>> allBowInHandPoints;
  std::vector<engine::Ref<engine::GameObject>> allArrowInHandPoints;
  int32_t selectedCharacterIndex = 0;

  std::vector<engine::Ref<engine::GameObject>> AllShopBows;
  std::vector<engine::Ref<engine::GameObject>> AllCharacterBows;
  int32_t SelectedBowIndex = 0;

  std::vector<engine::Ref<engine::GameObject>> AllShopArrows;
  std::vector<engine::Ref<engine::GameObject>> AllCharacterArrows;
  int32_t SelectedArrowIndex = 0;

  // The shop's UpdateShopItemData: opening the character screen switches the shop to skins and
  // resets the showcase to the equipped items. Set by whoever builds the shop; while unset the
  // showcase resets itself.
  std::function<void(bool)> updateShopItemData;

  void Initialize(MainMenu* manager);
  void Show();
  void Hide();

  void SelectSkinById(int Index);
  void SelectBowById(int Index);
  void SelectArrowById(int Index);
  void SetBowAndArrowForNewCharacter();
  // The stored selection of a category; 0 without the saved data.
  int RetriveSelectedDataOf(std::string_view nameOf) const;

 private:
  // An index outside `list` would leave the showcase empty: the first item stands in, with a
  // warning naming the list.
  int Checked(int Index, size_t count, const char* list) const;
  bool opening_ = false;
};
