// The window's mouse and touch events as the touch rig sees them: real SDL events in a real
// window, polled the way the window's loop polls them, read back as "Mouse X", "Mouse Y",
// "Fire1", the edge zones and the pointer the interface hit-tests.

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <optional>
#include <ostream>

#include "platform/frontend/SdlInput.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "tests/frontend/WindowFixture.h"
#include "tests/support/Harness.h"

namespace frontend_tests {
namespace {

using engine::Vector2;

// One event a hand causes, in window coordinates (pixels from the top left) for the mouse and
// in 0..1 of the window for a finger. `Synth...` are the mouse events SDL makes up from a touch.
struct Ev {
  enum Kind { Down, Up, Move, RightDown, SynthDown, SynthUp, SynthMove, FingerDown, FingerMove, FingerUp, Lift };
  Kind kind;
  float x = 0, y = 0;
  SDL_FingerID finger = 1;
};

// What the rig reads after the frame that polled `events`.
struct Frame {
  std::vector<Ev> events;
  bool held, down, up;
  float mouseX = 0, mouseY = 0;
  bool edge = false;  // inside the right-hand edge zone (the last tenth of the screen)
  std::optional<Vector2> pointer = std::nullopt;  // screen pixels, bottom-left origin
};

struct Case {
  const char* name;
  Vector2 window;  // the window's size in SDL's coordinates
  Vector2 screen;  // the engine's screen in pixels
  std::optional<Vector2> resizeTo;  // the window is resized (and the screen follows) before the frames
  std::vector<Frame> frames;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Rig {
 public:
  bool Open(const Case& c, std::string& error) {
    if (!window.Open(int(c.window.x), int(c.window.y), error)) return false;
    Vector2 size = c.screen;
    if (c.resizeTo) {
      SDL_SetWindowSize(window.get(), int(c.resizeTo->x), int(c.resizeTo->y));
      SDL_PumpEvents();
      size = *c.resizeTo;
    }
    h.engine().screen().SetSize(int(size.x), int(size.y));
    auto source = std::make_unique<frontend::SdlInput>(window.get(), h.engine().screen());
    sdl = source.get();
    h.input().SetSource(std::move(source));
    input::EdgeZone zone;
    zone.name = "right";
    zone.zone = {{0.9f, 0, 0.1f, 1}, true};
    edge = h.input().AddEdgeZone(zone);
    h.RunFrames(1);
    return true;
  }
  SDL_Event Make(const Ev& ev) const {
    const int x = int(ev.x), y = int(ev.y);
    switch (ev.kind) {
      case Ev::Down: return window.MouseButton(SDL_MOUSEBUTTONDOWN, x, y);
      case Ev::Up: return window.MouseButton(SDL_MOUSEBUTTONUP, x, y);
      case Ev::Move: return window.MouseMotion(x, y);
      case Ev::RightDown: return window.MouseButton(SDL_MOUSEBUTTONDOWN, x, y, 0, SDL_BUTTON_RIGHT);
      case Ev::SynthDown: return window.MouseButton(SDL_MOUSEBUTTONDOWN, x, y, SDL_TOUCH_MOUSEID);
      case Ev::SynthUp: return window.MouseButton(SDL_MOUSEBUTTONUP, x, y, SDL_TOUCH_MOUSEID);
      case Ev::SynthMove: return window.MouseMotion(x, y, SDL_TOUCH_MOUSEID);
      case Ev::FingerDown: return window.Finger(SDL_FINGERDOWN, ev.finger, ev.x, ev.y);
      case Ev::FingerMove: return window.Finger(SDL_FINGERMOTION, ev.finger, ev.x, ev.y);
      case Ev::FingerUp: return window.Finger(SDL_FINGERUP, ev.finger, ev.x, ev.y);
      case Ev::Lift: break;
    }
    return {};
  }
  // Pushes the frame's events, polls them into the source and runs one engine frame.
  void Run(const std::vector<Ev>& events) {
    std::vector<SDL_Event> push;
    bool lift = false;
    for (const Ev& ev : events) {
      if (ev.kind == Ev::Lift) lift = true;
      else push.push_back(Make(ev));
    }
    PushAndPoll(push, [&](const SDL_Event& e) { sdl->Handle(e); });
    if (lift) sdl->Lift();
    h.RunFrames(1);
  }

  SdlWindow window;  // before the harness: the source refers to it
  testing_support::Harness h;
  frontend::SdlInput* sdl = nullptr;
  int edge = 0;
};

class PointerEvents : public ::testing::TestWithParam<Case> {};

TEST_P(PointerEvents, ReachTheRigAsAFingerWould) {
  const Case& c = GetParam();
  Rig rig;
  std::string error;
  if (!rig.Open(c, error)) ARCHERY_NO_DISPLAY(error);
  if (c.resizeTo) {
    int w = 0, h = 0;
    SDL_GetWindowSize(rig.window.get(), &w, &h);
    ASSERT_EQ(Vector2(float(w), float(h)), *c.resizeTo) << "the window did not take its new size";
  }
  input::InputSystem& in = rig.h.input();
  for (size_t f = 0; f < c.frames.size(); ++f) {
    const Frame& want = c.frames[f];
    SCOPED_TRACE("frame " + std::to_string(f));
    rig.Run(want.events);
    EXPECT_EQ(in.GetButton("Fire1"), want.held);
    EXPECT_EQ(in.GetButtonDown("Fire1"), want.down);
    EXPECT_EQ(in.GetButtonUp("Fire1"), want.up);
    EXPECT_NEAR(in.GetAxisRaw("Mouse X"), want.mouseX, 1e-3);
    EXPECT_NEAR(in.GetAxisRaw("Mouse Y"), want.mouseY, 1e-3);
    EXPECT_EQ(in.IsEdgeTouched(rig.edge), want.edge);
    if (want.pointer) {
      EXPECT_NEAR(in.pointerPosition().x, want.pointer->x, 1e-3);
      EXPECT_NEAR(in.pointerPosition().y, want.pointer->y, 1e-3);
    }
  }
}

// The window is 640 x 360 unless a case says otherwise; y grows downwards in the window and
// upwards on the screen, so dragging up the window is a positive "Mouse Y".
const Vector2 kWindow{640, 360};
INSTANTIATE_TEST_SUITE_P(
    Window, PointerEvents,
    ::testing::Values(
        Case{"MousePressDragIntoTheEdgeAndRelease", kWindow, kWindow, std::nullopt,
             {
                 {{{Ev::Down, 100, 200}}, true, true, false, 0, 0, false, Vector2{100, 160}},
                 {{{Ev::Move, 130, 180}}, true, false, false, 30, 20, false, Vector2{130, 180}},
                 {{{Ev::Move, 600, 180}}, true, false, false, 470, 0, true},
                 {{}, true, false, false, 0, 0, true},
                 {{{Ev::Up, 600, 180}}, false, false, true, 0, 0, false},
                 {{{Ev::Move, 300, 100}}, false, false, false, 0, 0, false, Vector2{300, 260}},
             }},
        Case{"ClickWithinOneFrameIsPressThenRelease", kWindow, kWindow, std::nullopt,
             {
                 {{{Ev::Down, 100, 200}, {Ev::Up, 100, 200}}, true, true, false},
                 {{}, false, false, true},
                 {{}, false, false, false},
             }},
        Case{"DragAndReleaseWithinOneFrameKeepsTheDrag", kWindow, kWindow, std::nullopt,
             {
                 {{{Ev::Down, 100, 200}}, true, true, false},
                 {{{Ev::Move, 120, 200}, {Ev::Move, 140, 190}, {Ev::Up, 140, 190}}, true, false, false, 40, 10},
                 {{}, false, false, true, 0, 0, false, Vector2{140, 170}},
             }},
        Case{"ReleaseAndPressWithinOneFrameIsTwoTouches", kWindow, kWindow, std::nullopt,
             {
                 {{{Ev::Down, 100, 200}}, true, true, false},
                 {{{Ev::Up, 100, 200}, {Ev::Down, 500, 100}}, false, false, true},
                 {{}, true, true, false, 0, 0, false, Vector2{500, 260}},
                 {{{Ev::Up, 500, 100}}, false, false, true},
             }},
        Case{"OnlyTheLeftButtonIsTheFinger", kWindow, kWindow, std::nullopt,
             {
                 {{{Ev::RightDown, 100, 200}}, false, false, false},
                 {{{Ev::Move, 150, 200}}, false, false, false},
             }},
        Case{"TouchAndTheMouseEventsMadeFromItCountOnce", kWindow, kWindow, std::nullopt,
             {
                 {{{Ev::FingerDown, 0.25f, 0.5f}, {Ev::SynthDown, 160, 180}}, true, true, false, 0, 0, false,
                  Vector2{160, 180}},
                 {{{Ev::FingerMove, 0.3f, 0.25f}, {Ev::SynthMove, 192, 90}}, true, false, false, 32, 90},
                 {{{Ev::FingerMove, 0.95f, 0.25f}, {Ev::SynthMove, 608, 90}}, true, false, false, 416, 0, true},
                 {{{Ev::FingerUp, 0.95f, 0.25f}, {Ev::SynthUp, 608, 90}}, false, false, true},
                 {{}, false, false, false},
             }},
        Case{"OtherFingersAndTheMouseWaitForTheFirstFinger", kWindow, kWindow, std::nullopt,
             {
                 {{{Ev::FingerDown, 0.25f, 0.5f, 1}}, true, true, false},
                 {{{Ev::FingerDown, 0.95f, 0.5f, 2}, {Ev::FingerMove, 0.96f, 0.4f, 2}}, true, false, false},
                 {{{Ev::Down, 600, 100}, {Ev::Move, 620, 80}, {Ev::Up, 620, 80}}, true, false, false},
                 {{{Ev::FingerUp, 0.96f, 0.4f, 2}}, true, false, false},
                 {{{Ev::FingerMove, 0.3f, 0.5f, 1}}, true, false, false, 32, 0, false, Vector2{192, 180}},
                 {{{Ev::FingerUp, 0.3f, 0.5f, 1}}, false, false, true},
                 {{{Ev::FingerDown, 0.5f, 0.5f, 2}}, true, true, false, 0, 0, false, Vector2{320, 180}},
             }},
        Case{"HighDensityScreenHasMorePixelsThanTheWindow", kWindow, Vector2{1280, 720}, std::nullopt,
             {
                 {{{Ev::Down, 100, 200}}, true, true, false, 0, 0, false, Vector2{200, 320}},
                 {{{Ev::Move, 110, 190}}, true, false, false, 20, 20},
                 {{{Ev::Move, 620, 190}}, true, false, false, 1020, 0, true, Vector2{1240, 340}},
                 {{{Ev::Up, 620, 190}}, false, false, true},
                 {{{Ev::FingerDown, 0.5f, 0.25f}}, true, true, false, 0, 0, false, Vector2{640, 540}},
             }},
        Case{"ResizedWindowMapsWithItsNewSize", kWindow, kWindow, Vector2{960, 540},
             {
                 {{{Ev::Down, 480, 270}}, true, true, false, 0, 0, false, Vector2{480, 270}},
                 {{{Ev::Move, 490, 260}}, true, false, false, 10, 10},
                 {{{Ev::Move, 900, 260}}, true, false, false, 410, 0, true},
                 {{{Ev::Up, 900, 260}}, false, false, true},
             }},
        Case{"FocusLostLiftsTheFingerOnce", kWindow, kWindow, std::nullopt,
             {
                 {{{Ev::Down, 600, 200}}, true, true, false, 0, 0, true},
                 {{{Ev::Lift}}, false, false, true, 0, 0, false},
                 {{{Ev::Move, 500, 200}, {Ev::Up, 500, 200}}, false, false, false},
             }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A touch that starts on a button belongs to the interface: the rig neither aims nor shoots
// with it, even when it is dragged off the button; a click within one frame still clicks.
TEST(SdlPointer, TouchThatStartsOnAButtonIsTheInterfaces) {
  Rig rig;
  std::string error;
  Case c{"ui", Vector2{960, 540}, Vector2{1920, 1080}, std::nullopt, {}};
  if (!rig.Open(c, error)) ARCHERY_NO_DISPLAY(error);
  auto& e = rig.h.engine();
  ui::Canvas& canvas = ui::CreateCanvas(e, "Canvas");
  ui::Button& button = ui::CreateButton(e, "PlayButton", canvas.gameObject(), {0, 0}, {300, 120});
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  rig.h.RunFrames(1);
  // The button's centre in window coordinates (the screen has twice the window's pixels).
  Vector2 centre = button.GetComponent<ui::RectTransform>()->screenRect().center();
  const float wx = centre.x / 2, wy = (1080 - centre.y) / 2;
  input::InputSystem& in = rig.h.input();

  rig.Run({{Ev::Down, wx, wy}});
  EXPECT_FALSE(in.GetButtonDown("Fire1"));
  EXPECT_TRUE(in.pointerPressed()) << "the interface still sees the press";
  rig.Run({{Ev::Move, wx + 300, wy - 40}});
  EXPECT_EQ(in.GetAxisRaw("Mouse X"), 0);
  EXPECT_EQ(in.GetAxisRaw("Mouse Y"), 0);
  rig.Run({{Ev::Up, wx + 300, wy - 40}});
  EXPECT_FALSE(in.GetButtonUp("Fire1"));
  EXPECT_EQ(clicks, 0) << "slid off the button before lifting";

  rig.Run({{Ev::FingerDown, wx / 960, wy / 540}, {Ev::SynthDown, wx, wy}, {Ev::FingerUp, wx / 960, wy / 540},
           {Ev::SynthUp, wx, wy}});
  rig.Run({});
  EXPECT_EQ(clicks, 1) << "a tap within one frame clicks once";
  EXPECT_FALSE(in.GetButtonUp("Fire1"));

  rig.Run({{Ev::Down, 50, 50}});
  EXPECT_TRUE(in.GetButtonDown("Fire1")) << "a press beside the button is the rig's";
}

// Escape and the phone's back key are the back button: one press, read for one frame, whatever
// the finger does; other keys are left to the window's loop.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  bool repeat;
  bool consumed, back;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
class BackKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BackKeys, AreTheBackButton) {
  const KeyCase& k = GetParam();
  Rig rig;
  std::string error;
  if (!rig.Open(Case{"keys", kWindow, kWindow, std::nullopt, {}}, error)) ARCHERY_NO_DISPLAY(error);
  input::InputSystem& in = rig.h.input();
  rig.Run({{Ev::Down, 100, 100}});
  ASSERT_TRUE(in.GetButton("Fire1"));

  std::vector<bool> consumed;
  PushAndPoll({rig.window.Key(SDL_KEYDOWN, k.key, k.repeat)},
              [&](const SDL_Event& e) {
                bool used = rig.sdl->Handle(e);
                if (e.type == SDL_KEYDOWN) consumed.push_back(used);
              });
  ASSERT_EQ(consumed.size(), 1u);
  EXPECT_EQ(consumed[0], k.consumed);
  rig.h.RunFrames(1);
  EXPECT_EQ(in.GetKeyDown("Escape"), k.back);
  EXPECT_TRUE(in.GetButton("Fire1")) << "a key leaves the finger down";
  PushAndPoll({rig.window.Key(SDL_KEYUP, k.key)}, [&](const SDL_Event& e) { rig.sdl->Handle(e); });
  rig.h.RunFrames(1);
  EXPECT_FALSE(in.GetKeyDown("Escape")) << "read for one frame only";
}

INSTANTIATE_TEST_SUITE_P(Window, BackKeys,
                         ::testing::Values(KeyCase{"Escape", SDLK_ESCAPE, false, true, true},
                                           KeyCase{"PhoneBackKey", SDLK_AC_BACK, false, true, true},
                                           KeyCase{"EscapeHeldDownRepeats", SDLK_ESCAPE, true, true, false},
                                           KeyCase{"OtherKeyIsNotOurs", SDLK_F11, false, false, false}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace frontend_tests
