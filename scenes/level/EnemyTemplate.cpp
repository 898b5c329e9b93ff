/*
 * Builds an enemy from primitive shapes: body parts that take hits, the joints of its ragdoll, a
 * gun and the EnemyAi that ties them together. BuildEnemy makes a sleeping root at the enemy's
 * pose and passes it to DressEnemy. That adds the EnemyAi first, because HitPart enters each part
 * in its lists, and fills in the gun, animator and sounds afterwards. Bullets, sound objects and
 * shot announcers are handed over as prefabs, so none of them exists until its function is run.
 */
#include "scenes/level/EnemyTemplate.h"

#include <string>

#include "core/PhysicsLayers.h"
#include "game/actors/AiBulletScript.h"
#include "game/actors/AutoDisablerOrDestroyer.h"
#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/ShotAnnouncer.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "scenes/Figures.h"
#include "scenes/kit/BuildKit.h"
#include "scenes/level/LevelParts.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// The one-shot sound object: built switched off, so the caller sets its clip and removal
// delay before it plays.
engine::Prefab SoundObjectPrefab() {
  // The function captures nothing, so the prefab can outlive the enemy it was made for.
  return {"EnemySound", [](engine::Engine& e) -> GameObject& {
            GameObject& go = e.CreateGameObject("EnemySound");
            go.SetActive(false);
            auto& src = go.AddComponent<audio::AudioSource>();
            // The reason for switching the object off first: an active one could start playing
            // before it has a clip.
            src.playOnAwake = true;
            auto& off = go.AddComponent<AutoDisablerOrDestroyer>();
            off.IsToDestroy = true;
            return go;
          }};
}

engine::Prefab ShotAnnouncerPrefab() {
  return {"ShotAnnouncer", [](engine::Engine& e) -> GameObject& {
            GameObject& go = e.CreateGameObject("ShotAnnouncer");
            auto& a = go.AddComponent<ShotAnnouncer>();
            a.audioSource = &go.AddComponent<audio::AudioSource>();
            // Both variants sit at the same spot and start hidden, leaving it to the announcer to
            // show the one that fits the hit.
            GameObject& body = kit::Node(e, "BodyShot", &go.transform(), {0, 2.4f, 0});
            body.SetActive(false);
            GameObject& head = kit::Node(e, "HeadShot", &go.transform(), {0, 2.4f, 0});
            head.SetActive(false);
            a.bodyshotBase = &body;
            a.headshotBase = &head;
            a.bodyshotSounds = level::Sounds().bodyshot;
            a.headshotSounds = level::Sounds().headshot;
            auto& off = go.AddComponent<AutoDisablerOrDestroyer>();
            off.IsToDestroy = true;
            off.DelayToCheck = 1.5f;
            return go;
          }};
}

// A body part that takes hits: a unit shape scaled to `size`, a kinematic body until the
// enemy dies, and its hit box.
GameObject& HitPart(engine::Engine& e, const char* name, Transform* parent, Vector3 local, bool head, Vector3 size,
                    Color color, EnemyAi& ai) {
  GameObject& part = kit::Primitive(e, name, parent, head ? render::PrimitiveType::Sphere : render::PrimitiveType::Cube, local,
                          size, color);
  part.SetLayer(Layer::Enemy);
  // Collider sizes are in the unit shape's own measure and grow with the part's scale: the head's
  // radius of 0.5 at scale 0.34 comes to 0.17, the same as the visible sphere.
  if (head) part.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
  else part.AddComponent<engine::BoxCollider>().SetSize(Vector3::one());
  auto& body = part.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetMass(head ? 5.0f : 20.0f);
  auto& box = part.AddComponent<EnemyHitBox>();
  box.IsHead = head;
  // The two lists are filled in step, so one index means the same part in both: torso, head, legs,
  // in the order DressEnemy makes them.
  ai.myBodyParts.emplace_back(&body);
  ai.myBodyPartsHitBoxs.emplace_back(&box);
  return part;
}

}  // namespace

engine::Prefab EnemyBulletPrefab() {
  return {"EnemyBullet", [](engine::Engine& e) -> GameObject& {
            // No parent is given, so a bullet does not move with the gun that fired it.
            GameObject& go = kit::Primitive(e, "EnemyBullet", nullptr, render::PrimitiveType::Sphere, {}, {0.05f, 0.05f, 0.05f},
                                  {1, 0.9f, 0.3f, 1});
            go.AddComponent<AiBulletScript>();
            return go;
          }};
}

