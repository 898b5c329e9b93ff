#pragma once
// The touch rig: the game's view of the player's finger, sampled once per frame at the start
// of the frame (an engine system, OnFrameBegin), so that "pressed" and "released" hold for
// exactly one frame.
//
//   Virtual axes "Mouse X" and "Mouse Y": this frame's drag of a finger that went down in the
//   drag zone, in pixels times `sensitivity` (0 on the frame of the press).
//   Virtual button "Fire1": held while a finger that went down in the fire zone stays down;
//   pressed on its first frame, released on the frame it lifts.
//   Edge zones: screen rectangles that report a finger entering (with the zone's value) and
//   leaving.
//   The pointer (position, down, pressed, released) for the user interface's hit testing.
//   Key "Escape": the phone's back button, down for the one frame after it was pressed. It is
//   no touch, so it reads the same while the rig is off.
//
// A press that the user interface claims (the press filter says it landed on a touch target)
// is left to the interface: the rig's axes, button and edge zones ignore that touch.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputSource.h"
#include "platform/input/ScriptedInputSource.h"

namespace input {

// A rectangle of the screen, in pixels or in fractions of the screen (origin bottom-left).
struct ScreenZone {
  engine::Rect rect{0, 0, 1, 1};
  bool normalized = true;
  bool Contains(engine::Vector2 pixel, const engine::Screen& screen) const;
};

struct EdgeZone {
  std::string name;
  ScreenZone zone;
  float value = 0;  // reported on entering: the zone's turn value
  std::function<void(float)> onEnter;
  std::function<void()> onExit;
};

class InputSystem final : public engine::EngineSystem {
 public:
  // Starts with a scripted source; the window's frontend installs its own.
  explicit InputSystem(engine::Engine& engine);
  ~InputSystem() override;

  void SetSource(std::unique_ptr<InputSource> source);
  InputSource& source() { return *source_; }
  // The scripted source, or null when another source is installed.
  ScriptedInputSource* scripted() { return dynamic_cast<ScriptedInputSource*>(source_.get()); }

  // --- the rig's settings ---
  engine::Vector2 sensitivity{1, 1};
  ScreenZone dragZone;  // whole screen
  ScreenZone fireZone;  // whole screen
  // Off: no axes, no button, no edge reports; a touch in progress is dropped.
  void SetEnabled(bool value);
  bool enabled() const { return enabled_; }

  // --- virtual axes and buttons; an unknown name logs an error once and reads 0 / false ---
  float GetAxisRaw(std::string_view name) const;
  // The rig's axes are not smoothed: the same value as GetAxisRaw.
  float GetAxis(std::string_view name) const { return GetAxisRaw(name); }
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;
  // "Escape" (the back button) is the only key; another name logs an error once and reads false.
  bool GetKeyDown(std::string_view name) const;

  // --- edge zones ---
  int AddEdgeZone(EdgeZone zone);
  void RemoveEdgeZone(int id);
  bool IsEdgeTouched(int id) const;

  // --- the pointer, for the user interface ---
  engine::Vector2 pointerPosition() const { return now_.position; }
  engine::Vector2 pointerDelta() const { return delta_; }
  bool pointerDown() const { return now_.down; }
  bool pointerPressed() const { return now_.down && !before_.down; }
  bool pointerReleased() const { return !now_.down && before_.down; }
  // Asked once per press with its position: true when the interface takes the touch.
  void SetPressFilter(std::function<bool(engine::Vector2)> filter) { pressFilter_ = std::move(filter); }

  void OnFrameBegin() override;

 private:
  struct Zone {
    int id;
    EdgeZone zone;
    bool inside;
  };
  enum class Axis { None, X, Y };
  bool KnownButton(std::string_view name) const;
  void ReportUnknown(std::string_view kind, std::string_view name) const;
  void ExitAllZones();

  engine::Engine& engine_;
  std::unique_ptr<InputSource> source_;
  bool enabled_ = true;
  PointerSample before_, now_;
  engine::Vector2 delta_;
  bool rigTouch_ = false;  // the current touch belongs to the rig
  bool dragTouch_ = false;
  bool fireTouch_ = false;
  bool fireHeld_ = false, firePressed_ = false, fireReleased_ = false;
  bool backPressed_ = false;
  engine::Vector2 axes_;
  std::vector<Zone> zones_;
  int nextZone_ = 1;
  std::function<bool(engine::Vector2)> pressFilter_;
  mutable std::vector<std::string> reported_;
};

}  // namespace input
