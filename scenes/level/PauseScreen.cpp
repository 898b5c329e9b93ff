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
  ui.PauseScreenResumeBtn = &kit::Button(e, "PauseScreenResumeBtn", pause, {0, 150}, "RESUME");
  ui.PauseScreenHomeBtn = &kit::Button(e, "PauseScreenHomeBtn", pause, {0, 30}, "HOME");
  ui.PauseScreenTestNextLevelBtn = &kit::Button(e, "PauseScreenTestNextLevelBtn", pause, {-600, -350}, "NEXT LEVEL");
  ui.PauseScreenTestPrevLevelBtn = &kit::Button(e, "PauseScreenTestPrevLevelBtn", pause, {-250, -350}, "PREV LEVEL");
  ui.PauseScreenTestNewLevelBtn = &kit::Button(e, "PauseScreenTestNewLevelBtn", pause, {100, -350}, "LEVEL 72");
  auto& field = ui::CreateRect(e, "PauseScreenCustomTestLevelInputField", pause, {500, -350}, {300, 90})
                    .gameObject()
                    .AddComponent<ui::InputField>();
  ui.PauseScreenCustomTestLevelInputField = &field;
  // The haptics switch of the settings.
  auto& haptics = pause.AddComponent<VibrationSettings>();
  haptics.OnBtn = &kit::Button(e, "VibrationOnBtn", pause, {-200, -120}, "VIBRATION ON");
  haptics.OffBtn = &kit::Button(e, "VibrationOffBtn", pause, {200, -120}, "VIBRATION OFF");
}

}  // namespace scenes::level
