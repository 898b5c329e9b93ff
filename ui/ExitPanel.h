#pragma once
// The exit confirmation: "yes" quits the application, "no" closes the panel. The back key
// (Escape) opens it while `openOnBackWhile` is showing (the map's exit button, so only the map
// screen leaves the game from the back key) and closes it again when it is open.

#include "platform/engine/Engine.h"

namespace ui {
class Button;
}

class ExitPanel final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<ui::Button> yesBtn, noBtn;
  engine::Ref<engine::GameObject> openOnBackWhile;

  void Start() override;
  void Update() override;
  void Show();
  void Hide();
};
