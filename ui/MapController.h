#pragma once
// The level map's links and camera: draws a line between each pair of neighbouring chapter
// nodes with a lock on every link from the current chapter onward, and slides the map's
// content so that a chapter is in view, holding a touch blocker up while it slides.
// LevelsDisplay calls it when it fills and shows the map.

#include <vector>

#include "platform/engine/Engine.h"

namespace ui {
class RectTransform;
}

class MapController final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> content;
  engine::Prefab lineTemplate;
  engine::Prefab lockTemplate;
  engine::Ref<engine::GameObject> lineContainer;
  engine::Ref<engine::GameObject> lockContainer;
  std::vector<ui::RectTransform*> chapterNodes;  // in chapter order
  engine::Ref<engine::GameObject> touchBlocker;
  // Markers (outside `content`) of where `content` goes to bring chapter i into view; the last
  // one serves every later chapter.
  std::vector<engine::Transform*> focusTargets;
  // Set by a designer to redraw the links once, as for chapter 0; cleared when done.
  bool forceRedrawLines = false;

  void DrawChapterLinesAndLocks(int currentChapter);
  void FocusOnChapter(int chapterIndex);

  void Update() override;
};
