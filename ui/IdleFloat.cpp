/*
 * Awake records the resting position and a random phase; each Update computes the pose afresh from
 * them, so errors never build up.
 */
#include "ui/IdleFloat.h"

#include <cmath>

#include "platform/engine/Random.h"
#include "ui/EffectsRandom.h"
#include "platform/ui/RectTransform.h"

void IdleFloat::Awake() {
  if (auto* own = GetComponent<ui::RectTransform>()) {
    initialPosition = own->anchoredPosition();
    if (!rect.get()) rect = engine::Ref<ui::RectTransform>(own);
  }
  offset = 1 - 2 * effectsRandom.value().value();
}

void IdleFloat::Update() {
  ui::RectTransform* rt = rect.get();
  if (!rt) return;
  float T = float(time().time);
  // turnPeriod multiplies time, so larger values rock faster; at 1 a full swing takes about 6.28
  // seconds.
  rt->SetLocalEulerAngles({0, 0, turn * std::sin((T + offset) * turnPeriod)});
  float dy = std::sin((T + offset) * heightPeriod) * height;
  rt->SetAnchoredPosition({initialPosition.x, initialPosition.y - dy});
}
