#pragma once
// The settings panel: the more-games and privacy-policy links (opened through the ads script's
// configured links) and, inside it, the volume sliders (VolumeSettings). The link buttons are
// connected while the panel is enabled and disconnected when it is disabled, so they never
// stack. Show and Hide are bound to buttons of the layout.

#include "platform/engine/Engine.h"
#include "platform/ui/UIEvent.h"

namespace ui {
class Button;
}

class SettingsPanel final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;
  engine::Ref<ui::Button> moreGamesBtn, privacyPolicyBtn;

  void OnEnable() override;
  void OnDisable() override;
  void Show();
  void Hide();

 private:
  ui::ListenerId moreGames_ = -1, privacy_ = -1;
};
