/*
 * Assembles a visible object in one call, placed relative to its parent, from a mesh filter and a
 * mesh renderer.
 */
#include "platform/render/Primitive.h"

#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace render {

engine::GameObject& CreatePrimitive(engine::Engine& e, const std::string& name, engine::Transform* parent,
                                    PrimitiveType shape, engine::Vector3 localPosition, engine::Vector3 localScale,
                                    engine::Color color) {
  engine::GameObject& go = e.CreateGameObject(name, parent);
  go.transform().SetLocalPosition(localPosition);
  go.transform().SetLocalScale(localScale);
  go.AddComponent<MeshFilter>(shape);
  // A new material for each call, so recolouring this object's shared material does not touch
  // other primitives.
  auto material = std::make_shared<Material>(name);
  material->SetColor("_Color", color);
  go.AddComponent<MeshRenderer>(material);
  return go;
}

}  // namespace render
