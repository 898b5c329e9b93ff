#pragma once
// The building kit every scene builder shares: a node, a primitive, a full-screen panel, a
// button with its label, a label, and an animator from an animation library the caller passes
// in. Each maker creates exactly one object (a button two: itself and its label), so a builder
// reads as the list of what it makes, in the order it makes it; names and sizes are the ones
// tests, tools and `archery sim` look objects up by.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Mesh.h"

namespace anim {
class AnimationLibrary;
class Animator;
}  // namespace anim
namespace ui {
class Button;
class Text;
}  // namespace ui

namespace scenes::kit {

// An empty object under `parent` (the root when null) at `local`, turned by `euler` degrees.
engine::GameObject& Node(engine::Engine& e, const std::string& name, engine::Transform* parent,
                         engine::Vector3 local = {});
engine::GameObject& Node(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vector3 local,
                         engine::Vector3 euler);

// A visible shape: the primitive mesh at `local`, scaled to `scale`, in a material of `color`.
engine::GameObject& Primitive(engine::Engine& e, const std::string& name, engine::Transform* parent,
                              render::PrimitiveType type, engine::Vector3 local, engine::Vector3 scale,
                              engine::Color color);

// The mesh a content shape names: "sphere", "capsule", "cylinder"; anything else a cube.
render::PrimitiveType ShapeMesh(const std::string& shape);
// Makes `go` visible as `mesh` in a material of `color` (named after the object), glowing in
// that colour when `glow` is set.
void Paint(engine::GameObject& go, render::PrimitiveType mesh, engine::Color color, bool glow);

// The size of a panel, a button, its label and a label.
inline constexpr engine::Vector2 kPanelSize{1920, 1080};
inline constexpr engine::Vector2 kButtonSize{300, 90};
inline constexpr engine::Vector2 kButtonLabelSize{280, 60};
inline constexpr engine::Vector2 kLabelSize{400, 60};

// A full-screen image tinted `color`, shown or hidden from the start.
engine::GameObject& Panel(engine::Engine& e, const std::string& name, engine::GameObject& parent, bool active,
                          engine::Color color = {0, 0, 0, 0.6f});

// A button at `at` with its label, a child named "<name>Label" holding `label`.
ui::Button& Button(engine::Engine& e, const std::string& name, engine::GameObject& parent, engine::Vector2 at,
                   const std::string& label, engine::Vector2 size = kButtonSize);

// A line of text at `at`; empty when the game fills it in at play time.
ui::Text& Label(engine::Engine& e, const std::string& name, engine::GameObject& parent, engine::Vector2 at,
                std::string text = "", engine::Vector2 size = kLabelSize);

// An animator on `go` running `library`'s controller `controller`. Throws std::runtime_error
// naming the controller when the library has none of that name, as an animator without its
// controller would stand still without a word.
anim::Animator& Animator(engine::GameObject& go, const anim::AnimationLibrary& library, const std::string& controller);

}  // namespace scenes::kit
