#pragma once
// A parkour point: a trigger volume on the route. The first time the archer's parkour
// detector enters it, he performs its move in slow motion from its viewpoint, with its sound
// pitched to the slow motion; then the point switches its volume off for good.

#include "game/player/ParkourTypes.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"

namespace engine {
class Collider;
}
namespace audio {
class AudioSource;
}

class ParkourPointData final : public engine::Component {
 public:
  ParkourPointType TypeIs = ParkourPointType::JumpOver;
  ParkourCameraPosType CameraPosTypeIs = ParkourCameraPosType::Front;
  bool IsUsed = false;
  engine::Ref<engine::Collider> myCollider;
  audio::AudioClipPtr ParkourAudioClip;
  engine::Ref<audio::AudioSource> myParkourAudioScource;
  float TimeChange = 1;
  float ShowSize = 0.5f;
  engine::Color ShowColorIn = engine::Color::green();
  engine::Color ShowColorOut{1, 0, 1, 1};

  void OnTriggerEnter(engine::Collider& other) override;
};
