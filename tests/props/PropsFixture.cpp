/*
 * Starts level 2 on a given mission and plays the shooter through scripted touch input. Aim waits
 * until the archer may shoot, presses, then drags until the drawn aim line passes near the target
 * on the screen. MissionRoot gives tests the parent for props they place by hand.
 * RunUntilArrowsLand belongs after a release, as it first waits for an arrow to appear.
 */
#include "tests/props/PropsFixture.h"

#include "game/flow/LevelDataHandler.h"
#include "game/flow/LevelDataSet.h"
#include "game/player/ArrowScript.h"
#include "game/player/ControllerManager.h"
#include "game/player/ScreenAimSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

namespace props_tests {

using engine::Vector2;
using engine::Vector3;

PropsLevel::PropsLevel(const content::MissionSpec& mission) : LevelFixture(level_tests::WithLevel(2, mission)) {}

void PropsLevel::Start() {
  h.data().SetCurrentLevel(2);
  StartLevel();
}

engine::Transform* PropsLevel::MissionRoot() {
  LevelDataHandler* handler = LevelDataHandler::instance.get();
  LevelDataSet* m = handler ? handler->GetCurrentMissionData() : nullptr;
  return m ? &m->transform() : nullptr;
}

ArrowLazerScript* PropsLevel::Line() { return h.engine().FindObjectOfType<ArrowLazerScript>(); }

bool PropsLevel::Aim(const std::function<Vector3()>& aimAt, bool release, double seconds) {
  input::ScriptedInputSource& finger = *h.input().scripted();
  ControllerManager* c = ControllerManager::instance.get();
  if (!c) return false;
  // Frames run below may destroy the controller; the reference then turns false and Aim fails
  // instead of using a dead pointer.
  engine::Ref<ControllerManager> ref(c);
  if (!h.RunUntil([&] { return ref && ref->CanShoot && !ref->Moving && !ref->TouchInputBlocked && finger.idle(); },
                  seconds))
    return false;
  const engine::Screen& s = h.engine().screen();
  finger.Press({s.width * 0.5f, s.height * 0.45f});
  int held = 0;
  double end = h.engine().time().unscaledTime + seconds;
  while (h.engine().time().unscaledTime < end) {
    h.RunFrames(1);
    if (!ref) return false;
    // The last drag has to play out before the error is measured again, or the steps would pile
    // up.
    if (!finger.idle()) continue;
    ++held;
    ScreenAimSystem* marker = ScreenAimSystem::instance.get();
    render::Camera* cam = marker ? marker->myPlayerCamera.get() : nullptr;
    ArrowLazerScript* line = Line();
    render::LineRenderer* drawn = line ? line->myLineRenderer.get() : nullptr;
    if (!cam || !drawn || !marker->IsActiveForAim || drawn->positionCount() < 2) continue;
    Vector3 target = aimAt();
    Vector3 from = drawn->GetWorldPosition(0);
    // The point on the line as far from its start as the target is; at equal distance the screen
    // error shows the direction alone.
    Vector3 onLine = from + (drawn->GetWorldPosition(1) - from).normalized() * Vector3::Distance(from, target);
    Vector3 want = cam->WorldToScreenPoint(target);
    Vector3 have = cam->WorldToScreenPoint(onLine);
    Vector2 error{want.x - have.x, want.y - have.y};
    // The 10 extra frames keep the release clear of the hold count.
    if (held > ref->ShootWaitCountCheckValue + 10 && error.magnitude() <= 3) {
      if (release) finger.Release();
      return true;
    }
    // Each drag covers 30% of the error, at most 40 pixels: 100 gives 30, 200 gives 60 and is cut
    // to 40.
    Vector2 step = error * 0.3f;
    if (step.magnitude() > 40) step = step * (40 / step.magnitude());
    if (step.magnitude() > 0.05f) finger.Drag(step, 1);
  }
  return false;
}

void PropsLevel::RunUntilArrowsLand(double seconds) {
  auto flying = [this] {
    std::vector<ArrowScript*> arrows;
    h.engine().FindObjectsOfType(arrows, false);
    for (ArrowScript* a : arrows)
      if (!a->IsUsed) return true;
    return false;
  };
  // The release animation spawns the arrow a few frames after the finger lifts.
  h.RunUntil(flying, 2);
  h.RunUntil([&] { return !flying(); }, seconds);
}

bool PropsLevel::HasAction(const char* a, const char* b) {
  return HasEvent(std::string(R"({")") + a + R"(":")" + b + R"("})");
}

}  // namespace props_tests
