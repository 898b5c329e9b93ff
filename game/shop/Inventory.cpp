#include "game/shop/Inventory.h"

#include <algorithm>

#include "core/StoredKeys.h"
#include "game/flow/GameDataScriptable.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"
#include "game/flow/LevelAds.h"

namespace {

template <class T>
void SetActiveAll(const std::vector<engine::Ref<T>>& list, bool on) {
  for (const auto& r : list)
    if (T* x = r.get()) x->gameObject().SetActive(on);
}
void SetActiveAll(const std::vector<engine::Ref<engine::GameObject>>& list, bool on) {
  for (const auto& r : list)
    if (engine::GameObject* x = r.get()) x->SetActive(on);
}
void SetTextAll(const std::vector<engine::Ref<ui::Text>>& list, const std::string& text) {
  for (const auto& r : list)
    if (ui::Text* t = r.get()) t->SetText(text);
}
void SetActive(const engine::Ref<engine::GameObject>& r, bool on) {
  if (engine::GameObject* x = r.get()) x->SetActive(on);
}

}  // namespace

std::string Inventory::RewardCountKey(const std::string& nameOfItem, int id) {
  return StoredKeys::HasRewardUnlock(nameOfItem, id);
}

// ---- item buttons ----

void BtnShopDataSet::ShopBtnSetValues() {
  if (ui::Text* t = BtnNameText.get()) t->SetText(characterStats.itemName);
  if (!inventory) inventory = engine().FindObjectOfType<Inventory>(true);
  if (wired_) return;
  if (auto* b = gameObject().GetComponent<ui::Button>()) {
    wired_ = true;
    b->onClick.AddListener([this] {
      if (Inventory* inv = inventory.get()) inv->OnClickShopBtn(*this);
    });
  }
}

void BtnShopDataSet::SetLabelLook(bool light) {
  ui::Text* t = BtnNameText.get();
  if (!t) return;
  t->color = light ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
  if (auto* s = t->gameObject().GetComponent<ui::Shadow>()) s->SetEnabled(light);
}

void BtnShopDataSet::DoLockBtnShop(bool locked) {
  IsLocked = locked;
  if (engine::GameObject* lock = BtnLockImageBase.get()) lock->SetActive(locked);
  ui::Image* base = BtnBaseImage.get();
  if (locked) {
    if (base) {
      if (!LockedImage.empty()) base->sprite = LockedImage;
      else base->color = LockedColor;
    }
    SetLabelLook(false);
  } else {
    BtnPrice = 0;
    if (engine::GameObject* g = BtnSelectedGlowObject.get()) g->SetActive(false);
    if (base) {
      if (!UnLockedImage.empty()) base->sprite = UnLockedImage;
      else base->color = UnLockedColor;
    }
    SetLabelLook(true);
  }
}

void BtnShopDataSet::SelectBtnShop(bool selected) {
  IsSelected = selected;
  if (engine::GameObject* glow = BtnGlowImage.get()) glow->SetActive(selected);
  ui::Image* base = BtnBaseImage.get();
  engine::GameObject* selGlow = BtnSelectedGlowObject.get();
  if (IsLocked) {
    if (!LockedImage.empty()) {
      if (base) base->sprite = LockedImage;
      if (selGlow) selGlow->SetActive(false);
    } else if (base) {
      base->color = LockedColor;
    }
    SetLabelLook(false);
    if (!selected) return;
    if (!SelectedImage.empty()) {
      if (selGlow) selGlow->SetActive(true);
    } else if (base) {
      base->color = SelectedColor;
    }
    SetLabelLook(true);
  } else if (selected) {
    if (base) {
      if (!SelectedImage.empty()) base->sprite = SelectedImage;
      else base->color = SelectedColor;
    }
    SetLabelLook(true);
  } else {
    if (base) {
      if (!UnLockedImage.empty()) base->sprite = UnLockedImage;
      else base->color = UnLockedColor;
    }
    SetLabelLook(true);
  }
}

