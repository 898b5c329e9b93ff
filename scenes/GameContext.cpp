/*
 * Copies the designer's numbers and mission orders from the content into the saved-data and
 * mission objects at construction. A separate install step then publishes those objects on the
 * engine and registers a prefab for each mission template, then the scenes.
 */
#include "scenes/GameContext.h"

#include "scenes/AreaScene.h"
#include "scenes/SceneCatalog.h"

namespace scenes {

GameContext::GameContext(engine::Engine& e, storage::SettingsStore& prefs, content::Content c)
    : engine(e), content(std::move(c)), gameData(prefs), missions(e, gameData) {
  gameData.StartingGold = content.game.startingGold;
  gameData.StartingArrows = content.game.startingArrows;
  gameData.chapterLevels = content.game.chapterLevels;
  for (auto& [name, count] : content.game.itemLists) gameData.ShopDatas.push_back(ShopItemsData{name, count, 0});
  missions.MissionOrderTypes = content.game.orders;
  missions.allRepeatingMissionSets = content.game.repeating;
}

void GameContext::Install() {
  engine.Provide<GameContext>(this);
  engine.Provide<GameDataScriptable>(&gameData);
  engine.Provide<MissionDataScriptable>(&missions);
  engine.Provide<engine::Resources>(&resources);
  for (const auto& [path, spec] : content.resources) {
    // The prefab builds its mission from these pointers when it is used, so this context must stay
    // alive, at the same address, while the store may build from it.
    const content::MissionSpec* m = &spec;
    const content::Content* c = &content;
    resources.Register(path, engine::Prefab{path, [c, m](engine::Engine& e) -> engine::GameObject& {
                                              return BuildMission(e, *c, *m, nullptr);
                                            }});
  }
  RegisterAll(engine, *this);
}

}  // namespace scenes
