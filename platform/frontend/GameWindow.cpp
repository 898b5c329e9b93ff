/*
 * Opens an SDL window with its OpenGL context and takes frames through one of two paths. On the
 * window path DrawFrame fills the back buffer and marks it unshown, and Present swaps it once. On
 * the off-screen path BindOffscreen supplies a framebuffer that is reused while the size stays the
 * same, and the frame is either read back as pixels or left behind a fence. Both paths share the
 * renderer, the paint hook and the context, which each drawing call makes current before its first
 * GL command. PumpEvents turns window and phone events into lifecycle calls or a close request and
 * passes the rest on.
 */
#include "platform/frontend/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/engine/AppLifecycle.h"
#include "platform/frontend/Gl.h"
#include "platform/frontend/SceneRenderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FAILURE_REASONS
#include <stb/stb_image_write.h>

namespace frontend {

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (w && *w);
}

GameWindow::GameWindow(const WindowOptions& o) {
  // The destructor does not run when a constructor throws, so each failure below must itself undo
  // the steps already done, in reverse order.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw NoDisplay(std::string("cannot start SDL's video: ") + SDL_GetError());
  // SDL reads these attributes when the window and context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    // The error text is copied first because the cleanup calls may replace SDL's stored message.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw NoDisplay("cannot open a window: " + why);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw NoDisplay("no OpenGL 3.3 core context: " + why);
  }
  // The swap interval belongs to the current context; SDL_GL_CreateContext has just made this one
  // current.
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  fullScreen_ = o.fullScreen;
  try {
    renderer_ = std::make_unique<SceneRenderer>();
  } catch (...) {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw;
  }
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
}

GameWindow::~GameWindow() {
  // GL deletes act on whichever context is current, so ours is chosen first. The fence, the
  // off-screen buffer and the renderer then go while the context still exists, and the window goes
  // after the context.
  SDL_GL_MakeCurrent(window_, context_);
  WaitForFrame();
  ReleaseOffscreen();
  renderer_.reset();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::UpdateScreen(engine::Engine& engine) {
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
  // The pixel size above is refreshed even when the engine's screen does not follow it, because
  // DrawFrame draws at that size.
  if (!followWindowSize) return;
  engine::Screen& s = engine.screen();
  // A size of zero is not passed on, so the engine keeps its last usable size, and SetSize runs
  // only on a real change.
  if (pixelWidth_ > 0 && pixelHeight_ > 0 && (s.width != pixelWidth_ || s.height != pixelHeight_))
    s.SetSize(pixelWidth_, pixelHeight_);
}

void GameWindow::ToggleFullScreen() {
  fullScreen_ = !fullScreen_;
  SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::PumpEvents(engine::Engine& engine) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_QUIT) {
      closeRequested_ = true;
      continue;
    }
    // What a phone's activity reports (SDL's Android activity sends these): the same entry
    // points as the window's own events below.
    switch (ev.type) {
      case SDL_APP_WILLENTERBACKGROUND:
        engine::AppLifecycle::Of(engine).EnterBackground();
        continue;
      case SDL_APP_DIDENTERFOREGROUND:
        engine::AppLifecycle::Of(engine).EnterForeground();
        continue;
      case SDL_APP_LOWMEMORY:
        engine::AppLifecycle::Of(engine).LowMemory();
        continue;
      case SDL_APP_TERMINATING:
        closeRequested_ = true;
        continue;
      default:
        break;
    }
    if (ev.type == SDL_WINDOWEVENT) {
      switch (ev.window.event) {
        // Leaving the window can bring several of these events in a row, so EnterBackground can
        // run more than once before EnterForeground does.
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          // Away, as a phone in the background.
          engine::AppLifecycle::Of(engine).EnterBackground();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          engine::AppLifecycle::Of(engine).EnterForeground();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          closeRequested_ = true;
          break;
        default:
          break;
      }
      // The input source lifts a held finger when the window goes away.
      if (eventHook) eventHook(ev);
      continue;
    }
    // Key repeats are left out, or holding F11 would keep flipping the mode. The press that
    // toggles never reaches the hook, though its repeats and the key's release do.
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && !ev.key.repeat) {
      ToggleFullScreen();
      continue;
    }
    if (eventHook) eventHook(ev);
  }
  // The size is taken once the queue is empty, so a burst of resize events ends in at most one
  // SetSize.
  UpdateScreen(engine);
}

