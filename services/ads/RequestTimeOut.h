#pragma once
// A request timer on its own named object: counts down on the game clock and, when it runs
// out, runs the caller's callback and then removes its object.

#include <functional>
#include <vector>

#include "platform/engine/Engine.h"

namespace BrivexMediation {

class RequestTimeOut : public engine::Component {
 public:
  float TimeOut = 0;
  bool StartTime = false;
  std::vector<std::function<void()>> TimerFinished;

  void StartTimer(int _time, std::function<void()> FinishedCallBack);
  void Update() override;
};

}  // namespace BrivexMediation
