/*
 * Turns game events into haptic patterns and applies the stored on/off choice to the device. Awake
 * lets the first component claim the shared instance; Start then reads the setting, storing 1 on a
 * first run, and hands it to SetHapticValue, which VibrationSettings also calls when the player
 * changes it.
 */
#include "game/actors/VibrationManager.h"

#include "core/StoredKeys.h"
#include "platform/device/Haptics.h"
#include "platform/storage/SettingsStore.h"

void VibrationManager::Awake() {
  if (!instance) instance = this;
}

void VibrationManager::Start() {
  storage::SettingsStore* store = engine().Service<storage::SettingsStore>();
  if (!store) return;
  // Nothing stores -1, so reading it back means no choice exists yet.
  if (store->GetInt(StoredKeys::CanVibrate, -1) == -1) store->SetInt(StoredKeys::CanVibrate, 1);
  SetHapticValue(store->GetInt(StoredKeys::CanVibrate, 0) != 0);
}

void VibrationManager::SetHapticValue(bool Value) {
  CanVibrate = Value;
  if (auto* h = engine().Service<device::Haptics>()) h->SetEnabled(Value);
}

// The global switch silences these; they do not look at CanVibrate themselves.
void VibrationManager::VibrateOnFire() {
  if (auto* h = engine().Service<device::Haptics>()) h->Play(device::HapticPattern::MediumImpact);
}
void VibrationManager::VibrateOnEnemyKilled() {
  if (auto* h = engine().Service<device::Haptics>()) h->Play(device::HapticPattern::Success);
}
void VibrationManager::VibrateOnPlayerHurt() {
  if (auto* h = engine().Service<device::Haptics>()) h->Play(device::HapticPattern::HeavyImpact);
}
void VibrationManager::VibrateOnExplotion() {
  if (auto* h = engine().Service<device::Haptics>()) h->Play(device::HapticPattern::Failure);
}
