#pragma once
// On the archer's parkour detector (a collider tagged "PlayerParkourDetector", switched on
// only while walking): plays a parkour point's move, sends the camera to the parkour holder
// and holds the point's time scale for one second of scaled time.

#include "game/player/ParkourTypes.h"
#include "platform/engine/Engine.h"

class ControllerManager;

class PlayerParkourSystem final : public engine::Component {
 public:
  static constexpr const char* DetectorTag = "PlayerParkourDetector";
  engine::Ref<ControllerManager> controllerManager;

  void DoParkour(ParkourPointType TypeX, float TimeChangeX, ParkourCameraPosType CamPosX);
  engine::Routine ParkourSlowMo(float TimeChangeX);
};