// ---- the shop ----

void Inventory::Awake() {
  if (!loaded_) IniAllValues();
}

void Inventory::IniAllValues() {
  if (!gameDataScriptable) return;
  loaded_ = true;
  storage::SettingsStore& store = gameDataScriptable->store();
  // Once per installation: each item's ad count from the catalogue, the always-owned items.
  if (store.GetInt(StoredKeys::ValueSet, -1) == -1) {
    store.SetInt(StoredKeys::ValueSet, 1);
    for (auto& cat : ShopItemData.ShopItemsDatas) {
      for (size_t j = 0; j < cat.ShopBtns.size(); ++j) {
        BtnShopDataSet* b = cat.ShopBtns[j].get();
        if (!b) continue;
        store.SetInt(StoredKeys::HasRewardUnlock(cat.nameOfItem, int(j)), b->RewardUnlockValue);
        if (b->BuyBtnType == ShopItemBuyCase::IAPUnlock) gameDataScriptable->SetUnlockItemDataOf(cat.nameOfItem, int(j));
      }
    }
    store.SetInt(StoredKeys::ActiveTryGive, 0);
  }
  for (int c = 0; c < 3; ++c) {
    SelectedDatasIndex = c;
    IniItemShowValues();
  }
  SelectedDatasIndex = 0;
}

void Inventory::IniItemShowValues() {
  ShopItemsSettings& cat = Current();
  storage::SettingsStore& store = gameDataScriptable->store();
  for (size_t j = 0; j < cat.ShopBtns.size(); ++j) {
    BtnShopDataSet* b = cat.ShopBtns[j].get();
    if (!b) continue;
    if (gameDataScriptable->GetItemDataOf(cat.nameOfItem, int(j)) != 0 || b->BuyBtnType == ShopItemBuyCase::IAPUnlock) {
      b->DoLockBtnShop(false);
    } else {
      b->DoLockBtnShop(true);
      b->RewardUnlockValue = store.GetInt(StoredKeys::HasRewardUnlock(cat.nameOfItem, int(j)), 3);
    }
  }
  cat.SelectedSkinInUseIndex = gameDataScriptable->GetSelectedItemDataOf(cat.nameOfItem);
  // A recorded trial lends its item for this visit; the stored selection stays as it was.
  std::string tryKey = StoredKeys::ListActiveTryGive(cat.nameOfItem);
  if (store.GetInt(StoredKeys::ActiveTryGive, 0) != 0) {
    int tried = store.GetInt(tryKey, 0);
    if (tried != 0) {
      cat.IsInHasActiveTry = true;
      if (tried > 0 && tried < int(cat.ShopBtns.size())) cat.SelectedSkinInUseIndex = tried;
      store.SetInt(tryKey, 0);
      store.SetInt(StoredKeys::ActiveTryGive, 0);
    }
  }
  if (BtnShopDataSet* b = InUse(SelectedDatasIndex)) ChangeItemSkins(*b);
}

BtnShopDataSet* Inventory::InUse(int category) {
  ShopItemsSettings& cat = ShopItemData.ShopItemsDatas[category];
  int i = cat.SelectedSkinInUseIndex;
  if (i < 0 || i >= int(cat.ShopBtns.size())) return nullptr;
  return cat.ShopBtns[size_t(i)].get();
}

