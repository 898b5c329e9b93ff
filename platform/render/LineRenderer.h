#pragma once
// A polyline drawn with a width that runs from startWidth to endWidth and a colour from
// startColor to endColor (the bow string, the aim line). Positions are world points, or
// local to the object when useWorldSpace is false.

#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSystem.h"

namespace render {

class LineRenderer final : public Renderer {
 public:
  ~LineRenderer() override { registration_.Off(this); }
  void OnEnable() override { registration_.On(this, engine()); }
  void OnDisable() override { registration_.Off(this); }

  int positionCount() const { return int(positions_.size()); }
  void SetPositionCount(int n);
  // An index outside 0..positionCount-1 is reported once and ignored.
  void SetPosition(int index, engine::Vector3 p);
  engine::Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<engine::Vector3>& points);
  // The point in world space, whatever useWorldSpace says.
  engine::Vector3 GetWorldPosition(int index) const;

  float startWidth = 1, endWidth = 1;
  engine::Color startColor = engine::Color::white(), endColor = engine::Color::white();
  bool useWorldSpace = true;
  bool loop = false;

 private:
  void ReportIndex(int index) const;
  std::vector<engine::Vector3> positions_;
  mutable bool reported_ = false;
  Registration<LineRenderer> registration_;
};

}  // namespace render
