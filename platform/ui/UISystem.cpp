#include "platform/ui/UISystem.h"

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace ui {

UISystem::UISystem(engine::Engine& engine, input::InputSystem* input) : engine_(engine), input_(input) {
  canvases_.reserve(16);
  sorted_.reserve(16);
  canvasStates_.reserve(16);
  // Rectangles made before the system joined the engine are watched as well.
  std::vector<RectTransform*> rects;
  engine_.FindObjectsOfType(rects);
  for (RectTransform* r : rects)
    if (r->isActiveAndEnabled()) Register(r);
  std::vector<GridLayoutGroup*> grids;
  engine_.FindObjectsOfType(grids);
  for (GridLayoutGroup* g : grids)
    if (g->isActiveAndEnabled()) Register(g);
  if (input_) input_->SetPressFilter([this](engine::Vector2 p) {
      Layout();
      return Raycast(p) != nullptr;
    });
}

// The input system may already be gone when the engine tears its systems down; nothing calls
// the press filter then, so it is left in place. Objects are torn down before the systems, so
// whatever is still registered here is alive.
UISystem::~UISystem() {
  for (RectTransform* r : rects_) r->system_ = nullptr;
  for (GridLayoutGroup* g : grids_) g->system_ = nullptr;
}

void UISystem::Register(Canvas* canvas) {
  dirty_ = true;
  for (auto& c : canvases_)
    if (c.get() == canvas) return;
  canvases_.emplace_back(canvas);
}

void UISystem::Unregister(Canvas* canvas) {
  dirty_ = true;
  for (auto& c : canvases_)
    if (c.get() == canvas) c.reset();
}

// Swap-and-pop lists: a rectangle knows its slot, so coming and going costs the same however
// many there are.
template <class T>
void UISystem::AddTo(std::vector<T*>& list, T* item) {
  if (item->system_ == this) return;
  item->system_ = this;
  item->registryIndex_ = list.size();
  list.push_back(item);
}

template <class T>
void UISystem::RemoveFrom(std::vector<T*>& list, T* item) {
  if (item->system_ != this) return;
  size_t i = item->registryIndex_;
  list[i] = list.back();
  list[i]->registryIndex_ = i;
  list.pop_back();
  item->system_ = nullptr;
}

void UISystem::Register(RectTransform* rect) {
  AddTo(rects_, rect);
  dirty_ = true;
}

void UISystem::Unregister(RectTransform* rect) {
  RemoveFrom(rects_, rect);
  dirty_ = true;
}

void UISystem::Register(GridLayoutGroup* grid) {
  AddTo(grids_, grid);
  dirty_ = true;
}

void UISystem::Unregister(GridLayoutGroup* grid) {
  RemoveFrom(grids_, grid);
  dirty_ = true;
}

void UISystem::SortCanvases() {
  // Drop dead entries, then order by sortingOrder, highest first, ties in registration order
  // (a later canvas of the same order is on top). Insertion sort: few canvases, no allocation.
  size_t w = 0;
  for (size_t r = 0; r < canvases_.size(); ++r)
    if (canvases_[r]) canvases_[w++] = canvases_[r];
  canvases_.resize(w);
  sorted_.clear();
  for (auto& ref : canvases_) {
    Canvas* c = ref.get();
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    sorted_.push_back(c);
    for (size_t i = sorted_.size() - 1; i > 0 && sorted_[i - 1]->sortingOrder <= sorted_[i]->sortingOrder; --i)
      std::swap(sorted_[i - 1], sorted_[i]);
  }
}

bool UISystem::UnderLaidOutCanvas(const engine::Transform& t) const {
  for (const engine::Transform* p = &t; p; p = p->parent())
    for (const CanvasState& s : canvasStates_)
      if (s.inPass && &s.canvas->transform() == p) return true;
  return false;
}

bool UISystem::Moved(const RectTransform& r) {
  engine::Vector3 lp = r.transform().localPosition();
  return lp.x != r.written_.x || lp.y != r.written_.y;
}

namespace {
bool InGrid(const engine::Transform& t) {
  const engine::Transform* p = t.parent();
  if (!p) return false;
  auto* g = p->gameObject().GetComponent<GridLayoutGroup>();
  return g && g->enabled();
}
}  // namespace

// What a pass now would do beyond the last one. Everything a pass reads that has no setter of
// its own to say so is compared here with what the last pass saw.
UISystem::Work UISystem::PendingWork() const {
  if (dirty_) return Work::Pass;
  const engine::Screen& screen = engine_.screen();
  if (screen.width != screenWidth_ || screen.height != screenHeight_) return Work::Pass;
  if (canvasStates_.size() != canvases_.size()) return Work::Pass;
  for (size_t i = 0; i < canvases_.size(); ++i) {
    const Canvas* c = canvases_[i].get();
    const CanvasState& s = canvasStates_[i];
    if (!c || c != s.canvas || c->sortingOrder != s.sortingOrder) return Work::Pass;
    bool inPass = c->isActiveAndEnabled() && c->isRootCanvas();
    float scale = c->scaleFactor();
    if (inPass != s.inPass || scale != s.scale) return Work::Pass;
    if (!inPass) continue;
    // A canvas moved or scaled from outside is put back over the screen by the next pass.
    const engine::Transform& t = c->transform();
    if (t.position() != engine::Vector3{float(screen.width) * 0.5f, float(screen.height) * 0.5f, 0} ||
        t.localScale() != engine::Vector3{scale, scale, 1})
      return Work::Pass;
  }
  bool moved = false;
  for (const RectTransform* r : rects_) {
    const engine::Transform& t = r->transform();
    if (r->laidOutPass_ != passes_) {
      // Not reached by the last pass; only a new parent somewhere above brings it in.
      if (UnderLaidOutCanvas(t)) return Work::Pass;
      continue;
    }
    if (t.parent() != r->laidOutParent_) return Work::Pass;
    if (r->laidOutAsRoot_ || !Moved(*r)) continue;  // a canvas's own rectangle is placed by the canvas
    if (InGrid(t)) return Work::Pass;  // its layout group puts it back in its cell
    moved = true;
  }
  for (const GridLayoutGroup* g : grids_)
    if (g->laidOutPass_ == passes_ && g->InputsChanged()) return Work::Pass;
  return moved ? Work::TakeInMoves : Work::None;
}

void UISystem::LayoutTree(engine::Transform& t) {
  engine::GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  if (auto* rt = go.GetComponent<RectTransform>()) {
    rt->Reconcile();
    rt->laidOutPass_ = passes_;
    rt->laidOutParent_ = t.parent();
    rt->laidOutAsRoot_ = rt->IsCanvasRoot();
  }
  if (auto* grid = go.GetComponent<GridLayoutGroup>(); grid && grid->enabled()) {
    grid->SetLayout();
    grid->laidOutPass_ = passes_;
  }
  for (engine::Transform* c : t.children()) LayoutTree(*c);
}

void UISystem::LayoutPass() {
  // Cleared first: a change made by the pass itself (a layout group placing its children)
  // earns one more pass, as it would have on the next frame.
  dirty_ = false;
  ++passes_;
  screenWidth_ = engine_.screen().width;
  screenHeight_ = engine_.screen().height;
  SortCanvases();
  canvasStates_.clear();
  for (auto& ref : canvases_) {
    Canvas* c = ref.get();
    canvasStates_.push_back({c, c->isActiveAndEnabled() && c->isRootCanvas(), c->sortingOrder, c->scaleFactor()});
  }
  for (Canvas* c : sorted_) {
    c->FitToScreen();
    LayoutTree(c->transform());
  }
}

void UISystem::Layout() {
  switch (PendingWork()) {
    case Work::None:
      return;
    case Work::Pass:
      LayoutPass();
      return;
    case Work::TakeInMoves:
      // Only Transforms moved directly: each takes the move into its anchored position, as
      // the pass would, and no other rectangle depends on where it is.
      for (RectTransform* r : rects_)
        if (r->laidOutPass_ == passes_ && !r->laidOutAsRoot_ && Moved(*r)) {
          r->Reconcile();
          ++movesTakenIn_;
        }
      return;
  }
}

void UISystem::RaycastTree(engine::Transform& t, const engine::Matrix4x4& parentWorld, engine::Vector2 p, bool blocks,
                           Graphic*& best) {
  engine::GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  // World matrices are built on the way down instead of walking up from every node.
  engine::Matrix4x4 world = parentWorld * engine::Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  Graphic* graphic = nullptr;
  RectTransform* rt = nullptr;
  for (auto& comp : go.components()) {
    engine::Component* c = comp.get();
    if (c->destroyRequested()) continue;
    if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
      if (g->enabled()) blocks = g->ignoreParentGroups ? g->blocksRaycasts : (blocks && g->blocksRaycasts);
    } else if (auto* gr = dynamic_cast<Graphic*>(c)) {
      if (!graphic) graphic = gr;
    } else if (auto* r = dynamic_cast<RectTransform*>(c)) {
      rt = r;
    }
  }
  if (blocks && graphic && rt && graphic->enabled() && graphic->raycastTarget && rt->ContainsScreenPoint(p, world))
    best = graphic;
  for (engine::Transform* c : t.children()) RaycastTree(*c, world, p, blocks, best);
}

