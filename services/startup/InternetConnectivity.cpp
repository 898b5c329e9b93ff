#include "services/startup/InternetConnectivity.h"

#include "core/YieldWaitSecondsScript.h"
#include "platform/device/Device.h"
#include "platform/sdk/Ping.h"
#include "platform/sdk/Services.h"

namespace BrivexMediation {

void InternetConnectivity::Awake() {
  if (auto* s = engine().Service<sdk::Services>()) IP_Address = s->config().pingAddress;
}

void InternetConnectivity::CheckInternetConnection(float to, int64_t p, std::function<void(bool)> action) {
  timeOut = to;
  ping = p;
  if (busy) return;
  busy = true;
  StartCoroutine(Probe(std::move(action)));
}

engine::Routine InternetConnectivity::Probe(std::function<void(bool)> action) {
  auto* d = engine().Service<device::Device>();
  if (!d) {
    busy = false;
    if (action) action(false);
    engine().Destroy(&gameObject());
    co_return;
  }
  sdk::Ping probe(*d, IP_Address, time().unscaledTime);
  // One frame's duration is counted per 0.05 s step, so the time-out is reached later than
  // `timeOut` of real time when frames are shorter than the step.
  while (!probe.isDone(time().unscaledTime)) {
    if (tempTime >= timeOut) break;
    tempTime += time().unscaledDeltaTime;
    co_await YieldWaitSecondsScript::waitForSecondsRealtime0_05;
  }
  float elapsed = tempTime;
  busy = false;
  tempTime = 0;
  bool result = elapsed >= timeOut ? false : probe.time() < ping;
  if (action) action(result);
  engine().Destroy(&gameObject());
}

}  // namespace BrivexMediation
