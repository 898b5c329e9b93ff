/*
 * Draws the string each frame through three transforms and moves only the middle one itself. Start
 * records the middle's local rest position; a pull hangs it on another transform, and a release
 * hands it back to this one, after which Update eases it to the recorded place. The line is
 * written in LateUpdate, so it shows where the updates of the same frame left the hooks.
 */
#include "game/player/BowStringScript.h"

#include "platform/render/LineRenderer.h"

using engine::Vector3;

void BowStringScript::Start() {
  if (engine::Transform* mid = MidStringDrawPos.get()) IniMidPos = mid->localPosition();
}

void BowStringScript::Update() {
  UpdateStringSize();
  MidShouldReturnChecking();
}

void BowStringScript::LateUpdate() { UpdateStringPositions(); }

void BowStringScript::UpdateStringSize() {
  if (render::LineRenderer* line = myLineRenderer.get()) line->startWidth = line->endWidth = StringWirth;
}

void BowStringScript::MidShouldReturnChecking() {
  engine::Transform* mid = MidStringDrawPos.get();
  if (!MidShouldReturn || !mid) return;
  // Each frame covers a share of the remaining gap: at 60 frames per second and a rate of 3 that
  // is 5 percent. The steps keep shrinking, so the 0.01 threshold below ends the return.
  float t = engine::Mathf::Clamp01(time().deltaTime * MinReturnTimeDelay);
  mid->SetLocalPosition(Vector3::Lerp(mid->localPosition(), IniMidPos, t));
  if (Vector3::Distance(mid->localPosition(), IniMidPos) <= 0.01f) MidShouldReturn = false;
}

void BowStringScript::UpdateStringPositions() {
  render::LineRenderer* line = myLineRenderer.get();
  engine::Transform* top = TopStringHookPos.get();
  engine::Transform* mid = MidStringDrawPos.get();
  engine::Transform* bottom = BottomStringHookPos.get();
  if (!line || !top || !mid || !bottom) return;
  if (line->positionCount() != 3) line->SetPositionCount(3);
  line->SetPosition(0, top->position());
  line->SetPosition(1, mid->position());
  line->SetPosition(2, bottom->position());
}

void BowStringScript::Pulling_GiveMidArrowBaseValue(engine::Transform* ArrowBaseValueX) {
  engine::Transform* mid = MidStringDrawPos.get();
  if (!mid || !ArrowBaseValueX) return;
  MidShouldReturn = false;
  mid->SetParent(ArrowBaseValueX, false);
  mid->SetLocalPosition(Vector3::zero());
}

void BowStringScript::Release_StringGoBack() {
  engine::Transform* mid = MidStringDrawPos.get();
  if (!mid) return;
  // The world position is kept, so the string starts back from where the hand let go.
  mid->SetParent(&transform(), true);
  MidShouldReturn = true;
}
