/*
 * Dresses a map node for one of three chapter states. Initialize first puts every part back to a
 * common unlocked, idle look and then lets the state add its differences, so a node can be reused
 * in any order of states. A press on the current chapter travels through OnChapterButtonClicked to
 * whoever listens to OnChapterSelected.
 */
#include "ui/ChapterNode.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/ChapterNodeConfig.h"

namespace {
void SetSprite(ui::Image* image, const std::string& sprite, bool nativeSize) {
  if (!image) return;
  image->sprite = sprite;
  // An empty sprite name has no picture to take a size from, so the present size is kept.
  if (nativeSize && !sprite.empty()) image->SetNativeSize();
}
void SetColor(ui::Text* text, engine::Color c) {
  if (text) text->color = c;
}
void Show(engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void ChapterNode::Initialize(ChapterState state, int number, int currentLevelNumber, int totalLevels) {
  state_ = state;
  chapterNumber = number;
  // `number` counts from zero, so chapter 0 is labelled "1".
  if (indexLabel) indexLabel->SetText(std::to_string(number + 1));
  // A node may be initialized again when the map is refilled; it never keeps an old press.
  if (button && clickListener_) button->onClick.RemoveListener(clickListener_);
  // Zero marks that no listener is held, which keeps a later Initialize from removing the same id
  // twice.
  clickListener_ = 0;
  // Nodes without a config share this one default look.
  static const ChapterNodeConfig kDefaultLook;
  const ChapterNodeConfig& look = config ? *config : kDefaultLook;

  // The unlocked look is applied even to a locked node, so one that was locked before and is now
  // completed loses its locked colours and sprites.
  SetSprite(titleBg, look.unlockedTitleBg, true);
  SetSprite(outline, look.unlockedOutline, false);
  SetColor(indexLabel, look.unlockedColor);
  SetColor(titleLabel, look.unlockedColor);
  clickType = look.GetClickAdioType(state);
  float s = look.GetChapterScale(state);
  transform().SetLocalScale({s, s, 0});
  if (chapterImage) chapterImage->sprite = look.GetChapterSprite(state, number);

  Show(progressBar, false);
  Show(fadeEffect, false);
  titleFloatAnimation.Pause();
  // Pausing alone would leave the title wherever its float had reached; rewinding takes the
  // animation back to its start.
  titleFloatAnimation.Rewind();

  switch (state) {
    case ChapterState::Current:
      Show(progressBar, true);
      Show(fadeEffect, true);
      // Only the current chapter gets a listener, so pressing a node in another state selects
      // nothing.
      if (button) clickListener_ = button->onClick.AddListener([this] { OnChapterButtonClicked(); });
      // The level being played isn't counted as done: level 3 of 10 shows "2/10" and a fill of
      // 0.2.
      UpdateProgressFiller(currentLevelNumber - 1, totalLevels);
      titleFloatAnimation.Restart();
      break;
    case ChapterState::Locked:
      SetSprite(titleBg, look.lockedTitleBg, true);
      SetSprite(outline, look.lockedOutline, false);
      SetColor(indexLabel, look.lockedColor);
      SetColor(titleLabel, look.lockedColor);
      break;
    // A completed chapter needs nothing beyond the common look set above.
    case ChapterState::Completed:
      break;
  }
}

void ChapterNode::UpdateProgressFiller(int done, int total) {
  // A chapter of no levels shows an empty bar rather than a fill of 0/0.
  if (progressFiller) progressFiller->SetFillAmount(total > 0 ? float(done) / float(total) : 0.0f);
  if (progressLabel) progressLabel->SetText(std::to_string(done) + "/" + std::to_string(total));
}

// Passes the node itself, so a listener can read its Index() to tell which chapter was chosen.
void ChapterNode::OnChapterButtonClicked() { OnChapterSelected.Invoke(this); }
