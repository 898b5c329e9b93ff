#pragma once
// An enemy's gun: the bullet template, where it leaves, the muzzle flash, the target node and
// the delay between shots (fixed, or drawn at random for each shot).

#include "platform/engine/Engine.h"

namespace engine {
class Random;
}

struct EnemyGunData {
  engine::Prefab BulletToSpwan;
  engine::Ref<engine::GameObject> BulletSpwanPoint;
  engine::Ref<engine::GameObject> MuzzleFlashPoint;  // optional
  bool ShootCheck = true;  // ready to schedule the next shot
  engine::Ref<engine::Transform> Target;
  float ShootDelay = 1;
  bool RandomShootDelayCheck = false;
  float MaxShootDelay = 2;
  float MinShootDelay = 1;

  // The delay before the next shot; a random one is also kept in ShootDelay.
  float GetShootDelay(engine::Random* random);
};
