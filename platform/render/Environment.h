#pragma once
// The look of the world around a scene: the sky's gradient, the fog, the ambient light and the
// one directional light. An area's scene sets it on one of its objects; the window's renderer
// reads the first active one it finds (or the defaults below when there is none). Data only.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderSystem.h"

namespace render {

class Environment final : public engine::Component {
 public:
  engine::Color skyTop{0.32f, 0.56f, 0.90f, 1};
  engine::Color skyBottom{0.78f, 0.88f, 0.96f, 1};
  engine::Color fogColor{0.74f, 0.84f, 0.93f, 1};
  float fogStart = 35;  // metres from the camera where the fog begins
  float fogEnd = 160;   // and where it hides everything
  engine::Color ambient{0.40f, 0.42f, 0.48f, 1};
  // The direction the light travels (from the sun towards the ground), in world space.
  engine::Vector3 lightDirection{-0.35f, -0.85f, 0.40f};
  engine::Color lightColor{0.85f, 0.80f, 0.72f, 1};

  ~Environment() override { registration_.Off(this); }
  void OnEnable() override { registration_.On(this, engine()); }
  void OnDisable() override { registration_.Off(this); }

 private:
  Registration<Environment> registration_;
};

}  // namespace render
