/*
 * Gives the shot delay; in random mode without a generator it falls back to MinShootDelay.
 */
#include "game/actors/EnemyGunData.h"

#include "platform/engine/Random.h"

float EnemyGunData::GetShootDelay(engine::Random* random) {
  if (RandomShootDelayCheck) {
    ShootDelay = random ? random->Range(MinShootDelay, MaxShootDelay) : MinShootDelay;
    return ShootDelay;
  }
  return ShootDelay;
}
