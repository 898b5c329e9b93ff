#include "game/player/ParkourTypes.h"

const char* ToString(ParkourPointType v) {
  switch (v) {
    case ParkourPointType::JumpOver: return "JumpOver";
    case ParkourPointType::FlipOver: return "FlipOver";
    case ParkourPointType::DiveThrough: return "DiveThrough";
    case ParkourPointType::HandKickJumping: return "HandKickJumping";
    case ParkourPointType::RunningSlide: return "RunningSlide";
    case ParkourPointType::QuickRoll: return "QuickRoll";
  }
  return nullptr;
}
