/*
 * Keeps three things in step when a haptics button is pressed: the stored setting, the live switch
 * in VibrationManager and the state of the two buttons. Start loads the stored value before it
 * subscribes to the clicks; each click then stores its value and refreshes the buttons.
 */
#include "game/actors/VibrationSettings.h"

#include "core/StoredKeys.h"
#include "game/actors/VibrationManager.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"

void VibrationSettings::Start() {
  storage::SettingsStore* store = engine().Service<storage::SettingsStore>();
  // Stores "on" when no value exists, because GetCanVibrationValue falls back to 0 and would show
  // a first run as off.
  if (store && !store->HasKey(StoredKeys::CanVibrate)) SetCanVibrationValue(true);
  CanVibrate = GetCanVibrationValue();
  SetBtnValue();
  if (ui::Button* on = OnBtn.get()) on->onClick.AddListener([this] { OnBtnClick(); });
  if (ui::Button* off = OffBtn.get()) off->onClick.AddListener([this] { OffBtnClick(); });
}

void VibrationSettings::SetCanVibrationValue(bool Value) {
  CanVibrate = Value;
  if (auto* store = engine().Service<storage::SettingsStore>()) store->SetInt(StoredKeys::CanVibrate, Value ? 1 : 0);
  // With no manager yet, the stored value is enough: its Start reads it.
  if (VibrationManager* m = VibrationManager::instance.get()) m->SetHapticValue(Value);
}

bool VibrationSettings::GetCanVibrationValue() {
  auto* store = engine().Service<storage::SettingsStore>();
  return store && store->GetInt(StoredKeys::CanVibrate, 0) != 0;
}

void VibrationSettings::SetBtnValue() {
  ui::Button* on = OnBtn.get();
  ui::Button* off = OffBtn.get();
  if (on) on->interactable = !CanVibrate;
  if (off) off->interactable = CanVibrate;
  if (ShouldTurnOffObject) {
    if (on) on->gameObject().SetActive(!CanVibrate);
    if (off) off->gameObject().SetActive(CanVibrate);
  }
}

void VibrationSettings::OnBtnClick() {
  SetCanVibrationValue(true);
  SetBtnValue();
}

void VibrationSettings::OffBtnClick() {
  SetCanVibrationValue(false);
  SetBtnValue();
}
