#pragma once
// A hidden SDL window with an OpenGL 3.3 core context and an off-screen 8-bit RGBA target of
// a fixed size, for the window's drawing tests: draw, read the pixels back, look at them as a
// person would (is there ink inside this rectangle, none outside it), save them as a PNG
// under the suite's artefact folder (build/<preset>/artifacts/<suite>/). ok() is false when
// no display can be opened (NeedDisplay.h says what a test does then).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace frontend_test {

class GlTarget {
 public:
  GlTarget(int width, int height);
  ~GlTarget();
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  int width() const { return w_; }
  int height() const { return h_; }

  // Makes the target current and clears it to `c`.
  void Clear(engine::Color c);
  // Reads the target back; rows bottom-up, as GL and the engine's screen count them.
  void Read();
  // One pixel of the last Read, x from the left, y from the bottom.
  const uint8_t* At(int x, int y) const { return &pixels_[(size_t(y) * w_ + x) * 4]; }
  // Pixels of `r` (screen pixels, origin bottom-left) that differ from `background` by more
  // than `threshold` in any channel.
  int Ink(const engine::Rect& r, engine::Color background, int threshold = 40) const;
  // Mean colour of `r` (0..255 per channel).
  engine::Color Mean(const engine::Rect& r) const;
  // Bounding box of the ink in `r`; width 0 when there is none.
  engine::Rect InkBounds(const engine::Rect& r, engine::Color background, int threshold = 40) const;
  // Writes the last Read to <name>.png in the suite's artefact folder; its path.
  std::string SavePng(const std::string& name) const;

 private:
  int w_, h_;
  bool ok_ = false;
  std::string error_;
  void* window_ = nullptr;
  void* context_ = nullptr;
  unsigned fbo_ = 0, colour_ = 0;
  std::vector<uint8_t> pixels_;
};

// The repository's content folder (fonts included).
std::string ContentFolder();
std::string FontFile();

}  // namespace frontend_test
