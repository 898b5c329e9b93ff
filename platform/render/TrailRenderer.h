#pragma once
// A ribbon behind a moving object (the flying arrow): it records the points its object passed
// through, at least minVertexDistance apart, and drops those older than `time` seconds of game
// time. Recording happens once a frame after LateUpdate, while the trail is enabled and
// `emitting`; a disabled trail neither records nor ages.

#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"

namespace render {

class RenderSystem;

class TrailRenderer final : public Renderer {
 public:
  ~TrailRenderer() override;

  float time = 5;  // seconds a point lives
  float startWidth = 1, endWidth = 0;
  engine::Color startColor = engine::Color::white(), endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  void Clear() { points_.clear(); }
  int positionCount() const { return int(points_.size()); }
  // Oldest first; the last one is the newest.
  engine::Vector3 GetPosition(int index) const;
  // Game time at which the point was recorded.
  double GetPointTime(int index) const;

  void Record(double now);
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Point {
    engine::Vector3 position;
    double time;
  };
  std::vector<Point> points_;
  RenderSystem* system_ = nullptr;
};

}  // namespace render
