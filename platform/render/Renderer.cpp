/*
 * Resolves what a renderer draws with: the property block first, then its own or the shared
 * material, then a fixed fallback.
 */
#include "platform/render/Renderer.h"

namespace render {

Material& Renderer::material() {
  if (!own_) own_ = std::make_shared<Material>(shared_ ? *shared_ : Material("Default-Material"));
  return *own_;
}

engine::Color Renderer::EffectiveColor(std::string_view p) const {
  if (block_.HasColor(p)) return block_.GetColor(p);
  const Material* m = drawnMaterial();
  return m ? m->GetColor(p) : engine::Color::white();
}
// An override of 0 still wins, because the block is asked whether the value is set, not what it
// is.
float Renderer::EffectiveFloat(std::string_view p) const {
  if (block_.HasFloat(p)) return block_.GetFloat(p);
  const Material* m = drawnMaterial();
  return m ? m->GetFloat(p) : 0.0f;
}
std::string_view Renderer::EffectiveTexture(std::string_view p) const {
  if (block_.HasTexture(p)) return block_.GetTexture(p);
  const Material* m = drawnMaterial();
  return m ? m->GetTexture(p) : std::string_view();
}

}  // namespace render
