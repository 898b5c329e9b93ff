// One frame of a busy level: 200 animated characters (two layers, bone tracks, events, a draw
// triggered now and then), alone and beside a 500-element user interface. Also counts the
// heap allocations per frame, which should be none once every animator has settled.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UISystem.h"

#include "tests/support/AllocationCounter.h"

namespace {

// The engine with the systems a level runs with.
struct World {
  engine::Engine e{std::make_unique<engine::VirtualClock>()};
  World() {
    auto& input = e.AddSystem<input::InputSystem>(e);
    // The UI system is given a pointer to the input system, so input has to be added first.
    e.AddSystem<ui::UISystem>(e, &input);
    e.AddSystem<tween::TweenManager>(e);
  }
  engine::Engine& engine() { return e; }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) e.RunFrame();
  }
};

// The track paths are the names of the bones that Populate creates, so a rename must be made in
// both places. The first number of each key is its time. All three clips turn Spine, so the
// half-weight Upper layer and the base layer both work on that bone. Draw returns to Idle at
// exitTime 1.0, the end of its 0.8 s clip, with a 0.2 blend.
constexpr const char* kContent = R"({
  "clips": [
    { "name": "Idle", "length": 1.0, "loop": true,
      "tracks": [ { "path": "Hips", "position": [[0, 0, 1, 0], [0.5, 0, 1.05, 0], [1, 0, 1, 0]] },
                  { "path": "Spine", "rotation": [[0, 0, 0, 0], [0.5, 4, 0, 0], [1, 0, 0, 0]] },
                  { "path": "Head", "rotation": [[0, 0, 0, 0], [0.5, 0, 6, 0], [1, 0, 0, 0]] } ],
      "events": [ { "time": 0.5, "function": "Step" } ] },
    { "name": "Draw", "length": 0.8,
      "tracks": [ { "path": "Spine", "rotation": [[0, 0, 0, 0], [0.8, 10, 20, 0]] } ],
      "events": [ { "time": 0.2, "function": "GetArrow" }, { "time": 0.5, "function": "PullingString" } ] },
    { "name": "Aim", "length": 1.0, "loop": true,
      "tracks": [ { "path": "Spine", "rotation": [[0, 0, 15, 0], [1, 0, -15, 0]] } ] }
  ],
  "controllers": [
    { "name": "Archer",
      "parameters": [ { "name": "Draw", "type": "trigger" }, { "name": "Alert", "type": "bool" } ],
      "layers": [
        { "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Draw", "clip": "Draw" } ],
          "transitions": [ { "from": "Idle", "to": "Draw", "conditions": [ { "parameter": "Draw" } ], "duration": 0.1 },
                           { "from": "Draw", "to": "Idle", "exitTime": 1.0, "duration": 0.2 } ] },
        { "name": "Upper", "weight": 0.5, "states": [ { "name": "Aim", "clip": "Aim" } ] } ] }
  ]
})";

struct Handler : engine::Component {
  int events = 0;
  // Accepts every event whatever its name, so the clips can gain events without a change here.
  bool OnAnimationEvent(const std::string&, const std::string&) override {
    ++events;
    return true;
  }
};

// Fires "Draw" on one character in thirty each frame, as a level's enemies and player would.
struct Director : engine::Component {
  std::vector<anim::Animator*> animators;
  size_t next = 0;
  void Update() override {
    // Walks the list round-robin through next. With 200 animators, 200 / 30 + 1 = 7 are triggered
    // per frame, so each one's turn comes about every 29 frames; with a single animator it is
    // triggered every frame. The list must not be empty, since the + 1 makes the loop run at least
    // once.
    for (size_t k = 0; k < animators.size() / 30 + 1; ++k) {
      animators[next]->SetTrigger("Draw");
      next = (next + 1) % animators.size();
    }
  }
};

void Populate(World& h, const anim::AnimationLibrary& lib, int count) {
  engine::Engine& e = h.engine();
  auto& director = e.CreateGameObject("Director").AddComponent<Director>();
  for (int i = 0; i < count; ++i) {
    engine::GameObject& go = e.CreateGameObject("Enemy");
    // Rows of twenty, one unit apart: character 45 stands at x 5, z 2.
    go.transform().SetPosition({float(i % 20), 0, float(i / 20)});
    // The bones form a chain, Hips over Spine over Head, so a turn of the spine also moves the
    // head's world pose.
    engine::Transform& hips = e.CreateGameObject("Hips", &go.transform()).transform();
    engine::Transform& spine = e.CreateGameObject("Spine", &hips).transform();
    e.CreateGameObject("Head", &spine);
    go.AddComponent<Handler>();
    director.animators.push_back(&go.AddComponent<anim::Animator>(lib.controller("Archer")));
  }
}

void BuildUi(World& h, int elements) {
  engine::Engine& e = h.engine();
  ui::Canvas& canvas = ui::CreateCanvas(e, "Hud");
  for (int i = 0; i < elements; ++i) {
    // Rows of 25: element 30 lands at (-500, -450), and 500 elements fill 20 rows, from y -500 up
    // to 450.
    engine::Vector2 at{float(i % 25) * 70 - 850, float(i / 25) * 50 - 500};
    // 500 elements come out as 167 images, 167 texts and 166 buttons.
    switch (i % 3) {
      case 0: ui::CreateImage(e, "Image", canvas.gameObject(), at, {60, 40}); break;
      case 1: ui::CreateText(e, "Text", canvas.gameObject(), "100", at, {60, 40}); break;
      default: ui::CreateButton(e, "Button", canvas.gameObject(), at, {60, 40}); break;
    }
  }
}

void RunFrames(benchmark::State& state, int animators, int uiElements) {
  // Declared before the world so that it is destroyed after it: the animators are built from this
  // library's controller.
  anim::AnimationLibrary lib;
  if (!lib.LoadText(kContent, "bench.json")) {
    state.SkipWithError("content failed to load");
    return;
  }
  World h;
  Populate(h, lib, animators);
  if (uiElements) BuildUi(h, uiElements);
  // At 7 triggers a frame, 120 frames give 840, about four draws for each of 200 characters.
  h.RunFrames(120);  // settle: every animator has bound its bones and been through a draw
  // Read after the settling frames, so that building the scene and the first bindings stay out of
  // the count.
  long allocs = testing_support::Allocations();
  int64_t frames = 0;
  for (auto _ : state) {
    h.RunFrames(1);
    ++frames;
  }
  // The divisor falls back to 1 if the timed loop never ran.
  state.counters["allocs/frame"] = double(testing_support::Allocations() - allocs) / double(frames ? frames : 1);
  state.counters["animators"] = animators;
  state.counters["ui"] = uiElements;
  // One item is one frame, so the reported items per second are frames per second.
  state.SetItemsProcessed(frames);
}

void BM_Frame_200Animators(benchmark::State& state) { RunFrames(state, 200, 0); }
void BM_Frame_200Animators_500UiElements(benchmark::State& state) { RunFrames(state, 200, 500); }
// One character remains because Director needs an entry in its list.
void BM_Frame_500UiElementsOnly(benchmark::State& state) { RunFrames(state, 1, 500); }

BENCHMARK(BM_Frame_200Animators)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_200Animators_500UiElements)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_500UiElementsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
