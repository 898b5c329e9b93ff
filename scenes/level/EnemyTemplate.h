#pragma once
// The enemy template: one enemy of a mission, complete with its body, head and body hit boxes,
// ragdoll joints, gun with muzzle flash and bullet, animator, outline, shot announcer and hurt
// sounds. The area scene's mission builder makes every enemy of the content with it, so an
// enemy exists whole from the moment its mission does. Its parts find the level's GameManager
// and the archer only when its point wakes it, after the Controller scene has loaded.

#include "platform/engine/Engine.h"
#include "scenes/content/Content.h"

class EnemyAi;

namespace scenes {

// The enemy `index` of a mission, named "Enemy <index> (<kind>)", standing at its pose under
// `parent`, switched off until its route point wakes it.
EnemyAi& BuildEnemy(engine::Engine& e, const content::EnemyTuning& kind, const content::EnemySpec& spec, int index,
                    engine::Transform* parent);

// Dresses `root` as an enemy of `spec`'s kind: its tuning (two hits, cloth, fire delays) is the content's for that kind.
EnemyAi& DressEnemy(engine::Engine& e, engine::GameObject& root, const content::EnemyTuning& kind, const content::EnemySpec& spec);

// The enemy bullet template (fast, homing on the archer's bullet target).
engine::Prefab EnemyBulletPrefab();

}  // namespace scenes
