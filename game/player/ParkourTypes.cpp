#include "game/player/ParkourTypes.h"

const char* ToString(ParkourPointType v) { return engine::NameOf(kParkourPointTypeNames, v, nullptr); }
