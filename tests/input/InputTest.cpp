/*
 * Drives the input system with scripted touches and key presses and reads back buttons, axes, keys
 * and edge zones as game code would. Steps are queued first and take effect as the harness runs
 * frames, so a check depends on how many frames ran before it. Each test builds its own harness,
 * so no touch or setting carries over to the next.
 */
#include <gtest/gtest.h>

#include "platform/input/InputSystem.h"
#include "tests/support/Harness.h"

namespace {

using engine::Vector2;
using testing_support::Harness;

struct FrameState {
  bool held, down, up;
  float x, y;
};

// Fills FrameState by position, so the order here must match its fields and the rows of the
// expected table.
FrameState Read(input::InputSystem& in) {
  return {in.GetButton("Fire1"), in.GetButtonDown("Fire1"), in.GetButtonUp("Fire1"), in.GetAxisRaw("Mouse X"),
          in.GetAxisRaw("Mouse Y")};
}

TEST(TouchRig, Fire1EdgesLastOneFrameAndAxesAreThisFramesDrag) {
  Harness h;
  auto& in = h.input();
  // The scale applies per axis: a frame's drag of (10, -4) pixels reads as 10 * 2 = 20 and -4 *
  // 0.5 = -2.
  in.sensitivity = {2.0f, 0.5f};
  h.touch().Press({400, 300}).Drag({30, -12}, 3).Hold(1).Release();

  // One row per frame: the press frame has no drag; each drag frame moves (10, -4) pixels.
  const std::vector<FrameState> expected = {
      {true, true, false, 0, 0},    {true, false, false, 20, -2}, {true, false, false, 20, -2},
      {true, false, false, 20, -2}, {true, false, false, 0, 0},   {false, false, true, 0, 0},
      {false, false, false, 0, 0},
  };
  // Seven rows for six scripted frames: press, three drags, a still hold and the release, then an
  // idle frame which shows that the up edge is gone too.
  for (size_t f = 0; f < expected.size(); ++f) {
    h.RunFrames(1);
    FrameState s = Read(in);
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_EQ(s.held, expected[f].held);
    EXPECT_EQ(s.down, expected[f].down);
    EXPECT_EQ(s.up, expected[f].up);
    EXPECT_FLOAT_EQ(s.x, expected[f].x);
    EXPECT_FLOAT_EQ(s.y, expected[f].y);
    // The plain axis must equal the raw one exactly, so smoothing it would fail here.
    EXPECT_EQ(in.GetAxis("Mouse X"), s.x);
  }
  EXPECT_EQ(h.engine().errorCount(), 0);
}

TEST(TouchRig, ZonesDecideWhichTouchFiresAndWhichAims) {
  Harness h;
  auto& in = h.input();
  in.fireZone.rect = {0.5f, 0, 0.5f, 1};  // right half fires
  in.dragZone.rect = {0, 0, 0.5f, 1};     // left half aims
  // x 200 lies in the left half, so this touch aims without firing; the one from x 1500 below does
  // the reverse.
  h.touch().Press({200, 500}).Drag({10, 0}).Release();
  h.RunFrames(1);
  EXPECT_FALSE(in.GetButtonDown("Fire1"));
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Mouse X"), 10);
  h.RunFrames(1);
  EXPECT_FALSE(in.GetButtonUp("Fire1"));

  h.touch().Press({1500, 500}).Drag({10, 0}).Release();
  h.RunFrames(1);
  EXPECT_TRUE(in.GetButtonDown("Fire1"));
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(in.GetAxisRaw("Mouse X"), 0);
  h.RunFrames(1);
  EXPECT_TRUE(in.GetButtonUp("Fire1"));
}

TEST(TouchRig, EdgeZonesReportEnteringOnceAndLeaving) {
  Harness h;
  auto& in = h.input();
  std::vector<std::string> events;
  auto add = [&](std::string name, input::ScreenZone z, float value) {
    input::EdgeZone e;
    e.name = name;
    e.zone = z;
    e.value = value;
    // The name is captured by copy because the parameter is gone when the callback runs; the
    // events list outlives the frames and is taken by reference.
    e.onEnter = [&events, name](float v) { events.push_back("enter " + name + " " + std::to_string(int(v))); };
    e.onExit = [&events, name] { events.push_back("exit " + name); };
    return in.AddEdgeZone(e);
  };
  // The flag tells fractions of the screen from pixels: left is the first tenth of the width,
  // right spans x 1728 to 1920.
  int left = add("left", {{0, 0, 0.1f, 1}, true}, -1);
  add("right", {{1728, 0, 192, 1080}, false}, 1);

  // Press mid-screen, slide into the left zone, rest, slide out, then press straight in the
  // right zone and lift.
  h.touch().Press({960, 540}).MoveTo({100, 540}, 2).Hold(5).MoveTo({960, 540}).Release();
  h.touch().Press({1800, 100}).Hold(2).Release();
  // One frame for the press and two for the slide put the finger at x 100, inside the left zone.
  h.RunFrames(3);
  EXPECT_TRUE(in.IsEdgeTouched(left));
  h.touch().Play();
  h.RunFrames(1);
  // The five frames of rest add no second enter, and lifting the finger inside the right zone
  // counts as leaving it.
  EXPECT_EQ(events, (std::vector<std::string>{"enter left -1", "exit left", "enter right 1", "exit right"}));
  EXPECT_FALSE(in.IsEdgeTouched(left));
}

TEST(TouchRig, SwitchedOffRigReadsNothingAndDropsTheTouch) {
  Harness h;
  auto& in = h.input();
  int exits = 0;
  input::EdgeZone e;
  e.zone = {{0, 0, 0.1f, 1}, true};
  e.onExit = [&] { ++exits; };
  in.AddEdgeZone(e);
  h.touch().Press({50, 50}).Hold(3);
  h.RunFrames(2);
  ASSERT_TRUE(in.GetButton("Fire1"));
  in.SetEnabled(false);
  // Switching off ends the zone's touch at once, before another frame runs.
  EXPECT_EQ(exits, 1);
  h.touch().Drag({40, 0}).Release();
  h.touch().Play();
  EXPECT_FALSE(in.GetButton("Fire1"));
  // The dropped touch gives no up edge, so switching off does not read as letting go.
  EXPECT_FALSE(in.GetButtonUp("Fire1"));
  EXPECT_EQ(in.GetAxisRaw("Mouse X"), 0);
}

// The back button is a key, not a touch: it reads for exactly one frame, leaves the finger
// alone, and still reads while the rig is off (a screen that stops aiming still goes back).
TEST(TouchRig, BackKeyReadsForOneFrameWhateverTheFingerAndTheRigDo) {
  Harness h;
  auto& in = h.input();
  auto& finger = *in.scripted();
  struct Row {
    const char* what;
    bool rigOn;
    bool fingerDown;
  };
  const Row rows[] = {{"rig on, no finger", true, false}, {"rig on, finger held", true, true},
                      {"rig off", false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    in.SetEnabled(r.rigOn);
    // Press and hold cover six frames while the checks of a row use four, so the finger is still
    // down at each of them.
    if (r.fingerDown) finger.Press({100, 100}).Hold(5);
    h.RunFrames(2);
    EXPECT_FALSE(in.GetKeyDown("Escape"));
    finger.PressBack();
    h.RunFrames(1);
    EXPECT_TRUE(in.GetKeyDown("Escape"));
    EXPECT_EQ(in.GetButton("Fire1"), r.rigOn && r.fingerDown) << "the back button leaves the touch as it was";
    h.RunFrames(1);
    EXPECT_FALSE(in.GetKeyDown("Escape")) << "one frame only";
    // Drops what is left of the hold, then lifts the finger, so the next row starts without a
    // touch.
    finger.Clear();
    finger.Release();
    h.RunFrames(2);
  }
  EXPECT_FALSE(in.GetKeyDown("Return"));
  EXPECT_TRUE(h.LogContains("no key named \"Return\""));
}

TEST(TouchRig, UnknownNamesReadZeroAndAreReportedOnce) {
  Harness h;
  h.RunFrames(1);
  EXPECT_EQ(h.input().GetAxisRaw("Horizontal"), 0);
  EXPECT_EQ(h.input().GetAxisRaw("Horizontal"), 0);
  EXPECT_FALSE(h.input().GetButton("Jump"));
  int lines = 0;
  // Each comparison adds 1 or 0, so this counts the log lines that name the axis.
  for (auto& l : h.logLines()) lines += l.find("\"Horizontal\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(h.LogContains("\"Jump\""));
}

TEST(TouchRig, TimedStepsWaitForRealTime) {
  Harness h;
  h.touch().finger().WaitSeconds(0.5).Press({10, 10}).Release();
  h.RunUntil([&] { return h.input().GetButtonDown("Fire1"); }, 2);
  // The press can land up to one frame after the wait ends, about 0.0167 s at 60 frames a second;
  // the tiny extra is for rounding.
  EXPECT_NEAR(h.time().unscaledTime, 0.5, 1.0 / 60 + 1e-6);
}

}  // namespace
