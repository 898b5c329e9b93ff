#pragma once
// The aim line: a thin line from the arrow in hand along the aim, ending where a ray first
// hits, coloured by what it hits (enemy, special, other); it also picks the aim marker's
// colour each frame. Hung under the drawing hand by PlayerAnimatorEventsHandler.SetLazer.

#include <cstdint>
#include <vector>

#include "core/PhysicsLayers.h"
#include "platform/engine/Engine.h"

class ScreenAimSystem;
namespace render {
class LineRenderer;
class Renderer;
}

enum class ArrowLazerType : int32_t { NULL_ = -1, None = 0, EnemyHit = 1, SpecialHit = 2 };

class ArrowLazerScript final : public engine::Component {
 public:
  float inaccuracy = 0;
  float range = 100;
  int mask = AllLayersBut(Layer::IgnoreRaycast);
  engine::Ref<render::LineRenderer> myLineRenderer;
  float AimLazerStartWirth = 0.0015f;
  float AimLazerEndWirth = 0.001f;
  engine::Ref<engine::Transform> LazerStartPos;
  engine::Ref<engine::Transform> LazerStartPosDefaultEnd;
  engine::Vector3 LazerEndPos;
  engine::Ref<engine::GameObject> LazerEndShowObject;
  std::vector<engine::Ref<render::Renderer>> LineRenderMats;
  engine::Color DefaultColor = engine::Color::white();
  engine::Color EnemyInLineColor = engine::Color::red();
  engine::Color SpecialInLineColor = engine::Color::yellow();
  ArrowLazerType CurrentLazer = ArrowLazerType::NULL_;
  engine::Ref<ScreenAimSystem> ScreenAimSystemScript;

  void ChangeArrowLineMats(ArrowLazerType NewLazer);

  void Start() override;
  void LateUpdate() override;
};
