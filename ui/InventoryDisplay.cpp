#include "ui/InventoryDisplay.h"

#include <string>

#include "core/ItemLists.h"
#include "game/flow/GameDataScriptable.h"
#include "ui/MainMenu.h"

namespace {
using Objects = std::vector<engine::Ref<engine::GameObject>>;

engine::GameObject* At(const Objects& v, int i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)].get() : nullptr; }

void ShowOnly(const Objects& v, int shown) {
  for (size_t i = 0; i < v.size(); ++i)
    if (engine::GameObject* go = v[i].get()) go->SetActive(int(i) == shown);
}

void SetActive(const engine::Ref<engine::GameObject>& r, bool value) {
  if (engine::GameObject* go = r.get()) go->SetActive(value);
}

// Puts `model` at `point` with no offset and no turn of its own, and shows it.
void Attach(engine::GameObject* model, engine::GameObject* point) {
  if (!model || !point) return;
  model->transform().SetParent(&point->transform(), false);
  model->transform().SetLocalPosition({0, 0, 0});
  model->transform().SetLocalRotation(engine::Quaternion::identity());
  model->SetActive(true);
}
}  // namespace

int InventoryDisplay::Checked(int Index, size_t count, const char* list) const {
  if (count == 0 || (Index >= 0 && size_t(Index) < count)) return Index;
  engine().log().Warning(std::string("InventoryDisplay: ") + list + " index " + std::to_string(Index) +
                         " is outside 0.." + std::to_string(int(count) - 1) + "; using 0");
  return 0;
}

int InventoryDisplay::RetriveSelectedDataOf(std::string_view nameOf) const {
  return gameDataScriptable ? gameDataScriptable->GetSelectedItemDataOf(nameOf) : 0;
}

void InventoryDisplay::Initialize(MainMenu* menu) {
  manager = menu;
  SelectSkinById(RetriveSelectedDataOf(ItemLists::Characters));
  SelectArrowById(RetriveSelectedDataOf(ItemLists::Arrows));
  SelectBowById(RetriveSelectedDataOf(ItemLists::Bows));
}

void InventoryDisplay::SelectSkinById(int Index) {
  selectedCharacterIndex = Checked(Index, allCharacters.size(), ItemLists::Characters);
  ShowOnly(allCharacters, selectedCharacterIndex);
  SetBowAndArrowForNewCharacter();
}

// The held bow follows only at the next skin selection, so a bow highlighted on the weapon
// screen does not end up in the character's hands.
void InventoryDisplay::SelectBowById(int Index) {
  SelectedBowIndex = Checked(Index, AllShopBows.size(), ItemLists::Bows);
  ShowOnly(AllShopBows, SelectedBowIndex);
  ShowOnly(AllCharacterBows, SelectedBowIndex);
}

void InventoryDisplay::SelectArrowById(int Index) {
  SelectedArrowIndex = Checked(Index, AllShopArrows.size(), ItemLists::Arrows);
  ShowOnly(AllShopArrows, SelectedArrowIndex);
  ShowOnly(AllCharacterArrows, SelectedArrowIndex);
}

void InventoryDisplay::SetBowAndArrowForNewCharacter() {
  Attach(At(AllCharacterArrows, SelectedArrowIndex), At(allArrowInHandPoints, selectedCharacterIndex));
  Attach(At(AllCharacterBows, SelectedBowIndex), At(allBowInHandPoints, selectedCharacterIndex));
}

void InventoryDisplay::Show() {
  // Opening the panel wakes what sits on it (the screen's switch opens the showcase too): the
  // inner call finds the showcase already opening and leaves the rest to this one.
  if (opening_) return;
  opening_ = true;
  SetActive(panel, true);
  SetActive(skinCamera, true);
  SetActive(characterParentObject, true);
  if (updateShopItemData) {
    updateShopItemData(true);
  } else {
    // Without the shop the showcase resets itself to the equipped items; the skin comes last
    // so that it takes the equipped bow and arrow in hand.
    SelectArrowById(RetriveSelectedDataOf(ItemLists::Arrows));
    SelectBowById(RetriveSelectedDataOf(ItemLists::Bows));
    SelectSkinById(RetriveSelectedDataOf(ItemLists::Characters));
  }
  opening_ = false;
}

void InventoryDisplay::Hide() {
  SetActive(panel, false);
  SetActive(skinCamera, false);
  SetActive(characterParentObject, false);
}
