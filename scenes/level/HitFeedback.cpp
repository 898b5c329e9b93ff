/*
 * Sets up what the player sees and hears of a hit: a node holding the impact effect prefabs, and
 * the target checker with its slow-motion sound. Each effect is stored as a prefab whose maker
 * function builds the sphere, the optional particles and the removal timer together, so an
 * instance needs no clean-up by whoever spawns it. The slow-motion sound sits on a child node of
 * its own, and the checker gets that node rather than the audio source.
 */
#include "scenes/level/LevelParts.h"

#include "game/actors/AutoDisablerOrDestroyer.h"
#include "game/actors/EnemyTargetChecker.h"
#include "game/actors/LayerAndTagCheckerManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/ParticleBurst.h"
#include "scenes/kit/BuildKit.h"

#include <algorithm>

namespace scenes::level {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// How an impact sprays: how many bits, how far and how long; none for a pool on the ground.
struct Spray {
  // A count of 0, the default, means that no ParticleBurst is added at all.
  int count = 0;
  float speed = 0, life = 0, size = 0.08f, gravity = -6;
};

// A short-lived effect: a small coloured shape, and its spray of particles, that removes itself.
engine::Prefab EffectPrefab(const char* name, Color color, float seconds, Vector3 localPosition = {}, Spray spray = {}) {
  // The maker runs after this function has returned, so it captures by value. The name is captured
  // as a bare pointer and must outlive the prefab, as the string literals passed below do.
  return {name, [=](engine::Engine& e) -> GameObject& {
            GameObject& go = kit::Primitive(e, name, nullptr, render::PrimitiveType::Sphere, localPosition, {0.15f, 0.15f, 0.15f}, color);
            if (spray.count > 0) {
              // Particle life is capped at the effect's own lifetime, because the object carrying
              // the burst is gone by then: a life of 2 on a 1 second effect would become 1.
              go.AddComponent<render::ParticleBurst>().Set({.count = spray.count, .color = color, .size = spray.size,
                                                            .speed = spray.speed, .life = std::min(spray.life, seconds),
                                                            .gravity = spray.gravity});
            }
            auto& off = go.AddComponent<AutoDisablerOrDestroyer>();
            off.IsToDestroy = true;
            off.DelayToCheck = seconds;
            return go;
          }};
}

}  // namespace

LayerAndTagCheckerManager& BuildImpacts(engine::Engine& e, Transform* parent) {
  GameObject& go = kit::Node(e, "LayerAndTagCheckerManager", parent);
  auto& m = go.AddComponent<LayerAndTagCheckerManager>();
  m.Impacts.DirtImpact = EffectPrefab("DirtImpact", {0.45f, 0.35f, 0.2f, 1}, 1.0f, {}, {14, 2.5f, 0.6f, 0.09f, -9});
  // Feathers drift down slowly and linger.
  m.Impacts.FeathersImpact = EffectPrefab("FeathersImpact", {1, 1, 1, 1}, 1.0f, {}, {16, 1.6f, 1.0f, 0.12f, -1.5f});
  m.Impacts.BloodImapct = EffectPrefab("BloodImapct", {0.6f, 0, 0, 1}, 1.0f, {}, {18, 2.2f, 0.5f, 0.07f, -9});
  // Two variants of the pool, the second slightly darker and set 0.2 and 0.1 to the side. Neither
  // passes a spray, so the count stays 0 and no particles are made. They last 5 seconds against 1
  // for the impacts.
  m.Impacts.BloodPool = {EffectPrefab("BloodPool", {0.4f, 0, 0, 1}, 5.0f, {0, 0.02f, 0}),
                         EffectPrefab("BloodPool", {0.35f, 0, 0, 1}, 5.0f, {0.2f, 0.02f, 0.1f})};
  return m;
}

EnemyTargetChecker& BuildTargetChecker(engine::Engine& e, Transform* parent) {
  GameObject& go = kit::Node(e, "EnemyTargetChecker", parent);
  auto& c = go.AddComponent<EnemyTargetChecker>();
  c.inaccuracy = 0;
  c.range = 200;
  // This is the shared aim mask, so changing that constant also changes what the checker can hit.
  c.mask = kAimRayMask;
  GameObject& audio = kit::Node(e, "SlowMoAudio", &go.transform());
  auto& src = audio.AddComponent<audio::AudioSource>();
  src.SetClip(Sounds().slowMo);
  src.playOnAwake = true;
  // The node is off when the build ends and playOnAwake is set, so the sound is controlled by
  // switching the node on and off.
  audio.SetActive(false);
  c.SlowMoAudioObject = &audio;
  return c;
}

}  // namespace scenes::level
