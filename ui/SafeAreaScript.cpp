/*
 * Divides the safe rectangle's corners by the screen size: on a 2000-high screen, a safe area from
 * y 100 with height 1800 gives vertical anchors 0.05 and 0.95.
 */
#include "ui/SafeAreaScript.h"

#include "platform/ui/RectTransform.h"

void SafeAreaScript::Awake() {
  auto* rt = GetComponent<ui::RectTransform>();
  if (!rt) return;
  rectTransform = engine::Ref<ui::RectTransform>(rt);
  const engine::Screen& s = engine().screen();
  // A zero size would make the divisions below meaningless, so the authored anchors stay.
  if (s.width <= 0 || s.height <= 0) return;
  safeArea = s.safeArea;
  float w = float(s.width), h = float(s.height);
  minAnchor = {safeArea.x / w, safeArea.y / h};
  maxAnchor = {(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h};
  rt->SetAnchors(minAnchor, maxAnchor);
}