void Inventory::Start() {
  auto& u = ShopUiRefrence;
  for (auto& b : u.BtnEquip)
    if (b) b->onClick.AddListener([this] { OnEquipItemSkin(); });
  for (auto& b : u.BtnBuy)
    if (b) b->onClick.AddListener([this] { OnBtnBuyItemSkin(); });
  for (auto& b : u.BtnRewardRewardUnlock)
    if (b) b->onClick.AddListener([this] { OnRewardItemSkin(); });
  for (auto& b : u.BtnRewardRewardUnlockOnly)
    if (b) b->onClick.AddListener([this] { OnRewardItemSkin(); });
  for (auto& b : u.BtnRewardTry)
    if (b) b->onClick.AddListener([this] { OnTryItemSkin(); });
  // Offline at this moment: the ad buttons stay in sight but cannot be pressed this visit.
  device::Device* d = engine().Service<device::Device>();
  if (d && d->internetReachability() == device::NetworkReachability::NotReachable) {
    for (auto* list : {&u.BtnRewardRewardUnlock, &u.BtnRewardRewardUnlockOnly, &u.BtnRewardTry})
      for (auto& b : *list)
        if (b) b->interactable = false;
  }
  if (ui::Button* b = u.BowPanalButton.get()) b->onClick.AddListener([this] { ShopPanalChanger(ShopItemTypes::Bow); });
  if (ui::Button* b = u.ArrowPanalButton.get()) b->onClick.AddListener([this] { ShopPanalChanger(ShopItemTypes::Arrow); });
  if (!gameDataScriptable) return;
  int keep = SelectedDatasIndex;
  SelectedDatasIndex = int(ShopItemTypes::Skin);
  if (BtnShopDataSet* b = InUse(SelectedDatasIndex)) ChangeItemSkins(*b);
  SelectedDatasIndex = keep;
  RefreshCharacterAlertIcon();
  RefreshWeaponAlertIcon();
}

void Inventory::Show() {
  SetActive(panel, true);
  SetActive(shopCamera, true);
  SetActive(shopObjects, true);
  UpdateShopItemData(false);
}

void Inventory::Hide() {
  SetActive(panel, false);
  SetActive(shopCamera, false);
  SetActive(shopObjects, false);
}

void Inventory::UpdateShopItemData(bool isCharacter) {
  if (BtnShopDataSet* b = InUse(SelectedDatasIndex)) ChangeItemSkins(*b);
  ShopPanalChanger(isCharacter ? ShopItemTypes::Skin : ShopItemTypes::Bow);
}

void Inventory::ShopPanalChanger(ShopItemTypes type) {
  Click(ClickType::ShopPanalChanger);
  auto& u = ShopUiRefrence;
  if (ui::Button* b = u.BowPanalButton.get()) b->interactable = true;
  if (ui::Button* b = u.ArrowPanalButton.get()) b->interactable = true;
  SetActive(u.BowPanal, false);
  SetActive(u.BowShowObjectsBase, false);
  SetActive(u.ArrowPanal, false);
  SetActive(u.ArrowsShowObjectsBase, false);
  if (type == ShopItemTypes::Arrow) {
    if (ui::Button* b = u.ArrowPanalButton.get()) b->interactable = false;
    SetActive(u.ArrowPanal, true);
    SetActive(u.ArrowsShowObjectsBase, true);
  } else if (type == ShopItemTypes::Bow) {
    if (ui::Button* b = u.BowPanalButton.get()) b->interactable = false;
    SetActive(u.BowPanal, true);
    SetActive(u.BowShowObjectsBase, true);
  }
  int t = std::clamp(int(type), 0, 2);
  // The showcase gets the equipped bow and arrow before the character, so the character
  // holds them; the last call leaves the highlight and buttons of the chosen list.
  for (int c : {int(ShopItemTypes::Bow), int(ShopItemTypes::Arrow), int(ShopItemTypes::Skin), t}) {
    SelectedDatasIndex = c;
    if (BtnShopDataSet* b = InUse(c)) ChangeItemSkins(*b);
  }
  SelectedDatasIndex = t;
  if (BtnShopDataSet* sel = Current().SelectedShopBtns.get()) SnapToCurrentInventoryBtn(t, sel->BtnId);
}

void Inventory::OnClickShopBtn(BtnShopDataSet& btn) {
  if (btn.BtnId == -1) return;
  ChangeItemSkins(btn);
}

