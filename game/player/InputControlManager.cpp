/*
 * Turns axis, edge and button readings into pivot rotations and shot calls once per frame. The
 * edge callbacks only store state; Update then applies the stored turn value for as long as the
 * finger stays on the edge. Rotation is held back here while the archer walks, whereas button
 * calls are passed on and ControllerManager decides what they do. OnEnable and OnDisable pair the
 * zone registrations through zoneIds_.
 */
#include "game/player/InputControlManager.h"

#include "game/player/AimControllerManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/WeaponsCameraRotation.h"
#include "platform/ui/CanvasGroup.h"

namespace {
WeaponsCameraRotation* Pivots() {
  AimControllerManager* aim = AimControllerManager::instance.get();
  return aim ? aim->WeaponsCameraRotationScript.get() : nullptr;
}
void AddAlpha(ui::CanvasGroup* g, float delta) {
  if (g) g->alpha = engine::Mathf::Clamp01(g->alpha + delta);
}
}  // namespace

void InputControlManager::Awake() {
  if (!instance) instance = this;
}

void InputControlManager::OnEnable() {
  input::InputSystem* rig = engine().GetSystem<input::InputSystem>();
  if (!rig) return;
  // The callbacks hold a checked reference instead of a bare this, so one that fires after the
  // component is gone does nothing.
  engine::Ref<InputControlManager> self(this);
  for (const EdgeZoneSetting& z : EdgeZones) {
    input::EdgeZone zone;
    zone.name = "edge";
    zone.zone = z.zone;
    zone.value = z.value;
    zone.onEnter = [self](float v) {
      if (self) self->OnEnterEdge(v);
    };
    zone.onExit = [self] {
      if (self) self->OnExitEdge();
    };
    // The ids are kept so that OnDisable removes exactly these zones; otherwise switching the
    // object on again would register them twice.
    zoneIds_.push_back(rig->AddEdgeZone(std::move(zone)));
  }
}

void InputControlManager::OnDisable() {
  if (input::InputSystem* rig = engine().GetSystem<input::InputSystem>())
    for (int id : zoneIds_) rig->RemoveEdgeZone(id);
  zoneIds_.clear();
  // A finger may still rest on an edge when the zones are removed, and without this the turning
  // would resume when the component is enabled again.
  IsTouchingEdge = false;
}

void InputControlManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

bool InputControlManager::PlayerWalking() const {
  ControllerManager* c = ControllerManager::instance.get();
  // Without a controller the archer counts as standing, so aiming stays possible.
  return c && c->Moving;
}

void InputControlManager::Update() {
  input::InputSystem* rig = engine().GetSystem<input::InputSystem>();
  if (!rig) return;
  Horizontal_RawValue = rig->GetAxisRaw("Mouse X");
  Vertical_RawValue = rig->GetAxisRaw("Mouse Y");
  OnUpDownMove(Vertical_RawValue);
  OnLeftRightMove(Horizontal_RawValue);
  CheckIfEdgeTouched();
  // Hold is sent before down because the shot gate relies on it: the press is counted first, and a
  // draw then resets the count.
  if (rig->GetButton("Fire1")) {
    OnShootBtnHold();
    FireButtonHold = true;
    FireButtonUp = FireButtonDown = false;
  }
  // If the button goes up and down within one frame, only the release is forwarded.
  if (rig->GetButtonUp("Fire1")) {
    OnShootBtnUp();
    FireButtonUp = true;
    FireButtonDown = FireButtonHold = false;
  } else if (rig->GetButtonDown("Fire1")) {
    OnShootBtnDown();
    FireButtonDown = true;
    FireButtonUp = FireButtonHold = false;
  }
}

void InputControlManager::OnUpDownMove(float Value) {
  if (PlayerWalking()) return;
  // The flag negates the vertical drag: with it set, 0.4 turns the pivots by -0.4.
  if (WeaponsCameraRotation* w = Pivots()) w->RotateUpDown(Horizontal_IsInverse ? -Value : Value);
}

void InputControlManager::OnLeftRightMove(float Value) {
  if (PlayerWalking()) return;
  if (WeaponsCameraRotation* w = Pivots()) w->RotateLeftRight(Value);
}

void InputControlManager::OnEdgeTouchMove(float Value) {
  if (!PlayerWalking())
    if (WeaponsCameraRotation* w = Pivots()) w->RotateLeftRight(Value);
  // The sign picks the side, and zero lights neither. The glow also responds while the archer
  // walks, although the turn is held back.
  ui::CanvasGroup* glow = Value > 0 ? RightEdgeImage.get() : (Value < 0 ? LeftEdgeImage.get() : nullptr);
  // With a step of 0.3 a dark edge is fully lit in four frames; fading by 0.01 takes about a
  // hundred.
  if (glow && glow->alpha < 1) AddAlpha(glow, ImageTransparenceInc);
}

void InputControlManager::CheckIfEdgeTouched() {
  if (IsTouchingEdge) {
    OnEdgeTouchMove(EdgeTouchValue);
    return;
  }
  // Reached only while no edge is touched, so during a touch neither glow fades, not even the one
  // opposite.
  for (ui::CanvasGroup* g : {LeftEdgeImage.get(), RightEdgeImage.get()})
    if (g && g->alpha > 0) AddAlpha(g, -ImageTransparenceDec);
}

void InputControlManager::OnEnterEdge(float Value) {
  IsTouchingEdge = true;
  EdgeTouchValue = Value;
}

void InputControlManager::OnExitEdge() {
  IsTouchingEdge = false;
  EdgeTouchValue = 0;
}

void InputControlManager::OnShootBtnUp() {
  if (ControllerManager* c = ControllerManager::instance.get()) c->OnShootUpCall();
}
void InputControlManager::OnShootBtnDown() {
  if (ControllerManager* c = ControllerManager::instance.get()) c->OnShootDownCall();
}
void InputControlManager::OnShootBtnHold() {
  if (ControllerManager* c = ControllerManager::instance.get()) c->OnShootHoldCall();
}
