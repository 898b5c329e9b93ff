#include "scenes/menu/MenuScene.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "scenes/GameContext.h"
#include "scenes/kit/BuildKit.h"
#include "scenes/menu/Chrome.h"
#include "scenes/menu/FreeRewards.h"
#include "scenes/menu/MapScreen.h"
#include "scenes/menu/Shop.h"
#include "scenes/menu/Showcase.h"
#include "game/shop/Inventory.h"
#include "ui/Audio_Manager.h"
#include "ui/Footer.h"
#include "ui/Header.h"
#include "ui/RewardsAndIapCallings.h"
#include "ui/InventoryDisplay.h"
#include "ui/LevelsDisplay.h"
#include "ui/MainMenu.h"
#include "ui/MainMenuHandler.h"

namespace scenes {

using engine::GameObject;

void BuildMenuScene(engine::Engine& e, GameContext& ctx) {
  // The screens below, the chrome (header, footer, panels) over them, and the touch blocker
  // over everything while a level loads.
  GameObject& screens = ui::CreateCanvas(e, "MenuScreensCanvas", 0).gameObject();
  GameObject& chrome = ui::CreateCanvas(e, "MenuChromeCanvas", 1).gameObject();
  GameObject& top = ui::CreateCanvas(e, "MenuBlockerCanvas", 10).gameObject();

  MainMenu& menu = e.CreateGameObject("MainMenu").AddComponent<MainMenu>();
  menu.gameDataScriptable = &ctx.gameData;
  menu.missionDataScriptable = &ctx.missions;
  menu.touchBlocker = &kit::Panel(e, "MenuTouchBlocker", top, false, {0, 0, 0, 0});

  menu::BuildMapScreen(e, screens, menu, int(ctx.gameData.chapterLevels.size()), menu::ShippedChapterLook());

  // The shop's two screens, the character screen with its models, and the free gifts on the
  // map's screen. The character screen's shop list opens and closes with the showcase's panel;
  // the shop shows the item it highlights on the showcase, and the showcase opening switches
  // the shop to skins. The weapon screen shows the showcase's weapon stage through its camera.
  Inventory& inventory = menu::BuildShop(e, screens, ctx.gameData, ctx.content.items, &menu);
  menu.inventory = &inventory;
  Showcase showcase = BuildShowcase(e, ctx, screens, &menu);
  InventoryDisplay* display = showcase.display;
  menu.inventoryDisplay = display;
  inventory.shopCamera = showcase.shopCamera;
  inventory.shopObjects = showcase.shopObjects;
  inventory.ShopUiRefrence.BowShowObjectsBase = showcase.bowShowObjectsBase;
  inventory.ShopUiRefrence.ArrowsShowObjectsBase = showcase.arrowsShowObjectsBase;
  if (display) {
    GameObject* panel = display->panel.get();
    if (engine::Transform* list = screens.transform().Find(menu::kCharacterShopPanel)) {
      if (panel) list->SetParent(&panel->transform(), false);
      list->gameObject().SetActive(true);
    }
    display->updateShopItemData = [&inventory](bool isCharacter) { inventory.UpdateShopItemData(isCharacter); };
    inventory.showOnDisplay = [display](ShopItemTypes type, int id) {
      if (type == ShopItemTypes::Skin) display->SelectSkinById(id);
      else if (type == ShopItemTypes::Bow) display->SelectBowById(id);
      else display->SelectArrowById(id);
    };
    // The character screen's switch to the weapon shop: enabled with the screen, it puts the
    // character's camera in use; its button hands over to the shop's camera and models, and the
    // menu then opens the weapon screen so the footer and header follow.
    if (panel) {
      auto& handler = panel->AddComponent<MainMenuHandler>();
      handler.inventory = &inventory;
      handler.SkinCamera = display->skinCamera;
      handler.ShopCamera = showcase.shopCamera;
      handler.ShopObjcets = showcase.shopObjects;
      handler.mainMenu = &menu;
      handler.playerItemSelector = display;
      if (engine::Transform* hint = panel->transform().FindDeep(menu::kMiniHeaderObject))
        handler.MiniHeaderObject = &hint->gameObject();
      if (engine::Transform* t = panel->transform().FindDeep(menu::kShopWeaponsBtn)) {
        if (auto* b = t->gameObject().GetComponent<ui::Button>()) {
          engine::Ref<MainMenuHandler> h = &handler;
          engine::Ref<MainMenu> m = &menu;
          b->onClick.AddListener([h, m] {
            if (MainMenuHandler* x = h.get()) x->OnShopBtn();
            if (MainMenu* x = m.get()) x->OpenWeaponSelectionPanel();
          });
        }
      }
    }
  }
  GameObject* mapPanel = menu.levelsDisplay ? menu.levelsDisplay->panel.get() : nullptr;
  GameObject& mainScreen = mapPanel ? *mapPanel : screens;
  RewardsAndIapCallings& rewards = BuildFreeRewards(e, ctx, mainScreen, mainScreen);

  // The menu's music and clicks, and the header, footer and panels over the screens.
  menu::BuildAudioManager(e);
  menu::MenuChrome frame = menu::BuildMenuChrome(e, ctx, chrome, menu);
  menu.header = frame.header;
  menu.footer = frame.footer;
  Header* header = frame.header;
  inventory.refreshCashText = [header] {
    if (header) header->SetCashTextValues();
  };
  // A coin gift shows in the header's count at once.
  rewards.header = [h = engine::Ref<Header>(header)] {
    if (Header* x = h.get()) x->SetCashTextValues();
  };
  // The shop's new-item badges are the footer's, on both of its layouts: the shop shows them
  // for an affordable item, opening the matching screen clears them.
  if (Footer* footer = frame.footer) {
    ShopUiRefrences& u = inventory.ShopUiRefrence;
    u.newSkinAlert = footer->characterAlert;
    u.newSkinAlertForNewFooter = footer->characterAlert_New;
    u.newWeaponAlert = footer->weaponAlert;
    u.newWeaponAlertForNewFooter = footer->weaponAlert_New;
  }
  inventory.clickSound = [](ClickType type) {
    if (Audio_Manager* audio = Audio_Manager::instance.get()) audio->OnClickSound(type);
  };
}

}  // namespace scenes
