#pragma once
// The decorations' own random source, one per run: the stars' and floaters' draws stay apart
// from the gameplay's seeded source, so a menu's sparkle never changes how the next level plays.

#include "platform/engine/PerEngine.h"
#include "platform/engine/Random.h"

inline engine::PerEngine<engine::Random> effectsRandom;
