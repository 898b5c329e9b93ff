#include "services/startup/LowMemoryScript.h"

#include "platform/device/Device.h"
#include "services/analytics/MainThreadDispatcher.h"

namespace BrivexMediation {

void LowMemoryScript::Start() {
  auto* d = engine().Service<device::Device>();
  if (!d || handler_) return;
  // The notification may come from any thread; the collection runs on the main one.
  engine::MainThreadQueue* queue = &engine().mainThread();
  handler_ = d->OnLowMemory([queue, d] { queue->Push([d] { d->CollectGarbage(); }); });
}

void LowMemoryScript::OnDestroy() {
  if (!handler_) return;
  if (auto* d = engine().Service<device::Device>()) d->RemoveLowMemoryHandler(handler_);
  handler_ = 0;
}

}  // namespace BrivexMediation
