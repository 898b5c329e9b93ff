#pragma once
// The layout rectangle of a user-interface object, kept alongside its engine Transform.
// Anchors (fractions of the parent's rectangle), pivot, anchored position and size delta
// place it in its parent; the Transform carries the result (its local position is written
// from the anchored position), so rotation, scale and world positions are the Transform's.
// Moving the Transform directly (a world-position tween, a layout that places by world
// position) is picked up: the anchored position follows.
//
// Under a screen-space canvas, world units are screen pixels (origin bottom-left).
//
// While active it is registered with the UISystem, which lays the interface out only on a
// frame when something it depends on changed: its setters, appearing and disappearing, and
// what the system itself watches (direct moves of the Transform, a new parent, the screen).

#include "platform/engine/Engine.h"

namespace ui {

class Canvas;
class UISystem;

class RectTransform final : public engine::Component {
 public:
  using Vector2 = engine::Vector2;
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  // Position of the pivot relative to the anchors' reference point, in the parent's units.
  Vector2 anchoredPosition() const;

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // Makes the rectangle `size` long on that axis under the present anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Size of the rectangle in its own units, and the rectangle relative to its pivot.
  Vector2 size() const;
  engine::Rect rect() const;
  Vector2 parentSize() const;
  RectTransform* parentRect() const;
  // The canvas this rectangle belongs to (its own or its nearest ancestor's), or null.
  Canvas* canvas() const;

  // Rotation and scale live on the Transform; these forward for convenience.
  engine::Vector3 localScale() const { return transform().localScale(); }
  void SetLocalScale(engine::Vector3 s) { transform().SetLocalScale(s); }
  engine::Vector3 localEulerAngles() const { return transform().localEulerAngles(); }
  void SetLocalEulerAngles(engine::Vector3 e) { transform().SetLocalEulerAngles(e); }

  // Corners in world space (screen pixels under a canvas): bottom-left, top-left, top-right,
  // bottom-right. The chain of parents is brought up to date first.
  void GetWorldCorners(engine::Vector3 out[4]);
  // Bounding rectangle of the corners on the screen.
  engine::Rect screenRect();
  // True when the screen point falls inside the (possibly rotated or scaled) rectangle.
  bool ContainsScreenPoint(Vector2 p);
  // Maps a screen point into the rectangle's local units; false when the mapping is singular.
  bool ScreenPointToLocal(Vector2 p, Vector2& local);
  // The same with the world matrix already known (the hit test walks the tree with it).
  bool ContainsScreenPoint(Vector2 p, const engine::Matrix4x4& world) const;
  static bool ScreenPointToLocal(Vector2 p, const engine::Matrix4x4& world, Vector2& local);

  // Writes the anchored position into the Transform's local position (after taking in any
  // direct move of the Transform). The layout pass calls it top-down every frame.
  void Reconcile();
  // Reconciles every ancestor first, then this one.
  void ReconcileChain();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  void MarkChanged();
  Vector2 AnchorReference() const;
  bool IsCanvasRoot() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_{};
  Vector2 written_{};  // the local position last written to the Transform
  mutable engine::Transform* cachedParent_ = nullptr;
  mutable engine::Ref<RectTransform> cachedParentRect_;
  // Kept by the UISystem while registered: where it sits in the system's list, and what the
  // last layout pass saw of it.
  UISystem* system_ = nullptr;
  size_t registryIndex_ = 0;
  uint64_t laidOutPass_ = 0;
  engine::Transform* laidOutParent_ = nullptr;
  bool laidOutAsRoot_ = false;
};

}  // namespace ui
