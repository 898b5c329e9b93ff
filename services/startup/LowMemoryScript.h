#pragma once
// Frees memory when the system runs low: a full garbage collection on every low-memory
// notification, run on the main thread.

#include "platform/engine/Engine.h"

namespace BrivexMediation {

class LowMemoryScript : public engine::Component {
 public:
  void Start() override;
  void OnDestroy() override;

 private:
  int handler_ = 0;
};

}  // namespace BrivexMediation
