#include "ui/AutoRotater.h"

void AutoRotater::Update() {
  for (const AutoRotaterData& d : RotateObjcets) {
    engine::GameObject* go = d.ObjectToSpin.get();
    if (!go) continue;
    engine::Vector3 v = d.ObjectSpinSpeed;
    // Scales a copy, leaving the authored speed intact: 4 degrees at time scale 0.5 turns 2 this
    // frame.
    if (d.ScaledTime) v = v * time().timeScale;
    go->transform().Rotate(v);
  }
}
