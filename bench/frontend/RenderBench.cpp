// The window's renderer on this machine's OpenGL (under Xvfb: Mesa's llvmpipe, no graphics card):
// a 1280x720 frame of N lit boxes with 8 flat materials on a ground plane, one directional light,
// no shadows, the camera circling; and a real level frame (level 2, the archer aiming). Each
// prints "render N us_per_frame X": the median of 5 runs of 120 frames, vsync off, drawn as the
// window draws them (the next frame is prepared while the rasteriser draws the last; every frame
// of a run is drawn before its clock stops). A second line gives the time when each frame is
// finished before the next one starts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

#include "core/Enums.h"
#include "game/flow/GameManager.h"
#include "game/player/ControllerManager.h"
#include "platform/engine/GameObject.h"
#include "platform/frontend/GameWindow.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "scenes/GameHost.h"
#include "tools/bot/Bot.h"
#include "ui/MainMenu.h"

namespace {

constexpr int kW = 1280, kH = 720;
constexpr int kRuns = 5, kFrames = 120;

std::unique_ptr<frontend::GameWindow> OpenWindow() {
  frontend::WindowOptions o;
  o.width = kW;
  o.height = kH;
  o.hidden = true;
  o.vsync = false;
  auto w = std::make_unique<frontend::GameWindow>(o);
  w->followWindowSize = false;
  return w;
}

// The median over the runs of the mean time of a frame, in microseconds; `finish` waits until
// every frame asked for is drawn.
double MedianFrameMicros(const std::function<void(int frame)>& frame, const std::function<void()>& finish) {
  std::vector<double> runs;
  int n = 0;
  for (int r = 0; r < kRuns; ++r) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) frame(n++);
    finish();
    runs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kFrames);
  }
  std::sort(runs.begin(), runs.end());
  return runs[kRuns / 2];
}

void BM_RenderBoxes(benchmark::State& state) {
  int boxes = int(state.range(0));
  if (!frontend::DisplayAvailable()) {
    state.SkipWithError("no display: run under Xvfb");
    return;
  }
  auto window = OpenWindow();
  engine::Engine e(std::make_unique<engine::VirtualClock>());
  e.screen().SetSize(kW, kH);
  render::RenderSystem::Install(e);
  std::vector<render::MaterialPtr> materials;
  for (int i = 0; i < 8; ++i) {
    auto m = std::make_shared<render::Material>("Flat " + std::to_string(i));
    m->SetColor("_Color", engine::Color::Lerp({0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, float(i) / 7.0f));
    materials.push_back(m);
  }
  auto place = [&](const char* name, render::PrimitiveType type, engine::Vector3 at, engine::Vector3 scale,
                   const render::MaterialPtr& m) {
    engine::GameObject& g = e.CreateGameObject(name);
    g.transform().SetPosition(at);
    g.transform().SetLocalScale(scale);
    g.AddComponent<render::MeshFilter>(type);
    g.AddComponent<render::MeshRenderer>(m);
  };
  auto ground = std::make_shared<render::Material>("Ground");
  ground->SetColor("_Color", {0.4f, 0.6f, 0.3f, 1});
  place("Ground", render::PrimitiveType::Plane, {0, 0, 0}, {20, 1, 20}, ground);
  int side = int(std::ceil(std::sqrt(double(boxes))));
  float spacing = 80.0f / float(side);
  for (int i = 0; i < boxes; ++i)
    place("Box", render::PrimitiveType::Cube,
          {-40 + spacing * (float(i % side) + 0.5f), 0.5f, -40 + spacing * (float(i / side) + 0.5f)},
          {spacing * 0.5f, 1, spacing * 0.5f}, materials[size_t(i % 8)]);
  engine::GameObject& cam = e.CreateGameObject("Main Camera");
  cam.tag = "MainCamera";
  render::Camera& camera = cam.AddComponent<render::Camera>();
  camera.farClipPlane = 300;
  e.RunFrame();
  auto frame = [&](int n) {
    float a = float(n) * 0.01f;
    cam.transform().SetPosition({std::cos(a) * 50, 18, std::sin(a) * 50});
    cam.transform().LookAt(engine::Vector3{0, 0, 0});
    window->DrawOffscreen(e, kW, kH);
  };
  frame(0);  // uploads the meshes
  auto finish = [&] { window->FinishOffscreen(); };
  double us = 0, oneAtATime = 0;
  for (auto _ : state) {
    us = MedianFrameMicros(frame, finish);
    oneAtATime = MedianFrameMicros([&](int n) { frame(n), finish(); }, finish);
  }
  state.counters["us_per_frame"] = us;
  state.counters["one_at_a_time_us"] = oneAtATime;
  std::printf("render %d us_per_frame %.0f\n", boxes, us);
  std::printf("render %d one_at_a_time_us %.0f (each frame drawn before the next starts)\n", boxes, oneAtATime);
  std::fflush(stdout);
}
BENCHMARK(BM_RenderBoxes)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Level 2 of the shipped game with the bot holding its aim on an enemy.
void BM_RenderLevelAiming(benchmark::State& state) {
  if (!frontend::DisplayAvailable()) {
    state.SkipWithError("no display: run under Xvfb");
    return;
  }
  auto window = OpenWindow();
  auto dir = std::filesystem::temp_directory_path() / ("archery-render-bench-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  {
    scenes::GameHost::Options o;
    o.dataDir = dir.string();
    scenes::GameHost host(o, scenes::GameHost::LoadCheckedContent());
    engine::Engine& e = host.engine();
    e.screen().SetSize(kW, kH);
    host.Boot();
    for (int i = 0; i < 3000 && e.GetActiveScene().buildIndex != int(SceneNames::MainMenu); ++i) e.RunFrame();
    host.game().gameData.SetCurrentLevel(2);
    auto& menu = e.CreateGameObject("BenchMenu").AddComponent<MainMenu>();
    menu.gameDataScriptable = &host.game().gameData;
    menu.missionDataScriptable = &host.game().missions;
    e.RunFrame();
    menu.StartGame(false);
    bot::Bot bot(e, *e.GetSystem<input::InputSystem>()->scripted());
    int aimed = 0;
    bot.RunUntil([&] { return bot.target() && ++aimed > 30; }, 120);
    if (ControllerManager* c = ControllerManager::instance.get()) c->DontTakeDamage = true;
    double drawUs = 0, frameUs = 0;
    for (auto _ : state) {
      auto finish = [&] { window->FinishOffscreen(); };
      drawUs = MedianFrameMicros([&](int) { window->DrawOffscreen(e, kW, kH); }, finish);
      frameUs = MedianFrameMicros([&](int) {
        e.RunFrame();
        window->DrawOffscreen(e, kW, kH);
      }, finish);
    }
    state.counters["us_per_frame"] = drawUs;
    state.counters["with_game_us"] = frameUs;
    std::printf("render level2 us_per_frame %.0f\n", drawUs);
    std::printf("frame level2 us_per_frame %.0f (the game's frame and its drawing)\n", frameUs);
    std::fflush(stdout);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RenderLevelAiming)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
