/*
 * Counts down in Update, then fires its callbacks once, the caller's first and the removal of the
 * timer's own object last.
 */
#include "services/ads/RequestTimeOut.h"

namespace BrivexMediation {

void RequestTimeOut::StartTimer(int _time, std::function<void()> FinishedCallBack) {
  TimeOut = float(_time);
  TimerFinished.clear();
  if (FinishedCallBack) TimerFinished.push_back(std::move(FinishedCallBack));
  TimerFinished.push_back([this] { engine().Destroy(&gameObject()); });
  StartTime = true;
}

void RequestTimeOut::Update() {
  if (!StartTime) return;
  TimeOut -= time().deltaTime;
  if (TimeOut > 0) return;
  StartTime = false;
  // Moved out before the loop, so a callback that calls StartTimer does not change the list being
  // walked.
  auto finished = std::move(TimerFinished);
  TimerFinished.clear();
  for (auto& f : finished) f();
}

}  // namespace BrivexMediation
