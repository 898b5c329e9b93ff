/*
 * Builds tweens that drive one value of a widget to a given end. Each function wraps the value in
 * a getter and a setter holding a plain pointer to the widget, hands them to the tween library and
 * names the widget as the tween's target; floats and vectors share two helpers, colour does the
 * same by hand. Where the widget offers a setter method, the tween writes through it.
 */
#include "platform/ui/UITweens.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ui {

namespace {
// The engine is taken from the target, so a caller passes only the widget.
tween::Tween Float(engine::Component& target, std::function<float()> get, std::function<void(float)> set, float to,
                   float d) {
  tween::Tween t = tween::To(target.engine(), std::move(get), std::move(set), to, d);
  t.SetTarget(&target);
  return t;
}
tween::Tween Vec2(engine::Component& target, std::function<engine::Vector2()> get,
                  std::function<void(engine::Vector2)> set, engine::Vector2 to, float d) {
  tween::Tween t = tween::To(target.engine(), std::move(get), std::move(set), to, d);
  t.SetTarget(&target);
  return t;
}
}  // namespace

tween::Tween FadeTo(Graphic& g, float a, float d) {
  Graphic* p = &g;
  return Float(g, [p] { return p->color.a; }, [p](float v) { p->color.a = v; }, a, d);
}

// Clamped at each write: an end alpha of 1.5 leaves the group at 1. The Graphic overload stores
// what it is given.
tween::Tween FadeTo(CanvasGroup& g, float a, float d) {
  CanvasGroup* p = &g;
  return Float(g, [p] { return p->alpha; }, [p](float v) { p->alpha = engine::Mathf::Clamp01(v); }, a, d);
}

tween::Tween ColorTo(Graphic& g, engine::Color c, float d) {
  Graphic* p = &g;
  tween::Tween t = tween::To(g.engine(), std::function<engine::Color()>([p] { return p->color; }),
                             [p](engine::Color v) { p->color = v; }, c, d);
  t.SetTarget(&g);
  return t;
}

tween::Tween FillTo(Image& image, float f, float d) {
  Image* p = &image;
  return Float(image, [p] { return p->fillAmount(); }, [p](float v) { p->SetFillAmount(v); }, f, d);
}

tween::Tween AnchorMoveTo(RectTransform& r, engine::Vector2 to, float d) {
  RectTransform* p = &r;
  return Vec2(r, [p] { return p->anchoredPosition(); }, [p](engine::Vector2 v) { p->SetAnchoredPosition(v); }, to, d);
}

// Only x is driven. The y is read afresh at each write, so an AnchorMoveYTo running on the same
// rectangle keeps its progress.
tween::Tween AnchorMoveXTo(RectTransform& r, float x, float d) {
  RectTransform* p = &r;
  return Float(
      r, [p] { return p->anchoredPosition().x; },
      [p](float v) { p->SetAnchoredPosition({v, p->anchoredPosition().y}); }, x, d);
}

tween::Tween AnchorMoveYTo(RectTransform& r, float y, float d) {
  RectTransform* p = &r;
  return Float(
      r, [p] { return p->anchoredPosition().y; },
      [p](float v) { p->SetAnchoredPosition({p->anchoredPosition().x, v}); }, y, d);
}

tween::Tween SizeTo(RectTransform& r, engine::Vector2 to, float d) {
  RectTransform* p = &r;
  return Vec2(r, [p] { return p->sizeDelta(); }, [p](engine::Vector2 v) { p->SetSizeDelta(v); }, to, d);
}

}  // namespace ui
