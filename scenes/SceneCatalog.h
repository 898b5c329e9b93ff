#pragma once
// Registers every scene of the game with the engine, by build index.

#include "platform/engine/Engine.h"

namespace scenes {
void RegisterAll(engine::Engine& engine);
}  // namespace scenes
