/*
 * Builds the heads-up display under one parent object and stores most of it in GameManager, either
 * directly or in its AllGameplayUiRefrences. Places, sizes and label texts come from the level
 * layout, looked up by element name, so a name used here must exist there too. Many elements are
 * created and at once switched off, to be shown later through the stored pointers. The health fill
 * and the damage flash's animator are not stored but returned to the caller.
 */
#include "scenes/level/LevelParts.h"

#include "game/actors/AutoDisablerOrDestroyer.h"
#include "game/flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "scenes/kit/BuildKit.h"

namespace scenes::level {

using engine::GameObject;

namespace {

// Makes a label that starts hidden and carries a 1.5 second timer. The label is switched off
// before the timer is attached, so the timer is not on an active object during the build.
// IsToDestroy is left alone here, unlike for the impact effects: GameManager keeps a pointer to
// each banner.
GameObject& Banner(engine::Engine& e, const char* name, GameObject& parent) {
  ui::Text& t = Label(e, name, parent);
  t.gameObject().SetActive(false);
  auto& off = t.gameObject().AddComponent<AutoDisablerOrDestroyer>();
  off.DelayToCheck = 1.5f;
  return t.gameObject();
}

}  // namespace

HudParts BuildHud(engine::Engine& e, GameObject& hud, GameManager& gm) {
  auto& ui = gm.AllGameplayUiRefrences;
  GameObject& health = Rect(e, "HealthBaseObject", hud).gameObject();
  gm.HealthBaseObject = &health;
  GameObject& arrows = Rect(e, "NumberOfArrowsBase", hud).gameObject();
  // The text, fill and icon made below are children of this object, so they stay hidden with it.
  arrows.SetActive(false);
  ui.NumberOfArrowsBase = &arrows;
  ui.NumberOfArrowsText = &Label(e, "NumberOfArrowsText", arrows);
  ui::Image& fill = Image(e, "NumberOfArrowsFill", arrows);
  fill.type = ui::Image::Type::Filled;
  fill.fillMethod = ui::Image::FillMethod::Horizontal;
  // Pictures that only display something are taken out of raycasts, so they don't catch touches
  // meant for what lies behind them.
  fill.raycastTarget = false;
  ui.NumberOfArrowsFill = &fill;
  ui::Image& infinite = Image(e, "InfinteAmmoIcon", arrows);
  infinite.raycastTarget = false;
  // The icon is off in its own right, so switching NumberOfArrowsBase on does not bring it up.
  infinite.gameObject().SetActive(false);
  ui.InfinteAmmoIcon = &infinite.gameObject();
  ui::Button& pauseBtn = Button(e, "PauseBtn", hud);
  pauseBtn.gameObject().SetActive(false);
  ui.PauseBtn = &pauseBtn;
  ui.LevelNumberText = &Label(e, "LevelNumberText", hud);
  ui::Button& arrowOffer = Button(e, "ArrowRewardedButton", hud);
  arrowOffer.gameObject().SetActive(false);
  gm.ArrowRewardedButton = &arrowOffer;
  ui.TutorialSet1 = &Label(e, "TutorialSet1", hud).gameObject();
  ui.TutorialSet2 = &Label(e, "TutorialSet2", hud).gameObject();
  ui.TutorialSet3 = &Label(e, "TutorialSet3", hud).gameObject();
  for (auto* t : {&ui.TutorialSet1, &ui.TutorialSet2, &ui.TutorialSet3}) (*t)->SetActive(false);
  gm.ExplosiveShotShowObject = &Banner(e, "ExplosiveShotShowObject", hud);
  gm.TrapShotShowObject = &Banner(e, "TrapShotShowObject", hud);
  gm.MoneyBoxShotObject = &Banner(e, "MoneyBoxShotObject", hud);
  gm.TargetBonusShotObject = &Banner(e, "TargetBonusShotObject", hud);
  gm.ChickenBonusShotObject = &Banner(e, "ChickenBonusShotObject", hud);
  gm.SkinEquippedShowObject = &Banner(e, "SkinEquippedShowObject", hud);
  gm.ArrowEquippedShowObject = &Banner(e, "ArrowEquippedShowObject", hud);
  gm.BowEquippedShowObject = &Banner(e, "BowEquippedShowObject", hud);
  GameObject& timer = Rect(e, "TimerBaseObject", hud).gameObject();
  timer.SetActive(false);
  gm.TimerBaseObject = &timer;
  gm.TimerText = &Label(e, "TimerText", timer);
  GameObject& bonus = Rect(e, "BonusTextBase", hud).gameObject();
  bonus.SetActive(false);
  gm.BonusTextBase = &bonus;
  gm.BonusText = &Label(e, "BonusText", bonus);
  gm.BonusTutorial_Target = &Label(e, "BonusTutorial_Target", hud).gameObject();
  gm.BonusTutorial_Chicken = &Label(e, "BonusTutorial_Chicken", hud).gameObject();
  gm.BonusTutorial_Target->SetActive(false);
  gm.BonusTutorial_Chicken->SetActive(false);
  ui.characterProfileImage = &Image(e, "characterProfileImage", hud);
  ui.characterProfileImage->sprite = "ArcherProfile";  // the archer's badge, not a white box
  ui.characterProfileName = &Label(e, "characterProfileName", hud);
  // The bar is a child of HealthBaseObject, so hiding that object hides the bar as well.
  // HealthBaseObject must therefore be set before this line.
  ui::Image& healthFill = Image(e, "HealthFill", *gm.HealthBaseObject);
  healthFill.type = ui::Image::Type::Filled;
  healthFill.fillMethod = ui::Image::FillMethod::Horizontal;
  healthFill.color = {0.8f, 0.1f, 0.1f, 1};
  healthFill.raycastTarget = false;
  ui::Image& damage = Image(e, "DamageFlash", hud);
  // The flash is hidden by its zero alpha and not by switching it off, so the object stays active
  // for its animator. As it is active even when invisible, it would catch touches if it were left
  // a raycast target.
  damage.color = {1, 0, 0, 0};
  damage.raycastTarget = false;
  return {&healthFill, &AddAnimator(damage.gameObject(), "Damage Flash")};
}

}  // namespace scenes::level
