#pragma once
// The screen the game draws on: its size in pixels, its density and the safe area that the
// phone's notch and rounded corners leave. Headless runs keep a landscape 1920 x 1080 screen;
// the window sets the real size.

#include "platform/engine/Math.h"

namespace engine {

struct Screen {
  int width = 1920;
  int height = 1080;
  float dpi = 400;
  Rect safeArea{0, 0, 1920, 1080};  // in pixels, origin bottom-left
  void SetSize(int w, int h) {
    width = w;
    height = h;
    safeArea = Rect{0, 0, float(w), float(h)};
  }
};

}  // namespace engine
