/*
 * Converts points between world space, the camera's viewport (0..1 across its rect) and screen
 * pixels, and derives rays and matrices from the same pose and lens values. The projection is done
 * in the viewport methods; the screen methods only add or remove the rect's offset and pixel size
 * around them. Enabling a camera lists it with the RenderSystem, where main() searches.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace render {

using engine::Quaternion;
using engine::Vector3;

Camera::~Camera() {
  // system_ stays set after OnDisable, so Remove can run again here for a camera already taken
  // off.
  if (system_) system_->Remove(this);
}

void Camera::OnEnable() {
  system_ = &RenderSystem::Install(engine());
  system_->Add(this);
}
void Camera::OnDisable() {
  if (system_) system_->Remove(this);
}

Camera* Camera::main(engine::Engine& e) {
  auto* s = e.GetSystem<RenderSystem>();
  if (!s) return nullptr;
  for (Camera* c : s->cameras())
    if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

int Camera::pixelWidth() const { return int(std::lround(float(engine().screen().width) * rect.width)); }
int Camera::pixelHeight() const { return int(std::lround(float(engine().screen().height) * rect.height)); }

float Camera::aspect() const {
  if (aspectOverride_ > 0) return aspectOverride_;
  int h = pixelHeight();
  return h > 0 ? float(pixelWidth()) / float(h) : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
  // A point in the camera's own plane has no projection; keep it finite and on its side.
  float z = std::fabs(c.z) < 1e-7f ? (c.z < 0 ? -1e-7f : 1e-7f) : c.z;
  float t = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  // x and y are divided by half the view's extent at that depth. Behind the camera z is negative,
  // so they come out mirrored; callers tell by the returned z, which is not clamped.
  return {0.5f + 0.5f * c.x / (z * t * aspect()), 0.5f + 0.5f * c.y / (z * t), c.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 v = WorldToViewportPoint(world);
  const engine::Screen& s = engine().screen();
  return {rect.x * float(s.width) + v.x * float(pixelWidth()), rect.y * float(s.height) + v.y * float(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  float t = std::tan(fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  // Undoes WorldToViewportPoint: with a field of view of 60, aspect 2 and depth 10, x = 1 lies 1 *
  // 10 * 0.577 * 2, about 11.5, right of the axis.
  Vector3 c{(2 * v.x - 1) * v.z * t * aspect(), (2 * v.y - 1) * v.z * t, v.z};
  return transform().position() + transform().rotation() * c;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const {
  const engine::Screen& s = engine().screen();
  // At least 1, so an empty rect or screen does not divide by zero.
  float w = float(std::max(1, pixelWidth())), h = float(std::max(1, pixelHeight()));
  return ViewportToWorldPoint({(p.x - rect.x * float(s.width)) / w, (p.y - rect.y * float(s.height)) / h, p.z});
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  Vector3 o = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  Vector3 d = (o - transform().position()).normalized();
  // With nearClipPlane at 0 the origin is the camera's own position and yields no direction, so
  // forward stands in.
  return {o, d.sqrMagnitude() > 0 ? d : transform().forward()};
}

Ray Camera::ScreenPointToRay(Vector3 p) const {
  const engine::Screen& s = engine().screen();
  float w = float(std::max(1, pixelWidth())), h = float(std::max(1, pixelHeight()));
  return ViewportPointToRay({(p.x - rect.x * float(s.width)) / w, (p.y - rect.y * float(s.height)) / h, 0});
}

engine::Matrix4x4 Camera::worldToCameraMatrix() const {
  return engine::Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}
engine::Matrix4x4 Camera::projectionMatrix() const {
  return engine::Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

}  // namespace render