Graphic* UISystem::Raycast(engine::Vector2 p) {
  if (sorted_.empty()) SortCanvases();
  for (Canvas* c : sorted_) {
    if (!c->isActiveAndEnabled()) continue;
    Graphic* best = nullptr;
    engine::Transform* parent = c->transform().parent();
    RaycastTree(c->transform(), parent ? parent->localToWorldMatrix() : engine::Matrix4x4{}, p, true, best);
    if (best) return best;
  }
  return nullptr;
}

namespace {
Selectable* SelectableAbove(Graphic* g) {
  for (engine::Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
    if (auto* s = t->gameObject().GetComponent<Selectable>()) return s;
  return nullptr;
}
ScrollRect* ScrollAbove(Graphic* g) {
  for (engine::Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
    if (auto* s = t->gameObject().GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}
}  // namespace

void UISystem::OnFrameBegin() {
  if (!input_) return;
  if (input_->pointerDown() || input_->pointerReleased()) HandlePointer();
}

void UISystem::HandlePointer() {
  // Presses and releases hit-test the layout as it is now; a drag works on last frame's.
  if (input_->pointerPressed() || input_->pointerReleased()) Layout();
  engine::Vector2 pos = input_->pointerPosition();
  if (input_->pointerPressed()) {
    Graphic* hit = Raycast(pos);
    pressTarget_ = SelectableAbove(hit);
    pressScroll_ = ScrollAbove(hit);
    pressPos_ = pos;
    dragging_ = false;
    touchActive_ = true;
    if (auto* s = dynamic_cast<Slider*>(pressTarget_.get()); s && s->IsInteractable()) s->SetValueFromScreenPoint(pos);
    return;
  }
  if (!touchActive_) return;
  if (input_->pointerDown()) {
    engine::Vector2 d = input_->pointerDelta();
    if (d == engine::Vector2{}) return;
    if (auto* s = dynamic_cast<Slider*>(pressTarget_.get()); s && s->IsInteractable()) {
      s->SetValueFromScreenPoint(pos);
      return;
    }
    if (ScrollRect* sr = pressScroll_.get()) {
      if (!dragging_ && (pos - pressPos_).magnitude() > dragThreshold) {
        dragging_ = true;
        sr->OnDrag(pos - pressPos_);  // the movement that started the drag
      } else if (dragging_) {
        sr->OnDrag(d);
      }
    }
    return;
  }
  // Released: a click needs the release over the widget that took the press.
  touchActive_ = false;
  Selectable* pressed = pressTarget_.get();
  pressTarget_.reset();
  pressScroll_.reset();
  if (!pressed || dragging_) return;
  if (SelectableAbove(Raycast(pos)) != pressed) return;
  if (auto* b = dynamic_cast<Button*>(pressed)) {
    if (b->Click()) ++clicks_;
  } else if (auto* f = dynamic_cast<InputField*>(pressed)) {
    f->ActivateInputField();
  }
}

bool UISystem::PressButton(std::string_view name) {
  engine::GameObject* go = engine_.Find(name);
  auto refuse = [&](const char* why) {
    engine_.log().Info("PressButton \"" + std::string(name) + "\" ignored: " + why);
    return false;
  };
  // A paused game is covered (an ad, a dialog, the background): no finger reaches it.
  if (engine_.isPaused()) return refuse("the game is paused");
  if (!go) return refuse("no active object of that name");
  auto* b = go->GetComponent<Button>();
  if (!b) return refuse("the object has no button");
  if (!b->enabled() || !b->interactable) return refuse("the button is not interactable");
  GroupState g = EffectiveGroupState(*go);
  if (!g.interactable) return refuse("a canvas group above it is not interactable");
  if (!g.blocksRaycasts) return refuse("a canvas group above it lets touches through");
  if (!b->Click()) return refuse("the button is not interactable");
  ++clicks_;
  return true;
}

}  // namespace ui
