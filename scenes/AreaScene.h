#pragma once
// Builders of the area scenes: the level area's ground (walkable, so the path-finding mesh is
// built from it when the scene loads), its scenery and ambience, its LevelDataHandler and its
// missions, each mission an inactive object that the handler switches on, with its enemies
// built whole from the enemy template (scenes/level/EnemyTemplate.h).

#include "core/Enums.h"
#include "platform/engine/Engine.h"
#include "scenes/content/Content.h"

namespace scenes {

class GameContext;

void BuildAreaScene(engine::Engine& e, GameContext& ctx, MissionLevelTypes area);
// A mission as an inactive object holding a LevelDataSet; under `parent` when given.
engine::GameObject& BuildMission(engine::Engine& e, const content::Content& c, const content::MissionSpec& spec,
                                 engine::Transform* parent);
// A primitive with its mesh, colour and collider. `walkable` adds it to the path-finding
// mesh as floor; otherwise, when it blocks, as an obstacle.
engine::GameObject& BuildShape(engine::Engine& e, const content::Shape& s, engine::Transform* parent, bool walkable);

}  // namespace scenes
