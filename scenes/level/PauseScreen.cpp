/*
 * Builds the hidden pause panel with its resume and home buttons, its level-test controls and its
 * haptics switch, storing the pointers in GameManager's UI references; the two haptics buttons go
 * to the VibrationSettings component instead.
 */
#include "scenes/level/LevelParts.h"

#include "game/actors/VibrationSettings.h"
#include "game/flow/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "scenes/kit/BuildKit.h"

namespace scenes::level {

using engine::GameObject;

void BuildPauseScreen(engine::Engine& e, GameObject& canvas, GameManager& gm) {
  auto& ui = gm.AllGameplayUiRefrences;
  GameObject& pause = kit::Panel(e, "PauseScreen", canvas, false);
  ui.PauseScreen = &pause;
  ui.PauseScreenResumeBtn = &Button(e, "PauseScreenResumeBtn", pause);
  ui.PauseScreenHomeBtn = &Button(e, "PauseScreenHomeBtn", pause);
  ui.PauseScreenTestNextLevelBtn = &Button(e, "PauseScreenTestNextLevelBtn", pause);
  ui.PauseScreenTestPrevLevelBtn = &Button(e, "PauseScreenTestPrevLevelBtn", pause);
  ui.PauseScreenTestNewLevelBtn = &Button(e, "PauseScreenTestNewLevelBtn", pause);
  // There is no shared maker for input fields, so a plain rectangle from the layout gets the
  // component added to it.
  auto& field = Rect(e, "PauseScreenCustomTestLevelInputField", pause)
                    .gameObject()
                    .AddComponent<ui::InputField>();
  ui.PauseScreenCustomTestLevelInputField = &field;
  // The haptics switch of the settings.
  auto& haptics = pause.AddComponent<VibrationSettings>();
  // The component is attached before its buttons exist, so the panel must stay hidden until both
  // are set.
  haptics.OnBtn = &Button(e, "VibrationOnBtn", pause);
  haptics.OffBtn = &Button(e, "VibrationOffBtn", pause);
}

}  // namespace scenes::level
