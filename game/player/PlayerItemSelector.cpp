#include "game/player/PlayerItemSelector.h"

#include "core/ItemLists.h"
#include "core/StoredKeys.h"
#include "game/flow/GameDataScriptable.h"
#include "game/flow/GameManager.h"
#include "game/player/AimControllerManager.h"
#include "game/player/ArrowLazerScript.h"
#include "game/player/BowStringScript.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "platform/anim/Animator.h"

#include <string>

namespace {
template <class T>
T* At(const std::vector<engine::Ref<T>>& v, int i) {
  return i >= 0 && size_t(i) < v.size() ? v[size_t(i)].get() : nullptr;
}
}  // namespace

// A selection outside its list would leave the archer without a body or a bow; the first
// item stands in, as the saved data's own correction at start-up does.
int PlayerItemSelector::Checked(int Index, size_t count, const char* list) const {
  if (Index >= 0 && size_t(Index) < count) return Index;
  engine().log().Warning(std::string("PlayerItemSelector: ") + list + " selection " + std::to_string(Index) +
                         " is outside 0.." + std::to_string(int(count) - 1) + "; using 0");
  return 0;
}

PlayerAnimatorEventsHandler* PlayerItemSelector::SelectedCharacter() const {
  return At(playerCharacters, SelectedCharacterIndex);
}

void PlayerItemSelector::Awake() {
  // The rig's builder gives it the saved data; without it the equipped items are unknown, a
  // wiring fault reported once.
  if (!gameDataScriptable) {
    engine().ReportError("PlayerItemSelector", "object '" + name() +
                                                   "' has no saved data (gameDataScriptable); the equipped items are not set up");
    SetEnabled(false);
  }
}

// An item on trial from the shop (a rewarded video lent it) is played instead of the equipped
// one until the menu next loads its shop, which ends the trial.
int PlayerItemSelector::RetriveSelectedDataOf(std::string_view nameOf) const {
  if (!gameDataScriptable) return 0;
  storage::SettingsStore& store = gameDataScriptable->store();
  if (store.GetInt(StoredKeys::ActiveTryGive, 0) != 0) {
    int tried = store.GetInt(StoredKeys::ListActiveTryGive(nameOf), 0);
    if (tried != 0) return tried;
  }
  return gameDataScriptable->GetSelectedItemDataOf(nameOf);
}

void PlayerItemSelector::InitializePlayerItems() {
  if (!enabled()) return;
  SelectCharacterById(RetriveSelectedDataOf(ItemLists::Characters));
  SelectArrowById(RetriveSelectedDataOf(ItemLists::Arrows));
  SelectBowById(RetriveSelectedDataOf(ItemLists::Bows));
  SetupLazerAndAim();
  if (GameManager* gm = GameManager::instance.get()) gm->SetPlayerCharacterUI();
}

void PlayerItemSelector::SelectCharacterById(int Index) {
  Index = Checked(Index, playerCharacters.size(), ItemLists::Characters);
  SelectedCharacterIndex = Index;
  for (size_t i = 0; i < playerCharacters.size(); ++i)
    if (PlayerAnimatorEventsHandler* c = playerCharacters[i].get()) c->gameObject().SetActive(int(i) == Index);
}

void PlayerItemSelector::SelectArrowById(int Index) {
  Index = Checked(Index, AllArrowTemplates.size(), ItemLists::Arrows);
  SelectedArrowIndex = Index;
  for (size_t i = 0; i < AllArrowsInHand.size(); ++i)
    if (engine::GameObject* a = AllArrowsInHand[i].get()) a->SetActive(int(i) == Index);
  PlayerAnimatorEventsHandler* c = SelectedCharacter();
  if (!c || Index < 0 || size_t(Index) >= AllArrowTemplates.size()) return;
  c->SetArrowInHand(At(AllArrowsInHand, Index), AllArrowTemplates[size_t(Index)]);
}

void PlayerItemSelector::SelectBowById(int Index) {
  Index = Checked(Index, AllBowsInHand.size(), ItemLists::Bows);
  SelectedBowIndex = Index;
  for (size_t i = 0; i < AllBowsRiggsInHand.size(); ++i)
    if (anim::Animator* b = AllBowsRiggsInHand[i].get()) b->gameObject().SetActive(int(i) == Index);
  if (PlayerAnimatorEventsHandler* c = SelectedCharacter())
    if (BowStringScript* bow = At(AllBowsInHand, Index)) c->SetBowInHand(bow, At(AllBowsRiggsInHand, Index));
}

void PlayerItemSelector::SetupLazerAndAim() {
  PlayerAnimatorEventsHandler* c = SelectedCharacter();
  if (!c) return;
  c->SetLazer(lazerScript.get());
  if (AimControllerManager* aim = AimControllerManager::instance.get()) aim->bone = c->AimTargetBone();
}

void PlayerItemSelector::TestNextSkin() {
  int n = int(playerCharacters.size());
  SelectCharacterById(n > 0 && SelectedCharacterIndex + 1 < n ? SelectedCharacterIndex + 1 : 0);
}

void PlayerItemSelector::TestNextBow() {
  int n = int(AllBowsInHand.size());
  SelectBowById(n > 0 && SelectedBowIndex + 1 < n ? SelectedBowIndex + 1 : 0);
}

void PlayerItemSelector::TestNextArrow() {
  int n = int(AllArrowTemplates.size());
  SelectArrowById(n > 0 && SelectedArrowIndex + 1 < n ? SelectedArrowIndex + 1 : 0);
}
