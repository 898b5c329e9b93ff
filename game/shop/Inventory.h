#pragma once
// The shop of the main menu: the catalogue of item buttons (skins, bows, arrows), the action
// buttons shown for the highlighted item (buy with coins, unlock by rewarded ads, equip, play),
// the actions themselves, and the shop's own stored keys (the once-per-install set-up flag, each
// item's remaining rewarded-ad count, the trial keys). Ownership, the equipped item of each list
// and the coins go through GameDataScriptable. Built by scenes/menu/Shop.cpp; the menu's
// screens call Show, Hide, UpdateShopItemData and ShopPanalChanger.
//
// The showcase, the coin header, the click sounds and the menu's play button belong to other
// components of the menu; the shop reaches them through the hooks below, each optional.

#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/engine/Engine.h"

class GameDataScriptable;
namespace ui {
class Button;
class Image;
class Text;
class ScrollRect;
}  // namespace ui

// An item's name, portrait and stat values (0 to 100 each).
struct InventoryItemInfoSO {
  std::string itemName;
  std::string itemIcon;
  std::vector<int> itemStats;
};

class Inventory;

// One item button of the shop.
class BtnShopDataSet final : public engine::Component {
 public:
  ShopItemTypes BtnType = ShopItemTypes::Skin;
  int BtnId = -1;  // -1: the button does nothing
  std::string BtnName = "BtnName";
  int BtnPrice = 999;
  InventoryItemInfoSO characterStats;
  int RewardUnlockValue = 3;
  int LevelRewardUnlockNumber = 0;
  ShopItemBuyCase BuyBtnType = ShopItemBuyCase::CashAndRewardUnlock;

  engine::Ref<ui::Text> BtnNameText;
  engine::Ref<ui::Image> BtnBaseImage;
  engine::Ref<engine::GameObject> BtnLockImageBase;
  engine::Ref<engine::GameObject> BtnGlowImage;
  engine::Ref<engine::GameObject> BtnSelectedGlowObject;
  std::string SelectedImage, UnLockedImage, LockedImage;  // sprites; empty: use the colour
  engine::Color SelectedColor{1.0f, 0.78f, 0.2f, 1};
  engine::Color UnLockedColor{0.25f, 0.45f, 0.75f, 1};
  engine::Color LockedColor{0.55f, 0.55f, 0.55f, 1};

  bool IsSelected = false;
  bool IsLocked = true;
  engine::Ref<Inventory> inventory;  // found in the scene at start when not set

  void Start() override { ShopBtnSetValues(); }
  void ShopBtnSetValues();
  void DoLockBtnShop(bool locked);
  void SelectBtnShop(bool selected);

 private:
  void SetLabelLook(bool light);
  bool wired_ = false;
};

struct ShopItemsSettings {
  std::string nameOfItem;
  std::vector<engine::Ref<BtnShopDataSet>> ShopBtns;  // position j holds BtnId j
  engine::Ref<BtnShopDataSet> SelectedShopBtns;
  int SelectedSkinInUseIndex = 0;
  bool IsInHasActiveTry = false;
};

struct ShopItemDatas {
  ShopItemsSettings ShopItemsDatas[3];  // by ShopItemTypes value
};

// What the shop drives; every control may have several copies in the layout, set together.
struct ShopUiRefrences {
  std::vector<engine::Ref<ui::Button>> BtnBuy;
  std::vector<engine::Ref<ui::Text>> BtnBuyText;
  std::vector<engine::Ref<ui::Button>> BtnEquip;
  std::vector<engine::Ref<ui::Text>> BtnEquipText;
  std::vector<engine::Ref<ui::Button>> BtnRewardRewardUnlock;
  std::vector<engine::Ref<ui::Text>> BtnRewardTextRewardUnlock;
  std::vector<engine::Ref<ui::Button>> BtnRewardTry;
  std::vector<engine::Ref<ui::Text>> BtnRewardTextTry;
  std::vector<engine::Ref<ui::Button>> BtnRewardRewardUnlockOnly;
  std::vector<engine::Ref<ui::Text>> BtnRewardTextRewardUnlockOnly;
  std::vector<engine::Ref<ui::Button>> BtnLevelUnlockOnly;
  std::vector<engine::Ref<ui::Text>> BtnTextLevelUnlockOnly;
  std::vector<engine::Ref<engine::GameObject>> PlayTextImage;
  std::vector<engine::Ref<engine::GameObject>> HandObject;
  std::string OnEquipString = "EQUIP";
  engine::Ref<ui::Button> BowPanalButton, ArrowPanalButton;
  engine::Ref<engine::GameObject> BowPanal, ArrowPanal, BowShowObjectsBase, ArrowsShowObjectsBase;
  engine::Ref<ui::ScrollRect> contentScrollers[3];
  engine::Ref<ui::Text> characterName;
  std::vector<engine::Ref<ui::Image>> characterStats;
  engine::Ref<ui::Text> weaponAssetName;
  std::vector<engine::Ref<ui::Image>> weaponAssetStats;
  engine::Ref<engine::GameObject> newSkinAlert, newSkinAlertForNewFooter, newWeaponAlert, newWeaponAlertForNewFooter;
  engine::Ref<engine::GameObject> CashLowBase;
};

class Inventory final : public engine::Component {
 public:
  ShopItemDatas ShopItemData;
  int SelectedDatasIndex = 0;
  GameDataScriptable* gameDataScriptable = nullptr;
  engine::Ref<engine::GameObject> panel, shopCamera, shopObjects;
  ShopUiRefrences ShopUiRefrence;
  bool TestBuyMode = false;

  // The menu's other parts (each may be left empty).
  std::function<void(bool)> startGame;                      // the menu's play, ads allowed or not
  std::function<void(ShopItemTypes, int)> showOnDisplay;    // the showcase shows item id of a type
  std::function<void()> refreshCashText;                    // the header's coin count
  std::function<void(ClickType)> clickSound;                // the menu's click sounds

  // First-run set-up and the loading of the three lists; the builder calls it once the buttons
  // are in place, and Awake calls it when the builder did not.
  void IniAllValues();
  void Awake() override;
  void Start() override;

  void Show();
  void Hide();
  void UpdateShopItemData(bool isCharacter);
  void OnBtnCloseClick(bool IsFromShop) { UpdateShopItemData(IsFromShop); }
  void ShopPanalChanger(ShopItemTypes type);
  void OnClickShopBtn(BtnShopDataSet& btn);
  void ChangeItemSkins(BtnShopDataSet& btn);

  void OnEquipItemSkin();
  void OnBtnBuyItemSkin();
  void OnRewardItemSkin();
  void OnRewardItemSkin_GiveReward();
  void OnTryItemSkin();
  void OnTryItemSkin_GiveReward();

  void UpdateItemStats(ShopItemTypes type, const InventoryItemInfoSO& info);
  void SnapToCurrentInventoryBtn(int scroller, int index);
  void RefreshCharacterAlertIcon();
  void RefreshWeaponAlertIcon();

  // The stored key of an item's remaining rewarded ads.
  static std::string RewardCountKey(const std::string& nameOfItem, int id);

 private:
  void IniItemShowValues();
  ShopItemsSettings& Current() { return ShopItemData.ShopItemsDatas[SelectedDatasIndex]; }
  BtnShopDataSet* InUse(int category);
  void Click(ClickType c) { if (clickSound) clickSound(c); }
  void SendAction(const BtnShopDataSet& b, const char* what);
  bool loaded_ = false;
};
