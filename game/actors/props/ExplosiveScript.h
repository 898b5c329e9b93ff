#pragma once
// A barrel (or any prop) that explodes when an arrow hits it or another blast reaches it: it
// burns its look, throws its broken pieces, damages every enemy hit box in its radius, pushes
// their bodies and sets off the explosives in range, depth first, all within one call. Called
// by ArrowScript (only while the prop lies on the explosive layer) and by other explosives.

#include <string>
#include <vector>

#include "core/PhysicsLayers.h"
#include "platform/engine/Engine.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace render {
class Renderer;
class Outline;
}  // namespace render

class ExplosiveScript final : public engine::Component {
 public:
  float ExplotionRadius = 5;
  float ExplosionForce = 5;
  float ExplosionForceUpwards = 0.25f;
  int layer = kAllLayers;  // what the blast query sees
  std::vector<engine::Ref<render::Renderer>> barrelRenderers;
  std::string burntTexture = "BurntBarrel";
  engine::Ref<engine::GameObject> ExplosionFX;  // optional
  std::vector<engine::Ref<engine::GameObject>> BrokenParts;
  bool BrokenPartsShouldDestroy = true;
  float TimeDelayBrokenPartsShouldDestroy = 3;
  bool IsUsed = false;
  bool CanSlowTime = true;
  engine::Ref<render::Outline> HighlighterEffectScript;  // optional
  render::MaterialPropertyBlock propertyBlock;

  void ExplodeObject();
  void ChangeRenderTexture();
  void SeprateBrokenParts();

 private:
  void Blast();
};
