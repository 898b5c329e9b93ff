#pragma once
// Builds the archer under a given parent: the controller, item selector, input, aim, camera
// and parkour components, the selectable characters with their animation controller and their
// draw and release events, the bows with their strings, the arrows in hand and their flying
// templates, the aim line, the weapon-camera pivots, the camera holders and the player camera,
// all wired together. The Controller scene's builder calls it and then hands the HUD pieces
// it owns (health bar, HUD base, damage flash) through PlayerRigSettings.

#include <string>

#include "core/PhysicsLayers.h"
#include "game/player/ParkourTypes.h"
#include "platform/engine/Engine.h"

class ControllerManager;
class PlayerItemSelector;
class InputControlManager;
class AimControllerManager;
class WeaponsCameraRotation;
class CiniCameraController;
class ScreenAimSystem;
class PlayerParkourSystem;
class ArrowLazerScript;
class GameManager;
class GameDataScriptable;
class ParkourPointData;
namespace render {
class Camera;
}
namespace anim {
class Animator;
}
namespace ui {
class Image;
}

namespace scenes {

// What the aim line and the look-ahead see: everything but "Ignore Raycast", the player's
// triggers and the arrows.
inline constexpr int kAimRayMask = AllLayersBut(Layer::IgnoreRaycast, Layer::PlayerTrigger, Layer::Arrow);

struct PlayerRigSettings {
  // Shared objects. The saved data is required (BuildPlayerRig throws without it); the
  // gameplay controller may be null (a test rig).
  GameManager* gameManager = nullptr;
  GameDataScriptable* gameData = nullptr;
  // The HUD's canvas object under which the rig builds its own screen pieces (the aim marker,
  // the edge glows, the aim effect); null builds them as plain objects off screen.
  engine::GameObject* hud = nullptr;
  // HUD pieces built by the Controller scene; may be set later on the controller as well.
  engine::GameObject* controllerHudBase = nullptr;
  ui::Image* healthFill = nullptr;
  anim::Animator* damageAnim = nullptr;
  // One model per item of each list ("Characters", "Bows", "Arrows").
  int characters = 6;
  int bows = 5;
  int arrows = 5;
  // Degrees of camera turn per pixel of drag, both axes.
  float rotationSensitivity = 0.1f;
  float yawLimit = 60;
  float pitchLimit = 30;
  // Arrow flight and the alert radius around a hit.
  float arrowSpeed = 20;
  float alertRange = 8;
  int alertLayerMask = kAllLayers;
};

// Handles to the built rig, for the Controller scene's builder, the bot and tests.
struct PlayerRig {
  engine::GameObject* root = nullptr;  // the rig's own root, under the given parent
  engine::GameObject* player = nullptr;  // the archer's root (the path agent's node); inactive until set up
  ControllerManager* controller = nullptr;
  PlayerItemSelector* selector = nullptr;
  InputControlManager* input = nullptr;
  AimControllerManager* aim = nullptr;
  WeaponsCameraRotation* weaponCamera = nullptr;
  CiniCameraController* cameras = nullptr;
  ScreenAimSystem* screenAim = nullptr;
  PlayerParkourSystem* parkour = nullptr;
  ArrowLazerScript* lazer = nullptr;
  render::Camera* camera = nullptr;
};

PlayerRig BuildPlayerRig(engine::Engine& e, engine::Transform* parent, const PlayerRigSettings& settings = {});

// A parkour point: a trigger box on the player-trigger layer with its move, viewpoint, time
// scale and sound (a synthesised whoosh).
ParkourPointData& BuildParkourPoint(engine::Engine& e, engine::Transform* parent, engine::Vector3 position,
                                    engine::Vector3 size, ParkourPointType type, ParkourCameraPosType view,
                                    float timeChange);

}  // namespace scenes
