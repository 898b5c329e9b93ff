#pragma once
// The user interface's share of the frame (an engine system): it lays out every enabled root
// canvas, hit-tests the touch rig's pointer and turns touches into widget events.
//
//   Layout: at the end of each frame (so the renderer and the next frame's touches see it),
//   and again before touches are handled on a frame with finger activity; a pass runs only
//   when something it reads changed since the last one: a rectangle's setter, a rectangle,
//   layout group or canvas appearing or going, a text, the screen's size, a canvas's scale or
//   sorting order, a Transform under a canvas moved or given a new parent, a layout group's
//   settings or its children's order. An unchanged frame costs one look at each of these. A
//   rectangle whose Transform alone was moved is brought up to date on its own (nothing else
//   depends on where it is), unless a layout group places it.
//   Hit test: the topmost raycast-target graphic under a point: canvases by sortingOrder, then
//   hierarchy order (later siblings and children on top); inactive objects, disabled
//   graphics, non-targets and sub-trees whose canvas group does not block raycasts are
//   skipped.
//   Touches: a press and release over the same button clicks it; a press on a slider drags
//   its value; a press that moves past `dragThreshold` over a scroll list scrolls it and is
//   no click. A press that lands on any raycast target is the interface's: the rig ignores it.
//
// Add it after the input system, so that it reads the pointer sampled this frame.

#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"

namespace ui {

class Canvas;
class Graphic;
class GridLayoutGroup;
class RectTransform;
class Button;
class Selectable;
class ScrollRect;

class UISystem final : public engine::EngineSystem {
 public:
  UISystem(engine::Engine& engine, input::InputSystem* input);
  ~UISystem() override;
  static UISystem* Of(engine::Engine& engine) { return engine.GetSystem<UISystem>(); }

  void Register(Canvas* canvas);
  void Unregister(Canvas* canvas);
  // Rectangles and layout groups register while active and enabled, so the check before a
  // pass visits only those.
  void Register(RectTransform* rect);
  void Unregister(RectTransform* rect);
  void Register(GridLayoutGroup* grid);
  void Unregister(GridLayoutGroup* grid);
  // Something the layout reads has changed: the next Layout runs a pass.
  void MarkLayoutDirty() { dirty_ = true; }

  // Lays out every enabled root canvas if anything changed since the last pass.
  void Layout();
  // Passes run so far (an unchanged frame runs none), and rectangles whose Transform was moved
  // directly and that were brought up to date on their own, without a pass.
  uint64_t layoutPasses() const { return passes_; }
  uint64_t movesTakenIn() const { return movesTakenIn_; }
  Graphic* Raycast(engine::Vector2 screenPoint);
  // The enabled root canvases in hit-test order (highest sortingOrder first) as of the last
  // layout; the window draws them in the opposite order.
  const std::vector<Canvas*>& canvasesTopFirst() const { return sorted_; }

  // Presses the button on the first active object of that name, as a finger would. Ignored
  // (false, with a log line saying why) when there is no such active object or button, the
  // button is not interactable, a canvas group above it forbids interaction or touches, or
  // the game is paused.
  bool PressButton(std::string_view objectName);

  float dragThreshold = 10;  // pixels a press may move and still click
  int clickCount() const { return clicks_; }

  void OnFrameBegin() override;
  void OnFrameEnd() override { Layout(); }

 private:
  template <class T>
  void AddTo(std::vector<T*>& list, T* item);
  template <class T>
  void RemoveFrom(std::vector<T*>& list, T* item);
  void SortCanvases();
  enum class Work { None, TakeInMoves, Pass };
  Work PendingWork() const;
  static bool Moved(const RectTransform& r);
  bool UnderLaidOutCanvas(const engine::Transform& t) const;
  void LayoutPass();
  void LayoutTree(engine::Transform& t);
  void RaycastTree(engine::Transform& t, const engine::Matrix4x4& parentWorld, engine::Vector2 p, bool blocks,
                   Graphic*& best);
  void HandlePointer();

  engine::Engine& engine_;
  input::InputSystem* input_;
  std::vector<engine::Ref<Canvas>> canvases_;
  std::vector<Canvas*> sorted_;
  engine::Ref<Selectable> pressTarget_;
  engine::Ref<ScrollRect> pressScroll_;
  engine::Vector2 pressPos_;
  bool dragging_ = false;
  bool touchActive_ = false;
  int clicks_ = 0;

  // What the last pass read, to tell whether the next one has anything to do.
  struct CanvasState {
    const Canvas* canvas = nullptr;
    bool inPass = false;  // active, enabled and a root
    int sortingOrder = 0;
    float scale = 1;
  };
  std::vector<RectTransform*> rects_;
  std::vector<GridLayoutGroup*> grids_;
  std::vector<CanvasState> canvasStates_;
  int screenWidth_ = 0, screenHeight_ = 0;
  bool dirty_ = true;
  uint64_t passes_ = 0;
  uint64_t movesTakenIn_ = 0;
};

}  // namespace ui