void Inventory::ChangeItemSkins(BtnShopDataSet& b) {
  ShopItemsSettings& cat = Current();
  if (BtnShopDataSet* old = cat.SelectedShopBtns.get()) old->SelectBtnShop(false);
  cat.SelectedShopBtns = &b;
  b.SelectBtnShop(true);
  UpdateItemStats(b.BtnType, b.characterStats);
  if (showOnDisplay) showOnDisplay(b.BtnType, b.BtnId);

  auto& u = ShopUiRefrence;
  SetActiveAll(u.BtnBuy, false);
  SetActiveAll(u.BtnEquip, false);
  SetActiveAll(u.BtnRewardRewardUnlock, false);
  SetActiveAll(u.BtnRewardTry, false);
  SetActiveAll(u.BtnRewardRewardUnlockOnly, false);
  SetActiveAll(u.BtnLevelUnlockOnly, false);
  SetTextAll(u.BtnBuyText, "0");

  if (!b.IsLocked) {
    SetActiveAll(u.BtnEquip, true);
    bool inUse = cat.SelectedSkinInUseIndex == b.BtnId;
    if (inUse && b.BtnType != ShopItemTypes::Skin) {
      SetActiveAll(u.BtnEquipText, true);
      SetTextAll(u.BtnEquipText, "PLAY");
      SetActiveAll(u.PlayTextImage, false);
      SetActiveAll(u.HandObject, false);
    } else if (inUse) {
      SetActiveAll(u.BtnEquipText, false);
      SetActiveAll(u.PlayTextImage, true);
      SetActiveAll(u.HandObject, true);
    } else {
      SetActiveAll(u.BtnEquipText, true);
      SetTextAll(u.BtnEquipText, u.OnEquipString);
      SetActiveAll(u.PlayTextImage, false);
      SetActiveAll(u.HandObject, false);
    }
    return;
  }
  // A level's reward is labelled as such until that level is passed, then it unlocks by ads.
  if (b.BuyBtnType == ShopItemBuyCase::NonUnlockable) {
    int level = gameDataScriptable ? gameDataScriptable->GetCurrentLevel() : 0;
    if (b.LevelRewardUnlockNumber >= level) {
      SetTextAll(u.BtnTextLevelUnlockOnly, "Level " + std::to_string(b.LevelRewardUnlockNumber) + " Reward");
      SetActiveAll(u.BtnLevelUnlockOnly, true);
      return;
    }
    b.BuyBtnType = ShopItemBuyCase::RewardUnlock;
  }
  std::string ads = std::to_string(b.RewardUnlockValue);
  switch (b.BuyBtnType) {
    case ShopItemBuyCase::CashAndRewardUnlock:
      SetTextAll(u.BtnBuyText, std::to_string(b.BtnPrice));
      SetActiveAll(u.BtnBuy, true);
      SetTextAll(u.BtnRewardTextRewardUnlock, ads);
      SetActiveAll(u.BtnRewardRewardUnlock, true);
      break;
    case ShopItemBuyCase::CashAndTry:
      SetTextAll(u.BtnBuyText, std::to_string(b.BtnPrice));
      SetActiveAll(u.BtnBuy, true);
      SetActiveAll(u.BtnRewardTry, true);
      break;
    case ShopItemBuyCase::RewardUnlock:
      SetTextAll(u.BtnRewardTextRewardUnlockOnly, ads);
      SetActiveAll(u.BtnRewardRewardUnlockOnly, true);
      break;
    default:
      break;
  }
}

void Inventory::SendAction(const BtnShopDataSet& b, const char* what) {
  LevelAds::SendActions({"shop", ToString(b.BtnType), std::to_string(b.BtnId), what});
}

