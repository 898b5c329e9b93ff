#pragma once
// Registers every scene of the game with the engine, by build index: Splash, MainMenu,
// Controller and the nine area scenes.

#include "platform/engine/Engine.h"

namespace scenes {
class GameContext;
void RegisterAll(engine::Engine& engine, GameContext& context);
}  // namespace scenes
