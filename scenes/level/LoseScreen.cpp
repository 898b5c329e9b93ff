#include "scenes/level/LevelParts.h"

#include "game/flow/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/kit/BuildKit.h"

namespace scenes::level {

using engine::GameObject;

void BuildLoseScreen(engine::Engine& e, GameObject& canvas, GameManager& gm) {
  auto& ui = gm.AllGameplayUiRefrences;
  GameObject& lose = kit::Panel(e, "LoseScreen", canvas, false, {0.25f, 0.02f, 0.02f, 0.9f});
  ui.LoseScreen = &lose;
  ui.YouDiedTextObj = &kit::Label(e, "YouDiedTextObj", lose, {0, 300}, "YOU DIED").gameObject();
  ui.OutOfArrowsTextObj = &kit::Label(e, "OutOfArrowsTextObj", lose, {0, 300}, "OUT OF ARROWS").gameObject();
  ui.BtnLoseNext = &kit::Button(e, "BtnLoseNext", lose, {-250, -300}, "NEXT");
  ui.BtnLoseRevive_ad = &kit::Button(e, "BtnLoseRevive_ad", lose, {250, -300}, "REVIVE");
  ui.BtnLoseRevive_free = &kit::Button(e, "BtnLoseRevive_free", lose, {0, -300}, "FREE REVIVE");
}

}  // namespace scenes::level
