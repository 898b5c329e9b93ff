/*
 * Presents a kill: turns to face the main camera, shows the headshot or bodyshot object and plays
 * a random clip from the matching list. A missing camera, object or audio source skips only its
 * own step.
 */
#include "game/actors/ShotAnnouncer.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"

void ShotAnnouncer::Show(bool headshot) {
  playerCamera = render::Camera::main(engine());
  if (render::Camera* cam = playerCamera.get()) {
    engine::Vector3 to = cam->transform().position() - transform().position();
    to.y = 0;  // only the yaw is kept
    // An offset of (3, 5, 4) becomes the direction (0.6, 0, 0.8); a camera straight overhead
    // leaves no direction, so the rotation stays.
    if (to.magnitude() > 0.00001f) transform().SetRotation(engine::Quaternion::LookRotation(to.normalized()));
  }
  engine::GameObject* base = (headshot ? headshotBase : bodyshotBase).get();
  if (base) base->SetActive(true);
  SetAndPlaySound(headshot ? headshotSounds : bodyshotSounds);
}

void ShotAnnouncer::SetAndPlaySound(const std::vector<audio::AudioClipPtr>& SoundsToPlay) {
  audio::AudioSource* source = audioSource.get();
  if (!source || SoundsToPlay.empty()) return;
  if (source->isPlaying()) source->Stop();
  engine::Random* random = engine().Service<engine::Random>();
  source->SetClip(SoundsToPlay[random ? size_t(random->Range(0, int(SoundsToPlay.size()))) : 0]);
  source->Play();
}
