#pragma once
// The window's finger: turns SDL's mouse and touch events into the touch rig's pointer, and
// Escape (or a phone's back key) into the back button. The window's loop feeds it every event
// it does not handle itself (Handle) and installs it as the rig's source
// (input::InputSystem::SetSource); the rig samples it once per frame.
//
// - The left mouse button is the finger: press, hold, release; motion while held drags it.
// - A touch screen's first finger is the finger; further fingers are ignored until it lifts,
//   and the mouse events SDL makes up from touches are ignored, so a touch counts once.
// - Positions are given in the engine's screen pixels with the origin at the bottom left:
//   SDL reports window coordinates from the top left, and on a high-density display (or
//   while the screen's size lags a resize) the window's size differs from the screen's.
// - A press and a release that arrive within one frame are both seen: the rig gets the
//   press on one frame and the release on the next.

#include <array>
#include <cstdint>

#include "platform/engine/Screen.h"
#include "platform/input/InputSource.h"

struct SDL_Window;
union SDL_Event;

namespace frontend {

class SdlInput final : public input::InputSource {
 public:
  // `window`: where the events come from (null: any window, sized as `screen`); `screen`:
  // the engine's screen, which must outlive this source.
  SdlInput(SDL_Window* window, const engine::Screen& screen);

  // True when the event was a pointer or back-button event of this window (consumed).
  bool Handle(const SDL_Event& event);
  // Lifts the finger, e.g. when the window loses focus while the button is held.
  void Lift();
  // Where a new press lands in the engine's screen units, for whatever must see a press before
  // the game does (the platform's own screens): a left-button press or a first finger down in
  // this window. False for every other event.
  bool PressPoint(const SDL_Event& event, engine::Vector2& at) const;

  input::PointerSample Sample(const engine::Time& time) override;
  bool TakeBackPress() override;

 private:
  enum class Holder { None, Mouse, Touch };
  engine::Vector2 FromWindow(float x, float y) const;  // window coordinates, top-left origin
  engine::Vector2 FromTouch(float x, float y) const;   // 0..1 of the window, top-left origin
  bool OurWindow(uint32_t windowId) const;
  void Down(engine::Vector2 at, Holder by);
  void MoveTo(engine::Vector2 at);
  void Up(engine::Vector2 at);
  bool Unseen() const;  // the latest state would be lost if the next event replaced it
  void Keep();          // queues the latest state for the rig

  SDL_Window* window_;
  const engine::Screen& screen_;
  Holder holder_ = Holder::None;
  int64_t touchId_ = 0, fingerId_ = 0;
  input::PointerSample state_;       // the latest state
  input::PointerSample lastGiven_;   // the newest state sampled by the rig or queued for it
  // Presses and releases still to be seen, oldest first (a few; a flood within one frame
  // collapses into its latest state).
  std::array<input::PointerSample, 8> queued_{};
  int queuedHead_ = 0, queuedCount_ = 0;
  bool backPressed_ = false;
};

}  // namespace frontend
