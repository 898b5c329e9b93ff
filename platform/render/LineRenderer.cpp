/*
 * Stores a line's points and checks each indexed read or write against the current count; a bad
 * index goes to ReportIndex, and reads then return a default point.
 */
#include "platform/render/LineRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace render {

// A negative count empties the line; shrinking drops points from the end.
void LineRenderer::SetPositionCount(int n) { positions_.resize(size_t(n < 0 ? 0 : n)); }

// SetPosition and GetPosition share one flag, so a bad read also silences later bad writes.
void LineRenderer::ReportIndex(int index) const {
  if (reported_) return;
  reported_ = true;
  engine().log().Warning("LineRenderer on '" + gameObject().name + "': position " + std::to_string(index) +
                         " is outside 0.." + std::to_string(positionCount() - 1));
}

void LineRenderer::SetPosition(int index, engine::Vector3 p) {
  if (index < 0 || index >= positionCount()) return ReportIndex(index);
  positions_[size_t(index)] = p;
}

engine::Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    ReportIndex(index);
    return {};
  }
  return positions_[size_t(index)];
}

void LineRenderer::SetPositions(const std::vector<engine::Vector3>& points) { positions_ = points; }

engine::Vector3 LineRenderer::GetWorldPosition(int index) const {
  engine::Vector3 p = GetPosition(index);
  return useWorldSpace ? p : transform().TransformPoint(p);
}

}  // namespace render
