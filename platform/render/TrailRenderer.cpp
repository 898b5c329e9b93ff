/*
 * Records where an object has been as timed points, oldest first. While enabled, the trail is
 * listed in the render system, which calls Record once a frame.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/RenderSystem.h"

namespace render {

TrailRenderer::~TrailRenderer() {
  if (system_) system_->Remove(this);
}

void TrailRenderer::OnEnable() {
  system_ = &RenderSystem::Install(engine());
  system_->Add(this);
}
// system_ is kept, so the destructor may call Remove again; that finds nothing and returns.
void TrailRenderer::OnDisable() {
  if (system_) system_->Remove(this);
}

engine::Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[size_t(index)].position : engine::Vector3{};
}
double TrailRenderer::GetPointTime(int index) const {
  return index >= 0 && index < positionCount() ? points_[size_t(index)].time : 0.0;
}

void TrailRenderer::Record(double now) {
  size_t old = 0;
  while (old < points_.size() && now - points_[old].time > double(time)) ++old;
  if (old) points_.erase(points_.begin(), points_.begin() + long(old));
  // Old points are dropped before this test, so a trail that stops emitting still runs out.
  if (!emitting) return;
  engine::Vector3 p = transform().position();
  if (points_.empty() || engine::Vector3::Distance(points_.back().position, p) >= minVertexDistance)
    points_.push_back({p, now});
}

}  // namespace render
