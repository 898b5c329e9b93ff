// The window's events as the loop handles them, pushed into SDL's real queue: losing focus or
// being minimised pauses the game as a phone in the background does and coming back resumes it
// (but never lifts a pause the window did not raise, such as a full-screen ad's); closing the
// window quits the engine; the game's screen follows the window's size; every other event goes
// to the input hook.

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <memory>
#include <vector>

#include "platform/device/Haptics.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/engine/GameObject.h"
#include "platform/frontend/GameWindow.h"
#include "platform/frontend/SceneRenderer.h"
#include "platform/frontend/WindowParts.h"
#include "platform/frontend/WindowSystem.h"
#include "tests/support/Harness.h"

namespace frontend_tests {
namespace {

// Counts the application pauses the components are told about.
struct PauseProbe final : engine::Component {
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) ARCHERY_NO_DISPLAY("no display");
    frontend::WindowOptions o;
    o.width = 320;
    o.height = 180;
    o.hidden = true;
    window = std::make_unique<frontend::GameWindow>(o);
    probe = &h.engine().CreateGameObject("Probe").AddComponent<PauseProbe>();
    h.RunFrames(1);
    window->PumpEvents(h.engine());  // whatever the window manager sent at opening
    probe->calls.clear();
    if (h.engine().isPaused()) h.engine().SetApplicationPause(false);
    probe->calls.clear();
  }
  void Send(Uint8 windowEvent) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = windowEvent;
    ev.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&ev);
    window->PumpEvents(h.engine());
  }

  testing_support::Harness h;
  std::unique_ptr<frontend::GameWindow> window;
  PauseProbe* probe = nullptr;
};

struct AwayAndBack {
  const char* name;
  Uint8 away, back;
};

class GoingAway : public WindowEvents, public ::testing::WithParamInterface<AwayAndBack> {};

TEST_P(GoingAway, PausesTheGameAndResumesItOnReturn) {
  Send(GetParam().away);
  EXPECT_TRUE(h.engine().isPaused());
  Send(GetParam().away);  // a second report changes nothing
  Send(GetParam().back);
  EXPECT_FALSE(h.engine().isPaused());
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
}

INSTANTIATE_TEST_SUITE_P(Window, GoingAway,
                         ::testing::Values(AwayAndBack{"Focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                                           AwayAndBack{"Minimise", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(WindowEvents, ComingBackLeavesAPauseTheWindowDidNotRaise) {
  h.engine().SetApplicationPause(true);  // a full-screen ad covers the game
  Send(SDL_WINDOWEVENT_FOCUS_LOST);
  Send(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_TRUE(h.engine().isPaused()) << "the ad's pause is the ad's to lift";
}

// What SDL's Android activity sends for onPause, onResume and onTrimMemory reaches the same
// entry points as the window's own events.
TEST_F(WindowEvents, APhoneActivitysReportsPauseResumeAndReportLowMemory) {
  int lowMemory = 0;
  engine::AppLifecycle::Of(h.engine()).onLowMemory = [&] { ++lowMemory; };
  auto push = [&](Uint32 type) {
    SDL_Event ev{};
    ev.type = type;
    SDL_PushEvent(&ev);
    window->PumpEvents(h.engine());
  };
  push(SDL_APP_WILLENTERBACKGROUND);
  EXPECT_TRUE(h.engine().isPaused());
  push(SDL_APP_LOWMEMORY);
  push(SDL_APP_DIDENTERFOREGROUND);
  EXPECT_FALSE(h.engine().isPaused());
  EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
  EXPECT_EQ(lowMemory, 1);
  push(SDL_APP_TERMINATING);
  EXPECT_TRUE(window->closeRequested());
}

// The desktop cannot buzz, so a haptic play shakes the picture for a moment, only while
// haptics are switched on, and never after the window's parts are gone.
TEST_F(WindowEvents, AHapticPlayShakesThePictureForAMoment) {
  auto parts = std::make_unique<frontend::WindowParts>(*window, h.engine(), ARCHERY_CONTENT_DIR "/fonts/DejaVuSans.ttf",
                                                       /*playerInput=*/false, /*realSound=*/false);
  auto& nudge = window->renderer().eyeNudge;
  ASSERT_TRUE(nudge) << "the window does not shake for the desktop's haptics";
  EXPECT_EQ(nudge(h.engine()).magnitude(), 0);
  ASSERT_TRUE(h.haptics().Play(device::HapticPattern::HeavyImpact));
  EXPECT_GT(nudge(h.engine()).magnitude(), 0.01f);
  h.RunFrames(30);
  EXPECT_EQ(nudge(h.engine()).magnitude(), 0) << "the shake did not fade";
  h.haptics().SetEnabled(false);
  h.haptics().Play(device::HapticPattern::HeavyImpact);
  EXPECT_EQ(nudge(h.engine()).magnitude(), 0) << "haptics switched off still shake";
  h.haptics().SetEnabled(true);
  parts.reset();
  EXPECT_FALSE(window->renderer().eyeNudge);
  h.haptics().Play(device::HapticPattern::Success);  // nothing left to shake, nothing to reach
}

TEST_F(WindowEvents, ClosingTheWindowQuitsTheEngineOnItsNextFrame) {
  auto& system = h.engine().AddSystem<frontend::WindowSystem>(h.engine(), *window);
  (void)system;
  SDL_Event ev{};
  ev.type = SDL_QUIT;
  SDL_PushEvent(&ev);
  h.RunFrames(1);
  EXPECT_TRUE(window->closeRequested());
  EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(WindowEvents, TheScreenFollowsTheWindowsSize) {
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  SDL_SetWindowSize(w, 400, 240);
  SDL_Delay(50);
  window->PumpEvents(h.engine());
  EXPECT_EQ(h.engine().screen().width, window->pixelWidth());
  EXPECT_EQ(h.engine().screen().height, window->pixelHeight());
  EXPECT_EQ(window->pixelWidth(), 400);
  EXPECT_EQ(h.engine().screen().safeArea.width, float(window->pixelWidth()));
}

TEST_F(WindowEvents, OtherEventsGoToTheInputHook) {
  std::vector<Uint32> seen;
  window->eventHook = [&](const SDL_Event& ev) {
    seen.push_back(ev.type);
    return true;
  };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&f11);
  Send(SDL_WINDOWEVENT_FOCUS_LOST);
  // The window handles F11 alone; a window event it handles and passes on, so the input can
  // lift a finger held when the focus goes.
  EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN, SDL_WINDOWEVENT})) << "the back key and the focus loss reach the input; F11 stays";
}

}  // namespace
}  // namespace frontend_tests
