#pragma once
// The bow string: a three-point line from the upper hook through the draw point to the lower
// hook. While pulled the draw point hangs in the drawing hand; after the release it springs
// back to its rest place on the bow.

#include "platform/engine/Engine.h"

namespace render {
class LineRenderer;
}

class BowStringScript final : public engine::Component {
 public:
  engine::Ref<render::LineRenderer> myLineRenderer;
  float StringWirth = 0.5f;
  engine::Ref<engine::Transform> TopStringHookPos;
  engine::Ref<engine::Transform> MidStringDrawPos;
  engine::Ref<engine::Transform> BottomStringHookPos;
  float MinReturnTimeDelay = 3;
  engine::Vector3 IniMidPos;
  bool MidShouldReturn = false;

  void Pulling_GiveMidArrowBaseValue(engine::Transform* ArrowBaseValueX);
  void Release_StringGoBack();
  void UpdateStringSize();
  void UpdateStringPositions();
  void MidShouldReturnChecking();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
};
