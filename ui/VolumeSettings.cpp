/*
 * Passes values both ways between sliders and manager. The manager is looked up on each call, so a
 * change made while there is none is simply dropped.
 */
#include "ui/VolumeSettings.h"

#include "platform/ui/Slider.h"
#include "ui/Audio_Manager.h"

void VolumeSettings::Awake() {
  ui::Slider* music = musicSlider.get();
  ui::Slider* sfx = sfxSlider.get();
  // Fills the sliders before the listeners are attached. The engine's own later Start call
  // refreshes them and adds no second listener, since only Awake attaches.
  Start();
  engine::Ref<VolumeSettings> self(this);
  if (music)
    music->onValueChanged.AddListener([self](float v) {
      if (auto* me = self.get()) me->SetMusicVolume(v);
    });
  if (sfx)
    sfx->onValueChanged.AddListener([self](float v) {
      if (auto* me = self.get()) me->SetSfxVolume(v);
    });
}

void VolumeSettings::Start() {
  Audio_Manager* m = Audio_Manager::instance.get();
  if (!m) return;
  // Set without notifying, as the listener would otherwise send the manager's own value back to
  // it.
  if (ui::Slider* music = musicSlider.get()) music->SetValueWithoutNotify(m->MusicSliderValue);
  if (ui::Slider* sfx = sfxSlider.get()) sfx->SetValueWithoutNotify(m->SoundSliderValue);
}

void VolumeSettings::SetMusicVolume(float value) {
  if (Audio_Manager* m = Audio_Manager::instance.get()) m->SetMusicValue(value);
}

void VolumeSettings::SetSfxVolume(float value) {
  if (Audio_Manager* m = Audio_Manager::instance.get()) m->SetSoundValue(value);
}
