#pragma once
// A shine sweep over a picture, as data for the renderer: Play starts one sweep; the
// component's enabled flag switches the effect.

#include "platform/engine/Engine.h"

namespace ui {

class UIShiny final : public engine::Component {
 public:
  float duration = 1;
  bool loop = false;
  void Play() {
    playing_ = true;
    startTime_ = time().unscaledTime;
    ++playCount_;
  }
  void Stop() { playing_ = false; }
  // A sweep lasts `duration` real seconds unless it loops.
  bool isPlaying() const {
    return playing_ && enabled() && (loop || time().unscaledTime - startTime_ < duration);
  }
  int playCount() const { return playCount_; }
  double startTime() const { return startTime_; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
  double startTime_ = 0;
};

}  // namespace ui
