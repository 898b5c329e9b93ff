#pragma once
// Gives the button on its object a click sound of one kind: at start the button's click calls
// the audio manager's OnClickSound with ClickSoundTypeIs (only while a manager exists). The
// map's chapter nodes change the kind at run time.

#include "core/Enums.h"
#include "platform/engine/Engine.h"

class Audio_OnClick final : public engine::Component {
 public:
  ClickType ClickSoundTypeIs = ClickType::BackBtn;
  void Start() override;
};
