/*
 * Makes the objects that scene builders are put together from, as thin layers over the engine, the
 * render primitives and the UI factory. Node, Primitive, Panel, Button and Label create something
 * new and return a reference for the caller to wire up, while Animator and Paint add components to
 * an object that exists already. Nothing is remembered between calls, so the order of creation is
 * the caller's.
 */
#include "scenes/kit/BuildKit.h"

#include <stdexcept>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitive.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"

namespace scenes::kit {

using engine::GameObject;

GameObject& Node(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vector3 local) {
  GameObject& go = e.CreateGameObject(name, parent);
  go.transform().SetLocalPosition(local);
  return go;
}

// The turn is local, so it comes on top of whatever rotation the parent has.
GameObject& Node(engine::Engine& e, const std::string& name, engine::Transform* parent, engine::Vector3 local,
                 engine::Vector3 euler) {
  GameObject& go = Node(e, name, parent, local);
  go.transform().SetLocalRotation(engine::Quaternion::Euler(euler));
  return go;
}

GameObject& Primitive(engine::Engine& e, const std::string& name, engine::Transform* parent, render::PrimitiveType type,
                      engine::Vector3 local, engine::Vector3 scale, engine::Color color) {
  return render::CreatePrimitive(e, name, parent, type, local, scale, color);
}

GameObject& Panel(engine::Engine& e, const std::string& name, GameObject& parent, bool active, engine::Color color) {
  ui::Image& img = ui::CreateImage(e, name, parent, {}, kPanelSize);
  img.color = color;
  img.gameObject().SetActive(active);
  return img.gameObject();
}

ui::Button& Button(engine::Engine& e, const std::string& name, GameObject& parent, engine::Vector2 at,
                   const std::string& label, engine::Vector2 size) {
  ui::Button& b = ui::CreateButton(e, name, parent, at, size);
  // "Play" gives a child "PlayLabel", centred on the button. Its size is fixed, so a button made
  // 200 by 80 still gets a text box of 280 by 60.
  ui::CreateText(e, name + "Label", b.gameObject(), label, {}, kButtonLabelSize);
  return b;
}

ui::Text& Label(engine::Engine& e, const std::string& name, GameObject& parent, engine::Vector2 at, std::string text,
                engine::Vector2 size) {
  return ui::CreateText(e, name, parent, std::move(text), at, size);
}

anim::Animator& Animator(GameObject& go, const anim::AnimationLibrary& library, const std::string& controller) {
  anim::ControllerPtr c = library.controller(controller);
  // Thrown before the component is added, so a failed call leaves `go` as it was.
  if (!c) throw std::runtime_error("animator of " + go.name + ": no controller '" + controller + "' in its library");
  return go.AddComponent<anim::Animator>(std::move(c));
}

// The comparison is exact, so "Sphere" with a capital gives a cube.
render::PrimitiveType ShapeMesh(const std::string& shape) {
  if (shape == "sphere") return render::PrimitiveType::Sphere;
  if (shape == "capsule") return render::PrimitiveType::Capsule;
  if (shape == "cylinder") return render::PrimitiveType::Cylinder;
  return render::PrimitiveType::Cube;
}

// Adds its components without looking for existing ones, so it is meant to be called once, on an
// object that has no mesh yet.
void Paint(engine::GameObject& go, render::PrimitiveType mesh, engine::Color color, bool glow) {
  go.AddComponent<render::MeshFilter>(mesh);
  // A new material for each call, so recolouring one object later leaves the others alone.
  auto material = std::make_shared<render::Material>(go.name);
  material->SetColor("_Color", color);
  if (glow) {
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", color);
  }
  go.AddComponent<render::MeshRenderer>(material);
}

}  // namespace scenes::kit
