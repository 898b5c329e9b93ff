#pragma once
// A real SDL window (hidden, so nothing on the display moves the pointer) and helpers that
// build the mouse, touch and key events a person's hands would cause. The tests push them
// with SDL_PushEvent and poll them back as the window's loop does. ctest runs them under Xvfb
// when there is no display (with-display.sh); without either, SDL's off-screen driver stands
// in, and only where SDL has no video at all do they stop, as NeedDisplay.h says.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frontend_tests {

class SdlWindow {
 public:
  // False (and `error` says why) when SDL has no video here.
  bool Open(int w, int h, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("no display for SDL: ") + SDL_GetError();
      return false;
    }
    video_ = true;
    window_ = SDL_CreateWindow("archery test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) {
      error = std::string("no SDL window: ") + SDL_GetError();
      return false;
    }
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
    return true;
  }
  // Builds the events for a window someone else owns (the game's own GameWindow), and drops
  // the events its opening left, as the game's loop never sees them either.
  void Adopt(SDL_Window* window) {
    window_ = window;
    adopted_ = true;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  ~SdlWindow() {
    if (window_ && !adopted_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  SDL_Window* get() const { return window_; }
  Uint32 id() const { return SDL_GetWindowID(window_); }

  SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) const {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = id();
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  SDL_Event MouseMotion(int x, int y, Uint32 which = 0) const {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id();
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  // `x`, `y`: 0..1 of the window from its top left, as SDL reports touches.
  SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) const {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    e.tfinger.windowID = id();
    return e;
  }
  SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) const {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = id();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return e;
  }

 private:
  SDL_Window* window_ = nullptr;
  bool video_ = false;
  bool adopted_ = false;
};

// Pushes `events` and polls everything SDL has through `handle`, as the window's loop does.
template <typename Handler>
void PushAndPoll(const std::vector<SDL_Event>& events, Handler&& handle) {
  for (SDL_Event e : events) EXPECT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

}  // namespace frontend_tests
