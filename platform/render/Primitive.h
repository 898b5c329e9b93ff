#pragma once
// A ready-made primitive object: a primitive mesh, scaled, with a material of its own colour.
// Scene and template builders make most of their visible pieces this way.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Mesh.h"

namespace render {

engine::GameObject& CreatePrimitive(engine::Engine& e, const std::string& name, engine::Transform* parent,
                                    PrimitiveType shape, engine::Vector3 localPosition, engine::Vector3 localScale,
                                    engine::Color color);

}  // namespace render
