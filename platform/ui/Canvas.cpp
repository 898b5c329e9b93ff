/*
 * Works out how a canvas maps to the screen and what the groups above a widget allow. The scale
 * factor feeds both the canvas size and the transform that FitToScreen writes; the group walk
 * feeds a graphic's alpha and a widget's interactable state. These results are computed afresh on
 * each call, so a changed scaler, group or screen counts from the next one.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

namespace ui {

float Canvas::scaleFactor() const {
  if (auto* s = GetComponent<CanvasScaler>(); s && s->enabled()) return s->ComputeScaleFactor(engine().screen());
  return 1;
}

// A 1920 by 1080 screen at factor 1.5 gives 1280 by 720 units.
engine::Vector2 Canvas::size() const {
  const engine::Screen& s = engine().screen();
  float f = scaleFactor();
  return {float(s.width) / f, float(s.height) / f};
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas does not find itself.
  for (engine::Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::FitToScreen() {
  if (!isRootCanvas()) return;
  const engine::Screen& s = engine().screen();
  float f = scaleFactor();
  engine::Transform& t = transform();
  engine::Vector3 centre{float(s.width) * 0.5f, float(s.height) * 0.5f, 0};
  // Position and pivot belong together: the rectangle is centred on the screen only with its pivot
  // in the middle. Each value is written only when it differs.
  if (t.position() != centre) t.SetPosition(centre);
  if (t.localScale() != engine::Vector3{f, f, 1}) t.SetLocalScale({f, f, 1});
  if (auto* rt = GetComponent<RectTransform>(); rt && rt->pivot() != engine::Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
}

void Canvas::OnEnable() {
  if (auto* sys = UISystem::Of(engine())) sys->Register(this);
}

void Canvas::OnDisable() {
  if (auto* sys = UISystem::Of(engine())) sys->Unregister(this);
}

float CanvasScaler::ComputeScaleFactor(const engine::Screen& screen) const {
  // A factor of zero or less falls back to 1, as size() divides by the result.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.width <= 0 || screen.height <= 0) return 1;
  float lw = std::log2(float(screen.width) / referenceResolution.x);
  float lh = std::log2(float(screen.height) / referenceResolution.y);
  float m = engine::Mathf::Clamp01(matchWidthOrHeight);
  // Blending logarithms multiplies the ratios: at 3840 by 1080 against 1920 by 1080, lw is 1 and
  // lh is 0, so a match of 0.5 gives about 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

GroupState EffectiveGroupState(const engine::GameObject& obj) {
  GroupState s;
  for (const engine::Transform* t = &obj.transform(); t; t = t->parent()) {
    for (auto& c : t->gameObject().components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      // A disabled group is skipped whole, its ignoreParentGroups included.
      if (!g || !g->enabled() || g->destroyRequested()) continue;
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      // Tested after the group's own values are applied: it cuts off what is above, not itself.
      if (g->ignoreParentGroups) return s;
    }
  }
  return s;
}

float Graphic::renderedAlpha() const { return color.a * EffectiveGroupState(gameObject()).alpha; }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

bool Selectable::IsInteractable() const {
  return isActiveAndEnabled() && interactable && EffectiveGroupState(gameObject()).interactable;
}

void SafeArea::Apply() {
  auto* rt = GetComponent<RectTransform>();
  const engine::Screen& s = engine().screen();
  if (!rt || s.width <= 0 || s.height <= 0) return;
  const engine::Rect& a = s.safeArea;
  float w = float(s.width), h = float(s.height);
  // Anchors are fractions, so the parent should span the screen. With height 2000, a safe area
  // from 100 to 1900 gives 0.05 and 0.95.
  rt->SetAnchors({a.x / w, a.y / h}, {(a.x + a.width) / w, (a.y + a.height) / h});
}

}  // namespace ui
