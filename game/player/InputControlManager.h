#pragma once
// Reads the touch rig each frame: the two drag axes turn the weapon camera's pivots, a finger
// resting on a screen edge keeps turning it and lights that edge's glow, and the fire button
// goes to ControllerManager's shot gate. Its object is switched on by
// ControllerManager.StartUpGamePlay and off when the level is won; while off nothing is read.

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"
#include "platform/input/InputSystem.h"

namespace ui {
class CanvasGroup;
}

class InputControlManager final : public engine::Component {
 public:
  static inline engine::PerEngine<engine::Ref<InputControlManager>> instance;
  bool Horizontal_IsInverse = true;
  engine::Ref<ui::CanvasGroup> LeftEdgeImage;
  engine::Ref<ui::CanvasGroup> RightEdgeImage;
  float ImageTransparenceInc = 0.3f;
  float ImageTransparenceDec = 0.01f;
  float Horizontal_RawValue = 0;
  float Vertical_RawValue = 0;
  bool FireButtonUp = false;
  bool FireButtonDown = false;
  bool FireButtonHold = false;
  bool IsTouchingEdge = false;
  float EdgeTouchValue = 0;

  // The screen-edge zones of the rig: registered with the touch rig while this component is
  // live, each reporting its turn value through OnEnterEdge / OnExitEdge.
  struct EdgeZoneSetting {
    input::ScreenZone zone;
    float value = 0;
  };
  std::vector<EdgeZoneSetting> EdgeZones;

  void OnUpDownMove(float Value);
  void OnLeftRightMove(float Value);
  void OnEdgeTouchMove(float Value);
  void OnShootBtnUp();
  void OnShootBtnDown();
  void OnShootBtnHold();
  void CheckIfEdgeTouched();
  void OnEnterEdge(float Value);
  void OnExitEdge();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool PlayerWalking() const;
  std::vector<int> zoneIds_;
};
