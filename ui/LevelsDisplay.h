#pragma once
// The level map screen: fills every chapter node from the saved progress (completed, current
// or locked, with the current chapter's level count), lets only the current node start the
// level, and shows or hides the map. MainMenu initializes it at start and switches to it.

#include <vector>

#include "platform/engine/Engine.h"

class ChapterNode;
class MainMenu;
class MapController;

class LevelsDisplay final : public engine::Component {
 public:
  MapController* mapController = nullptr;
  std::vector<ChapterNode*> chapterNodes;  // in chapter order
  engine::Ref<engine::GameObject> panel;
  MainMenu* manager = nullptr;
  int currentChapter = 0;
  int currentLevelInChapter = 0;
  int levelsInCurrentChapter = 0;

  void Initialize(MainMenu* manager);
  void Show();
  void Hide();
  void OnChapterBtnClicked(ChapterNode* node);

 private:
  ChapterNode* connectedNode_ = nullptr;
  int connection_ = 0;
};