void GameWindow::DrawFrame(engine::Engine& engine) {
  SDL_GL_MakeCurrent(window_, context_);
  UpdateScreen(engine);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_->Draw(engine, pixelWidth_, pixelHeight_);
  if (paintHook) paintHook(engine, pixelWidth_, pixelHeight_);
  // Handed to the rasteriser at once, so it draws while the game computes its next frame.
  glFlush();
  drawnUnshown_ = true;
}

void GameWindow::Present() {
  // Without a newly drawn frame there is nothing to swap: this covers the loop's first pass and a
  // second call for the same frame.
  if (!drawnUnshown_) return;
  SDL_GL_SwapWindow(window_);
  drawnUnshown_ = false;
}

bool GameWindow::BindOffscreen(int width, int height) {
  // Storage is fixed to one size, so another size drops the whole buffer and the block below
  // builds it again.
  if (fbo_ && (fboWidth_ != width || fboHeight_ != height)) ReleaseOffscreen();
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &fboColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, fboColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fboColor_);
    glGenRenderbuffers(1, &fboDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, fboDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, fboDepth_);
    fboWidth_ = width;
    fboHeight_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Completeness is checked on each call, for a reused buffer too. On refusal the window's
  // framebuffer is bound again and the names are released, so the next call starts from nothing.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ReleaseOffscreen();
  return false;
}

void GameWindow::ReleaseOffscreen() {
  if (!fbo_) return;
  glDeleteRenderbuffers(1, &fboColor_);
  glDeleteRenderbuffers(1, &fboDepth_);
  glDeleteFramebuffers(1, &fbo_);
  fbo_ = fboColor_ = fboDepth_ = 0;
  fboWidth_ = fboHeight_ = 0;
}

void GameWindow::DrawOffscreen(engine::Engine& engine, int width, int height) {
  SDL_GL_MakeCurrent(window_, context_);
  if (!BindOffscreen(width, height))
    throw std::runtime_error("cannot make an off-screen frame of " + std::to_string(width) + "x" + std::to_string(height));
  renderer_->Draw(engine, width, height);
  if (paintHook) paintHook(engine, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // This frame goes to the rasteriser now; the one before it must be done before we go on.
  GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  // inFlight_ still holds the previous call's fence here: the third call returns once the second
  // frame is done. Storing the new fence first would wait for this frame instead and lose the old
  // fence undeleted.
  WaitForFrame();
  inFlight_ = drawn;
}

void GameWindow::WaitForFrame() {
  if (!inFlight_) return;
  GLsync sync = static_cast<GLsync>(inFlight_);
  // The timeout is in nanoseconds, 10,000,000,000 or ten seconds, which needs the 64-bit type. The
  // fence is deleted afterwards whatever the wait returned.
  glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(10) * 1000 * 1000 * 1000);
  glDeleteSync(sync);
  inFlight_ = nullptr;
}

void GameWindow::FinishOffscreen() {
  SDL_GL_MakeCurrent(window_, context_);
  WaitForFrame();  // the fence follows everything the last frame asked for
}

std::vector<unsigned char> GameWindow::RenderOffscreen(engine::Engine& engine, int width, int height) {
  SDL_GL_MakeCurrent(window_, context_);
  engine.screen().SetSize(width, height);
  if (!BindOffscreen(width, height))
    throw std::runtime_error("cannot make an off-screen frame of " + std::to_string(width) + "x" + std::to_string(height));
  renderer_->Draw(engine, width, height);
  if (paintHook) paintHook(engine, width, height);
  std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reading into client memory waits for the drawing to finish, so this path needs no fence.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL's rows run bottom-up; images run top-down.
  size_t row = size_t(width) * 4;
  // Each row is swapped with its mirror, up to the middle: with 5 rows, 0 swaps with 4 and 1 with
  // 3, while row 2 stays.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + long(size_t(y) * row), pixels.begin() + long(size_t(y + 1) * row),
                     pixels.begin() + long(size_t(height - 1 - y) * row));
  return pixels;
}

void WritePng(const std::string& file, const std::vector<unsigned char>& rgba, int width, int height) {
  // The size is tested first so that the encoder cannot read past the end of the pixels; extra
  // bytes are accepted and ignored.
  if (rgba.size() < size_t(width) * size_t(height) * 4 ||
      !stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4))
    throw std::runtime_error("cannot write the screenshot " + file);
}

}  // namespace frontend