void Inventory::OnEquipItemSkin() {
  ShopItemsSettings& cat = Current();
  BtnShopDataSet* b = cat.SelectedShopBtns.get();
  if (!b || !gameDataScriptable) return;
  if (cat.SelectedSkinInUseIndex == b->BtnId) {
    Click(ClickType::PlayBtn);
    if (startGame) startGame(true);
    return;
  }
  gameDataScriptable->SetSelectItemDataOf(cat.nameOfItem, b->BtnId);
  cat.SelectedSkinInUseIndex = gameDataScriptable->GetSelectedItemDataOf(cat.nameOfItem);
  ChangeItemSkins(*b);
  SendAction(*b, "EqipButton");
  Click(ClickType::ShopEquip);
}

void Inventory::OnBtnBuyItemSkin() {
  Click(ClickType::ShopBuy_Video);
  ShopItemsSettings& cat = Current();
  BtnShopDataSet* b = cat.SelectedShopBtns.get();
  if (!b || !gameDataScriptable || !b->IsLocked) return;
  if (TestBuyMode) {
    gameDataScriptable->SetUnlockItemDataOf(cat.nameOfItem, b->BtnId);
    b->DoLockBtnShop(false);
    ChangeItemSkins(*b);
    return;
  }
  if (gameDataScriptable->CheckAndSubGoldValue(b->BtnPrice)) {
    if (refreshCashText) refreshCashText();
    else gameDataScriptable->UpdateCashTextValues();
    gameDataScriptable->SetUnlockItemDataOf(cat.nameOfItem, b->BtnId);
    b->DoLockBtnShop(false);
    SendAction(*b, "Bought");
    ChangeItemSkins(*b);
  } else if (engine::GameObject* low = ShopUiRefrence.CashLowBase.get()) {
    if (!low->activeSelf()) low->SetActive(true);
  }
}

void Inventory::OnRewardItemSkin() {
  BtnShopDataSet* b = Current().SelectedShopBtns.get();
  if (!b) return;
  LevelAds::ShowRewardedVideo("Shop Item On Reward : " + Current().nameOfItem + " " + std::to_string(b->BtnId),
                         [self = engine::Ref<Inventory>(this)] {
                           if (Inventory* inv = self.get()) inv->OnRewardItemSkin_GiveReward();
                         });
}

void Inventory::OnRewardItemSkin_GiveReward() {
  ShopItemsSettings& cat = Current();
  BtnShopDataSet* b = cat.SelectedShopBtns.get();
  if (!b || !gameDataScriptable) return;
  storage::SettingsStore& store = gameDataScriptable->store();
  std::string key = StoredKeys::HasRewardUnlock(cat.nameOfItem, b->BtnId);
  int left = store.GetInt(key, 3);
  if (left >= 2) {
    store.SetInt(key, left - 1);
    b->RewardUnlockValue = store.GetInt(key, 3);
  } else {
    gameDataScriptable->SetUnlockItemDataOf(cat.nameOfItem, b->BtnId);
    gameDataScriptable->SetSelectItemDataOf(cat.nameOfItem, b->BtnId);
    cat.SelectedSkinInUseIndex = gameDataScriptable->GetSelectedItemDataOf(cat.nameOfItem);
    SendAction(*b, "TryFreeBtn");
    b->DoLockBtnShop(false);
  }
  ChangeItemSkins(*b);
}

// A trial is paid for with a rewarded video: only an earned reward lends the item.
void Inventory::OnTryItemSkin() {
  Click(ClickType::ShopBuy_Video);
  BtnShopDataSet* b = Current().SelectedShopBtns.get();
  if (!b || !b->IsLocked) return;
  LevelAds::ShowRewardedVideo("Shop Item On Try : " + Current().nameOfItem + " " + std::to_string(b->BtnId),
                              [self = engine::Ref<Inventory>(this)] {
                                if (Inventory* inv = self.get()) inv->OnTryItemSkin_GiveReward();
                              });
}

