/*
 * Turns the saved progress into node states. Initialize reads the chapter and level, hands each
 * node its state and listens to the current node alone; a click there goes through
 * OnChapterBtnClicked to the menu's StartGame. Show relies on the chapter number that Initialize
 * stored.
 */
#include "ui/LevelsDisplay.h"

#include "game/flow/GameDataScriptable.h"
#include "ui/ChapterNode.h"
#include "ui/MainMenu.h"
#include "ui/MapController.h"

void LevelsDisplay::Initialize(MainMenu* menu) {
  manager = menu;
  GameDataScriptable* data = menu ? menu->gameDataScriptable : nullptr;
  if (!data) return;
  currentChapter = data->GetChapterNumber();
  currentLevelInChapter = data->GetLevelNumberInCurrentChapter();
  levelsInCurrentChapter = data->GetLevelsInCurrentChapter(currentChapter);
  // Dropping the earlier connection keeps a second Initialize from starting the level twice on one
  // click.
  if (connectedNode_) connectedNode_->OnChapterSelected.Remove(connection_);
  connectedNode_ = nullptr;
  const int count = int(chapterNodes.size());
  // For the last chapter, level 130 with a stored count of 20 gives (130 + 99) / 100 * 100 = 200,
  // while level 100 gives exactly 100.
  for (int i = 0; i < count; ++i) {
    // Past the end of the last chapter the count grows in hundreds, so the bar never overflows.
    if (i == count - 1 && levelsInCurrentChapter < currentLevelInChapter)
      levelsInCurrentChapter = (currentLevelInChapter + 99) / 100 * 100;
    ChapterNode* node = chapterNodes[size_t(i)];
    if (!node) continue;
    // With currentChapter 2, nodes 0 and 1 are completed, 2 is current and the rest are locked.
    ChapterState state = i > currentChapter    ? ChapterState::Locked
                         : i == currentChapter ? ChapterState::Current
                                               : ChapterState::Completed;
    node->Initialize(state, i, currentLevelInChapter, levelsInCurrentChapter);
    if (state == ChapterState::Current) {
      connectedNode_ = node;
      connection_ = node->OnChapterSelected.Add([this](ChapterNode* n) { OnChapterBtnClicked(n); });
    }
  }
  if (mapController) mapController->DrawChapterLinesAndLocks(currentChapter);
}

void LevelsDisplay::Show() {
  if (engine::GameObject* p = panel.get()) p->SetActive(true);
  if (mapController) mapController->FocusOnChapter(currentChapter);
}

void LevelsDisplay::Hide() {
  if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

void LevelsDisplay::OnChapterBtnClicked(ChapterNode*) {
  if (manager) manager->StartGame(true);
}
