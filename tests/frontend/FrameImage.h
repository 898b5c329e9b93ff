#pragma once
// A rendered frame as a person looks at it: pixels by position (origin top-left, as in the PNG),
// colour distances, regions that differ between two frames, and the artefact folder where the
// window's suites leave their PNGs for a person to open.

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/frontend/GameWindow.h"

namespace frontend_tests {

// A hidden window that draws frames of WxH off screen; the engine's screen is the test's to set
// (it does not follow the window).
inline std::unique_ptr<frontend::GameWindow> HiddenWindow(int width, int height) {
  frontend::WindowOptions o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  auto window = std::make_unique<frontend::GameWindow>(o);
  window->followWindowSize = false;
  return window;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct FrameImage {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // top row first

  Rgb At(int x, int y) const {
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // A point the engine gives in screen pixels, origin bottom-left.
  Rgb AtScreen(engine::Vector3 p) const { return At(int(p.x), height - 1 - int(p.y)); }
  bool InsideScreen(engine::Vector3 p) const {
    return p.z > 0 && p.x >= 0 && p.y >= 0 && int(p.x) < width && int(p.y) < height;
  }
  // How many different colours (quantised to 5 bits a channel): 1 for a blank frame.
  int DistinctColours() const {
    std::vector<bool> seen(1 << 15);
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
      int key = (rgba[i] >> 3) << 10 | (rgba[i + 1] >> 3) << 5 | (rgba[i + 2] >> 3);
      if (!seen[size_t(key)]) seen[size_t(key)] = true, ++n;
    }
    return n;
  }
};

inline int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
inline Rgb ToRgb(engine::Color c) {
  auto q = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {q(c.r), q(c.g), q(c.b)};
}

// Pixels of the rectangle [x0,x1) x [y0,y1) (top-left origin) whose colour differs by more than
// `threshold` between the frames.
inline int DifferingPixels(const FrameImage& a, const FrameImage& b, int x0, int y0, int x1, int y1, int threshold = 24) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x)
      if (Distance(a.At(x, y), b.At(x, y)) > threshold) ++n;
  return n;
}

// build/<preset>/artifacts/<suite>: made on first use.
inline std::filesystem::path ArtifactDir() {
  std::filesystem::path dir = std::filesystem::path(ARCHERY_ARTIFACTS_DIR);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace frontend_tests
