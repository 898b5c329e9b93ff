#include "scenes/menu/MenuScene.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "scenes/GameContext.h"
#include "scenes/kit/BuildKit.h"
#include "scenes/menu/FreeRewards.h"
#include "scenes/menu/MapScreen.h"
#include "scenes/menu/Showcase.h"
#include "ui/MainMenu.h"

namespace scenes {

using engine::GameObject;

void BuildMenuScene(engine::Engine& e, GameContext& ctx) {
  // The screens below, the chrome (header, footer, panels) over them, and the touch blocker
  // over everything while a level loads.
  GameObject& screens = ui::CreateCanvas(e, "MenuScreensCanvas", 0).gameObject();
  GameObject& chrome = ui::CreateCanvas(e, "MenuChromeCanvas", 1).gameObject();
  GameObject& top = ui::CreateCanvas(e, "MenuBlockerCanvas", 10).gameObject();
  (void)chrome;

  MainMenu& menu = e.CreateGameObject("MainMenu").AddComponent<MainMenu>();
  menu.gameDataScriptable = &ctx.gameData;
  menu.missionDataScriptable = &ctx.missions;
  menu.touchBlocker = &kit::Panel(e, "MenuTouchBlocker", top, false, {0, 0, 0, 0});

  menu::BuildMapScreen(e, screens, menu, int(ctx.gameData.chapterLevels.size()), menu::ShippedChapterLook());

  // The character screen and the weapon screen's models; the free gifts on the map's screen.
  menu.inventoryDisplay = BuildShowcase(e, ctx, screens, &menu).display;
  BuildFreeRewards(e, ctx, screens, screens);

  // The menu's other parts join here, each from its own builder, onto these canvases:
  // BuildShop(...) onto `screens` (the weapon and character shop lists; sets menu.inventory),
  // BuildMenuChrome(...) onto `chrome` (sets menu.header and menu.footer).
}

}  // namespace scenes
