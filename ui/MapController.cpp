/*
 * Lays out the links from reusable children and slides the map with a tween.
 * DrawChapterLinesAndLocks tops up both containers, places child k of each between nodes k and k +
 * 1, then hides the leftovers, so a repeated call moves the same objects again. FocusOnChapter
 * needs no drawing first; it uses chapterNodes only to check its index. Update runs one drawing
 * for each time forceRedrawLines is set.
 */
#include "ui/MapController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace {
// Adds copies of `prefab` under `parent` until it holds `count` children.
void FillTo(engine::Engine& e, const engine::Prefab& prefab, engine::GameObject* parent, int count) {
  if (!parent || !prefab) return;
  while (parent->transform().childCount() < count) e.Instantiate(prefab, &parent->transform());
}
// Gives null for a missing parent, an index past the last child or a child without a
// RectTransform; the drawing loop then skips that link.
ui::RectTransform* RectChild(engine::GameObject* parent, int i) {
  if (!parent || i >= parent->transform().childCount()) return nullptr;
  return parent->transform().GetChild(i)->gameObject().GetComponent<ui::RectTransform>();
}
std::string LinkName(const char* what, int k) {
  return std::string(what) + ": " + std::to_string(k) + " => " + std::to_string(k + 1);
}
}  // namespace

void MapController::DrawChapterLinesAndLocks(int currentChapter) {
  // There is one link fewer than there are nodes: 5 nodes give 4. An empty list gives -1, so the
  // loop does not run and the hiding pass below starts from 0.
  const int n = int(chapterNodes.size()) - 1;
  engine::GameObject* lines = lineContainer.get();
  engine::GameObject* locks = lockContainer.get();
  FillTo(engine(), lineTemplate, lines, n);
  FillTo(engine(), lockTemplate, locks, n);
  for (int k = 0; k < n; ++k) {
    ui::RectTransform* line = RectChild(lines, k);
    ui::RectTransform* lock = RectChild(locks, k);
    if (!line || !lock || !chapterNodes[size_t(k)] || !chapterNodes[size_t(k) + 1]) continue;
    line->gameObject().SetActive(true);
    lock->gameObject().SetActive(true);
    line->gameObject().name = LinkName("line", k);
    lock->gameObject().name = LinkName("lock", k);
    engine::Vector3 p3 = chapterNodes[size_t(k)]->transform().position();
    engine::Vector3 q3 = chapterNodes[size_t(k) + 1]->transform().position();
    engine::Vector3 mid{(p3.x + q3.x) / 2, (p3.y + q3.y) / 2, 0};
    line->transform().SetPosition(mid);
    lock->transform().SetPosition(mid);
    float dx = q3.x - p3.x, dy = q3.y - p3.y;
    float length = std::sqrt(dx * dx + dy * dy);
    // The factor turns radians into degrees. Nodes at (0, 0) and (3, 4) give midpoint (1.5, 2),
    // length 5 and an angle of about 53.1.
    float angle = length < 0.00001f ? 0.0f : std::atan2(dy, dx) * 57.29577951308232f;
    line->transform().SetLocalEulerAngles({0, 0, angle});
    line->SetSizeDelta({length, line->sizeDelta().y});
    // With 5 nodes and currentChapter 2, locks 0 and 1 go off while 2 and 3 stay on.
    lock->gameObject().SetActive(k >= currentChapter);
  }
  for (engine::GameObject* parent : {lines, locks}) {
    if (!parent) continue;
    for (int i = std::max(n, 0); i < parent->transform().childCount(); ++i)
      parent->transform().GetChild(i)->gameObject().SetActive(false);
  }
}

void MapController::FocusOnChapter(int chapterIndex) {
  if (chapterIndex < 0 || chapterIndex >= int(chapterNodes.size()) || focusTargets.empty()) return;
  engine::GameObject* moving = content.get();
  if (!moving) return;
  if (engine::GameObject* blocker = touchBlocker.get()) blocker->SetActive(true);
  engine::Transform* marker = focusTargets[size_t(std::min(chapterIndex, int(focusTargets.size()) - 1))];
  if (!marker) return;
  engine::Vector3 target = marker->position();
  // The callback holds this copy and not the component, so it does not need the component alive
  // when the slide ends, 0.75 s from now (0.25 delay plus 0.5 movement).
  engine::Ref<engine::GameObject> blocker = touchBlocker;
  tween::MoveTo(moving->transform(), target, 0.5f)
      .SetDelay(0.25f)
      .SetEase(tween::Ease::Linear)
      .OnComplete([blocker] {
        if (engine::GameObject* b = blocker.get()) b->SetActive(false);
      });
}

void MapController::Update() {
  if (!forceRedrawLines) return;
  forceRedrawLines = false;
  DrawChapterLinesAndLocks(0);
}
