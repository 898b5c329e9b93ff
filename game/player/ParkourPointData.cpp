#include "game/player/ParkourPointData.h"

#include "game/player/PlayerParkourSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"

void ParkourPointData::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(PlayerParkourSystem::DetectorTag)) return;
  if (PlayerParkourSystem* p = other.gameObject().GetComponent<PlayerParkourSystem>())
    p->DoParkour(TypeIs, TimeChange, CameraPosTypeIs);
  IsUsed = true;
  if (engine::Collider* c = myCollider.get()) c->SetEnabled(false);
  if (audio::AudioSource* s = myParkourAudioScource.get()) {
    s->SetClip(ParkourAudioClip);
    s->pitch = TimeChange;
    s->Play();
  }
}
