/*
 * Eases two holder transforms towards their goals and lets the camera trail whichever parent is in
 * charge. The order in LateUpdate matters: the holders move first, then the parent is chosen, then
 * the camera's local offset shrinks towards zero within that parent. Other code steers it only by
 * setting flags and references, which take effect in the next LateUpdate; ChangeMainCameraPos also
 * reparents at once.
 */
#include "game/player/CiniCameraController.h"

#include <cmath>

#include "platform/render/Camera.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
// Spherical interpolation of two position vectors: the direction turns along the arc and the
// length is interpolated linearly, as the camera holders' easing expects.
Vector3 SlerpVector(Vector3 a, Vector3 b, float t) {
  t = engine::Mathf::Clamp01(t);
  float la = a.magnitude(), lb = b.magnitude();
  // A vector of almost no length has no direction to turn, so the blend is a straight line.
  if (la < 1e-6f || lb < 1e-6f) return Vector3::Lerp(a, b, t);
  Vector3 da = a / la, db = b / lb;
  float d = engine::Mathf::Clamp(Vector3::Dot(da, db), -1.0f, 1.0f);
  float len = la + (lb - la) * t;
  // Below about 1.8 degrees the sine used as divisor further down gets tiny, and a normalized
  // straight blend is practically the same arc.
  if (d > 0.9995f) return (Vector3::Lerp(da, db, t)).normalized() * len;
  float th = std::acos(d);
  float s = std::sin(th);
  if (s < 1e-6f) return Vector3::Lerp(a, b, t);  // opposite: no unique arc
  // For directions 90 degrees apart and t = 0.5 both weights are 0.707, which gives the unit
  // vector halfway between. With lengths 2 and 4 the result is then 3 long.
  Vector3 dir = da * (std::sin((1 - t) * th) / s) + db * (std::sin(t * th) / s);
  return dir.normalized() * len;
}

float Gap(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }
}  // namespace

void CiniCameraController::Awake() {
  if (!instance) instance = this;
}

void CiniCameraController::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void CiniCameraController::ChangeMainCameraPos(bool Value) {
  IsCameraInParkourMode = Value;
  render::Camera* cam = myPlayerCamera.get();
  Transform* holder = Value ? ParkourCameraPosHolderObject.get() : MainCameraPosHolderObject.get();
  // While ArrowFollowPoint is set this parent lasts only until the next LateUpdate, which puts the
  // camera back under the arrow's node.
  if (cam && holder) cam->transform().SetParent(holder, true);
}

void CiniCameraController::LateUpdate() {
  CheckAndChangeMainCameraPosHolder();
  CheckAndChangeParkourCameraPosHolder();
  CheckAndChangeMainCameraTowardsArrowFollowPos();
  CameraCorrector();
}

void CiniCameraController::CheckAndChangeMainCameraPosHolder() {
  ChangeMainCameraPosHolder(IsCameraPosHolderClose ? CameraClosePos.get() : CameraFarPos.get());
}

void CiniCameraController::ChangeMainCameraPosHolder(Transform* NewTo) {
  Transform* holder = MainCameraPosHolderObject.get();
  if (!holder || !NewTo) return;
  float t = time().deltaTime * LerpDelayForMainCameraPosHolder;
  // Position and rotation have separate dead zones, so the holder stops being written once it is
  // within 0.05 units and 0.05 degrees of its goal.
  if (Vector3::Distance(holder->position(), NewTo->position()) > 0.05f)
    holder->SetPosition(SlerpVector(holder->position(), NewTo->position(), t));
  if (Gap(holder->rotation(), NewTo->rotation()) > 0.05f)
    holder->SetRotation(Quaternion::Slerp(holder->rotation(), NewTo->rotation(), t));
}

void CiniCameraController::CheckAndChangeParkourCameraPosHolder() {
  // Until a parkour viewpoint has been chosen the holder stays where it is.
  if (Transform* goal = ParkourCameraPosNew.get()) ChangeParkourCameraPos(goal);
}

void CiniCameraController::ChangeParkourCameraPos(Transform* NewTo) {
  Transform* holder = ParkourCameraPosHolderObject.get();
  if (!holder || !NewTo) return;
  float t = time().deltaTime * LerpDelayForParkourCameraPosHolder;
  holder->SetPosition(SlerpVector(holder->position(), NewTo->position(), t));
  holder->SetRotation(Quaternion::Slerp(holder->rotation(), NewTo->rotation(), t));
}

void CiniCameraController::CheckAndChangeMainCameraTowardsArrowFollowPos() {
  render::Camera* cam = myPlayerCamera.get();
  if (!cam) return;
  Transform* parent = ArrowFollowPoint.get();
  // The arrow's node wins while it exists; once the reference reads null, the camera falls back to
  // the holder of the current mode.
  if (!parent) parent = IsCameraInParkourMode ? ParkourCameraPosHolderObject.get() : MainCameraPosHolderObject.get();
  // Reparenting keeps the world pose, so the old place becomes a local offset that CameraCorrector
  // can ease away.
  if (parent && cam->transform().parent() != parent) cam->transform().SetParent(parent, true);
}

void CiniCameraController::CameraCorrector() {
  render::Camera* cam = myPlayerCamera.get();
  if (!cam) return;
  float t = time().deltaTime * LerpDelayForCamera;
  Transform& c = cam->transform();
  c.SetLocalPosition(SlerpVector(c.localPosition(), Vector3::zero(), t));
  c.SetLocalRotation(Quaternion::Slerp(c.localRotation(), Quaternion::identity(), t));
}
