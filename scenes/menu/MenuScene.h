#pragma once
// The MainMenu scene's assembly: its canvases, the menu's controller and the level map, then
// each of the menu's other parts (shop, showcase, free rewards, chrome) from their builders.
// The scene catalogue calls it each time the scene loads.

#include "platform/engine/Engine.h"

namespace scenes {
class GameContext;

void BuildMenuScene(engine::Engine& e, GameContext& ctx);
}  // namespace scenes
