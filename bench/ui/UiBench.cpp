// One frame of a busy screen: 500 widgets, with 100 tweens running, with
// and without a finger on the screen (hit testing). Reports allocations per frame too: an
// idle frame should allocate nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/input/InputSystem.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITweens.h"

#include "tests/support/AllocationCounter.h"

namespace {

struct Screen {
  engine::Engine engine{std::make_unique<engine::VirtualClock>()};
  input::InputSystem* input;
  ui::UISystem* ui;

  Screen() {
    engine.log().enabled = false;
    input = &engine.AddSystem<input::InputSystem>(engine);
    ui = &engine.AddSystem<ui::UISystem>(engine, input);
    engine.AddSystem<tween::TweenManager>(engine);
    auto& canvas = ui::CreateCanvas(engine, "Canvas");
    // 10 panels of 25 buttons, each button with a label: 500 widgets below the panels.
    int n = 0;
    for (int p = 0; p < 10; ++p) {
      auto& panel = ui::CreateImage(engine, "Panel", canvas.gameObject(), {-800.0f + 170 * p, 0}, {160, 1000});
      for (int b = 0; b < 25; ++b) {
        auto& button = ui::CreateButton(engine, "Button", panel.gameObject(), {0, 480.0f - 40 * b}, {150, 36});
        button.onClick.AddListener([] {});
        ui::CreateText(engine, "Label", button.gameObject(), "<color=#FFFF00>Item</color>", {0, 0}, {140, 30});
        if (n++ % 5 == 0) {
          ui::FadeTo(*button.GetComponent<ui::Image>(), 0.2f, 1.3f).SetLoops(-1, tween::LoopType::Yoyo);
          ui::AnchorMoveXTo(*button.GetComponent<ui::RectTransform>(), 5, 0.7f).SetLoops(-1, tween::LoopType::Yoyo);
        }
      }
    }
    for (int i = 0; i < 10; ++i) engine.RunFrame();  // warm up: tweens started, buffers grown
  }
};

void BM_IdleFrame(benchmark::State& state) {
  Screen s;
  long before = testing_support::Allocations();
  uint64_t passes = s.ui->layoutPasses();
  int64_t frames = 0;
  for (auto _ : state) {
    s.engine.RunFrame();
    ++frames;
  }
  state.counters["allocs/frame"] = double(testing_support::Allocations() - before) / double(frames);
  // Moving, fading buttons change nothing that the layout of the others depends on.
  state.counters["passes/frame"] = double(s.ui->layoutPasses() - passes) / double(frames);
  state.counters["widgets"] = 500;
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithFingerDown(benchmark::State& state) {
  Screen s;
  auto* finger = s.input->scripted();
  finger->Press({400, 500});
  s.engine.RunFrame();
  float dx = 1;
  for (auto _ : state) {
    finger->Drag({dx, 0});  // a moving finger: layout and hit test every frame
    dx = -dx;
    s.engine.RunFrame();
    benchmark::DoNotOptimize(s.ui->Raycast({400, 500}));
  }
  state.counters["widgets"] = 500;
}
BENCHMARK(BM_FrameWithFingerDown)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
  Screen s;
  float y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.ui->Raycast({400, y}));
    y = y > 1080 ? 0 : y + 7;
  }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
