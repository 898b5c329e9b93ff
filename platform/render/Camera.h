#pragma once
// A perspective camera: field of view (vertical, degrees), clip planes and the screen it draws
// on (engine.screen(); `rect` is the part of it used, in 0..1). It looks along its object's
// forward (+Z) axis. Screen points are pixels from the bottom-left corner, with z the depth in
// front of the camera along its forward axis: a point behind the camera gets a negative z.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Ray.h"

namespace engine {
class Engine;
}

namespace render {

class RenderSystem;

class Camera final : public engine::Component {
 public:
  ~Camera() override;

  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  engine::Rect rect{0, 0, 1, 1};
  float depth = 0;  // drawing order; higher draws later
  engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

  // The enabled camera tagged "MainCamera" of that engine, or null.
  static Camera* main(engine::Engine& e);

  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height of the camera's pixel rectangle, unless set with SetAspect.
  float aspect() const;
  void SetAspect(float a) { aspectOverride_ = a; }
  void ResetAspect() { aspectOverride_ = 0; }

  engine::Vector3 WorldToViewportPoint(engine::Vector3 world) const;
  engine::Vector3 WorldToScreenPoint(engine::Vector3 world) const;
  engine::Vector3 ViewportToWorldPoint(engine::Vector3 viewport) const;
  // `screen.z` is the distance in front of the camera.
  engine::Vector3 ScreenToWorldPoint(engine::Vector3 screen) const;
  // From the near plane through the pixel.
  Ray ScreenPointToRay(engine::Vector3 screen) const;
  Ray ViewportPointToRay(engine::Vector3 viewport) const;

  engine::Matrix4x4 worldToCameraMatrix() const;
  engine::Matrix4x4 projectionMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspectOverride_ = 0;
  RenderSystem* system_ = nullptr;
};

}  // namespace render