// Records the trial of the highlighted item and starts the next level with it: the level's
// equipment reads the trial before the stored selection, and the menu's next loading shows
// the tried item once more and ends the trial. No interstitial follows the video just watched.
void Inventory::OnTryItemSkin_GiveReward() {
  BtnShopDataSet* b = Current().SelectedShopBtns.get();
  if (!b || !gameDataScriptable) return;
  storage::SettingsStore& store = gameDataScriptable->store();
  store.SetInt(StoredKeys::ActiveTryGive, 1);
  store.SetInt(StoredKeys::ListActiveTryGive(Current().nameOfItem), b->BtnId);
  if (startGame) startGame(false);
}

void Inventory::UpdateItemStats(ShopItemTypes type, const InventoryItemInfoSO& info) {
  auto& u = ShopUiRefrence;
  bool skin = type == ShopItemTypes::Skin;
  if (ui::Text* name = (skin ? u.characterName : u.weaponAssetName).get()) name->SetText(info.itemName);
  const auto& bars = skin ? u.characterStats : u.weaponAssetStats;
  for (size_t k = 0; k < bars.size(); ++k) {
    ui::Image* bar = bars[k].get();
    if (!bar) continue;
    // A catalogue entry with fewer stats than bars leaves the rest empty.
    float v = k < info.itemStats.size() ? std::clamp(info.itemStats[k], 0, 100) / 100.0f : 0.0f;
    ui::FillTo(*bar, v, 0.25f);
  }
}

void Inventory::SnapToCurrentInventoryBtn(int scroller, int index) {
  if (scroller < 0 || scroller > 2) return;
  ui::ScrollRect* list = ShopUiRefrence.contentScrollers[scroller].get();
  if (!list) return;
  ui::RectTransform* content = list->content.get();
  if (!content) return;
  auto* grid = content->gameObject().GetComponent<ui::GridLayoutGroup>();
  if (!grid) return;
  // The list's own bounds hold for the snap as for a drag: a list never scrolls past its end
  // to leave its last items beside an empty viewport.
  auto bounded = [list](float v, float lo, float hi) { return list->clampToBounds ? std::clamp(v, lo, hi) : v; };
  if (scroller == 0) {
    float tile = grid->spacing.x + grid->cellSize.x;
    float x = bounded(-tile * float(std::clamp(index, 0, 5)), list->minPosition.x, list->maxPosition.x);
    ui::AnchorMoveXTo(*content, x, 0.25f);
  } else {
    float tile = grid->spacing.y + grid->cellSize.y;
    float y = bounded(tile * float(std::clamp(index / 2, 0, 4)), list->minPosition.y, list->maxPosition.y);
    ui::AnchorMoveYTo(*content, y, 0.25f);
  }
}

namespace {
// The first locked coin-or-ads item of a list, if the player can afford it now.
bool AffordableFirst(const ShopItemsSettings& cat, int gold) {
  for (const auto& r : cat.ShopBtns) {
    const BtnShopDataSet* b = r.get();
    if (b && b->IsLocked && b->BuyBtnType == ShopItemBuyCase::CashAndRewardUnlock) return gold >= b->BtnPrice;
  }
  return false;
}
}  // namespace

void Inventory::RefreshCharacterAlertIcon() {
  if (!gameDataScriptable) return;
  if (AffordableFirst(ShopItemData.ShopItemsDatas[0], gameDataScriptable->GetGoldValue())) {
    SetActive(ShopUiRefrence.newSkinAlert, true);
    SetActive(ShopUiRefrence.newSkinAlertForNewFooter, true);
  }
}

void Inventory::RefreshWeaponAlertIcon() {
  if (!gameDataScriptable) return;
  int gold = gameDataScriptable->GetGoldValue();
  if (AffordableFirst(ShopItemData.ShopItemsDatas[1], gold) || AffordableFirst(ShopItemData.ShopItemsDatas[2], gold)) {
    SetActive(ShopUiRefrence.newWeaponAlert, true);
    SetActive(ShopUiRefrence.newWeaponAlertForNewFooter, true);
  }
}
