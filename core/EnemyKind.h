#pragma once
// The kinds of enemy a mission places. Content names a kind by its text ("soldier", "heavy")
// and the loader reads it into this enumeration, so play never compares kind names; each
// kind's tuning (cloth colour, hits it takes, fire delays) is in content/enemies.json.

#include <cstdint>

#include "platform/engine/EnumNames.h"

enum class EnemyKind : int32_t { Soldier = 0, Heavy = 1 };

inline constexpr engine::EnumName<EnemyKind> kEnemyKindNames[] = {
    {EnemyKind::Soldier, "soldier"},
    {EnemyKind::Heavy, "heavy"},
};
inline constexpr int kEnemyKindCount = 2;

inline const char* ToString(EnemyKind v) { return engine::NameOf(kEnemyKindNames, v, "?"); }
