#pragma once
// Binds the settings panel's two sliders to the audio manager: when created it puts the
// manager's current volumes on them, then every change is forwarded (and so stored at once).
// Without a manager the sliders keep their authored values and move nothing.

#include "platform/engine/Engine.h"

namespace ui {
class Slider;
}

class VolumeSettings final : public engine::Component {
 public:
  engine::Ref<ui::Slider> musicSlider, sfxSlider;
  void Awake() override;
  // The manager applies the stored volumes at its own start, which comes first; the sliders
  // show them from here on.
  void Start() override;
  void SetMusicVolume(float value);
  void SetSfxVolume(float value);
};
