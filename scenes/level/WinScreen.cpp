/*
 * Builds the hidden win screen: first the texts, chest and buttons, then the multiplier scroller,
 * then the reward box. GameManager receives pointers to the parts it shows or changes, and the
 * scroller and reward box also go back to the caller through ControllerSceneHandles. The reward
 * box script sits on the win panel itself, while the scroller script sits on its own bar below it.
 * Reward lists come from the game's content and sounds from the shared level set.
 */
#include "scenes/level/LevelParts.h"

#include "game/flow/GameManager.h"
#include "game/flow/RewardsScrollerScript.h"
#include "game/flow/WinScreenRewardsScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "scenes/GameContext.h"
#include "scenes/kit/BuildKit.h"

namespace scenes::level {

using engine::GameObject;

namespace {

// The win screen's reward box: chest fill, pop-up, and the rewards in the order they are given.
WinScreenRewardsScript& BuildRewardBox(engine::Engine& e, GameObject& win, GameManager& gm, GameDataScriptable* data) {
  // The script shares the panel with the "Win Screen" animator, whose entrance starts the box.
  auto& box = win.AddComponent<WinScreenRewardsScript>();
  box.gameManager = &gm;
  box.gameDataScriptable = data;
  ui::Image& filler = Image(e, "BoxFiller", win);
  filler.type = ui::Image::Type::Filled;
  filler.fillMethod = ui::Image::FillMethod::Horizontal;
  // The bar starts empty and shows the chest's progress by width: a fill of 0.5 would cover half
  // of it.
  filler.SetFillAmount(0);
  filler.color = {0.98f, 0.78f, 0.20f, 1};  // the chest's gold, not a white bar
  box.BoxFiller = &filler;
  // The pop-up is hidden separately from the win panel, so showing the win screen does not open
  // it.
  GameObject& pop = kit::Panel(e, "RewardsPopUp", win, false, {0, 0, 0, 0.85f});
  box.RewardsPopUp = &pop;
  box.RewardsToShowImage = &Image(e, "RewardsToShowImage", pop);
  box.RewardsToShowText = &Label(e, "RewardsToShowText", pop);
  box.ClaimRewardButton = &Button(e, "ClaimRewardButton", pop);
  box.ClaimNoThanks = &Button(e, "ClaimNoThanks", pop);
  box.audioSrc = &win.AddComponent<audio::AudioSource>();
  box.fillSfx = Sounds().fill;
  box.AllRewardsList = ContentOf(e).rewards.winBox;
  box.ExtraRewardsList = ContentOf(e).rewards.winBoxExtra;
  return box;
}

// The script, the animator and the tick sound's source all sit on the bar, and the needle is a
// plain child image.
RewardsScrollerScript& BuildScroller(engine::Engine& e, GameObject& win, GameManager& gm) {
  ui::RectTransform& bar = Rect(e, "MultiplierScroller", win);
  GameObject& sweep = bar.gameObject();
  auto& s = sweep.AddComponent<RewardsScrollerScript>();
  s.gameManager = &gm;
  Image(e, "Needle", sweep);
  s.ScrollerAnimator = &AddAnimator(sweep, "Multiplier Needle");
  // These are pointers to the script's fields, so the loop can fill them in. Both arrays must run
  // from 2x to 5x, because the position in the array decides which name is looked up.
  engine::Ref<ui::Text>* labels[] = {&s.MultiValueText2x, &s.MultiValueText3x, &s.MultiValueText4x, &s.MultiValueText5x};
  engine::Ref<ui::Text>* amounts[] = {&s.ClaimBtnValueText2x, &s.ClaimBtnValueText3x, &s.ClaimBtnValueText4x,
                                      &s.ClaimBtnValueText5x};
  for (int i = 0; i < 4; ++i) {
    // The multiplier is the index plus 2: index 0 gives "MultiValueText2x" and
    // "ClaimBtnValueText2x", and index 3 gives the 5x pair.
    std::string n = std::to_string(i + 2);
    *labels[i] = &Label(e, "MultiValueText" + n + "x", sweep);
    *amounts[i] = &Label(e, "ClaimBtnValueText" + n + "x", sweep);
  }
  s.audioSrc = &sweep.AddComponent<audio::AudioSource>();
  s.tickSfx = Sounds().tick;
  return s;
}

}  // namespace

void BuildWinScreen(engine::Engine& e, GameObject& canvas, GameManager& gm, ControllerSceneHandles& out,
                    GameDataScriptable* data) {
  auto& ui = gm.AllGameplayUiRefrences;
  GameObject& win = kit::Panel(e, "WinScreen", canvas, false, {0.05f, 0.1f, 0.2f, 0.9f});
  AddAnimator(win, "Win Screen");
  ui.WinScreen = &win;
  Label(e, "WinTitle", win);
  ui.TotalHeadShotsText = &Label(e, "TotalHeadShotsText", win);
  ui.TotalKillsRewardsText = &Label(e, "TotalKillsRewardsText", win);
  ui.SpecialIconImage = &Image(e, "SpecialIconImage", win);
  ui.SpecialIconImage->sprite = "HeadshotIcon";  // a badge until the level says which bonus it was
  ui.SpecialText = &Label(e, "SpecialText", win);
  // Only the sprite names are stored here; the icon itself keeps "HeadshotIcon" until it is
  // changed.
  ui.BonusTargetSprite = "BonusTarget";
  ui.BonusChickenSprite = "BonusChicken";
  ui::Image& chestImage = Image(e, "ChestBox", win);
  chestImage.sprite = "ChestBox";
  GameObject& chest = chestImage.gameObject();
  // The lid is a child of the chest, so it follows the chest when that moves. The animator goes on
  // the chest, and no pointer to the lid is kept.
  Image(e, "Lid", chest).sprite = "ChestLid";
  ui.ChestBoxAnimator = &AddAnimator(chest, "Chest");
  GameObject& coins = Image(e, "CoinAnimation", win).gameObject();
  coins.SetActive(false);
  ui.CoinAnimation = &coins;
  ui.BtnWinNext = &Button(e, "BtnWinNext", win);
  ui.BtnWinClaimNext = &Button(e, "BtnWinClaimNext", win);
  out.scroller = &BuildScroller(e, win, gm);
  // GameManager and the caller share this one scroller.
  gm.rewardsScrollerScript = out.scroller;
  // Built last, so the box's parts are added to the panel after the buttons and the scroller.
  out.rewardBox = &BuildRewardBox(e, win, gm, data);
}

}  // namespace scenes::level
