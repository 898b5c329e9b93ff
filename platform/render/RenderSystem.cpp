/*
 * Keeps plain, non-owning lists of the live render components, so each must be removed before it
 * is destroyed. Most lists refuse duplicates by searching and keep their order on removal. Mesh
 * renderers instead remember their slot, and trails can be removed safely even while they are
 * being recorded.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace render {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

RenderSystem& RenderSystem::Install(engine::Engine& e) {
  if (auto* s = e.GetSystem<RenderSystem>()) return *s;
  return e.AddSystem<RenderSystem>(e);
}

void RenderSystem::OnAfterLateUpdate() {
  double now = engine_.time().time;
  iterating_ = true;
  // Goes by index and reads the size afresh, so a trail added during the pass cannot invalidate
  // the loop.
  for (size_t i = 0; i < trails_.size(); ++i)
    if (trails_[i]) trails_[i]->Record(now);
  iterating_ = false;
  if (dirty_) {
    trails_.erase(std::remove(trails_.begin(), trails_.end(), nullptr), trails_.end());
    dirty_ = false;
  }
}

void RenderSystem::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderSystem::Remove(Camera* c) { Erase(cameras_, c); }
void RenderSystem::Add(TrailRenderer* t) { AddOnce(trails_, t); }
void RenderSystem::Remove(TrailRenderer* t) {
  auto it = std::find(trails_.begin(), trails_.end(), t);
  if (it == trails_.end()) return;
  // Erasing now would shift the next trail into this place and the loop would skip it; the null is
  // swept out after the pass.
  if (iterating_) {
    *it = nullptr;
    dirty_ = true;
  } else {
    trails_.erase(it);
  }
}

void RenderSystem::Add(MeshRenderer* r) {
  if (r->slot_ >= 0) return;
  r->slot_ = int(meshRenderers_.size());
  meshRenderers_.push_back(r);
}
void RenderSystem::Remove(MeshRenderer* r) {
  int slot = r->slot_;
  if (slot < 0 || size_t(slot) >= meshRenderers_.size() || meshRenderers_[size_t(slot)] != r) return;
  MeshRenderer* last = meshRenderers_.back();
  // The last entry fills the gap: removing A from A, B, C leaves C, B with C's slot now 0.
  meshRenderers_[size_t(slot)] = last;
  last->slot_ = slot;
  meshRenderers_.pop_back();
  // Must come after last's slot is set, because r may itself be the last entry.
  r->slot_ = -1;
}
void RenderSystem::Add(LineRenderer* l) { AddOnce(lines_, l); }
void RenderSystem::Remove(LineRenderer* l) { Erase(lines_, l); }
void RenderSystem::Add(ParticleBurst* b) { AddOnce(bursts_, b); }
void RenderSystem::Remove(ParticleBurst* b) { Erase(bursts_, b); }
void RenderSystem::Add(Environment* e) { AddOnce(environments_, e); }
void RenderSystem::Remove(Environment* e) { Erase(environments_, e); }

}  // namespace render
