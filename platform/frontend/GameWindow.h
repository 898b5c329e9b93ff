#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context, the 3D renderer and the
// hooks for what other parts of the frontend draw and read (the interface painter, the input
// source). The loop of `archery play` owns one; it pumps the window's events once a frame,
// runs the engine frame, then draws with DrawFrame and shows it with Present.
//
// The engine's screen (size and safe area) follows the window's pixel size. Losing focus or
// being minimised raises the engine's application pause, as a phone going to the background
// does, and coming back resumes. Closing the window asks the loop to quit. F11 toggles full
// screen. Screenshots render into an off-screen framebuffer of any size.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

union SDL_Event;
struct SDL_Window;

namespace frontend {

class SceneRenderer;

struct WindowOptions {
  std::string title = "Archery";
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool hidden = false;  // screenshots: nothing on the desktop
  bool fullScreen = false;
};

// Thrown when no window can be opened (no display, no GL 3.3).
struct NoDisplay : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// True when a display looks reachable (DISPLAY or WAYLAND_DISPLAY set); opening may still fail.
bool DisplayAvailable();

class GameWindow {
 public:
  // Throws NoDisplay naming what failed.
  explicit GameWindow(const WindowOptions& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Handles every pending event: window events and F11 here (window events then go on to
  // `eventHook` too), the rest to `eventHook` (the
  // input source), which returns true when it used the event. Sets the engine's screen size.
  void PumpEvents(engine::Engine& engine);
  bool closeRequested() const { return closeRequested_; }

  // Draws the 3D frame, then the painter hook (the interface, the platform's screens and the
  // frame time when asked), into the window's back buffer, and hands it to the driver without
  // waiting for it to be drawn.
  void DrawFrame(engine::Engine& engine);
  // Shows the frame DrawFrame drew, if it has not been shown yet. The window's loop calls it just
  // before drawing the next frame, so that a software rasteriser draws one frame while the game
  // computes the next; a frame is shown one game frame after it was drawn.
  void Present();
  // Draws one frame of WxH into an off-screen buffer and returns its pixels, RGBA, top row
  // first. The engine's screen is set to WxH for the frame and left so.
  std::vector<unsigned char> RenderOffscreen(engine::Engine& engine, int width, int height);
  // Draws one frame into the off-screen buffer of WxH (kept between calls), keeping at most one
  // frame in flight as the window's loop does: it returns once the frame before this one is
  // drawn. FinishOffscreen waits for the last. What the render benchmark times.
  void DrawOffscreen(engine::Engine& engine, int width, int height);
  void FinishOffscreen();

  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  void ToggleFullScreen();
  SceneRenderer& renderer() { return *renderer_; }
  SDL_Window* sdlWindow() const { return window_; }

  // Hooks the other parts of the frontend plug in.
  std::function<bool(const SDL_Event&)> eventHook;
  std::function<void(engine::Engine&, int width, int height)> paintHook;
  // Frame time for the painter hook to show in the corner, in milliseconds; below 0: none.
  float frameMilliseconds = -1;
  // Off for screenshots, whose screen size is the picture's, not the window's.
  bool followWindowSize = true;

 private:
  void UpdateScreen(engine::Engine& engine);
  // Binds the off-screen buffer of WxH, making it first; false when the driver refuses it.
  bool BindOffscreen(int width, int height);
  void ReleaseOffscreen();
  void WaitForFrame();
  void* inFlight_ = nullptr;  // the fence of the off-screen frame still being drawn
  bool drawnUnshown_ = false;
  unsigned fbo_ = 0, fboColor_ = 0, fboDepth_ = 0;
  int fboWidth_ = 0, fboHeight_ = 0;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<SceneRenderer> renderer_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  bool closeRequested_ = false;
  bool fullScreen_ = false;
};

// Writes RGBA pixels (top row first) as a PNG; throws std::runtime_error naming the file.
void WritePng(const std::string& file, const std::vector<unsigned char>& rgba, int width, int height);

}  // namespace frontend
