#include "game/player/LookAtObject.h"

void LookAtObject::Start() { IniScale = transform().localScale(); }

void LookAtObject::CalcualteDistance() {
  if (engine::GameObject* o = ToLookAtObject.get())
    CurrentDistance = engine::Vector3::Distance(transform().position(), o->transform().position());
}

void LookAtObject::Update() {
  engine::GameObject* o = ToLookAtObject.get();
  if (!o) return;
  transform().LookAt(o->transform());
  if (CanChangeSize) {
    CalcualteDistance();
    MultiplierValue = engine::Mathf::Clamp(offsetMultiplier * CurrentDistance, MinLimit, MaxLimit);
    transform().SetLocalScale(IniScale * MultiplierValue);
  } else {
    transform().SetLocalScale(IniScale);
  }
}
