/*
 * Turns one finger sample per frame into drag axes, a fire button and edge zone reports.
 * OnFrameBegin takes the sample and works out the new state; the getters only read it, so every
 * caller in a frame gets the same answer. Which parts of the rig a touch drives is decided at the
 * press and kept until the finger lifts, wherever it moves meanwhile.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

namespace input {

namespace {
constexpr std::string_view kMouseX = "Mouse X";
constexpr std::string_view kMouseY = "Mouse Y";
constexpr std::string_view kFire1 = "Fire1";
constexpr std::string_view kEscape = "Escape";
}  // namespace

// A normalized zone is tested in fractions: on a 1280x720 screen, pixel (640, 180) becomes (0.5,
// 0.25). A screen without a size contains nothing, which also avoids dividing by zero.
bool ScreenZone::Contains(engine::Vector2 p, const engine::Screen& screen) const {
  if (!normalized) return rect.Contains(p);
  if (screen.width <= 0 || screen.height <= 0) return false;
  return rect.Contains({p.x / float(screen.width), p.y / float(screen.height)});
}

InputSystem::InputSystem(engine::Engine& engine)
    : engine_(engine), source_(std::make_unique<ScriptedInputSource>()) {}

InputSystem::~InputSystem() = default;

void InputSystem::SetSource(std::unique_ptr<InputSource> source) {
  // A null source is ignored, because OnFrameBegin uses source_ without checking it.
  if (source) source_ = std::move(source);
}

void InputSystem::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (!value) {
    ExitAllZones();
    // With rigTouch_ cleared, a finger still down when the rig is switched on again does nothing
    // until its next press.
    rigTouch_ = dragTouch_ = fireTouch_ = false;
    fireHeld_ = firePressed_ = fireReleased_ = false;
    axes_ = {};
  }
}

void InputSystem::ReportUnknown(std::string_view kind, std::string_view name) const {
  // One list serves axes, buttons and keys, so a name already reported as an axis is not logged
  // again as a button.
  for (auto& r : reported_)
    if (r == name) return;
  reported_.emplace_back(name);
  engine_.log().Error("Input: no " + std::string(kind) + " named \"" + std::string(name) +
                      "\" (the touch rig has \"Mouse X\", \"Mouse Y\", \"Fire1\" and the key \"Escape\")");
}

float InputSystem::GetAxisRaw(std::string_view name) const {
  if (name == kMouseX) return axes_.x;
  if (name == kMouseY) return axes_.y;
  ReportUnknown("axis", name);
  return 0;
}

bool InputSystem::KnownButton(std::string_view name) const {
  if (name == kFire1) return true;
  ReportUnknown("button", name);
  return false;
}

bool InputSystem::GetButton(std::string_view name) const { return KnownButton(name) && fireHeld_; }
bool InputSystem::GetButtonDown(std::string_view name) const { return KnownButton(name) && firePressed_; }
bool InputSystem::GetButtonUp(std::string_view name) const { return KnownButton(name) && fireReleased_; }

bool InputSystem::GetKeyDown(std::string_view name) const {
  if (name == kEscape) return backPressed_;
  ReportUnknown("key", name);
  return false;
}

int InputSystem::AddEdgeZone(EdgeZone zone) {
  int id = nextZone_++;
  zones_.push_back({id, std::move(zone), false});
  return id;
}

void InputSystem::RemoveEdgeZone(int id) {
  // A removed zone gets no onExit, even with the finger inside it.
  zones_.erase(std::remove_if(zones_.begin(), zones_.end(), [id](const Zone& z) { return z.id == id; }), zones_.end());
}

bool InputSystem::IsEdgeTouched(int id) const {
  for (auto& z : zones_)
    if (z.id == id) return z.inside;
  return false;
}

void InputSystem::ExitAllZones() {
  for (size_t i = 0; i < zones_.size(); ++i) {
    if (!zones_[i].inside) continue;
    // Cleared before the callback runs, so an exit that throws is not reported a second time.
    zones_[i].inside = false;
    if (zones_[i].zone.onExit) {
      auto cb = zones_[i].zone.onExit;  // the callback may remove zones
      try {
        cb();
      } catch (const std::exception& e) {
        engine_.ReportError("edge zone exit", e.what());
      }
    }
  }
}

void InputSystem::OnFrameBegin() {
  // Sampling goes on while the rig is off, which keeps the pointer, its delta and the back key up
  // to date.
  before_ = now_;
  now_ = source_->Sample(engine_.time());
  backPressed_ = source_->TakeBackPress();
  delta_ = (now_.down && before_.down) ? now_.position - before_.position : engine::Vector2{};

  firePressed_ = fireReleased_ = false;
  axes_ = {};
  if (!enabled_) return;

  const engine::Screen& screen = engine_.screen();
  if (pointerPressed()) {
    rigTouch_ = !(pressFilter_ && pressFilter_(now_.position));
    dragTouch_ = rigTouch_ && dragZone.Contains(now_.position, screen);
    fireTouch_ = rigTouch_ && fireZone.Contains(now_.position, screen);
    if (fireTouch_) {
      fireHeld_ = true;
      firePressed_ = true;
    }
  } else if (pointerReleased()) {
    // fireTouch_ is read before it is cleared below; a touch that began outside the fire zone
    // gives no release.
    if (fireTouch_) fireReleased_ = true;
    fireHeld_ = false;
    fireTouch_ = dragTouch_ = false;
  } else if (now_.down && dragTouch_) {
    axes_ = {delta_.x * sensitivity.x, delta_.y * sensitivity.y};
  }

  // On the frame of the lift this is false, so a zone the finger was in reports its exit then.
  bool touching = now_.down && rigTouch_;
  if (!now_.down) rigTouch_ = false;
  for (size_t i = 0; i < zones_.size(); ++i) {
    bool in = touching && zones_[i].zone.zone.Contains(now_.position, screen);
    if (in == zones_[i].inside) continue;
    zones_[i].inside = in;
    try {
      if (in && zones_[i].zone.onEnter) {
        // Copied out first, so the function being run survives a callback that removes its own
        // zone.
        auto cb = zones_[i].zone.onEnter;
        cb(zones_[i].zone.value);
      } else if (!in && zones_[i].zone.onExit) {
        auto cb = zones_[i].zone.onExit;
        cb();
      }
    } catch (const std::exception& e) {
      engine_.ReportError(in ? "edge zone enter" : "edge zone exit", e.what());
    }
  }
}

}  // namespace input
