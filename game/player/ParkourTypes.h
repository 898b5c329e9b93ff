#pragma once
// The kinds of parkour move (each name is also the character's animation trigger that plays
// it) and the five cinematic viewpoints a move can be seen from.

#include <cstdint>

#include "platform/engine/EnumNames.h"

enum class ParkourPointType : int32_t {
  JumpOver = 0,
  FlipOver = 1,
  DiveThrough = 2,
  HandKickJumping = 3,
  RunningSlide = 4,
  QuickRoll = 5,
};

enum class ParkourCameraPosType : int32_t { Front = 0, Top = 1, Mid = 2, Bottom = 3, High = 4 };

inline constexpr engine::EnumName<ParkourPointType> kParkourPointTypeNames[] = {
    {ParkourPointType::JumpOver, "JumpOver"},
    {ParkourPointType::FlipOver, "FlipOver"},
    {ParkourPointType::DiveThrough, "DiveThrough"},
    {ParkourPointType::HandKickJumping, "HandKickJumping"},
    {ParkourPointType::RunningSlide, "RunningSlide"},
    {ParkourPointType::QuickRoll, "QuickRoll"},
};
// The animation trigger of a move; null for a value outside the enumeration.
const char* ToString(ParkourPointType v);
