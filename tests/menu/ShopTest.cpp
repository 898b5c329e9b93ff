// The shop of the main menu, through the real menu scene: the action buttons offered for each
// kind of locked item, buying with coins, unlocking by rewarded ads, equipping, the stored
// set-up that survives the next visit, trials, tabs, badges and the offline state.

#include <gtest/gtest.h>

#include <string>

#include "core/Enums.h"
#include "game/flow/GameDataScriptable.h"
#include "game/shop/Inventory.h"
#include "platform/anim/Animator.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "game/player/PlayerItemSelector.h"
#include "ui/Footer.h"
#include "ui/MainMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LevelAdsDesk.h"

namespace {

using testing_support::GameHarness;
using testing_support::LevelAdsDesk;

class ShopTest : public ::testing::Test {
 protected:
  GameHarness h;
  LevelAdsDesk desk{h.engine()};

  // Boots to the menu; `before` runs on the store first (a saved game from an earlier visit).
  Inventory& Menu() {
    h.Boot();
    EXPECT_TRUE(h.RunUntil([&] { return h.engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }, 60));
    h.RunFrames(2);
    Inventory* inv = h.engine().FindObjectOfType<Inventory>(true);
    EXPECT_NE(inv, nullptr);
    return *inv;
  }
  // Loads the menu scene again, as coming back from a level does.
  Inventory& Reload() {
    h.engine().LoadScene(int(SceneNames::MainMenu));
    h.RunFrames(3);
    return *h.engine().FindObjectOfType<Inventory>(true);
  }
  // Opens the character screen, or the weapon screen on its bow tab.
  // An object of the menu canvas by name, shown or not.
  static engine::GameObject* Under(engine::Transform& t, std::string_view name) {
    if (t.name() == name) return &t.gameObject();
    for (int i = 0; i < t.childCount(); ++i)
      if (engine::GameObject* g = Under(*t.GetChild(i), name)) return g;
    return nullptr;
  }
  // As a player opens it: the menu shows the showcase's screen, which holds the skin list and
  // switches the shop to skins.
  void OpenCharacters(Inventory& inv) {
    ASSERT_NE(Under(*inv.transform().parent(), "CharacterShopPanel"), nullptr);
    MainMenu* menu = h.engine().FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->OpenCharacterSelectionPanel();
    h.RunFrames(1);  // the newly shown buttons start
  }
  void OpenWeapons(Inventory& inv) {
    inv.Show();
    h.RunFrames(1);
  }
  bool Shown(const std::string& name) {
    engine::GameObject* g = h.engine().Find(name);
    return g && g->activeInHierarchy();
  }
  std::string TextOf(const std::string& name) {
    engine::GameObject* g = h.engine().Find(name);
    if (!g) return "<missing " + name + ">";
    return g->GetComponent<ui::Text>()->text();
  }
  int Stored(const std::string& key, int fallback = -99) { return h.prefs().GetInt(key, fallback); }
};

// Which action buttons a highlighted skin offers, by its buy case and the player's level.
struct OfferCase {
  const char* what;
  int level;
  const char* button;            // item button pressed
  const char* shown;             // action button expected in sight ("" none)
  const char* shownLabel;        // its label or value text
  const char* labelText;         // expected text
  const char* alsoShown;         // a second action button in sight ("" none)
  const char* hidden;            // an action button that must stay hidden
};

class ShopOfferTest : public ShopTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ShopOfferTest, HighlightedItemOffersItsWayIn) {
  const OfferCase& c = GetParam();
  Inventory& inv = Menu();
  h.data().SetCurrentLevel(c.level);
  OpenCharacters(inv);
  ASSERT_TRUE(h.PressButton(c.button)) << c.button;
  EXPECT_TRUE(Shown(c.shown)) << c.what;
  EXPECT_EQ(TextOf(c.shownLabel), c.labelText) << c.what;
  if (*c.alsoShown) {
    EXPECT_TRUE(Shown(c.alsoShown)) << c.what;
  }
  EXPECT_FALSE(Shown(c.hidden)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    BuyCases, ShopOfferTest,
    ::testing::Values(
        OfferCase{"coins or ads", 1, "SkinBtn1", "CharacterBtnBuy", "CharacterBtnBuyText", "500",
                  "CharacterBtnRewardRewardUnlock", "CharacterBtnEquip"},
        OfferCase{"coins or ads: the ad count", 1, "SkinBtn1", "CharacterBtnRewardRewardUnlock",
                  "CharacterBtnRewardTextRewardUnlock", "2", "", "CharacterBtnRewardRewardUnlockOnly"},
        OfferCase{"coins and a try", 1, "SkinBtn2", "CharacterBtnBuy", "CharacterBtnBuyText", "1000",
                  "CharacterBtnRewardTry", "CharacterBtnRewardRewardUnlock"},
        OfferCase{"ads only", 1, "SkinBtn3", "CharacterBtnRewardRewardUnlockOnly",
                  "CharacterBtnRewardTextRewardUnlockOnly", "3", "", "CharacterBtnBuy"},
        OfferCase{"a level's reward before that level", 10, "SkinBtn4", "CharacterBtnLevelUnlockOnly",
                  "CharacterBtnLevelUnlockOnlyLabel", "Level 10 Reward", "", "CharacterBtnRewardRewardUnlockOnly"},
        OfferCase{"a level's reward once that level is passed", 11, "SkinBtn4",
                  "CharacterBtnRewardRewardUnlockOnly", "CharacterBtnRewardTextRewardUnlockOnly", "4", "",
                  "CharacterBtnLevelUnlockOnly"},
        OfferCase{"the skin in use", 1, "SkinBtn0", "PlayTextImage", "PlayTextImage", "PLAY", "HandObject",
                  "CharacterBtnBuy"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ShopTest, FirstStartWritesAdCountsOnceAndLaterVisitsKeepThem) {
  EXPECT_EQ(Stored("#_ValueSet"), -99);
  Inventory& inv = Menu();
  EXPECT_EQ(Stored("#_ValueSet"), 1);
  EXPECT_EQ(Stored("Characters1#_HasRewardUnlockValue_"), 2);
  EXPECT_EQ(Stored("Bows3#_HasRewardUnlockValue_"), 3);
  EXPECT_EQ(Stored("Arrows4#_HasRewardUnlockValue_"), 4);
  EXPECT_EQ(Stored("#_Active_Try_Give_"), 0);
  // The always-owned first item of each list is owned and shown unlocked.
  EXPECT_EQ(Stored("Characters0"), 1);
  EXPECT_FALSE(inv.ShopItemData.ShopItemsDatas[1].ShopBtns[0]->IsLocked);
  // Part-way through its ads, an item keeps its count on the next visit.
  h.prefs().SetInt("Bows3#_HasRewardUnlockValue_", 1);
  Inventory& again = Reload();
  EXPECT_EQ(Stored("Bows3#_HasRewardUnlockValue_"), 1);
  EXPECT_EQ(again.ShopItemData.ShopItemsDatas[1].ShopBtns[3]->RewardUnlockValue, 1);
}

// Buying with coins: exactly enough succeeds and leaves none; short is refused untouched.
struct BuyCase {
  int coins;
  bool bought;
  int coinsAfter;
};
class ShopBuyTest : public ShopTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopBuyTest, BuyingTakesThePriceOrShowsCoinsShort) {
  const BuyCase& c = GetParam();
  Inventory& inv = Menu();
  h.data().SubGoldValue(h.data().GetGoldValue());
  h.data().AddGoldValue(c.coins);
  OpenWeapons(inv);
  ASSERT_TRUE(h.PressButton("BowBtn1"));  // Hunter Bow, 400 coins
  ASSERT_TRUE(h.PressButton("WeaponBtnBuy"));
  EXPECT_EQ(h.data().GetGoldValue(), c.coinsAfter);
  EXPECT_EQ(Stored("Bows1", 0), c.bought ? 1 : 0);
  EXPECT_EQ(Shown("CashLowBase"), !c.bought);
  // A bought item is owned, not equipped: the equip button is offered.
  EXPECT_EQ(Shown("WeaponBtnEquip"), c.bought);
  if (c.bought) {
    EXPECT_EQ(TextOf("WeaponBtnEquipLabel"), "EQUIP");
  }
  EXPECT_EQ(Stored("Bows_Selected", 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Coins, ShopBuyTest,
                         ::testing::Values(BuyCase{400, true, 0}, BuyCase{399, false, 399}, BuyCase{5000, true, 4600}));

TEST_F(ShopTest, AdsOnlyItemUnlocksAndEquipsOnItsLastAd) {
  Inventory& inv = Menu();
  OpenCharacters(inv);
  ASSERT_TRUE(h.PressButton("SkinBtn3"));  // Knight, three ads
  for (const char* label : {"3", "2", "1"}) {
    EXPECT_EQ(TextOf("CharacterBtnRewardTextRewardUnlockOnly"), label);
    ASSERT_TRUE(h.PressButton("CharacterBtnRewardRewardUnlockOnly"));
    ASSERT_EQ(desk.pending.size(), 1u);
    EXPECT_EQ(desk.pending[0].text, "Shop Item On Reward : Characters 3");
    ASSERT_TRUE(desk.EarnReward());
  }
  EXPECT_EQ(Stored("Characters3", 0), 1);
  EXPECT_EQ(Stored("Characters_Selected", 0), 3);
  EXPECT_TRUE(Shown("PlayTextImage"));
  EXPECT_FALSE(Shown("CharacterBtnRewardRewardUnlockOnly"));
}

// The stored count decides: missing reads 3, 1 or 0 unlocks on the next ad.
struct AdCountCase {
  int stored;  // -1: no stored count
  bool unlocks;
  int left;
};
class ShopAdCountTest : public ShopTest, public ::testing::WithParamInterface<AdCountCase> {};

TEST_P(ShopAdCountTest, NextAdCountsDownOrUnlocks) {
  const AdCountCase& c = GetParam();
  Menu();
  if (c.stored < 0) h.prefs().DeleteKey("Bows3#_HasRewardUnlockValue_");
  else h.prefs().SetInt("Bows3#_HasRewardUnlockValue_", c.stored);
  Inventory& inv = Reload();
  OpenWeapons(inv);
  ASSERT_TRUE(h.PressButton("BowBtn3"));
  ASSERT_TRUE(h.PressButton("WeaponBtnRewardRewardUnlockOnly"));
  ASSERT_TRUE(desk.EarnReward());
  EXPECT_EQ(Stored("Bows3", 0), c.unlocks ? 1 : 0);
  if (!c.unlocks) {
    EXPECT_EQ(Stored("Bows3#_HasRewardUnlockValue_"), c.left);
    EXPECT_EQ(TextOf("WeaponBtnRewardTextRewardUnlockOnly"), std::to_string(c.left));
  } else {
    EXPECT_EQ(Stored("Bows_Selected", 0), 3);
    EXPECT_EQ(TextOf("WeaponBtnEquipLabel"), "PLAY");
  }
}

INSTANTIATE_TEST_SUITE_P(Stored, ShopAdCountTest,
                         ::testing::Values(AdCountCase{-1, false, 2}, AdCountCase{1, true, 0}, AdCountCase{0, true, 0},
                                           AdCountCase{2, false, 1}));

TEST_F(ShopTest, AdClosedWithoutRewardChangesNothing) {
  Inventory& inv = Menu();
  OpenWeapons(inv);
  ASSERT_TRUE(h.PressButton("BowBtn3"));
  ASSERT_TRUE(h.PressButton("WeaponBtnRewardRewardUnlockOnly"));
  ASSERT_TRUE(desk.CloseRewarded());
  EXPECT_EQ(Stored("Bows3#_HasRewardUnlockValue_"), 3);
  EXPECT_EQ(TextOf("WeaponBtnRewardTextRewardUnlockOnly"), "3");
}

TEST_F(ShopTest, EquipStoresTheSelectionAndTheItemInUseStartsTheLevel) {
  Inventory& inv = Menu();
  h.data().AddGoldValue(1000);
  OpenWeapons(inv);
  ASSERT_TRUE(h.PressButton("ArrowPanalButton"));
  h.RunFrames(1);
  ASSERT_TRUE(h.PressButton("ArrowBtn1"));
  ASSERT_TRUE(h.PressButton("WeaponBtnBuy"));
  ASSERT_TRUE(h.PressButton("WeaponBtnEquip"));
  EXPECT_EQ(Stored("Arrows_Selected", 0), 1);
  EXPECT_EQ(TextOf("WeaponBtnEquipLabel"), "PLAY");
  EXPECT_EQ(h.engine().GetActiveScene().buildIndex, int(SceneNames::MainMenu));
  // Pressing it again plays the current level.
  ASSERT_TRUE(h.PressButton("WeaponBtnEquip"));
  EXPECT_TRUE(h.RunUntil([&] { return h.engine().GetActiveScene().buildIndex != int(SceneNames::MainMenu); }, 10));
}

TEST_F(ShopTest, TabsShowOneWeaponListAtATime) {
  Inventory& inv = Menu();
  OpenWeapons(inv);
  EXPECT_TRUE(Shown("BowPanal"));
  EXPECT_FALSE(Shown("ArrowPanal"));
  ASSERT_TRUE(h.PressButton("ArrowPanalButton"));
  EXPECT_TRUE(Shown("ArrowPanal"));
  EXPECT_FALSE(Shown("BowPanal"));
  EXPECT_FALSE(h.engine().Find("ArrowPanalButton")->GetComponent<ui::Button>()->interactable);
  EXPECT_EQ(inv.SelectedDatasIndex, int(ShopItemTypes::Arrow));
  EXPECT_EQ(TextOf("weaponAssetName"), "Arrow0");
  ASSERT_TRUE(h.PressButton("BowPanalButton"));
  EXPECT_TRUE(Shown("BowPanal"));
  EXPECT_EQ(TextOf("weaponAssetName"), "Bow0");
  inv.Hide();
  EXPECT_FALSE(Shown("WeaponShopPanel"));
}

TEST_F(ShopTest, RecordedTrialLendsItsItemForOneVisit) {
  Menu();
  h.prefs().SetInt("#_Active_Try_Give_", 1);
  h.prefs().SetInt("Bows#_Active_Try_Give_", 2);
  Inventory& inv = Reload();
  const ShopItemsSettings& bows = inv.ShopItemData.ShopItemsDatas[1];
  EXPECT_TRUE(bows.IsInHasActiveTry);
  EXPECT_EQ(bows.SelectedSkinInUseIndex, 2);
  EXPECT_EQ(Stored("#_Active_Try_Give_"), 0);
  EXPECT_EQ(Stored("Bows#_Active_Try_Give_"), 0);
  EXPECT_EQ(Stored("Bows_Selected", 0), 0);
}

TEST_F(ShopTest, InertButtonDoesNothing) {
  Inventory& inv = Menu();
  OpenCharacters(inv);
  BtnShopDataSet* before = inv.ShopItemData.ShopItemsDatas[0].SelectedShopBtns.get();
  auto& inert = h.engine().CreateGameObject("InertBtn").AddComponent<BtnShopDataSet>();
  inert.BtnId = -1;
  inv.OnClickShopBtn(inert);
  EXPECT_EQ(inv.ShopItemData.ShopItemsDatas[0].SelectedShopBtns.get(), before);
  EXPECT_FALSE(inert.IsSelected);
}

// The badge shows when the first locked coin-or-ads item of a list is affordable. The shop's
// badges are the footer's, on both of its layouts.
struct BadgeCase {
  int coins;
  bool skin, weapon;
};
class ShopBadgeTest : public ShopTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(ShopBadgeTest, BadgesShowAffordableItems) {
  const BadgeCase& c = GetParam();
  Menu();
  h.data().SubGoldValue(h.data().GetGoldValue());
  h.data().AddGoldValue(c.coins);
  Inventory& inv = Reload();
  Footer* footer = h.engine().FindObjectOfType<Footer>(true);
  ASSERT_NE(footer, nullptr);
  const ShopUiRefrences& u = inv.ShopUiRefrence;
  EXPECT_EQ(u.newSkinAlert.get(), footer->characterAlert.get());
  EXPECT_EQ(u.newSkinAlertForNewFooter.get(), footer->characterAlert_New.get());
  EXPECT_EQ(u.newWeaponAlert.get(), footer->weaponAlert.get());
  EXPECT_EQ(u.newWeaponAlertForNewFooter.get(), footer->weaponAlert_New.get());
  for (const auto* badge : {&u.newSkinAlert, &u.newSkinAlertForNewFooter}) {
    ASSERT_TRUE(badge->get());
    EXPECT_EQ(badge->get()->activeSelf(), c.skin) << badge->get()->name;
  }
  for (const auto* badge : {&u.newWeaponAlert, &u.newWeaponAlertForNewFooter}) {
    ASSERT_TRUE(badge->get());
    EXPECT_EQ(badge->get()->activeSelf(), c.weapon) << badge->get()->name;
  }
  // The classic footer is the one in sight: its badge is what the player sees.
  EXPECT_EQ(Shown("characterAlert"), c.skin);
  EXPECT_EQ(Shown("weaponAlert"), c.weapon);
}

// Ranger costs 500, the Hunter Bow 400, the Fire Arrow 300.
INSTANTIATE_TEST_SUITE_P(Coins, ShopBadgeTest,
                         ::testing::Values(BadgeCase{0, false, false}, BadgeCase{299, false, false},
                                           BadgeCase{300, false, true}, BadgeCase{500, true, true}));

// Opening a screen clears its own badge on both footers, and only its own; the badges are
// back at the next visit of the menu while the item is still affordable.
TEST_F(ShopTest, OpeningAScreenClearsItsBadgeUntilTheNextVisit) {
  Menu();
  h.data().AddGoldValue(1000);
  Inventory& inv = Reload();
  MainMenu* menu = h.engine().FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  const ShopUiRefrences& u = inv.ShopUiRefrence;
  auto on = [](const engine::Ref<engine::GameObject>& r) { return r.get() && r.get()->activeSelf(); };
  ASSERT_TRUE(on(u.newSkinAlert) && on(u.newWeaponAlert));
  menu->OpenWeaponSelectionPanel();
  EXPECT_FALSE(on(u.newWeaponAlert));
  EXPECT_FALSE(on(u.newWeaponAlertForNewFooter));
  EXPECT_TRUE(on(u.newSkinAlert));
  EXPECT_TRUE(on(u.newSkinAlertForNewFooter));
  menu->OpenLevelSelectionPanel();
  EXPECT_FALSE(on(u.newWeaponAlert)) << "back on the map the weapon badge stays cleared";
  menu->OpenCharacterSelectionPanel();
  EXPECT_FALSE(on(u.newSkinAlert));
  EXPECT_FALSE(on(u.newSkinAlertForNewFooter));
  Inventory& again = Reload();
  EXPECT_TRUE(on(again.ShopUiRefrence.newSkinAlert));
  EXPECT_TRUE(on(again.ShopUiRefrence.newWeaponAlert));
}

// The try button of a coins-and-try item asks for a rewarded video; only an earned reward
// records the trial, and it starts the level with the tried item at once.
TEST_F(ShopTest, TryAskedForAVideoGivesNothingWhenItIsClosedEarly) {
  Inventory& inv = Menu();
  OpenCharacters(inv);
  ASSERT_TRUE(h.PressButton("SkinBtn2"));  // Scout: coins, or a try
  ASSERT_TRUE(h.PressButton("CharacterBtnRewardTry"));
  ASSERT_EQ(desk.pending.size(), 1u);
  EXPECT_EQ(desk.pending[0].text, "Shop Item On Try : Characters 2");
  EXPECT_EQ(Stored("#_Active_Try_Give_"), 0) << "recorded before the video";
  ASSERT_TRUE(desk.CloseRewarded());
  h.RunSeconds(3);
  EXPECT_EQ(Stored("#_Active_Try_Give_"), 0);
  EXPECT_EQ(Stored("Characters#_Active_Try_Give_", 0), 0);
  EXPECT_EQ(h.engine().GetActiveScene().buildIndex, int(SceneNames::MainMenu));
}

TEST_F(ShopTest, AnEarnedTryPlaysTheNextLevelWithTheItemThenTheMenuEndsTheTrial) {
  Inventory& inv = Menu();
  OpenCharacters(inv);
  ASSERT_TRUE(h.PressButton("SkinBtn2"));
  ASSERT_TRUE(h.PressButton("CharacterBtnRewardTry"));
  ASSERT_TRUE(desk.EarnReward());
  EXPECT_EQ(Stored("#_Active_Try_Give_"), 1);
  EXPECT_EQ(Stored("Characters#_Active_Try_Give_"), 2);
  EXPECT_EQ(Stored("Characters2", 0), 0) << "a trial is not a purchase";
  EXPECT_TRUE(desk.interstitials.empty()) << "no interstitial right after the video";
  PlayerItemSelector* selector = nullptr;
  ASSERT_TRUE(h.RunUntil([&] {
    selector = h.engine().FindObjectOfType<PlayerItemSelector>();
    return selector && selector->SelectedCharacter() && selector->SelectedCharacter()->gameObject().activeInHierarchy();
  }, 30)) << "the level never started";
  EXPECT_EQ(selector->SelectedCharacterIndex, 2);
  EXPECT_EQ(selector->SelectedBowIndex, 0) << "only the tried list is lent";
  EXPECT_EQ(Stored("Characters_Selected", 0), 0);
  // Back in the menu the tried skin shows once more, still to buy, and the trial is over.
  Inventory& back = Reload();
  const ShopItemsSettings& skins = back.ShopItemData.ShopItemsDatas[0];
  EXPECT_TRUE(skins.IsInHasActiveTry);
  EXPECT_EQ(skins.SelectedSkinInUseIndex, 2);
  EXPECT_TRUE(skins.ShopBtns[2]->IsLocked);
  EXPECT_EQ(Stored("#_Active_Try_Give_"), 0);
  EXPECT_EQ(Stored("Characters#_Active_Try_Give_"), 0);
  EXPECT_EQ(Stored("Characters_Selected", 0), 0);
  MainMenu* menu = h.engine().FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  menu->StartGame(false);
  ASSERT_TRUE(h.RunUntil([&] {
    selector = h.engine().FindObjectOfType<PlayerItemSelector>();
    return selector && selector->SelectedCharacter() && selector->SelectedCharacter()->gameObject().activeInHierarchy();
  }, 30));
  EXPECT_EQ(selector->SelectedCharacterIndex, 0) << "the next level is played with the equipped skin";
}

TEST_F(ShopTest, OfflineAtStartLeavesAdButtonsUnpressable) {
  h.device().SetReachability(device::NetworkReachability::NotReachable);
  Inventory& inv = Menu();
  h.device().SetReachability(device::NetworkReachability::ReachableViaLocalAreaNetwork);
  OpenCharacters(inv);
  ASSERT_TRUE(h.PressButton("SkinBtn3"));
  EXPECT_TRUE(Shown("CharacterBtnRewardRewardUnlockOnly"));
  EXPECT_FALSE(h.PressButton("CharacterBtnRewardRewardUnlockOnly"));
  EXPECT_TRUE(desk.pending.empty());
}

TEST_F(ShopTest, ItemButtonsShowLockAndHighlight) {
  Inventory& inv = Menu();
  OpenCharacters(inv);
  auto labelColor = [&](const char* name) { return h.engine().Find(name)->GetComponent<ui::Text>()->color; };
  const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
  // The skin in use is highlighted; a locked one carries its lock and a dark label.
  EXPECT_TRUE(Shown("SkinBtn0Glow"));
  EXPECT_FALSE(Shown("SkinBtn0Lock"));
  EXPECT_FALSE(Shown("SkinBtn1Glow"));
  EXPECT_TRUE(Shown("SkinBtn1Lock"));
  EXPECT_EQ(labelColor("SkinBtn1Label"), black);
  EXPECT_EQ(labelColor("SkinBtn0Label"), white);
  // Picking a locked item moves the highlight to it and lights its label.
  ASSERT_TRUE(h.PressButton("SkinBtn1"));
  EXPECT_TRUE(Shown("SkinBtn1Glow"));
  EXPECT_FALSE(Shown("SkinBtn0Glow"));
  BtnShopDataSet& ranger = *inv.ShopItemData.ShopItemsDatas[0].ShopBtns[1];
  EXPECT_EQ(ranger.BtnBaseImage->color, ranger.SelectedColor);
  EXPECT_EQ(labelColor("SkinBtn1Label"), white);
  EXPECT_EQ(ranger.BtnPrice, 500);
  // Bought, it loses its lock and its price.
  h.data().AddGoldValue(500);
  ASSERT_TRUE(h.PressButton("CharacterBtnBuy"));
  EXPECT_FALSE(Shown("SkinBtn1Lock"));
  EXPECT_FALSE(ranger.IsLocked);
  EXPECT_EQ(ranger.BtnPrice, 0);
  EXPECT_EQ(ranger.BtnBaseImage->color, ranger.SelectedColor);
}

// Opening a list scrolls it to the item in use: a skin tile is 240 wide, a weapon row 170
// high; never past the list's end (the skin list scrolls 260 at most, the bow grid fits).
struct SnapCase {
  const char* list;
  int id;
  bool characters;
  const char* content;
  float x, y;
};
class ShopSnapTest : public ShopTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(ShopSnapTest, ListScrollsToTheItemInUse) {
  const SnapCase& c = GetParam();
  Menu();
  h.prefs().SetInt(std::string(c.list) + std::to_string(c.id), 1);
  h.prefs().SetInt(std::string(c.list) + "_Selected", c.id);
  h.data().RetriveShopData();
  Inventory& inv = Reload();
  if (c.characters) OpenCharacters(inv);
  else OpenWeapons(inv);
  h.RunSeconds(0.5);
  auto* content = h.engine().Find(c.content)->GetComponent<ui::RectTransform>();
  EXPECT_NEAR(content->anchoredPosition().x, c.x, 0.5f);
  EXPECT_NEAR(content->anchoredPosition().y, c.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Lists, ShopSnapTest,
                         ::testing::Values(SnapCase{"Characters", 5, true, "SkinScrollerContent", -260, 0},
                                           SnapCase{"Characters", 1, true, "SkinScrollerContent", -240, 0},
                                           SnapCase{"Characters", 0, true, "SkinScrollerContent", 0, 0},
                                           SnapCase{"Bows", 4, false, "BowScrollerContent", 0, 0},
                                           SnapCase{"Bows", 1, false, "BowScrollerContent", 0, 0}));

}  // namespace
