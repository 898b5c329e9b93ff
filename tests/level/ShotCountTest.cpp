// Every arrow the level's counter takes leaves the bow, and no arrow leaves it uncounted,
// whatever the finger does and when: presses while walking, during the turn at a point, during
// the draw, one to three frames after a release, drags while drawn, a release just before the
// point is cleared, and all of it in the look-ahead's and the offer panel's slow motion.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/player/ArrowScript.h"
#include "game/player/ControllerManager.h"
#include "tests/level/LevelFixture.h"

namespace level_tests {
namespace {

// Level 2 with four points and no enemies: the test clears a point by reporting a kill as an
// enemy does. Each point faces away from the walk, so the archer turns there for a while.
content::MissionSpec TurningRoute() {
  content::MissionSpec m = Mission("Turning Route", {{8, 1}, {20, 1}, {32, 1}, {44, 1}}, {});
  const float facings[] = {60, -60, 60, -60};
  for (size_t i = 0; i < m.route.size(); ++i) m.route[i].pose.facing = facings[i];
  return m;
}

class ShotCount {
 public:
  ShotCount() : f(WithLevel(2, TurningRoute())) {
    f.h.data().SetCurrentLevel(2);
    f.h.data().CurrentArrows = 40;
  }

  void Start() {
    f.StartLevel();
    startArrows = f.gm().NumberOfArrows;
  }

  ControllerManager& c() { return *ControllerManager::instance; }
  testing_support::TouchDriver& finger() { return f.h.touch(); }
  engine::Vector2 centre() {
    const engine::Screen& s = f.h.engine().screen();
    return {s.width * 0.5f, s.height * 0.45f};
  }

  // One frame, then a look for arrows that appeared in it.
  void Frame() {
    f.h.RunFrames(1);
    std::vector<ArrowScript*> now;
    f.h.engine().FindObjectsOfType(now);
    for (ArrowScript* a : now) {
      bool known = false;
      for (auto& s : seen) known = known || s.get() == a;
      if (!known) seen.emplace_back(a);
    }
    // An arrow may trail its count by the few frames of the release animation, never lead it.
    if (Spawned() > Counted()) uncountedSeen = true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool Until(const std::function<bool()>& pred, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Frame();
    }
    return pred();
  }
  // Plays the finger steps queued so far.
  void Play() { Until([this] { return finger().finger().idle(); }, 100000); }

  // Press, hold for `frames` (dragging by `drag` over them when given), release.
  ShotCount& Shot(int frames = 110, engine::Vector2 drag = {}) {
    finger().Press(centre());
    if (drag.x != 0 || drag.y != 0) finger().Drag(drag, frames);
    else finger().Hold(frames);
    finger().Release();
    return *this;
  }
  // The next press comes `frames` frames after the release's frame.
  ShotCount& Gap(int frames) {
    if (frames > 1) finger().Hold(frames - 1);
    return *this;
  }

  // What an enemy's death reports to the archer 0.7 s later; it clears the point.
  void Kill() { c().EnemyKilled(); }
  bool Ready() { return !c().Moving && c().CanShoot && c().CurrentPoint(); }

  int Counted() const { return startArrows - GameManager::instance->NumberOfArrows; }
  int Spawned() const { return int(seen.size()); }

  LevelFixture f;
  int startArrows = 0;
  bool uncountedSeen = false;

