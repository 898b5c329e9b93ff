/*
 * Connects the button's click to the audio manager. The manager and the click kind are both read
 * at each press, so changes made after Start take effect.
 */
#include "ui/Audio_OnClick.h"

#include "platform/ui/Button.h"
#include "ui/Audio_Manager.h"

void Audio_OnClick::Start() {
  ui::Button* button = GetComponent<ui::Button>();
  if (!button) return;
  engine::Ref<Audio_OnClick> self(this);
  button->onClick.AddListener([self] {
    Audio_OnClick* me = self.get();
    Audio_Manager* manager = Audio_Manager::instance.get();
    if (me && manager) manager->OnClickSound(me->ClickSoundTypeIs);
  });
}
