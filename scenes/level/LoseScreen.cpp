/*
 * Builds the hidden lose panel and gives GameManager its two reason texts, its next button and its
 * two revive buttons.
 */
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
  // Both texts are left active under the hidden panel, so opening the panel shows both unless one
  // is switched off.
  ui.YouDiedTextObj = &Label(e, "YouDiedTextObj", lose).gameObject();
  ui.OutOfArrowsTextObj = &Label(e, "OutOfArrowsTextObj", lose).gameObject();
  ui.BtnLoseNext = &Button(e, "BtnLoseNext", lose);
  ui.BtnLoseRevive_ad = &Button(e, "BtnLoseRevive_ad", lose);
  ui.BtnLoseRevive_free = &Button(e, "BtnLoseRevive_free", lose);
}

}  // namespace scenes::level
