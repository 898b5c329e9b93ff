#pragma once
// Plays the phone's haptic patterns on four events (arrow fired, enemy killed, player hurt,
// explosion) and holds the global haptics switch, remembered under "_$CanVibrate".

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

class VibrationManager final : public engine::Component {
 public:
  bool CanVibrate = true;
  static inline engine::PerEngine<engine::Ref<VibrationManager>> instance;

  void SetHapticValue(bool Value);
  void VibrateOnFire();
  void VibrateOnEnemyKilled();
  void VibrateOnPlayerHurt();
  void VibrateOnExplotion();

  void Awake() override;
  void Start() override;
};