 private:
  std::vector<engine::Ref<ArrowScript>> seen;
};

struct Timing {
  std::string name;
  std::function<void(ShotCount&)> play;
  int atLeast;  // arrows the case itself must have fired
};

void PrintTo(const Timing& t, std::ostream* os) { *os << t.name; }

class EveryCountedShotFlies : public ::testing::TestWithParam<Timing> {};

TEST_P(EveryCountedShotFlies, CounterMatchesTheArrowsSpawned) {
  ShotCount s;
  ASSERT_NO_FATAL_FAILURE(s.Start());
  GetParam().play(s);
  s.Frames(90);  // the release animations of the case raise their events
  int fired = s.Spawned();
  EXPECT_GE(fired, GetParam().atLeast);
  EXPECT_EQ(s.Counted(), fired) << "arrows counted but never spawned";

  // The bow is not stuck: once the archer stands ready again a plain shot counts and flies.
  s.f.h.time().timeScale = 1;
  ASSERT_TRUE(s.Until([&] { return s.Ready(); }, 1200)) << "the bow never got ready again";
  s.Shot().Play();
  s.Frames(30);
  EXPECT_EQ(s.Spawned(), fired + 1);
  EXPECT_EQ(s.Counted(), s.Spawned());
  EXPECT_FALSE(s.uncountedSeen) << "an arrow flew that the counter never took";
  EXPECT_EQ(s.f.h.engine().errorCount(), 0) << s.f.h.engine().lastError();
}

// Clears the point the archer stands at and runs until he has arrived at the next one and is
// turning to its facing.
void WalkOnAndArrive(ShotCount& s) {
  s.Kill();
  ASSERT_TRUE(s.c().Moving);
  ASSERT_TRUE(s.Until([&] { return !s.c().Moving; }, 3000));
  engine::GameObject* hud = s.c().ControllerHudBase.get();
  ASSERT_TRUE(hud && !hud->activeSelf()) << "the archer should still be turning";
}

std::vector<Timing> Cases() {
  std::vector<Timing> c;
  c.push_back({"PlainShot", [](ShotCount& s) { s.Shot().Play(); }, 1});
  for (int gap : {1, 2, 3}) {
    c.push_back({"RedrawAfterRelease_" + std::to_string(gap) + "Frames",
                 [gap](ShotCount& s) { s.Shot().Gap(gap).Shot().Play(); }, 1});
    c.push_back({"DrawDuringTheTurnThenRedraw_" + std::to_string(gap) + "Frames",
                 [gap](ShotCount& s) {
                   WalkOnAndArrive(s);
                   s.Shot().Gap(gap).Shot().Play();
                 },
                 1});
    c.push_back({"QuarterTimeRedrawAfterRelease_" + std::to_string(gap) + "Frames",
                 [gap](ShotCount& s) {
                   s.f.h.time().timeScale = 0.25f;
                   s.Shot().Gap(gap).Shot().Play();
                 },
                 1});
    c.push_back({"ReleaseThenThePointIsCleared_" + std::to_string(gap - 1) + "FramesLater",
                 [gap](ShotCount& s) {
                   s.Shot().Play();
                   s.Frames(gap - 1);
                   s.Kill();
                   // A press on the way draws nothing.
                   s.Shot(20).Play();
                 },
                 1});
  }
  c.push_back({"PressDuringTheWalk",
               [](ShotCount& s) {
                 s.Kill();
                 s.Frames(5);
                 s.Shot().Play();
               },
               0});
  c.push_back({"QuarterTimeDrawDuringTheTurnThenRedraw",
               [](ShotCount& s) {
                 s.f.h.time().timeScale = 0.25f;
                 WalkOnAndArrive(s);
                 // The turn takes four times the frames: hold past its end.
                 s.Shot(300).Gap(1).Shot().Gap(2).Shot().Play();
               },
               1});
  c.push_back({"DragWhileDrawnThenRedraw",
               [](ShotCount& s) {
                 s.Shot(60, {40, 10}).Gap(1).Shot(110, {-60, -5}).Gap(1).Shot(110, {20, 20}).Play();
               },
               1});
  c.push_back({"EarlyReleaseThenTapsDuringTheDraw",
               [](ShotCount& s) {
                 s.Shot(15);
                 s.finger().Tap(s.centre(), 0);
                 s.Gap(1).Shot(2).Gap(1).Shot(2).Play();
               },
               1});
  c.push_back({"TenthTimeOfferOpensAsTheArrowLeaves",
               [](ShotCount& s) {
                 s.Shot().Play();
                 GameManager::instance->FlyingBoxIsHit();  // 0.1 and the touch blocked
                 s.Gap(1).Shot().Play();
                 s.Frames(30);
                 ASSERT_TRUE(s.f.h.PressButton("BtnFlyingBoxNo"));
                 s.Gap(1).Shot().Gap(1).Shot().Play();
               },
               1});
  c.push_back({"TenthTimeDrawAndReleaseInTheOffer",
               [](ShotCount& s) {
                 s.f.h.time().timeScale = 0.1f;
                 s.Shot().Gap(1).Shot().Gap(3).Shot().Play();
               },
               1});
  return c;
}

INSTANTIATE_TEST_SUITE_P(Timings, EveryCountedShotFlies, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace level_tests
