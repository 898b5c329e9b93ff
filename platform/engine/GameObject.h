/*
 * Holds an object's components and answers typed queries over them, on the object itself, down its
 * subtree or up its chain of parents. The hierarchy is not stored here: searches step from object
 * to object through the Transforms' parent and child links. Each lookup passes over components
 * already marked for destruction, so a component stops being found before it is actually removed.
 */
#pragma once
// An object of a scene: name, tag, layer, its own active flag, a Transform and components.
// An object is active in the hierarchy only while it and every parent are active.
// Objects are created through Engine::CreateGameObject (or a Prefab) and owned by the engine.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {

class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31; other values are clamped
  bool CompareTag(std::string_view t) const { return tag == t; }

  Transform& transform() const { return *transform_; }
  Engine& engine() const { return *engine_; }
  int sceneHandle() const { return sceneHandle_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  // The object takes ownership, and the returned reference stays valid when components_ grows,
  // because the vector moves pointers and not the components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto p = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *p;
    // Set before attaching, so whatever AttachComponent runs already sees the component's class.
    static_cast<Component&>(ref).class_ = &detail::ClassOf<T>();
    AttachComponent(std::move(p));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (T* t = Component::As<T>(c.get()); t && !c->destroyRequested()) return t;
    return nullptr;
  }
  // Appends to `out` without clearing it, so a reused vector must be emptied by the caller.
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (T* t = Component::As<T>(c.get()); t && !c->destroyRequested()) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    // An inactive object ends the search of its whole branch, since nothing below it can be active
    // either.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    // Depth first: the first child's whole subtree is searched before the second child.
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_->children())
      child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    // Starts at this object, so its own component wins over a parent's. Active flags are not
    // consulted.
    for (const GameObject* g = this; g; g = g->transform_->parent() ? &g->transform_->parent()->gameObject() : nullptr)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  void AttachComponent(std::unique_ptr<Component> c);

  Engine* engine_;
  // Non-owning shortcut to the Transform that components_ owns.
  Transform* transform_;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
  int layer_ = 0;
  int sceneHandle_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool settled_ = false;  // its activation has been computed at least once
  size_t registryIndex_ = 0;
};

// Defined here because these bodies need the complete GameObject.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
