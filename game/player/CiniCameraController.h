#pragma once
// Moves the player camera between its holders: the main holder (easing between a far place
// while walking and a close one at a point), the parkour holder (easing towards the viewpoint
// of the current move) and a released arrow's follow node in a slow-motion shot. The camera is
// always parented to the holder in charge and eased back to zero local offset and rotation,
// so a change of holder glides instead of jumping. Priority: arrow > parkour > main.

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

namespace render {
class Camera;
}

class CiniCameraController final : public engine::Component {
 public:
  engine::Ref<render::Camera> myPlayerCamera;
  float LerpDelayForCamera = 4.5f;
  engine::Ref<engine::Transform> MainCameraPosHolderObject;
  engine::Ref<engine::Transform> CameraClosePos;
  engine::Ref<engine::Transform> CameraFarPos;
  float LerpDelayForMainCameraPosHolder = 4.5f;
  engine::Ref<engine::Transform> ParkourCameraPosHolderObject;
  engine::Ref<engine::Transform> ParkourFrontPos;
  engine::Ref<engine::Transform> ParkourTopPos;
  engine::Ref<engine::Transform> ParkourMidPos;
  engine::Ref<engine::Transform> ParkourBottomPos;
  engine::Ref<engine::Transform> ParkourHighPos;
  float LerpDelayForParkourCameraPosHolder = 4.5f;
  engine::Ref<engine::Transform> ArrowFollowPoint;
  bool IsCameraInParkourMode = false;
  bool IsCameraPosHolderClose = true;
  engine::Ref<engine::Transform> ParkourCameraPosNew;
  static inline engine::PerEngine<engine::Ref<CiniCameraController>> instance;

  void ChangeMainCameraPos(bool Value);
  void CameraToClosePos() { IsCameraPosHolderClose = true; }
  void CameraToFarPos() { IsCameraPosHolderClose = false; }
  void GiveArrowPoint(engine::Transform* ArrowFollowPointX) { ArrowFollowPoint = ArrowFollowPointX; }
  void ChangeParkourToFront() { ParkourCameraPosNew = ParkourFrontPos; }
  void ChangeParkourToTop() { ParkourCameraPosNew = ParkourTopPos; }
  void ChangeParkourToMid() { ParkourCameraPosNew = ParkourMidPos; }
  void ChangeParkourToBottom() { ParkourCameraPosNew = ParkourBottomPos; }
  void ChangeParkourHigh() { ParkourCameraPosNew = ParkourHighPos; }

  void CheckAndChangeMainCameraPosHolder();
  void CheckAndChangeParkourCameraPosHolder();
  void CheckAndChangeMainCameraTowardsArrowFollowPos();
  void CameraCorrector();
  void ChangeMainCameraPosHolder(engine::Transform* NewTo);
  void ChangeParkourCameraPos(engine::Transform* NewTo);

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
};
