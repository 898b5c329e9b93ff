#include "game/player/ScreenAimSystem.h"

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"

using engine::Vector3;

void ScreenAimSystem::Awake() {
  if (!instance) instance = this;
}

void ScreenAimSystem::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void ScreenAimSystem::Start() {
  if (engine::GameObject* m = ArrowAimObject.get()) IniScale = m->transform().localScale();
}

void ScreenAimSystem::SetupArrowEndObjectShowCase(engine::Transform* ArrowEndObjectShowCaseX,
                                                  engine::Transform* ArrowStartObjectX) {
  ArrowEndObjectShowCase = ArrowEndObjectShowCaseX;
  ArrowStartObject = ArrowStartObjectX;
}

void ScreenAimSystem::LateUpdate() {
  engine::GameObject* marker = ArrowAimObject.get();
  if (!IsActiveForAim) {
    if (marker) {
      marker->transform().SetPosition(Vector3::zero());
      marker->SetActive(false);
    }
    return;
  }
  engine::Transform* end = ArrowEndObjectShowCase.get();
  if (!end) return;
  if (render::Camera* cam = myPlayerCamera.get()) ScreenPostions = cam->WorldToScreenPoint(end->position());
  if (marker) {
    marker->transform().SetPosition({ScreenPostions.x, ScreenPostions.y, 0});
    marker->SetActive(true);
  }
  ChangeSizeOfAimObject();
}

void ScreenAimSystem::CalcualteDistance() {
  engine::Transform* a = ArrowStartObject.get();
  engine::Transform* b = ArrowEndObjectShowCase.get();
  if (a && b) CurrentDistance = Vector3::Distance(a->position(), b->position());
}

void ScreenAimSystem::ChangeSizeOfAimObject() {
  CalcualteDistance();
  MultiplierValue = engine::Mathf::Clamp(offsetMultiplier * CurrentDistance, MinDistanceLimit, MaxDistanceLimit);
  if (engine::GameObject* m = ArrowAimObject.get(); m && MultiplierValue != 0)
    m->transform().SetLocalScale(IniScale / MultiplierValue);
}

void ScreenAimSystem::ChangeArrowEndPointItemColors(engine::Color NewColor) {
  for (auto& img : AimShowImages)
    if (ui::Image* i = img.get()) i->color = NewColor;
}

void ScreenAimSystem::SetMarkerAnim(bool Value) {
  if (anim::Animator* a = ArrowAimAnim.get(); a && a->isActiveAndEnabled()) a->SetBool("InAimMode", Value);
}

void ScreenAimSystem::IsEnemyObject(bool Value) {
  ChangeArrowEndPointItemColors(Value ? EnemyInLineColor : DefaultColor);
  SetMarkerAnim(Value);
}

void ScreenAimSystem::IsSpecialObject(bool Value) {
  ChangeArrowEndPointItemColors(Value ? SpecialInLineColor : DefaultColor);
  SetMarkerAnim(Value);
}
