#pragma once
// One chapter on the level map: its number, picture, title, outline, scale and, for the
// player's own chapter, the progress bar, the fade effect, the floating title and the press
// that starts the level. LevelsDisplay initializes every node from the saved progress and
// listens to the current one's OnChapterSelected.

#include "core/Enums.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIEvent.h"

class ChapterNodeConfig;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class ChapterNode final : public engine::Component {
 public:
  engine::Event<ChapterNode*> OnChapterSelected;
  const ChapterNodeConfig* config = nullptr;
  int chapterNumber = 0;
  int Index() const { return chapterNumber; }

  ui::Button* button = nullptr;
  ui::Image* titleBg = nullptr;
  ui::Image* chapterImage = nullptr;
  ui::Image* outline = nullptr;
  ui::Text* titleLabel = nullptr;
  ui::Text* indexLabel = nullptr;
  ui::Image* progressFiller = nullptr;
  ui::Text* progressLabel = nullptr;
  engine::Ref<engine::GameObject> fadeEffect;
  engine::Ref<engine::GameObject> progressBar;
  // The title's looping float, made by the builder; paused unless this is the current chapter.
  tween::Tween titleFloatAnimation;
  // The click sound the node's press plays (menu audio plays it by type).
  ClickType clickType = ClickType::ShopPanalChanger;

  void Initialize(ChapterState state, int chapterNumber, int currentLevelNumber, int totalLevels);
  // Shows `done` of `total` levels of the chapter as a fill fraction and as "done/total".
  void UpdateProgressFiller(int done, int total);
  void OnChapterButtonClicked();

  ChapterState state() const { return state_; }

 private:
  ChapterState state_ = ChapterState::Locked;
  ui::ListenerId clickListener_ = 0;
};
