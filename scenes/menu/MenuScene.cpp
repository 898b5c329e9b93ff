#include "scenes/menu/MenuScene.h"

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
#include "ui/Header.h"
#include "ui/InventoryDisplay.h"
#include "ui/MainMenu.h"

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
  // the shop to skins.
  Inventory& inventory = menu::BuildShop(e, screens, ctx.gameData, ctx.content.items, &menu);
  menu.inventory = &inventory;
  InventoryDisplay* display = BuildShowcase(e, ctx, screens, &menu).display;
  menu.inventoryDisplay = display;
  if (display) {
    if (engine::Transform* list = screens.transform().Find(menu::kCharacterShopPanel)) {
      if (GameObject* panel = display->panel.get()) list->SetParent(&panel->transform(), false);
      list->gameObject().SetActive(true);
    }
    display->updateShopItemData = [&inventory](bool isCharacter) { inventory.UpdateShopItemData(isCharacter); };
    inventory.showOnDisplay = [display](ShopItemTypes type, int id) {
      if (type == ShopItemTypes::Skin) display->SelectSkinById(id);
      else if (type == ShopItemTypes::Bow) display->SelectBowById(id);
      else display->SelectArrowById(id);
    };
  }
  BuildFreeRewards(e, ctx, screens, screens);

  // The menu's music and clicks, and the header, footer and panels over the screens.
  menu::BuildAudioManager(e);
  menu::MenuChrome frame = menu::BuildMenuChrome(e, ctx, chrome, menu);
  menu.header = frame.header;
  menu.footer = frame.footer;
  Header* header = frame.header;
  inventory.refreshCashText = [header] {
    if (header) header->SetCashTextValues();
  };
  inventory.clickSound = [](ClickType type) {
    if (Audio_Manager* audio = Audio_Manager::instance.get()) audio->OnClickSound(type);
  };
}

}  // namespace scenes
