/*
 * Assembles four kinds of prop from nodes, primitives and components, and hands back the script
 * that runs each one. A builder makes a root node under the caller's parent, puts the script on
 * it, then creates the child parts and stores pointers to them in the script's fields. Loose
 * fragments come from one shared helper, and the chest and the flying box draw their animators
 * from one shared library. Whatever has to wait for an event, such as the explosion effect, the
 * chest's bubbles and the whole flying box system, is left switched off.
 */
#include "scenes/props/PropPrefabs.h"

#include <memory>
#include <string>

#include "game/actors/AutoDisablerOrDestroyer.h"
#include "game/actors/props/ExplosiveScript.h"
#include "game/actors/props/FlyingBoxScript.h"
#include "game/actors/props/MoneyBoxScript.h"
#include "game/actors/props/TrapScript.h"
#include "game/actors/props/TrapScriptHelper.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitive.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "scenes/GameContext.h"
#include "scenes/content/Content.h"
#include "scenes/kit/BuildKit.h"

namespace props {

namespace kit = scenes::kit;
using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The chest's lid opening and the flying box's slow spin (animators/props.json of the game's
// content folder), loaded once per folder.
const anim::AnimationLibrary& PropAnimators(engine::Engine& e) {
  return content::Animators(scenes::ContentFilesOf(e), "props.json");
}

// A piece that rides along kinematic, with its collider off, until something throws it.
engine::Rigidbody& Piece(engine::Engine& e, const std::string& name, Transform* parent, Vector3 local, Vector3 scale,
                         Color color) {
  // Collider and body both start passive because a piece sits inside the prop it belongs to. Code
  // that throws a piece has to enable the collider and clear the kinematic flag, as neither
  // follows from the other.
  GameObject& go = kit::Primitive(e, name, parent, render::PrimitiveType::Cube, local, scale, color);
  go.AddComponent<engine::BoxCollider>().SetEnabled(false);
  auto& body = go.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetMass(2);
  return body;
}

// Sets off a named effect child of its object when the object's animation raises "PlayEffect"
// with that child's name, so the clips of animators/props.json decide when a prop's effect plays.
class PlayEffectOnEvent final : public engine::Component {
 public:
  // Returns true only when the named child was found and restarted. Another handler name, or a
  // child name that does not exist, returns false and changes nothing.
  bool OnAnimationEvent(const std::string& handler, const std::string& argument) override {
    if (handler != "PlayEffect") return false;
    engine::Transform* fx = transform().Find(argument);
    if (!fx) return false;
    // Turning a burst on sets it off again, so a replayed clip replays the effect.
    fx->gameObject().SetActive(false);
    fx->gameObject().SetActive(true);
    return true;
  }
};

// The bubbles that rise out of an opened chest, growing as they go, glinting gold; off until
// the chest's opening clip plays them.
GameObject& ChestBubbles(engine::Engine& e, Transform* parent) {
  // The node's name is what PlayEffectOnEvent looks up, so it has to match the argument in the
  // clip's event. It sits at 0.6, the top face of the chest's body.
  GameObject& go = kit::Node(e, "Bubbles", parent, {0, 0.6f, 0});
  // Positive gravity carries the bubbles upwards here; the barrel's embers use a negative value to
  // fall.
  auto& bubbles = go.AddComponent<render::ParticleBurst>().Set(
      {.shape = render::ParticleBurst::Shape::Bubble, .count = 18, .color = {1, 0.92f, 0.55f, 1}, .size = 0.2f,
       .speed = 0.9f, .life = 1.8f, .gravity = 1.2f});
  bubbles.seed = 7;
  auto& off = go.AddComponent<AutoDisablerOrDestroyer>();
  // The delay is read from the burst's life, 1.8, so changing the life keeps the two in step.
  off.DelayToCheck = bubbles.life;
  go.SetActive(false);
  return go;
}

}  // namespace

// The root carries the collider, script and outline, while the visible barrel, the fragments and
// the effect are its children. The caller's settings are copied into the script's fields here, so
// later changes to the settings object do not reach the barrel.
ExplosiveScript& BuildExplosive(engine::Engine& e, Transform* parent, Vector3 position, const ExplosiveSettings& s) {
  GameObject& root = kit::Node(e, "Explosive", parent, position);
  if (s.onExplosiveLayer) root.SetLayer(Layer::Explosive);
  auto& box = root.AddComponent<engine::BoxCollider>();
  // A height of 1.2 centred at 0.6 spans 0 to 1.2, which puts the base of the barrel at
  // `position`.
  box.SetSize({0.8f, 1.2f, 0.8f});
  box.SetCenter({0, 0.6f, 0});
  auto& x = root.AddComponent<ExplosiveScript>();
  x.ExplotionRadius = s.radius;
  x.ExplosionForce = s.force;
  x.ExplosionForceUpwards = s.upwards;
  x.CanSlowTime = s.canSlowTime;
  x.layer = s.blastLayerMask;
  GameObject& barrel = kit::Primitive(e, "Barrel", &root.transform(), render::PrimitiveType::Cylinder, {0, 0.6f, 0},
                            {0.8f, 0.6f, 0.8f}, {0.75f, 0.1f, 0.05f, 1});
  x.barrelRenderers.emplace_back(barrel.GetComponent<render::MeshRenderer>());
  x.burntTexture = "BurntBarrel";
  // All three pieces fit inside the barrel's box. The first, for example, is 0.3 wide at x = 0.25
  // and so ends at 0.4, exactly the box's side.
  const Vector3 pieces[] = {{0.25f, 0.3f, 0}, {-0.25f, 0.6f, 0.1f}, {0, 0.95f, -0.2f}};
  for (size_t i = 0; i < 3; ++i)
    x.BrokenParts.emplace_back(
        &Piece(e, "BrokenPart " + std::to_string(i), &root.transform(), pieces[i], {0.3f, 0.3f, 0.1f}, {0.3f, 0.1f, 0.05f, 1})
             .gameObject());
  x.BrokenPartsShouldDestroy = true;
  x.TimeDelayBrokenPartsShouldDestroy = 3;
  // The fireball scales with the blast: the default radius of 5 gives a scale of 2.5 on each axis,
  // and the embers below get a speed of 7.5.
  GameObject& fx = kit::Primitive(e, "ExplosionFX", &root.transform(), render::PrimitiveType::Sphere, {0, 0.6f, 0},
                        Vector3::one() * s.radius * 0.5f, {1, 0.6f, 0.1f, 1});
  // The effect is marked for destruction, not just disabling, and its delay of 1.5 outlasts the
  // embers' life of 1.2.
  auto& fxOff = fx.AddComponent<AutoDisablerOrDestroyer>();
  fxOff.IsToDestroy = true;
  fxOff.DelayToCheck = 1.5f;
  // Embers thrown out across the blast, falling back as the fireball fades.
  fx.AddComponent<render::ParticleBurst>().Set({.shape = render::ParticleBurst::Shape::Round, .count = 40,
                                                .color = {1, 0.55f, 0.1f, 1}, .size = 0.25f,
                                                .speed = 1.5f * s.radius, .life = 1.2f, .gravity = -6});
  fx.SetActive(false);
  x.ExplosionFX = &fx;
  auto& outline = root.AddComponent<render::Outline>();
  outline.outlineColor = {1, 0.2f, 0.1f, 1};
  x.HighlighterEffectScript = &outline;
  return x;
}

TrapScript& BuildTrap(engine::Engine& e, Transform* parent, Vector3 position, float height,
                      const std::vector<TrapSupport>& supports) {
  GameObject& root = kit::Node(e, "Trap", parent, position);
  auto& trap = root.AddComponent<TrapScript>();
  // Works on a copy because the default posts may have to be added. With height 4 they stand at x
  // = -1.5 and 1.5, centred at y = 2 and 4 tall, so they reach from the ground to the block's
  // underside.
  std::vector<TrapSupport> posts = supports;
  if (posts.empty())
    for (float side : {-1.5f, 1.5f}) posts.push_back({{side, height * 0.5f, 0}, {0.3f, height, 0.3f}});
  // The supports' colliders sit on the trap's own object, so the arrow finds the trap there.
  for (size_t i = 0; i < posts.size(); ++i) {
    auto& support = root.AddComponent<engine::BoxCollider>();
    support.SetSize(posts[i].size);
    support.SetCenter(posts[i].center);
    trap.myBoxColliders.emplace_back(&support);
    // The visible support takes the same centre and size as its collider, so what the player sees
    // is what an arrow can hit.
    kit::Primitive(e, "Support " + std::to_string(i), &root.transform(), render::PrimitiveType::Cube, posts[i].center,
         posts[i].size, {0.45f, 0.3f, 0.15f, 1});
  }
  // The block is 0.8 tall and centred at height + 0.4, so its underside is exactly at `height`.
  // Its half width of 1.3 clears the default posts, whose inner faces are at 1.35, by 0.05 a side.
  // Custom supports do not move or resize it, so they have to leave that room themselves.
  GameObject& block = kit::Primitive(e, "TrapObject", &root.transform(), render::PrimitiveType::Cube, {0, height + 0.4f, 0},
                           {2.6f, 0.8f, 1.2f}, {0.35f, 0.35f, 0.38f, 1});
  // Kinematic and without a working collider, the block hangs still whatever the supports do; it
  // drops only once its body is released.
  block.AddComponent<engine::BoxCollider>().SetEnabled(false);
  auto& body = block.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetMass(200);
  trap.TrapObject = &block.AddComponent<TrapScriptHelper>();
  auto& outline = root.AddComponent<render::Outline>();
  outline.outlineColor = {1, 0.8f, 0.1f, 1};
  trap.HighlighterEffectScript = &outline;
  return trap;
}

MoneyBoxScript& BuildMoneyBox(engine::Engine& e, Transform* parent, Vector3 position, float facing,
                              bool shouldDestroy, float destroyDelay) {
  GameObject& root = kit::Node(e, "MoneyBox", parent, position);
  root.transform().SetLocalRotation(Quaternion::Euler(0, facing, 0));
  auto& box = root.AddComponent<engine::BoxCollider>();
  // Covers the closed chest from 0 to 0.8: the body fills 0 to 0.6 and the lid 0.6 to 0.8.
  box.SetSize({1.0f, 0.8f, 0.7f});
  box.SetCenter({0, 0.4f, 0});
  auto& chest = root.AddComponent<MoneyBoxScript>();
  kit::Primitive(e, "Chest", &root.transform(), render::PrimitiveType::Cube, {0, 0.3f, 0}, {1.0f, 0.6f, 0.7f},
       {0.55f, 0.35f, 0.1f, 1});
  // The lid's node is a hinge on the chest's back edge. The mesh is shifted 0.35 forward, which
  // cancels the node's -0.35 and centres it over the body, so turning the node swings the lid
  // about that edge instead of its middle.
  GameObject& lid = kit::Node(e, "Lid", &root.transform(), {0, 0.6f, -0.35f});
  kit::Primitive(e, "LidMesh", &lid.transform(), render::PrimitiveType::Cube, {0, 0.1f, 0.35f}, {1.0f, 0.2f, 0.7f},
       {0.85f, 0.65f, 0.1f, 1});
  ChestBubbles(e, &root.transform());
  // Has to be on the root, since it searches for the effect under its own object and "Bubbles" is
  // a child of the root.
  root.AddComponent<PlayEffectOnEvent>();
  chest.ChestBoxAnim = &kit::Animator(root, PropAnimators(e), "Money Box");
  chest.ShouldDestroy = shouldDestroy;
  chest.DestroyDelay = destroyDelay;
  auto& outline = root.AddComponent<render::Outline>();
  outline.outlineColor = {1, 0.9f, 0.2f, 1};
  chest.HighlighterEffectScript = &outline;
  return chest;
}

// Nests the parts as system root, box, then crate. The box holds the collider and the animator,
// and the crate holds the glowing shell with its fragments.
FlyingBoxScript& BuildFlyingBox(engine::Engine& e, Transform* parent) {
  GameObject& root = kit::Node(e, "FlyingBoxSystem", parent);
  auto& fly = root.AddComponent<FlyingBoxScript>();
  GameObject& box = kit::Node(e, "FlyingBox", &root.transform());
  box.tag = "FlyingBox";
  auto& collider = box.AddComponent<engine::BoxCollider>();
  collider.SetSize({1.2f, 1.2f, 1.2f});
  fly.FlyingBox = &box;
  fly.FlyingBoxCollders.emplace_back(&collider);
  GameObject& crate = kit::Node(e, "Crate", &box.transform());
  const Color glow{0.2f, 0.9f, 1, 1};
  GameObject& shell = kit::Primitive(e, "Shell", &crate.transform(), render::PrimitiveType::Cube, {}, {1, 1, 1}, glow);
  shell.GetComponent<render::MeshRenderer>()->material().EnableKeyword("_EMISSION");
  fly.FlyingBoxMat.emplace_back(shell.GetComponent<render::MeshRenderer>());
  for (int i = 0; i < 4; ++i) {
    // Lays the four parts out as a 2 x 2 grid: i = 0 to 3 gives (-0.3, -0.3), (0.3, -0.3), (-0.3,
    // 0.3) and (0.3, 0.3). Each is 0.5 wide, so together they reach 0.55 from the centre, inside
    // the collider's 0.6.
    float x = (i % 2 ? 0.3f : -0.3f), y = (i / 2 ? 0.3f : -0.3f);
    fly.FlyingBoxParts.emplace_back(
        &Piece(e, "BoxPart " + std::to_string(i), &crate.transform(), {x, y, 0}, {0.5f, 0.5f, 1.0f}, glow));
  }
  fly.FlyingBoxAnimator = &kit::Animator(box, PropAnimators(e), "Flying Box");
  // A child of the box, so it keeps its place 0.3 below the box's centre as the box moves. The
  // drop node hangs from the system root instead and does not follow the box.
  fly.ExplotionPoint = &kit::Node(e, "ExplotionPoint", &box.transform(), {0, -0.3f, 0}).transform();
  fly.FlyingDrop = &kit::Node(e, "FlyingDrop", &root.transform());
  // Switching off the root is enough to keep everything below it inactive too.
  root.SetActive(false);
  return fly;
}

}  // namespace props
