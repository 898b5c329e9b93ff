#pragma once
// The floating "body shot" / "head shot" label with its voice line, spawned over an enemy
// killed by an arrow; it turns to the main camera about the vertical axis only.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

namespace audio {
class AudioSource;
}
namespace render {
class Camera;
}

class ShotAnnouncer final : public engine::Component {
 public:
  engine::Ref<audio::AudioSource> audioSource;
  engine::Ref<engine::GameObject> bodyshotBase;
  std::vector<audio::AudioClipPtr> bodyshotSounds;
  engine::Ref<engine::GameObject> headshotBase;
  std::vector<audio::AudioClipPtr> headshotSounds;
  engine::Ref<render::Camera> playerCamera;

  void Show(bool headshot);
  void SetAndPlaySound(const std::vector<audio::AudioClipPtr>& SoundsToPlay);
};
