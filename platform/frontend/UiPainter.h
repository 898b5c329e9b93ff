#pragma once
// Draws the user interface of an engine over whatever the framebuffer holds: every enabled
// root canvas in sorting order (lowest first), each in hierarchy order (parents under their
// children, later siblings on top), then the screens the phone's system draws
// (PlatformScreens). It reads what the UI components keep after layout (rectangles, colours,
// sprites, fills, texts and their colour tags, canvas-group alpha, scroll-list viewports,
// shadows, shine sweeps) and decides nothing: the UI system's hit tests still say what a
// touch presses.
//
// The window's loop owns one, made with the OpenGL 3.3 core context current, and calls Draw
// once a frame after the 3D pass; it sets and restores its own GL state. Press goes first in
// the loop's handling of a touch, for the platform's own screens.

#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace files {
class FileSource;
}

namespace frontend {

class UiBatch;
class PlatformScreens;

class UiPainter {
 public:
  // `fontFile`: the regular DejaVu face (content/fonts/DejaVuSans.ttf); the bold face is read
  // from beside it. Throws std::runtime_error naming the file when it cannot be read.
  explicit UiPainter(const std::string& fontFile);
  // The same with the font `fontName` of the game's files (a folder, an app package's assets).
  UiPainter(const files::FileSource& source, const std::string& fontName);
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  void Draw(engine::Engine& e, int pixelWidth, int pixelHeight);
  // A press at `point` in the engine's screen units (origin bottom-left, as the touch rig's):
  // true when a platform screen (an ad's close button, the dialog's button, any press on a
  // full-screen ad, an open dialog or a banner) took it, so the game must not see it.
  bool Press(engine::Engine& e, engine::Vector2 point);
  // The frame time as text in the top-left corner ("16.4 ms"), over a dark backing so it reads
  // on any sky: green within a 60 Hz frame, red beyond. Sizes in window pixels.
  void DrawFrameTime(float milliseconds, int pixelWidth, int pixelHeight);

  // Draw calls of the last Draw (batches break only where clipping changes).
  int drawCalls() const;

 private:
  struct Scratch;
  std::unique_ptr<UiBatch> batch_;
  std::unique_ptr<PlatformScreens> screens_;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace frontend
