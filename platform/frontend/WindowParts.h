#pragma once
// The parts other pieces of the frontend plug into a GameWindow: the interface painter (the
// game's UI, the platform's own screens and, when asked, the frame time as text), the input
// source (mouse, touch, the back key), the sound device and the desktop's haptics (each play
// shakes the picture for a moment). `archery play` and the window's
// tests wire a window through this one class, so a test plays through the game's own wiring.
//
// A press goes first to the platform's own screens (an ad's close button, the dialog), and only
// what they leave reaches the touch rig. Without the player's input (the bot's scripted finger
// in charge, as in --watch) no input source is installed; without the real sound device (a
// screenshot on the virtual clock, a test) the engine keeps the silent one.
//
// Made with the window's GL context current and destroyed before the window: the painter's GL
// objects go while the context is there. Its destructor unplugs the window's hooks.

#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace files {
class FileSource;
}

namespace frontend {

class GameWindow;
class SdlInput;
class UiPainter;

class WindowParts {
 public:
  // `fontFile`: the regular DejaVu face of the content (fonts/DejaVuSans.ttf). Throws
  // std::runtime_error naming the file when it cannot be read.
  WindowParts(GameWindow& window, engine::Engine& engine, const std::string& fontFile, bool playerInput,
              bool realSound);
  // The same with the font `fontName` of the game's files (a folder, an app package's assets).
  WindowParts(GameWindow& window, engine::Engine& engine, const files::FileSource& source, const std::string& fontName,
              bool playerInput, bool realSound);
  ~WindowParts();
  WindowParts(const WindowParts&) = delete;
  WindowParts& operator=(const WindowParts&) = delete;

  UiPainter& painter() { return *painter_; }
  // The window's input source, owned by the engine's input system; null when not installed.
  SdlInput* input() const { return input_; }

 private:
  WindowParts(GameWindow& window, engine::Engine& engine, std::unique_ptr<UiPainter> painter, bool playerInput,
              bool realSound);
  GameWindow& window_;
  std::unique_ptr<UiPainter> painter_;
  SdlInput* input_ = nullptr;
};

}  // namespace frontend
