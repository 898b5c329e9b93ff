#include "platform/ui/RectTransform.h"

#include <cstring>

#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UISystem.h"

namespace ui {

using engine::Vector2;
using engine::Vector3;

RectTransform* RectTransform::parentRect() const {
  engine::Transform* p = transform().parent();
  if (p != cachedParent_ || !cachedParentRect_) {
    cachedParent_ = p;
    cachedParentRect_ = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
  }
  return cachedParentRect_.get();
}

bool RectTransform::IsCanvasRoot() const {
  if (parentRect()) return false;
  return GetComponent<Canvas>() != nullptr;
}

Canvas* RectTransform::canvas() const {
  for (const RectTransform* r = this; r; r = r->parentRect())
    if (Canvas* c = r->GetComponent<Canvas>()) return c;
  return nullptr;
}

Vector2 RectTransform::parentSize() const {
  if (RectTransform* p = parentRect()) return p->size();
  const engine::Screen& s = engine().screen();
  return {float(s.width), float(s.height)};
}

Vector2 RectTransform::size() const {
  if (RectTransform* p = parentRect()) {
    Vector2 ps = p->size();
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  }
  if (Canvas* c = GetComponent<Canvas>()) return c->size();
  Vector2 ps = parentSize();
  return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

engine::Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
  // The parent's rectangle is relative to its pivot; a parent without one counts as the
  // screen, pivoted at its bottom-left corner.
  Vector2 ps, pp;
  if (RectTransform* p = parentRect()) {
    ps = p->size();
    pp = p->pivot_;
  } else {
    ps = parentSize();
  }
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {(ax - pp.x) * ps.x, (ay - pp.y) * ps.y};
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 lp = transform().localPosition();
  if (lp.x != written_.x || lp.y != written_.y) {
    Vector2 ref = AnchorReference();
    return {lp.x - ref.x, lp.y - ref.y};
  }
  return anchoredPosition_;
}

void RectTransform::Reconcile() {
  if (IsCanvasRoot()) return;  // the canvas places itself
  Vector2 ref = AnchorReference();
  Vector3 lp = transform().localPosition();
  if (lp.x != written_.x || lp.y != written_.y) anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
  Vector2 want = ref + anchoredPosition_;
  if (lp.x != want.x || lp.y != want.y) transform().SetLocalPosition({want.x, want.y, lp.z});
  written_ = want;
}

void RectTransform::ReconcileChain() {
  if (RectTransform* p = parentRect()) p->ReconcileChain();
  else if (Canvas* c = GetComponent<Canvas>()) c->FitToScreen();
  Reconcile();
}

void RectTransform::MarkChanged() {
  if (system_) system_->MarkLayoutDirty();
}

void RectTransform::OnEnable() {
  if (UISystem* sys = UISystem::Of(engine())) sys->Register(this);
}

void RectTransform::OnDisable() {
  if (system_) system_->Unregister(this);
}

namespace {
// Bit for bit, so that setting what is already there is no change while a zero of the other
// sign still counts as one.
bool Same(Vector2 a, Vector2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

// Each setter takes in a pending direct move first, so that it is measured against the old
// rectangle, and marks the layout for a pass only when the value changes.
void RectTransform::SetAnchoredPosition(Vector2 v) {
  Reconcile();
  if (Same(anchoredPosition_, v)) return;
  anchoredPosition_ = v;
  Reconcile();
  // No other rectangle depends on where this one sits, so only a layout group that places it
  // has anything to redo.
  if (engine::Transform* p = transform().parent())
    if (auto* grid = p->gameObject().GetComponent<GridLayoutGroup>(); grid && grid->enabled()) MarkChanged();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }

void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Reconcile();
  if (Same(anchorMin_, min) && Same(anchorMax_, max)) return;
  anchorMin_ = min;
  anchorMax_ = max;
  MarkChanged();
  Reconcile();
}

void RectTransform::SetPivot(Vector2 v) {
  Reconcile();
  if (Same(pivot_, v)) return;
  pivot_ = v;
  MarkChanged();
  Reconcile();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Reconcile();
  if (Same(sizeDelta_, v)) return;
  sizeDelta_ = v;
  MarkChanged();
  Reconcile();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  Vector2 ps = parentSize();
  Vector2 d = sizeDelta_;
  if (axis == Axis::Horizontal) d.x = s - ps.x * (anchorMax_.x - anchorMin_.x);
  else d.y = s - ps.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(d);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) {
  ReconcileChain();
  engine::Rect r = rect();
  engine::Matrix4x4 m = transform().localToWorldMatrix();
  out[0] = m.MultiplyPoint3x4({r.x, r.y, 0});
  out[1] = m.MultiplyPoint3x4({r.x, r.y + r.height, 0});
  out[2] = m.MultiplyPoint3x4({r.x + r.width, r.y + r.height, 0});
  out[3] = m.MultiplyPoint3x4({r.x + r.width, r.y, 0});
}

engine::Rect RectTransform::screenRect() {
  Vector3 c[4];
  GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::fmin(x0, c[i].x);
    x1 = std::fmax(x1, c[i].x);
    y0 = std::fmin(y0, c[i].y);
    y1 = std::fmax(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ScreenPointToLocal(Vector2 p, Vector2& local) {
  return ScreenPointToLocal(p, transform().localToWorldMatrix(), local);
}

bool RectTransform::ScreenPointToLocal(Vector2 p, const engine::Matrix4x4& m, Vector2& local) {
  // Only the plane of the screen matters, so the 2 x 2 part is inverted: a zero depth scale
  // (a flattened node) must not make the mapping singular.
  float a = m.m[0][0], b = m.m[1][0], c = m.m[0][1], d = m.m[1][1];
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return false;
  float x = p.x - m.m[3][0], y = p.y - m.m[3][1];
  local = {(d * x - b * y) / det, (-c * x + a * y) / det};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 p, const engine::Matrix4x4& world) const {
  Vector2 local;
  return ScreenPointToLocal(p, world, local) && rect().Contains(local);
}

bool RectTransform::ContainsScreenPoint(Vector2 p) {
  Vector2 local;
  return ScreenPointToLocal(p, local) && rect().Contains(local);
}

}  // namespace ui
