#include "scenes/SceneCatalog.h"

#include "core/Enums.h"

namespace scenes {

void RegisterAll(engine::Engine& engine) {
  // The first scene: for now it only holds the object that lives for the whole run.
  engine.RegisterScene(int(SceneNames::Splash), ToString(SceneNames::Splash), [](engine::Engine& e, const engine::Scene&) {
    e.CreateGameObject("GameRoot");
  });
}

}  // namespace scenes
