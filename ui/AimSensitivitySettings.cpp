/*
 * Keeps one float setting in step between a slider and the settings store. Awake loads the slider
 * through Stored() and then listens to it, so each later change runs through SetSensitivity into
 * the store. Writing limits a value to the range, while reading replaces an unusable entry with
 * the default.
 */
#include "ui/AimSensitivitySettings.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/StoredKeys.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Slider.h"

namespace {
// "%g" keeps six significant digits and drops trailing zeros, so 0.1f reads "0.1" in the log.
std::string Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}
}  // namespace

void AimSensitivitySettings::Awake() {
  ui::Slider* s = sensitivitySlider.get();
  if (!s) return;
  s->SetMinValue(kMinSensitivity);
  s->SetMaxValue(kMaxSensitivity);
  // The value is set without notifying and before the listener is added, so opening the panel
  // doesn't write the setting back.
  s->SetValueWithoutNotify(Stored(engine()));
  engine::Ref<AimSensitivitySettings> self(this);
  s->onValueChanged.AddListener([self](float v) {
    // The listener holds a Ref rather than a bare pointer, so a change that arrives after this
    // component is gone does nothing.
    if (AimSensitivitySettings* me = self.get()) me->SetSensitivity(v);
  });
}

void AimSensitivitySettings::SetSensitivity(float value) {
  // NaN has to be stopped here: fmax would return the other operand and the minimum would be
  // stored. Beyond this check, 0.5 is stored as 0.3 and 0.01 as 0.03.
  if (!std::isfinite(value)) return;
  float v = std::fmin(kMaxSensitivity, std::fmax(kMinSensitivity, value));
  if (auto* store = engine().Service<storage::SettingsStore>()) store->SetFloat(StoredKeys::AimSensitivity, v);
}

float AimSensitivitySettings::Stored(engine::Engine& e) {
  auto* store = e.Service<storage::SettingsStore>();
  if (!store) return kDefaultSensitivity;
  std::optional<storage::Entry> entry = store->Read(StoredKeys::AimSensitivity);
  if (!entry) return kDefaultSensitivity;
  const std::string key = StoredKeys::AimSensitivity;
  // A Float entry with a non-empty `invalid` is refused just like an entry of another type.
  if (entry->type != storage::ValueType::Float || !entry->invalid.empty()) {
    e.log().Warning("Aim sensitivity: stored \"" + key + "\" is a " + storage::ToString(entry->type) + " (" +
                    entry->ValueText() + "), not a float; using the default " + Number(kDefaultSensitivity));
    return kDefaultSensitivity;
  }
  float v = entry->floatValue;
  // Both limits are accepted. A stored 0.5 gives the default 0.1 here, not the nearest limit 0.3.
  // NaN needs the isfinite test because it compares false with both limits.
  if (!std::isfinite(v) || v < kMinSensitivity || v > kMaxSensitivity) {
    e.log().Warning("Aim sensitivity: stored \"" + key + "\" = " + entry->ValueText() + " is outside " +
                    Number(kMinSensitivity) + " to " + Number(kMaxSensitivity) +
                    "; using the default " + Number(kDefaultSensitivity));
    return kDefaultSensitivity;
  }
  return v;
}
