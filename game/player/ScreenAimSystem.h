#pragma once
// The on-screen aim marker: placed each frame where the aim line ends, sized by the line's
// length and tinted by what the line points at. The aim line registers its ends here and
// picks the colour; the pull-string and release events switch it on and off.

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

namespace ui {
class Image;
}
namespace anim {
class Animator;
}
namespace render {
class Camera;
}

class ScreenAimSystem final : public engine::Component {
 public:
  static inline engine::PerEngine<engine::Ref<ScreenAimSystem>> instance;
  engine::Ref<engine::GameObject> ArrowAimObject;
  engine::Ref<anim::Animator> ArrowAimAnim;  // bool "InAimMode"
  engine::Ref<render::Camera> myPlayerCamera;
  bool IsActiveForAim = false;
  engine::Ref<engine::Transform> ArrowStartObject;
  engine::Ref<engine::Transform> ArrowEndObjectShowCase;
  engine::Vector3 ScreenPostions;
  std::vector<engine::Ref<ui::Image>> AimShowImages;
  engine::Color DefaultColor = engine::Color::white();
  engine::Color EnemyInLineColor = engine::Color::red();
  engine::Color SpecialInLineColor = engine::Color::yellow();
  float offsetMultiplier = 0.2f;
  float MinDistanceLimit = 1;
  float MaxDistanceLimit = 10;
  float CurrentDistance = 0;
  float MultiplierValue = 1;
  engine::Vector3 IniScale = engine::Vector3::one();

  void SetupArrowEndObjectShowCase(engine::Transform* ArrowEndObjectShowCaseX, engine::Transform* ArrowStartObjectX);
  void SetIsActiveForAim(bool Value) { IsActiveForAim = Value; }
  void IsEnemyObject(bool Value);
  void IsSpecialObject(bool Value);
  void ChangeArrowEndPointItemColors(engine::Color NewColor);
  void ChangeSizeOfAimObject();
  void CalcualteDistance();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void SetMarkerAnim(bool Value);
};
