/*
 * Runs small scenes frame by frame and compares the animation events, states and bone positions
 * that come out with worked-out times and weights. The fixture loads one JSON text into a library
 * and builds an archer from it: an object with a Spine child, an event recorder and an animator.
 * Tests set triggers, speeds or weights, let a simulated clock run, then read the recorder and the
 * animator. The library has to be loaded before a controller or clip is taken from it. The last
 * tests feed it broken texts and the example from the README.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "tests/support/Harness.h"

using engine::Vector3;

namespace {

// Records every animation event with the real and game time at which it arrived.
struct EventRecorder : engine::Component {
  struct Hit {
    std::string name, argument;
    double realTime, gameTime;
  };
  std::vector<Hit> hits;
  bool OnAnimationEvent(const std::string& handler, const std::string& argument) override {
    hits.push_back({handler, argument, time().unscaledTime, time().time});
    return true;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (auto& h : hits) n.push_back(h.name);
    return n;
  }
};

// Sets the "Draw" trigger in Update of the frame `atFrame` and checks in LateUpdate whether
// the animator is already in "Draw".
struct TriggerInUpdate : engine::Component {
  anim::Animator* animator = nullptr;
  int64_t atFrame = 0;
  bool inDrawAtLateUpdate = false;
  void Update() override {
    if (time().frameCount == atFrame) animator->SetTrigger("Draw");
  }
  // Comes out true only if the animator advances between the Update and LateUpdate calls of one
  // frame. If the frame is never reached the flag stays false, and the test fails.
  void LateUpdate() override {
    if (time().frameCount == atFrame) inDrawAtLateUpdate = animator->IsInState("Draw");
  }
};

// Draw lists its events out of time order, 0.8 first, so a player that fired them as listed would
// be caught. Lean has a single key at y = 2, which gives the same height throughout the clip. Run
// and Hit have no clip, and Upper starts at weight 0.
constexpr const char* kArcher = R"({
  "clips": [
    { "name": "Idle", "length": 1.0, "loop": true },
    { "name": "Draw", "length": 1.0,
      "events": [ { "time": 0.8, "function": "PullingString_SetAimMode" },
                  { "time": 0.2, "function": "GetArrow" },
                  { "time": 0.5, "function": "PullingString", "argument": "bow" } ] },
    { "name": "Hold", "length": 0.5, "loop": true },
    { "name": "Lean", "length": 1.0, "loop": true,
      "tracks": [ { "path": "Spine", "position": [[0, 0, 2, 0]] } ] },
    { "name": "Tick", "length": 0.1, "loop": true, "events": [ { "time": 0.05, "function": "Tick" } ] }
  ],
  "controllers": [
    { "name": "Archer",
      "parameters": [ { "name": "Draw", "type": "trigger" }, { "name": "Hit", "type": "trigger" },
                      { "name": "Alert", "type": "bool" }, { "name": "Speed", "type": "float" } ],
      "layers": [
        { "name": "Base",
          "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Draw", "clip": "Draw" },
                      { "name": "Hold", "clip": "Hold" }, { "name": "Run" }, { "name": "Hit" } ],
          "transitions": [
            { "from": "Idle", "to": "Draw", "conditions": [ { "parameter": "Draw" } ] },
            { "from": "Draw", "to": "Hold", "exitTime": 1.0 },
            { "from": "Idle", "to": "Run", "conditions": [ { "parameter": "Alert" },
                                                           { "parameter": "Speed", "mode": "greater", "threshold": 0.5 } ] },
            { "from": "any", "to": "Hit", "conditions": [ { "parameter": "Hit" } ], "duration": 0.25 } ] },
        { "name": "Upper", "weight": 0, "states": [ { "name": "Lean", "clip": "Lean" } ] } ] },
    { "name": "Ticker", "layers": [ { "states": [ { "name": "Tick", "clip": "Tick" } ] } ] }
  ]
})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    anim::LoadResult r = library.LoadText(kArcher, "archer.json");
    ASSERT_TRUE(r.ok) << r.error;
  }
  // An archer with a "Spine" child at the origin.
  anim::Animator& MakeArcher(testing_support::Harness& h, const char* controller = "Archer") {
    engine::GameObject& go = h.engine().CreateGameObject("Archer");
    // The child's name is the path in Lean's track, which is how the track finds the bone below
    // the animated object.
    spine = &h.engine().CreateGameObject("Spine", &go.transform()).transform();
    recorder = &go.AddComponent<EventRecorder>();
    return go.AddComponent<anim::Animator>(library.controller(controller));
  }
  anim::AnimationLibrary library;
  engine::Transform* spine = nullptr;
  EventRecorder* recorder = nullptr;
};

struct TimingCase {
  float speed, timeScale;
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << "speed " << c.speed << ", time scale " << c.timeScale; }
class AnimatorTiming : public AnimatorTest, public ::testing::WithParamInterface<TimingCase> {};

// Sets off the draw in frame 3 and checks the three events against their clip times divided by
// speed times time scale. With 0.4 and 0.25 a clip second takes 10 s, so GetArrow at 0.2 is due 2
// s after the start.
TEST_P(AnimatorTiming, TriggerMovesTheStateAndEventsArriveInOrderAtStretchedTimes) {
  const TimingCase c = GetParam();
  testing_support::Harness h;
  anim::Animator& a = MakeArcher(h);
  a.speed = c.speed;
  auto& trigger = a.gameObject().AddComponent<TriggerInUpdate>();
  trigger.animator = &a;
  trigger.atFrame = 3;
  h.time().timeScale = c.timeScale;
  h.RunFrames(3);
  ASSERT_TRUE(trigger.inDrawAtLateUpdate) << "a trigger set in Update acts in the same frame";
  double start = h.time().unscaledTime - h.clock().frameSeconds();  // the Draw state began with frame 3's advance
  h.RunSeconds(1.0 / (c.speed * c.timeScale) + 0.1);
  EXPECT_EQ(recorder->names(), (std::vector<std::string>{"GetArrow", "PullingString", "PullingString_SetAimMode"}));
  const double at[] = {0.2, 0.5, 0.8};
  for (size_t i = 0; i < recorder->hits.size() && i < 3; ++i) {
    double expected = start + at[i] / (c.speed * c.timeScale);
    // An event can come only with a frame, so it arrives at its due time or up to one frame later;
    // 1e-6 takes up rounding.
    EXPECT_GE(recorder->hits[i].realTime, expected - 1e-6) << recorder->hits[i].name;
    EXPECT_LT(recorder->hits[i].realTime, expected + h.clock().frameSeconds() + 1e-6) << recorder->hits[i].name;
  }
  EXPECT_EQ(recorder->hits[1].argument, "bow");
  EXPECT_TRUE(a.IsInState("Hold")) << "the exit-time transition follows the draw";
  EXPECT_EQ(h.engine().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(SpeedAndTimeScale, AnimatorTiming,
                         ::testing::Values(TimingCase{1, 1}, TimingCase{0.4f, 1}, TimingCase{1, 0.25f},
                                           TimingCase{0.4f, 0.25f}));

// With timeScale 0 game time stands still, yet the 1.1 s run must bring the events at 0.2, 0.5 and
// 0.8 s: this mode advances by real time.
TEST_F(AnimatorTest, UnscaledAnimatorIgnoresTheTimeScale) {
  testing_support::Harness h;
  anim::Animator& a = MakeArcher(h);
  a.updateMode = anim::Animator::UpdateMode::UnscaledTime;
  h.time().timeScale = 0;
  a.SetTrigger("Draw");
  h.RunSeconds(1.1);
  EXPECT_EQ(recorder->hits.size(), 3u);
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerPassAlsoOnLongFrames) {
  // 0.3 s frames over a 0.1 s loop: three passes per frame, none skipped or doubled.
  testing_support::Harness h(0.3);
  anim::Animator& a = MakeArcher(h, "Ticker");
  (void)a;
  // 3 s over a 0.1 s loop make 30 passes. The event sits mid-pass, the last one due at 2.95 s, so
  // rounding at the end of the run can't add or drop one.
  h.RunFrames(10);  // 3 s of clip time
  EXPECT_EQ(recorder->hits.size(), 30u);
  for (size_t i = 1; i < recorder->hits.size(); ++i) EXPECT_GE(recorder->hits[i].gameTime, recorder->hits[i - 1].gameTime);
}

// The six frames stop short of the first event at 0.2 s. Two seconds of being disabled must leave
// the position alone; the second after re-enabling then covers 0.1 to 1.1 s, so the three events
// arrive once each.
TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvance) {
  testing_support::Harness h;
  anim::Animator& a = MakeArcher(h);
  a.keepAnimatorStateOnDisable = true;
  a.SetTrigger("Draw");
  h.RunFrames(6);  // 0.1 s into Draw
  float before = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
  a.SetEnabled(false);
  h.RunSeconds(2);
  EXPECT_TRUE(recorder->hits.empty());
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, before);
  a.SetEnabled(true);
  h.RunSeconds(1);
  EXPECT_EQ(recorder->hits.size(), 3u);
}

struct WeightCase {
  float weight;
  float expectedY;
};
void PrintTo(const WeightCase& c, std::ostream* os) { *os << "weight " << c.weight; }
class LayerWeight : public AnimatorTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(LayerWeight, BoneTrackIsBlendedByItsLayerWeight) {
  testing_support::Harness h;
  anim::Animator& a = MakeArcher(h);
  spine->SetLocalPosition({0, 0, 0});
  a.SetLayerWeight(a.GetLayerIndex("Upper"), GetParam().weight);
  h.RunFrames(3);
  EXPECT_NEAR(spine->localPosition().y, GetParam().expectedY, 1e-5f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), GetParam().weight);
}

INSTANTIATE_TEST_SUITE_P(Weights, LayerWeight,
                         ::testing::Values(WeightCase{0, 0}, WeightCase{1, 2}, WeightCase{0.5f, 1}));

TEST_F(AnimatorTest, ConditionsNeedEveryParameterAndAnyStateCrossFades) {
  testing_support::Harness h;
  anim::Animator& a = MakeArcher(h);
  a.SetBool("Alert", true);
  a.SetFloat("Speed", 0.4f);
  h.RunFrames(2);
  EXPECT_TRUE(a.IsInState("Idle")) << "speed 0.4 is not greater than 0.5";
  a.SetFloat("Speed", 0.6f);
  // The transition from Idle to Run has no duration, so one frame is enough to be in Run.
  h.RunFrames(1);
  EXPECT_TRUE(a.IsInState("Run"));

  a.SetTrigger("Hit");
  h.RunFrames(1);
  // Hit fades in over 0.25 s: for now it is the next state and the change is still under way, and
  // the 0.3 s run below finishes it.
  EXPECT_TRUE(a.IsInTransition(0));
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Hit"));
  h.RunSeconds(0.3);
  EXPECT_TRUE(a.IsInState("Hit"));
  EXPECT_FALSE(a.IsInTransition(0));
  // The transition starts from any state, so a trigger left standing could start it again in these
  // frames.
  h.RunFrames(5);
  EXPECT_TRUE(a.IsInState("Hit")) << "the trigger was used up; no transition into itself";
}

// A misspelt name must not flood the log: three SetTrigger calls give one line, and so do the read
// and the write of 'Alrt' together. Reading an unknown bool gives false.
TEST_F(AnimatorTest, MissingParameterIsReportedOnceAndIgnored) {
  testing_support::Harness h;
  anim::Animator& a = MakeArcher(h);
  for (int i = 0; i < 3; ++i) {
    a.SetTrigger("Pull Bow");
    h.RunFrames(1);
  }
  EXPECT_FALSE(a.GetBool("Alrt"));
  a.SetBool("Alrt", true);
  int pull = 0, alrt = 0;
  for (auto& l : h.logLines()) {
    pull += l.find("'Pull Bow'") != std::string::npos;
    alrt += l.find("'Alrt'") != std::string::npos;
  }
  EXPECT_EQ(pull, 1);
  EXPECT_EQ(alrt, 1);
  EXPECT_TRUE(a.IsInState("Idle"));
}

// Disables its own animator from inside an event: the rest of the clip must not fire.
struct StopOnFirstEvent : engine::Component {
  int calls = 0;
  // Switches the animator off while that animator is still going through its events. GetComponent
  // looks on the object itself, so this has to sit on the same object as the animator.
  bool OnAnimationEvent(const std::string&, const std::string&) override {
    ++calls;
    GetComponent<anim::Animator>()->SetEnabled(false);
    return true;
  }
};

// GetArrow at 0.2 and PullingString at 0.5 fall into the same half second. The second must be
// dropped although it was already due, and the remaining frames must not bring it later.
TEST_F(AnimatorTest, HandlerThatDisablesTheAnimatorStopsTheFrame) {
  testing_support::Harness h(0.5);  // one frame covers GetArrow and PullingString
  engine::GameObject& go = h.engine().CreateGameObject("Archer");
  auto& stop = go.AddComponent<StopOnFirstEvent>();
  auto& a = go.AddComponent<anim::Animator>(library.controller("Archer"));
  a.SetTrigger("Draw");
  h.RunFrames(4);
  EXPECT_EQ(stop.calls, 1);
  EXPECT_EQ(h.engine().errorCount(), 0);
}

// Draw starts without a call to Play and, not looping, is over after 1.1 s; Lean loops and is
// still playing after two and a half passes.
TEST_F(AnimatorTest, AnimationComponentPlaysOnceOrLoops) {
  testing_support::Harness h;
  engine::GameObject& go = h.engine().CreateGameObject("Coins");
  engine::Transform& spineT = h.engine().CreateGameObject("Spine", &go.transform()).transform();
  auto& rec = go.AddComponent<EventRecorder>();
  auto& once = go.AddComponent<anim::Animation>(library.clip("Draw"));
  h.RunFrames(1);
  EXPECT_TRUE(once.isPlaying());
  h.RunSeconds(1.1);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"GetArrow", "PullingString", "PullingString_SetAimMode"}));

  // The clip is added before it is played by name; a name that was not added makes Play return
  // false, as the last check shows.
  once.AddClip(library.clip("Lean"));
  ASSERT_TRUE(once.Play("Lean"));
  h.RunSeconds(2.5);
  EXPECT_TRUE(once.isPlaying());
  EXPECT_NEAR(spineT.localPosition().y, 2, 1e-5f);
  once.Stop();
  EXPECT_FALSE(once.isPlaying());
  EXPECT_FALSE(once.Play("Nothing"));
}

struct BadFile {
  const char* name;
  std::string text;
  std::string field;  // expected in the message after the file name
};

TEST(AnimationLibraryTest, BadFieldNamesTheFileAndTheField) {
  const std::string clip = R"({ "name": "Idle", "length": 1 })";
  // Wraps one layer in an otherwise correct file with a clip and two parameters, so the error
  // reported is the one in that layer and its path starts at controllers[0].layers[0].
  auto controller = [&](const std::string& layer) {
    return R"({ "clips": [ )" + clip + R"( ], "controllers": [ { "name": "E", "parameters": [ { "name": "Hit", "type": "trigger" }, { "name": "Speed", "type": "float" } ], "layers": [ )" + layer + " ] } ] }";
  };
  const std::vector<BadFile> cases = {
      {"not json", "{ \"clips\": [ ", "not valid JSON"},
      {"unknown mode",
       controller(R"({ "states": [ { "name": "Idle", "clip": "Idle" } ], "transitions": [ { "from": "Idle", "to": "Idle", "conditions": [ { "parameter": "Speed", "mode": "bigger", "threshold": 1 } ] } ] })"),
       "controllers[0].layers[0].transitions[0].conditions[0].mode"},
      {"unknown target state",
       controller(R"({ "states": [ { "name": "Idle" } ], "transitions": [ { "from": "any", "to": "Rnu", "conditions": [ { "parameter": "Hit" } ] } ] })"),
       "controllers[0].layers[0].transitions[0].to: no state 'Rnu'"},
      {"unknown parameter",
       controller(R"({ "states": [ { "name": "Idle" } ], "transitions": [ { "from": "any", "to": "Idle", "conditions": [ { "parameter": "Alert" } ] } ] })"),
       "controllers[0].layers[0].transitions[0].conditions[0].parameter"},
      {"missing clip", controller(R"({ "states": [ { "name": "Idle", "clip": "Walk" } ] })"),
       "controllers[0].layers[0].states[0].clip: no clip named 'Walk'"},
      {"weight out of range", controller(R"({ "weight": 2, "states": [ { "name": "Idle" } ] })"),
       "controllers[0].layers[0].weight"},
      {"misspelt field", controller(R"({ "states": [ { "name": "Idle", "sped": 2 } ] })"),
       "controllers[0].layers[0].states[0].sped: is not a known field"},
      {"bad parameter type",
       R"({ "controllers": [ { "name": "E", "parameters": [ { "name": "A", "type": "boolean" } ], "layers": [ { "states": [ { "name": "S" } ] } ] } ] })",
       "controllers[0].parameters[0].type"},
      {"event after the end",
       R"({ "clips": [ { "name": "C", "length": 1, "events": [ { "time": 1.5, "function": "F" } ] } ] })",
       "clips[0].events[0].time"},
      {"keys out of order",
       R"({ "clips": [ { "name": "C", "length": 1, "tracks": [ { "path": "A", "position": [[0.5, 0, 0, 0], [0.2, 1, 1, 1]] } ] } ] })",
       "clips[0].tracks[0].position[1]"},
      {"key of the wrong size",
       R"({ "clips": [ { "name": "C", "length": 1, "tracks": [ { "path": "A", "rotation": [[0.5, 0, 0]] } ] } ] })",
       "clips[0].tracks[0].rotation[0]"},
      {"length missing", R"({ "clips": [ { "name": "C" } ] })", "clips[0].length: is required"},
  };
  for (const BadFile& c : cases) {
    anim::AnimationLibrary lib;
    anim::LoadResult r = lib.LoadText(c.text, "content/animators/enemy.json");
    EXPECT_FALSE(r.ok) << c.name;
    // rfind from position 0 matches at the very start or not at all, so this is a test for the
    // prefix.
    EXPECT_EQ(r.error.rfind("content/animators/enemy.json: ", 0), 0u) << c.name << ": " << r.error;
    EXPECT_NE(r.error.find(c.field), std::string::npos) << c.name << ": " << r.error;
    // The controller cases hold a good Idle clip ahead of the broken part, and still clipCount
    // must be 0: a text is taken in as a whole or not at all.
    EXPECT_EQ(lib.clipCount() + lib.controllerCount(), 0u) << c.name << ": a broken file adds nothing";
  }
}

// Loads the first JSON block of the README as it stands, so the documentation can't drift from
// what the library accepts.
TEST(AnimationLibraryTest, DocumentedExampleLoadsAndRuns) {
  std::ifstream in(std::string(ARCHERY_CONTENT_DIR) + "/../platform/anim/README.md");
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string md = ss.str();
  // The opening fence and its line break are 8 characters, so the text starts at a + 8 and the
  // search for the closing fence begins there, past the opening one.
  size_t a = md.find("```json\n"), b = md.find("```", a + 8);
  ASSERT_NE(a, std::string::npos);
  anim::AnimationLibrary lib;
  anim::LoadResult r = lib.LoadText(md.substr(a + 8, b - a - 8), "README.md");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_TRUE(lib.controller("Archer"));

  testing_support::Harness h;
  engine::GameObject& go = h.engine().CreateGameObject("Archer");
  engine::Transform& sp = h.engine().CreateGameObject("Spine", &go.transform()).transform();
  h.engine().CreateGameObject("RightHand", &sp);
  auto& rec = go.AddComponent<EventRecorder>();
  auto& anim = go.AddComponent<anim::Animator>(lib.controller("Archer"));
  anim.SetTrigger("Draw");
  h.RunSeconds(1.0);  // Draw plays at speed 1.5
  EXPECT_TRUE(anim.IsInState("Hold"));
  anim.SetTrigger("Release");
  h.RunSeconds(0.2);
  EXPECT_EQ(rec.names(), (std::vector<std::string>{"GetArrow", "PullingString", "PullingString_SetAimMode", "ReleaseArrow"}));
  EXPECT_EQ(h.engine().errorCount(), 0);
}

}  // namespace
