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
#include "scenes/kit/BuildKit.h"

namespace scenes::level {

using engine::GameObject;

namespace {

// The win screen's reward box: chest fill, pop-up, and the rewards in the order they are given.
WinScreenRewardsScript& BuildRewardBox(engine::Engine& e, GameObject& win, GameManager& gm, GameDataScriptable* data) {
  auto& box = win.AddComponent<WinScreenRewardsScript>();
  box.gameManager = &gm;
  box.gameDataScriptable = data;
  ui::Image& filler = ui::CreateImage(e, "BoxFiller", win, {-650, -250}, {240, 40});
  filler.type = ui::Image::Type::Filled;
  filler.fillMethod = ui::Image::FillMethod::Horizontal;
  filler.SetFillAmount(0);
  box.BoxFiller = &filler;
  GameObject& pop = kit::Panel(e, "RewardsPopUp", win, false, {0, 0, 0, 0.85f});
  box.RewardsPopUp = &pop;
  box.RewardsToShowImage = &ui::CreateImage(e, "RewardsToShowImage", pop, {0, 120}, {256, 256});
  box.RewardsToShowText = &kit::Label(e, "RewardsToShowText", pop, {0, -60});
  box.ClaimRewardButton = &kit::Button(e, "ClaimRewardButton", pop, {-200, -250}, "CLAIM");
  box.ClaimNoThanks = &kit::Button(e, "ClaimNoThanks", pop, {200, -250}, "NO THANKS");
  box.audioSrc = &win.AddComponent<audio::AudioSource>();
  box.fillSfx = Sounds().fill;
  using T = WinScreenRewardsType;
  box.AllRewardsList = {{"Ranger", T::Skin, "Skin1", 1, 0},
                        {"Fire Arrow", T::Arrow, "Arrow1", 1, 0},
                        {"Hunter Bow", T::Bow, "Bow1", 1, 0},
                        {"Coins", T::Coins, "Coins", 0, 2500},
                        {"Knight", T::Skin, "Skin2", 2, 0},
                        {"Long Bow", T::Bow, "Bow2", 2, 0}};
  box.ExtraRewardsList = {{"Coins", T::Coins, "Coins", 0, 1500}, {"Coins", T::Coins, "Coins", 0, 3000}};
  return box;
}

RewardsScrollerScript& BuildScroller(engine::Engine& e, GameObject& win, GameManager& gm) {
  ui::RectTransform& bar = ui::CreateRect(e, "MultiplierScroller", win, {0, -120}, {800, 80});
  GameObject& sweep = bar.gameObject();
  auto& s = sweep.AddComponent<RewardsScrollerScript>();
  s.gameManager = &gm;
  ui::CreateImage(e, "Needle", sweep, {-300, 0}, {12, 90});
  s.ScrollerAnimator = &AddAnimator(sweep, "Multiplier Needle");
  engine::Ref<ui::Text>* labels[] = {&s.MultiValueText2x, &s.MultiValueText3x, &s.MultiValueText4x, &s.MultiValueText5x};
  engine::Ref<ui::Text>* amounts[] = {&s.ClaimBtnValueText2x, &s.ClaimBtnValueText3x, &s.ClaimBtnValueText4x,
                                      &s.ClaimBtnValueText5x};
  for (int i = 0; i < 4; ++i) {
    std::string n = std::to_string(i + 2);
    *labels[i] = &kit::Label(e, ("MultiValueText" + n + "x").c_str(), sweep, {-300.0f + 200.0f * float(i), 60});
    *amounts[i] = &kit::Label(e, ("ClaimBtnValueText" + n + "x").c_str(), sweep, {0, -220});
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
  kit::Label(e, "WinTitle", win, {0, 400}, "LEVEL COMPLETE");
  ui.TotalHeadShotsText = &kit::Label(e, "TotalHeadShotsText", win, {-200, 250});
  ui.TotalKillsRewardsText = &kit::Label(e, "TotalKillsRewardsText", win, {200, 250});
  ui.SpecialIconImage = &ui::CreateImage(e, "SpecialIconImage", win, {-400, 250}, {96, 96});
  ui.SpecialText = &kit::Label(e, "SpecialText", win, {-200, 320}, "HEADSHOTS");
  ui.BonusTargetSprite = "BonusTarget";
  ui.BonusChickenSprite = "BonusChicken";
  GameObject& chest = ui::CreateImage(e, "ChestBox", win, {650, -250}, {200, 160}).gameObject();
  ui::CreateImage(e, "Lid", chest, {0, 80}, {200, 40});
  ui.ChestBoxAnimator = &AddAnimator(chest, "Chest");
  GameObject& coins = ui::CreateImage(e, "CoinAnimation", win, {0, 100}, {200, 200}).gameObject();
  coins.SetActive(false);
  ui.CoinAnimation = &coins;
  ui.BtnWinNext = &kit::Button(e, "BtnWinNext", win, {-250, -400}, "NEXT");
  ui.BtnWinClaimNext = &kit::Button(e, "BtnWinClaimNext", win, {250, -400}, "CLAIM");
  out.scroller = &BuildScroller(e, win, gm);
  gm.rewardsScrollerScript = out.scroller;
  out.rewardBox = &BuildRewardBox(e, win, gm, data);
}

}  // namespace scenes::level
