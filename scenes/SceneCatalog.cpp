/*
 * Registers a builder function for each scene and wires the game's shared objects into the
 * components those builders create. Registration builds nothing; a builder runs when its scene is
 * loaded. The splash, menu and controller scenes each have a builder of their own, while the areas
 * share one that is told which area to make.
 */
#include "scenes/SceneCatalog.h"

#include "core/Enums.h"
#include "game/flow/DontDestroyObjectsHandler.h"
#include "game/flow/GameDataHandler.h"
#include "game/flow/GameStater.h"
#include "scenes/AreaScene.h"
#include "scenes/GameContext.h"
#include "ui/MainMenu.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "scenes/menu/Chrome.h"
#include "services/ads/CustomAdsScript.h"
#include "scenes/level/ControllerScene.h"
#include "scenes/splash/LoadingScreenBuilder.h"
#include "scenes/splash/ServicesPrefab.h"

namespace scenes {

namespace {
// Builds the services before the starter object, because the starter is handed the ads component
// that the services prefab returns. The pointers to saved data and missions are borrowed from the
// context.
void BuildSplash(engine::Engine& e, GameContext& ctx) {
  // The object that lives for the whole run, with the services under it.
  engine::GameObject& root = e.CreateGameObject("GameRoot");
  root.AddComponent<DontDestroyObjectsHandler>();
  BrivexMediation::ServicesPrefab services = BrivexMediation::ServicesPrefab::Build(e, &root, &ctx.gameData);
  BuildLoadingScreen(e);
  engine::GameObject& data = e.CreateGameObject("GameDataHandler");
  data.AddComponent<GameDataHandler>().gameDataScriptable = &ctx.gameData;
  GameStater& stater = e.CreateGameObject("GameStater").AddComponent<GameStater>();
  stater.customAdsScript = services.ads;
  stater.gameDataScriptable = &ctx.gameData;
  stater.missionDataScriptable = &ctx.missions;
}
}  // namespace

void RegisterAll(engine::Engine& engine, GameContext& ctx) {
  // The builders capture this pointer and use it at every later load, so the context has to
  // outlive the registered scenes.
  GameContext* c = &ctx;
  engine.RegisterScene(int(SceneNames::Splash), ToString(SceneNames::Splash),
                       [c](engine::Engine& e, const engine::Scene&) { BuildSplash(e, *c); });
  engine.RegisterScene(int(SceneNames::MainMenu), ToString(SceneNames::MainMenu), [c](engine::Engine& e, const engine::Scene&) {
    // The menu's screens come with the menu's own work; its controller already starts levels.
    auto& menu = e.CreateGameObject("MainMenu").AddComponent<MainMenu>();
    menu.gameDataScriptable = &c->gameData;
    menu.missionDataScriptable = &c->missions;
    menu::BuildAudioManager(e);
    menu::BuildMenuChrome(e, *c, ui::CreateCanvas(e, "MenuChromeCanvas", 5).gameObject(), menu);
  });
  engine.RegisterScene(int(SceneNames::Controller), ToString(SceneNames::Controller),
                       [c](engine::Engine& e, const engine::Scene&) { BuildControllerScene(e, c); });
  // The build index comes from SceneOf and not from i, so areas and scenes may be numbered
  // differently.
  for (int i = 0; i < 9; ++i) {
    MissionLevelTypes area = MissionLevelTypes(i);
    SceneNames scene = MissionDataScriptable::SceneOf(area);
    engine.RegisterScene(int(scene), ToString(scene),
                         [c, area](engine::Engine& e, const engine::Scene&) { BuildAreaScene(e, *c, area); });
  }
}

}  // namespace scenes
