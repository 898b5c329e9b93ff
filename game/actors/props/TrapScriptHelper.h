#pragma once
// The falling part of a trap: every collision it takes part in damages an enemy hit box it
// strikes (with a blood impact) or leaves a scenery impact. Kinematic, with its collider off,
// until TrapScript.ActivateTrap drops it.

#include "platform/engine/Engine.h"

class TrapScriptHelper final : public engine::Component {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
};
