#include "platform/frontend/SdlInput.h"

#include <SDL.h>

namespace frontend {

namespace {
bool SameSample(const input::PointerSample& a, const input::PointerSample& b) {
  return a.down == b.down && a.position.x == b.position.x && a.position.y == b.position.y;
}
bool IsBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_AC_BACK; }
}  // namespace

SdlInput::SdlInput(SDL_Window* window, const engine::Screen& screen) : window_(window), screen_(screen) {}

bool SdlInput::OurWindow(uint32_t windowId) const {
  // Touch devices that belong to no window report 0.
  return !window_ || windowId == 0 || windowId == SDL_GetWindowID(window_);
}

engine::Vector2 SdlInput::FromWindow(float x, float y) const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) {
    w = screen_.width;
    h = screen_.height;
  }
  const float sx = w > 0 ? float(screen_.width) / float(w) : 1.0f;
  const float sy = h > 0 ? float(screen_.height) / float(h) : 1.0f;
  return {x * sx, (float(h) - y) * sy};
}

bool SdlInput::PressPoint(const SDL_Event& e, engine::Vector2& at) const {
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
      OurWindow(e.button.windowID) && holder_ == Holder::None) {
    at = FromWindow(float(e.button.x), float(e.button.y));
    return true;
  }
  if (e.type == SDL_FINGERDOWN && holder_ == Holder::None) {
    at = FromTouch(e.tfinger.x, e.tfinger.y);
    return true;
  }
  return false;
}

engine::Vector2 SdlInput::FromTouch(float x, float y) const {
  return {x * float(screen_.width), (1.0f - y) * float(screen_.height)};
}

bool SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL repeats every touch as a mouse event; the touch itself is already the finger.
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      if (!OurWindow(e.button.windowID)) return false;
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      engine::Vector2 at = FromWindow(float(e.button.x), float(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        if (holder_ == Holder::None) Down(at, Holder::Mouse);
      } else if (holder_ == Holder::Mouse) {
        Up(at);
      }
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      if (!OurWindow(e.motion.windowID)) return false;
      // Without a finger down the pointer still follows the mouse, for the next press.
      if (holder_ != Holder::Touch) MoveTo(FromWindow(float(e.motion.x), float(e.motion.y)));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!OurWindow(e.tfinger.windowID)) return false;
      const bool ours = holder_ == Holder::Touch && e.tfinger.touchId == touchId_ && e.tfinger.fingerId == fingerId_;
      engine::Vector2 at = FromTouch(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) {
        if (holder_ == Holder::None) {
          touchId_ = e.tfinger.touchId;
          fingerId_ = e.tfinger.fingerId;
          Down(at, Holder::Touch);
        }
      } else if (ours) {
        if (e.type == SDL_FINGERMOTION) MoveTo(at);
        else Up(at);
      }
      return true;
    }
    case SDL_KEYDOWN:
      if (!IsBackKey(e.key.keysym.sym)) return false;
      if (!e.key.repeat) backPressed_ = true;  // held down, it is still one press
      return true;
    case SDL_KEYUP:
      return IsBackKey(e.key.keysym.sym);
    default:
      return false;
  }
}

void SdlInput::Lift() {
  if (holder_ != Holder::None) Up(state_.position);
}

// The rig must see every press and release, each where it happened, and the last position of
// a drag before its release; moves in between may merge. `lastGiven_` is the newest state the
// rig has been given or has waiting in the queue.
bool SdlInput::Unseen() const {
  return state_.down != lastGiven_.down || (state_.down && !SameSample(state_, lastGiven_));
}

void SdlInput::Keep() {
  if (queuedCount_ == int(queued_.size())) return;  // a flood within one frame: keep the latest only
  queued_[size_t((queuedHead_ + queuedCount_) % int(queued_.size()))] = state_;
  ++queuedCount_;
  lastGiven_ = state_;
}

void SdlInput::Down(engine::Vector2 at, Holder by) {
  if (Unseen()) Keep();
  holder_ = by;
  state_ = {true, at};
}

void SdlInput::MoveTo(engine::Vector2 at) {
  if (state_.down != lastGiven_.down) Keep();  // the press or release keeps its own position
  state_.position = at;
}

void SdlInput::Up(engine::Vector2 at) {
  if (state_.down && (state_.position.x != at.x || state_.position.y != at.y)) MoveTo(at);
  if (Unseen()) Keep();
  holder_ = Holder::None;
  state_ = {false, at};
}

input::PointerSample SdlInput::Sample(const engine::Time& /*time*/) {
  if (queuedCount_ > 0) {
    input::PointerSample s = queued_[size_t(queuedHead_)];
    queuedHead_ = (queuedHead_ + 1) % int(queued_.size());
    --queuedCount_;
    return s;
  }
  lastGiven_ = state_;
  return state_;
}

bool SdlInput::TakeBackPress() {
  bool pressed = backPressed_;
  backPressed_ = false;
  return pressed;
}

}  // namespace frontend
