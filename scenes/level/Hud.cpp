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
using engine::Vector2;

namespace {

GameObject& Banner(engine::Engine& e, const char* name, GameObject& parent, Vector2 at, const char* text) {
  ui::Text& t = kit::Label(e, name, parent, at, text);
  t.gameObject().SetActive(false);
  auto& off = t.gameObject().AddComponent<AutoDisablerOrDestroyer>();
  off.DelayToCheck = 1.5f;
  return t.gameObject();
}

}  // namespace

HudParts BuildHud(engine::Engine& e, GameObject& hud, GameManager& gm) {
  auto& ui = gm.AllGameplayUiRefrences;
  GameObject& health = ui::CreateRect(e, "HealthBaseObject", hud, {-700, 480}, {400, 40}).gameObject();
  gm.HealthBaseObject = &health;
  GameObject& arrows = ui::CreateRect(e, "NumberOfArrowsBase", hud, {700, 480}, {300, 60}).gameObject();
  arrows.SetActive(false);
  ui.NumberOfArrowsBase = &arrows;
  ui.NumberOfArrowsText = &kit::Label(e, "NumberOfArrowsText", arrows, {0, 0});
  ui::Image& fill = ui::CreateImage(e, "NumberOfArrowsFill", arrows, {0, -40}, {300, 12});
  fill.type = ui::Image::Type::Filled;
  fill.fillMethod = ui::Image::FillMethod::Horizontal;
  fill.raycastTarget = false;
  ui.NumberOfArrowsFill = &fill;
  ui::Image& infinite = ui::CreateImage(e, "InfinteAmmoIcon", arrows, {0, 0}, {80, 60});
  infinite.raycastTarget = false;
  infinite.gameObject().SetActive(false);
  ui.InfinteAmmoIcon = &infinite.gameObject();
  ui::Button& pauseBtn = kit::Button(e, "PauseBtn", hud, {880, 300}, "||");
  pauseBtn.gameObject().SetActive(false);
  ui.PauseBtn = &pauseBtn;
  ui.LevelNumberText = &kit::Label(e, "LevelNumberText", hud, {0, 500});
  ui::Button& arrowOffer = kit::Button(e, "ArrowRewardedButton", hud, {700, 380}, "+ARROWS");
  arrowOffer.gameObject().SetActive(false);
  gm.ArrowRewardedButton = &arrowOffer;
  ui.TutorialSet1 = &kit::Label(e, "TutorialSet1", hud, {0, -300}, "TOUCH AND HOLD TO DRAW").gameObject();
  ui.TutorialSet2 = &kit::Label(e, "TutorialSet2", hud, {0, -300}, "DRAG TO AIM").gameObject();
  ui.TutorialSet3 = &kit::Label(e, "TutorialSet3", hud, {0, -300}, "RELEASE TO SHOOT").gameObject();
  for (auto* t : {&ui.TutorialSet1, &ui.TutorialSet2, &ui.TutorialSet3}) (*t)->SetActive(false);
  gm.ExplosiveShotShowObject = &Banner(e, "ExplosiveShotShowObject", hud, {0, 250}, "EXPLOSIVE SHOT");
  gm.TrapShotShowObject = &Banner(e, "TrapShotShowObject", hud, {0, 250}, "TRAP SHOT");
  gm.MoneyBoxShotObject = &Banner(e, "MoneyBoxShotObject", hud, {0, 250}, "MONEY BOX");
  gm.TargetBonusShotObject = &Banner(e, "TargetBonusShotObject", hud, {0, 250}, "TARGET HIT");
  gm.ChickenBonusShotObject = &Banner(e, "ChickenBonusShotObject", hud, {0, 250}, "CHICKEN HIT");
  gm.SkinEquippedShowObject = &Banner(e, "SkinEquippedShowObject", hud, {0, 200}, "SKIN EQUIPPED");
  gm.ArrowEquippedShowObject = &Banner(e, "ArrowEquippedShowObject", hud, {0, 200}, "ARROW EQUIPPED");
  gm.BowEquippedShowObject = &Banner(e, "BowEquippedShowObject", hud, {0, 200}, "BOW EQUIPPED");
  GameObject& timer = ui::CreateRect(e, "TimerBaseObject", hud, {0, 420}, {400, 60}).gameObject();
  timer.SetActive(false);
  gm.TimerBaseObject = &timer;
  gm.TimerText = &kit::Label(e, "TimerText", timer, {});
  GameObject& bonus = ui::CreateRect(e, "BonusTextBase", hud, {-700, 400}, {400, 60}).gameObject();
  bonus.SetActive(false);
  gm.BonusTextBase = &bonus;
  gm.BonusText = &kit::Label(e, "BonusText", bonus, {});
  gm.BonusTutorial_Target = &kit::Label(e, "BonusTutorial_Target", hud, {0, -250}, "HIT AS MANY TARGETS AS YOU CAN").gameObject();
  gm.BonusTutorial_Chicken = &kit::Label(e, "BonusTutorial_Chicken", hud, {0, -250}, "HIT EVERY CHICKEN").gameObject();
  gm.BonusTutorial_Target->SetActive(false);
  gm.BonusTutorial_Chicken->SetActive(false);
  ui.characterProfileImage = &ui::CreateImage(e, "characterProfileImage", hud, {-880, 480}, {80, 80});
  ui.characterProfileName = &kit::Label(e, "characterProfileName", hud, {-880, 420});
  ui::Image& healthFill = ui::CreateImage(e, "HealthFill", *gm.HealthBaseObject, {}, {400, 40});
  healthFill.type = ui::Image::Type::Filled;
  healthFill.fillMethod = ui::Image::FillMethod::Horizontal;
  healthFill.color = {0.8f, 0.1f, 0.1f, 1};
  healthFill.raycastTarget = false;
  ui::Image& damage = ui::CreateImage(e, "DamageFlash", hud, {}, {1920, 1080});
  damage.color = {1, 0, 0, 0};
  damage.raycastTarget = false;
  return {&healthFill, &AddAnimator(damage.gameObject(), "Damage Flash")};
}

}  // namespace scenes::level
