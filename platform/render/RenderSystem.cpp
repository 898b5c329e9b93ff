#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/TrailRenderer.h"

namespace render {

RenderSystem& RenderSystem::Install(engine::Engine& e) {
  if (auto* s = e.GetSystem<RenderSystem>()) return *s;
  return e.AddSystem<RenderSystem>(e);
}

void RenderSystem::OnAfterLateUpdate() {
  double now = engine_.time().time;
  iterating_ = true;
  for (size_t i = 0; i < trails_.size(); ++i)
    if (trails_[i]) trails_[i]->Record(now);
  iterating_ = false;
  if (dirty_) {
    trails_.erase(std::remove(trails_.begin(), trails_.end(), nullptr), trails_.end());
    dirty_ = false;
  }
}

void RenderSystem::Add(Camera* c) {
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}
void RenderSystem::Remove(Camera* c) { cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end()); }
void RenderSystem::Add(TrailRenderer* t) {
  if (std::find(trails_.begin(), trails_.end(), t) == trails_.end()) trails_.push_back(t);
}
void RenderSystem::Remove(TrailRenderer* t) {
  auto it = std::find(trails_.begin(), trails_.end(), t);
  if (it == trails_.end()) return;
  if (iterating_) {
    *it = nullptr;
    dirty_ = true;
  } else {
    trails_.erase(it);
  }
}

}  // namespace render
