/*
 * Casts one ray per frame from the arrow and lets its result drive the line, its colour, the end
 * object and the aim marker. Start fetches the marker and gives it the end object and the ray's
 * start. LateUpdate then picks the direction, classifies the object hit, and draws the line to the
 * hit point or to a default end.
 */
#include "game/player/ArrowLazerScript.h"

#include "core/PhysicsLayers.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/bonus/BonusItemPartScript.h"
#include "game/actors/props/ExplosiveScript.h"
#include "game/actors/props/MoneyBoxScript.h"
#include "game/actors/props/TrapScript.h"
#include "game/player/ScreenAimSystem.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"

using engine::Vector3;

void ArrowLazerScript::Start() {
  ScreenAimSystemScript = ScreenAimSystem::instance;
  if (ScreenAimSystem* s = ScreenAimSystemScript.get())
    s->SetupArrowEndObjectShowCase(LazerEndShowObject ? &LazerEndShowObject->transform() : nullptr, LazerStartPos.get());
}

void ArrowLazerScript::ChangeArrowLineMats(ArrowLazerType NewLazer) {
  // Materials are touched only when the type changes. CurrentLazer starts as NULL_, so the first
  // real type gets through and sets the colour, even None.
  if (NewLazer == CurrentLazer) return;
  CurrentLazer = NewLazer;
  engine::Color c = NewLazer == ArrowLazerType::SpecialHit ? SpecialInLineColor
                    : NewLazer == ArrowLazerType::EnemyHit ? EnemyInLineColor
                                                           : DefaultColor;
  for (auto& r : LineRenderMats)
    if (render::Renderer* renderer = r.get()) {
      renderer->material().SetColor("_EmissionColor", c);
      renderer->material().SetColor("_Color", c);
    }
}

void ArrowLazerScript::LateUpdate() {
  render::LineRenderer* line = myLineRenderer.get();
  if (line) {
    line->startWidth = AimLazerStartWirth;
    line->endWidth = AimLazerEndWirth;
  }
  engine::Transform* start = LazerStartPos.get();
  // Without a start point there is no ray, and line, colour and marker stay as they were.
  if (!start) return;
  float a = 0, b = 0;
  if (inaccuracy != 0)
    if (engine::Random* rng = engine().Service<engine::Random>()) {
      a = rng->Range(-inaccuracy, inaccuracy);
      b = rng->Range(-inaccuracy, inaccuracy);
    }
  // The offsets tilt a forward vector of length 1, so an inaccuracy of 0.1 leans the ray by up to
  // about 6 degrees on each axis. Normalizing keeps the length at 1, so dir * range below is
  // exactly range long.
  Vector3 dir = (start->forward() + start->up() * a + start->right() * b).normalized();
  ScreenAimSystem* marker = ScreenAimSystemScript.get();
  engine::RaycastHit hit;
  if (engine::PhysicsWorld::Of(engine()).Raycast(start->position(), dir, hit, range, mask)) {
    engine::GameObject& target = hit.collider->gameObject();
    auto enemyColour = [&] {
      ChangeArrowLineMats(ArrowLazerType::EnemyHit);
      if (marker) marker->IsEnemyObject(true);
    };
    // The first matching component decides, so an object with both a hit box and a bonus part
    // counts as an enemy.
    if (target.GetComponent<EnemyHitBox>()) {
      enemyColour();
    } else if (target.GetComponent<ExplosiveScript>()) {
      // A dead barrel off the explosive layer keeps last frame's colour.
      if (target.layer() == Layer::Explosive) enemyColour();
    } else if (target.GetComponent<MoneyBoxScript>() || target.GetComponent<TrapScript>()) {
      enemyColour();
    } else if (target.GetComponent<BonusItemPartScript>()) {
      ChangeArrowLineMats(ArrowLazerType::SpecialHit);
      if (marker) marker->IsSpecialObject(true);
    } else {
      ChangeArrowLineMats(ArrowLazerType::None);
      if (marker) marker->IsEnemyObject(false);
    }
    LazerEndPos = hit.point;
  } else {
    ChangeArrowLineMats(ArrowLazerType::None);
    if (marker) marker->IsEnemyObject(false);
    // On a miss the line ends at the default end point if one is set, otherwise at full range
    // along the ray.
    LazerEndPos = LazerStartPosDefaultEnd ? LazerStartPosDefaultEnd->position() : start->position() + dir * range;
  }
  if (engine::GameObject* end = LazerEndShowObject.get()) end->transform().SetPosition(LazerEndPos);
  if (line) {
    // The line needs two points before positions 0 and 1 can be written.
    if (line->positionCount() != 2) line->SetPositionCount(2);
    line->SetPosition(0, start->position());
    line->SetPosition(1, LazerEndPos);
  }
}
