#pragma once
// The shared look of the level map's chapter nodes: label colours, scales, outline and title
// sprites, chapter pictures and click sounds, for locked and unlocked chapters. One data asset
// that every ChapterNode reads; the menu scene's builder fills it.

#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/engine/Math.h"

class ChapterNodeConfig {
 public:
  engine::Color lockedColor{0.5f, 0.5f, 0.5f, 1};
  engine::Color unlockedColor{1, 0.92156863f, 0.015686275f, 1};
  std::string lockedOutline, unlockedOutline;
  float unlockedScale = 1;
  float lockedScale = 0.7f;
  std::string lockedTitleBg, unlockedTitleBg;
  std::vector<std::string> lockedChapterSprites, unlockedChapterSprites;
  ClickType lockedClickType = ClickType::ShopPanalChanger;
  ClickType unlockedClickType = ClickType::PlayBtn;

  // Only the player's own chapter sounds like a play button.
  ClickType GetClickAdioType(ChapterState state) const {
    return state == ChapterState::Current ? unlockedClickType : lockedClickType;
  }
  // Only the player's own chapter stands at full size.
  float GetChapterScale(ChapterState state) const {
    return state == ChapterState::Current ? unlockedScale : lockedScale;
  }
  // The chapter's picture: the locked one for chapters ahead, else the unlocked one; empty
  // (no picture) when the list has none for `index`.
  std::string GetChapterSprite(ChapterState state, int index) const {
    const auto& sprites = state == ChapterState::Locked ? lockedChapterSprites : unlockedChapterSprites;
    if (index < 0 || size_t(index) >= sprites.size()) return {};
    return sprites[size_t(index)];
  }
};