// Expects `root` to be switched off, as BuildEnemy leaves it, because components are added first
// and get their settings and references afterwards. Whether time may slow comes from the single
// enemy's `spec`; the two-hit rule, cloth colour and shooting delays come from its `kind`.
EnemyAi& DressEnemy(engine::Engine& e, GameObject& root, const content::EnemyTuning& kind, const content::EnemySpec& spec) {
  Transform* t = &root.transform();
  auto& ai = root.AddComponent<EnemyAi>();
  ai.CanSlowTime = spec.canSlowTime;
  ai.Is2HitEnemy = kind.twoHits;
  // Heights are centres above the root: the legs reach from 0.025 to 0.775, the torso from 0.75 to
  // 1.55 and the head from 1.58 to 1.92. Changing one size means moving its neighbours.
  GameObject& torso = HitPart(e, "Torso", t, {0, 1.15f, 0}, false, {0.6f, 0.8f, 0.35f}, kind.cloth, ai);
  GameObject& head = HitPart(e, "Head", t, {0, 1.75f, 0}, true, {0.34f, 0.34f, 0.34f}, {0.9f, 0.75f, 0.6f, 1}, ai);
  GameObject& legs = HitPart(e, "Legs", t, {0, 0.4f, 0}, false, {0.5f, 0.75f, 0.3f}, {0.2f, 0.2f, 0.25f, 1}, ai);
  legs.GetComponent<render::MeshRenderer>()->blobShadow = true;  // the window draws a soft shadow below
  // The torso is the hub of the ragdoll: head and legs are jointed to it, and it has no joint of
  // its own.
  auto* torsoBody = torso.GetComponent<engine::Rigidbody>();
  for (GameObject* limb : {&head, &legs}) {
    auto& joint = limb->AddComponent<engine::CharacterJoint>();
    joint.connectedBody = torsoBody;
    // Anchors are in the limb's unit measure: -0.5 is the underside of the head, at height 1.58,
    // and 0.5 the top of the legs, at 0.775.
    joint.anchor = limb == &head ? Vector3{0, -0.5f, 0} : Vector3{0, 0.5f, 0};
  }

  GameObject& gun = kit::Primitive(e, "Gun", t, render::PrimitiveType::Cube, {0.3f, 1.3f, 0.35f}, {0.08f, 0.1f, 0.5f},
                         {0.1f, 0.1f, 0.1f, 1});
  // Offsets under the gun are scaled by it: 0.6 times its length of 0.5 is 0.3, which is 0.05
  // beyond the barrel's end at 0.25. The flash at 0.7 lies a little further out, at 0.35.
  GameObject& muzzle = kit::Node(e, "BulletSpwanPoint", &gun.transform(), {0, 0, 0.6f});
  GameObject& flash = kit::Primitive(e, "MuzzleFlashPoint", &gun.transform(), render::PrimitiveType::Sphere, {0, 0, 0.7f},
                           {1.5f, 1.5f, 0.5f}, {1, 0.8f, 0.2f, 1});
  // IsToDestroy is not set here, unlike in the sound and announcer prefabs: the flash is a lasting
  // part of the gun, and EnemyGunSettings keeps a pointer to it.
  auto& flashOff = flash.AddComponent<AutoDisablerOrDestroyer>();
  flashOff.DelayToCheck = 0.1f;
  // Sparks out of the muzzle for as long as the flash shows.
  flash.AddComponent<render::ParticleBurst>().Set({.shape = render::ParticleBurst::Shape::Round, .count = 10,
                                                   .color = {1, 0.9f, 0.4f, 1}, .size = 0.06f, .speed = 5,
                                                   .life = 0.1f, .gravity = 0});
  flash.SetActive(false);

  EnemyGunData& g = ai.EnemyGunSettings;
  g.BulletToSpwan = EnemyBulletPrefab();
  g.BulletSpwanPoint = &muzzle;
  g.MuzzleFlashPoint = &flash;
  g.RandomShootDelayCheck = true;
  g.MinShootDelay = kind.minShootDelay;
  g.MaxShootDelay = kind.maxShootDelay;
  // Has to follow the line that sets MinShootDelay. It gives the first delay a value within the
  // kind's range.
  g.ShootDelay = g.MinShootDelay;

  ai.myAnimator = &level::AddAnimator(root, "Enemy");
  ai.HighlighterEffectScript = &root.AddComponent<render::Outline>();
  ai.shotAnnouncer = ShotAnnouncerPrefab();
  ai.SoundObjectTemplate = SoundObjectPrefab();
  ai.HurtSounds = level::Sounds().hurt;
  // Arms, helmet and boots on the hit parts, so they fall with the ragdoll.
  DressFigure(e, root.transform(), "Enemy");
  return ai;
}

EnemyAi& BuildEnemy(engine::Engine& e, const content::EnemyTuning& kind, const content::EnemySpec& spec, int index,
                    Transform* parent) {
  // `kind` must be the tuning that belongs to `spec.kind`; the two are not compared here. The
  // facing turns the enemy about the vertical axis alone, so it stands upright under an upright
  // parent.
  GameObject& root = kit::Node(e, "Enemy " + std::to_string(index) + " (" + ToString(spec.kind) + ")", parent, spec.pose.position,
                               {0, spec.pose.facing, 0});
  // Built asleep: its point wakes it when the archer sets off towards it, and only then do its
  // parts look for the level they fight in.
  root.SetActive(false);
  return DressEnemy(e, root, kind, spec);
}

}  // namespace scenes
