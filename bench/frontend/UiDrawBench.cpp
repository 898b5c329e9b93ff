// The window's user-interface pass on a typical screen (a win screen's worth: a dimmed panel,
// a title, a dozen labels with colour tags, three buttons, a progress ring and a scroll list of
// twenty rows, plus a banner strip of the platform's own screens) at 1280 x 720, drawn into an
// off-screen target and finished (glFinish), so the time is the frame's whole UI cost. Needs a
// display (Xvfb with Mesa's software renderer does); without one it reports an error.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/frontend/frontend_bench
#include <benchmark/benchmark.h>

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/frontend/UiPainter.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

namespace {

constexpr int kW = 1280, kH = 720;

struct Context {
  SDL_Window* window = nullptr;
  SDL_GLContext gl = nullptr;
  GLuint fbo = 0, colour = 0;
  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return false;
    gl = SDL_GL_CreateContext(window);
    if (!gl) return false;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~Context() {
    if (gl) SDL_GL_DeleteContext(gl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

void BuildScreen(engine::Engine& e) {
  auto& canvas = ui::CreateCanvas(e, "Canvas");
  auto& panel = ui::CreateImage(e, "Panel", canvas.gameObject(), {}, {1920, 1080});
  panel.color = {0.05f, 0.08f, 0.16f, 0.85f};
  ui::CreateText(e, "Title", panel.gameObject(), "LEVEL COMPLETE", {0, 420}, {900, 110});
  for (int i = 0; i < 12; ++i)
    ui::CreateText(e, "Stat", panel.gameObject(),
                   "Kills <color=#FFD040>" + std::to_string(i * 7) + "</color> of <b>" + std::to_string(90 + i) + "</b>",
                   {-500.0f + 500.0f * float(i % 3), 250.0f - 70.0f * float(i / 3)}, {420, 56});
  for (int i = 0; i < 3; ++i) {
    auto& b = ui::CreateButton(e, "Button", panel.gameObject(), {-450.0f + 450.0f * float(i), -400}, {320, 100});
    ui::CreateText(e, "Label", b.gameObject(), i == 0 ? "NEXT" : i == 1 ? "CLAIM 3X" : "HOME", {}, {300, 70});
  }
  auto& ring = ui::CreateImage(e, "Ring", panel.gameObject(), {760, 300}, {220, 220});
  ring.type = ui::Image::Type::Filled;
  ring.SetFillAmount(0.65f);
  ring.color = {0.3f, 0.85f, 0.45f, 1};
  auto& list = ui::CreateImage(e, "List", panel.gameObject(), {700, -150}, {420, 400});
  list.color = {1, 1, 1, 0.1f};
  auto& scroll = list.gameObject().AddComponent<ui::ScrollRect>();
  auto& content = ui::CreateRect(e, "Content", list.gameObject(), {0, -300}, {400, 1000});
  scroll.content = engine::Ref<ui::RectTransform>(&content);
  for (int i = 0; i < 20; ++i) {
    auto& row = ui::CreateImage(e, "Row", content.gameObject(), {0, 475.0f - 50.0f * float(i)}, {400, 44});
    row.color = i % 2 ? engine::Color{0.2f, 0.3f, 0.5f, 1} : engine::Color{0.25f, 0.35f, 0.55f, 1};
    ui::CreateText(e, "RowLabel", row.gameObject(), "Bow number " + std::to_string(i + 1), {}, {380, 40});
  }
}

// state.range(0): 1 draws the screen, 0 only clears and finishes (the floor of a frame).
void BM_UiDrawTypicalScreen(benchmark::State& state) {
  Context ctx;
  if (!ctx.Open()) {
    state.SkipWithError("no display for an OpenGL 3.3 core context (run under xvfb-run)");
    return;
  }
  engine::Engine e{std::make_unique<engine::VirtualClock>()};
  e.log().enabled = false;
  auto& input = e.AddSystem<input::InputSystem>(e);
  e.AddSystem<ui::UISystem>(e, &input);
  e.screen().SetSize(kW, kH);
  BuildScreen(e);
  e.RunFrame();
  frontend::UiPainter painter(std::string(ARCHERY_CONTENT_DIR) + "/fonts/DejaVuSans.ttf");
  painter.Draw(e, kW, kH);  // bakes the sizes once
  glFinish();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    if (state.range(0)) painter.Draw(e, kW, kH);
    glFinish();
  }
  state.counters["draw_calls"] = painter.drawCalls();
}
BENCHMARK(BM_UiDrawTypicalScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
