/*
 * Draws into a fixed-size off-screen OpenGL framebuffer and examines the resulting pixels on the
 * CPU. The order of calls is Clear, the caller's own drawing, then Read, which copies the
 * framebuffer into `pixels_`. Measuring and saving work on that copy alone, so they show the last
 * Read and not anything drawn since. Rectangles and rows count from the bottom-left until SavePng
 * turns the picture over.
 */
#include "tests/frontend/GlFixture.h"

#include <SDL.h>
// Must come before glext.h, which declares the framebuffer functions as callable prototypes only
// when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_STATIC
#include <stb/stb_image_write.h>

namespace frontend_test {

// Any failure returns early with `error_` set and `ok_` still false, so callers must check ok()
// before drawing. The window can stay tiny and hidden because the picture goes to a renderbuffer
// of the requested size.
GlTarget::GlTarget(int width, int height) : w_(width), h_(height) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    error_ = "no display (DISPLAY is not set; ./test.sh starts Xvfb)";
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("SDL video: ") + SDL_GetError();
    return;
  }
  // SDL reads these attributes when it creates the window and context, so they have to be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* win = SDL_CreateWindow("archery test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!win) {
    error_ = std::string("SDL window: ") + SDL_GetError();
    return;
  }
  // Stored at once, so the destructor still releases the window if a later step fails.
  window_ = win;
  SDL_GLContext ctx = SDL_GL_CreateContext(win);
  if (!ctx) {
    error_ = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
    return;
  }
  context_ = ctx;
  glGenFramebuffers(1, &fbo_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w_, h_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error_ = "the off-screen target is incomplete";
    return;
  }
  ok_ = true;
}

GlTarget::~GlTarget() {
  // GL objects go before their context, and the context before its window.
  if (context_) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colour_);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlTarget::Clear(engine::Color c) {
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w_, h_);
  glClearColor(c.r, c.g, c.b, c.a);
  glClear(GL_COLOR_BUFFER_BIT);
}

// Leaves the context as it is, relying on Clear having made it current; the framebuffer is bound
// again in case the drawing bound another.
void GlTarget::Read() {
  pixels_.assign(size_t(w_) * h_ * 4, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}

namespace {
// Rounds outwards to whole pixels, with x1 and y1 exclusive: x 10.4 and width 5.2 give columns 10
// to 15. A rectangle wholly off the target yields an empty range, so the callers' loops do
// nothing.
void Clip(const engine::Rect& r, int w, int h, int& x0, int& y0, int& x1, int& y1) {
  x0 = std::max(0, int(std::floor(r.x)));
  y0 = std::max(0, int(std::floor(r.y)));
  x1 = std::min(w, int(std::ceil(r.x + r.width)));
  y1 = std::min(h, int(std::ceil(r.y + r.height)));
}
// Alpha is ignored, and a channel that differs by exactly `threshold` still counts as background.
// A background of 0.42 becomes 107.
bool Differs(const uint8_t* p, engine::Color bg, int threshold) {
  int b[3] = {int(bg.r * 255 + 0.5f), int(bg.g * 255 + 0.5f), int(bg.b * 255 + 0.5f)};
  for (int k = 0; k < 3; ++k)
    if (std::abs(int(p[k]) - b[k]) > threshold) return true;
  return false;
}
}  // namespace

int GlTarget::Ink(const engine::Rect& r, engine::Color bg, int threshold) const {
  int x0, y0, x1, y1, n = 0;
  Clip(r, w_, h_, x0, y0, x1, y1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Differs(At(x, y), bg, threshold);
  return n;
}

engine::Color GlTarget::Mean(const engine::Rect& r) const {
  int x0, y0, x1, y1;
  Clip(r, w_, h_, x0, y0, x1, y1);
  double s[4] = {};
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n)
      for (int k = 0; k < 4; ++k) s[k] += At(x, y)[k];
  // An empty area gives zeros instead of dividing by zero.
  if (!n) return {0, 0, 0, 0};
  return {float(s[0] / n), float(s[1] / n), float(s[2] / n), float(s[3] / n)};
}

engine::Rect GlTarget::InkBounds(const engine::Rect& r, engine::Color bg, int threshold) const {
  int x0, y0, x1, y1;
  Clip(r, w_, h_, x0, y0, x1, y1);
  // Starting values lie outside the range, so the first ink pixel replaces them all; `maxX` still
  // at -1 means none was found.
  int minX = x1, minY = y1, maxX = -1, maxY = -1;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Differs(At(x, y), bg, threshold)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  if (maxX < 0) return {};
  // Both end pixels count: ink in columns 10 to 14 is 5 wide.
  return {float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1)};
}

std::string GlTarget::SavePng(const std::string& name) const {
  std::filesystem::path dir = std::filesystem::path(ARCHERY_ARTIFACTS_DIR);
  std::filesystem::create_directories(dir);
  std::string path = (dir / (name + ".png")).string();
  // PNG rows run from the top: with a height of 720, output row 0 comes from row 719.
  std::vector<uint8_t> flipped(pixels_.size());
  size_t row = size_t(w_) * 4;
  for (int y = 0; y < h_; ++y)
    std::copy_n(&pixels_[size_t(h_ - 1 - y) * row], row, &flipped[size_t(y) * row]);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the picture as seen, opaque
  stbi_write_png(path.c_str(), w_, h_, 4, flipped.data(), int(row));
  return path;
}

std::string ContentFolder() { return ARCHERY_CONTENT_DIR; }
std::string FontFile() { return ContentFolder() + "/fonts/DejaVuSans.ttf"; }

}  // namespace frontend_test
