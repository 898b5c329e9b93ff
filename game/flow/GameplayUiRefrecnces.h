#pragma once
// The screen elements of a level that GameManager switches and fills: tutorial prompts, the
// arrow counter, the pause screen with its developer controls, the level label, the win and
// lose screens and the character profile. Set by the Controller scene's builder.

#include <string>

#include "platform/engine/Engine.h"

namespace ui {
class Text;
class Image;
class Button;
class InputField;
}  // namespace ui
namespace anim {
class Animator;
}

struct GameplayUiRefrecnces {
  engine::Ref<engine::GameObject> TutorialSet1;
  engine::Ref<engine::GameObject> TutorialSet2;
  engine::Ref<engine::GameObject> TutorialSet3;
  engine::Ref<engine::GameObject> NumberOfArrowsBase;
  engine::Ref<ui::Text> NumberOfArrowsText;
  engine::Ref<ui::Image> NumberOfArrowsFill;
  engine::Ref<engine::GameObject> InfinteAmmoIcon;
  engine::Ref<ui::Text> TotalKillsRewardsText;
  engine::Ref<ui::Text> TotalHeadShotsText;
  engine::Ref<ui::Button> PauseBtn;
  engine::Ref<engine::GameObject> PauseScreen;
  engine::Ref<ui::Button> PauseScreenResumeBtn;
  engine::Ref<ui::Button> PauseScreenHomeBtn;
  engine::Ref<ui::Button> PauseScreenTestNextLevelBtn;
  engine::Ref<ui::Button> PauseScreenTestPrevLevelBtn;
  engine::Ref<ui::Button> PauseScreenTestNewLevelBtn;
  engine::Ref<ui::InputField> PauseScreenCustomTestLevelInputField;
  engine::Ref<ui::Text> LevelNumberText;
  engine::Ref<engine::GameObject> WinScreen;
  engine::Ref<anim::Animator> ChestBoxAnimator;
  engine::Ref<ui::Button> BtnWinNext;
  engine::Ref<ui::Button> BtnWinClaimNext;
  engine::Ref<ui::Image> SpecialIconImage;
  engine::Ref<ui::Text> SpecialText;
  std::string BonusTargetSprite;
  std::string BonusChickenSprite;
  engine::Ref<engine::GameObject> CoinAnimation;
  engine::Ref<engine::GameObject> LoseScreen;
  engine::Ref<engine::GameObject> YouDiedTextObj;
  engine::Ref<engine::GameObject> OutOfArrowsTextObj;
  engine::Ref<ui::Button> BtnLoseNext;
  engine::Ref<ui::Button> BtnLoseRevive_ad;
  engine::Ref<ui::Button> BtnLoseRevive_free;
  engine::Ref<ui::Image> characterProfileImage;
  engine::Ref<ui::Text> characterProfileName;
};
