#pragma once
// What every drawable component shares: its material (shared, or a copy of its own once
// `material()` was asked for) and its per-renderer property overrides. The renderer of a
// window reads EffectiveColor and friends; game code tints through `material()` or a
// MaterialPropertyBlock.

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"

namespace render {

class Renderer : public engine::Component {
 public:
  // The material shared with other renderers. Setting it drops this renderer's own copy.
  const MaterialPtr& sharedMaterial() const { return shared_; }
  void SetSharedMaterial(MaterialPtr m) {
    shared_ = std::move(m);
    own_.reset();
  }
  // This renderer's own material: a copy of the shared one (or a default one), made on the
  // first call; later changes to the shared material no longer reach it.
  Material& material();
  bool hasOwnMaterial() const { return own_ != nullptr; }
  // The material drawn: the own copy if there is one, else the shared one (may be null).
  const Material* drawnMaterial() const { return own_ ? own_.get() : shared_.get(); }

  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }

  // The value drawn: the property block's override, else the drawn material's.
  engine::Color EffectiveColor(std::string_view property) const;
  float EffectiveFloat(std::string_view property) const;
  std::string_view EffectiveTexture(std::string_view property) const;

  int sortingOrder = 0;
  // Asks the window's renderer for a soft round shadow on the ground below this object.
  bool blobShadow = false;

 private:
  MaterialPtr shared_;
  MaterialPtr own_;
  MaterialPropertyBlock block_;
};

}  // namespace render
