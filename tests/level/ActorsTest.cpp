// The enemies and the look-ahead in a running level: which shots slow time and let the camera
// ride the arrow, the two-hit enemy, and what a kill reports.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/EnemyTargetChecker.h"
#include "game/player/CiniCameraController.h"
#include "game/player/ControllerManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "tests/level/LevelFixture.h"

namespace level_tests {
namespace {

// Point 0 holds a soldier, a heavy and a soldier that allows no slow motion.
content::MissionSpec Targets() {
  // The order of this list gives the indices the cases use: 0 soldier, 1 heavy, 2 the soldier
  // whose last value turns slow motion off. The other two leave that value out and take its
  // default.
  return Mission("Targets", {{8, 3}},
                 {{"soldier", -3, 22, 0}, {"heavy", 3, 22, 0}, {"soldier", 0, 26, 0, false}});
}

// Gives the first box of the asked kind, so repeated calls with the same flag return the same box.
// Empty entries are skipped, and the result is null when there is no such box.
EnemyHitBox* Box(EnemyAi& e, bool head) {
  for (auto& b : e.myBodyPartsHitBoxs)
    if (b && b->IsHead == head) return b.get();
  return nullptr;
}

class Actors : public ::testing::Test {
 protected:
  Actors() : f(WithLevel(2, Targets())) {
    // The level number has to be set before StartLevel() and match the one given to WithLevel(),
    // or another mission would be played.
    f.h.data().SetCurrentLevel(2);
    f.StartLevel();
  }
  LevelFixture f;
};

struct LookCase {
  const char* name;
  int enemy;  // -1: the sky
  // Has no effect for the sky, where no box is looked up.
  bool head;
  bool killFirst;
  bool slows;
};

// All cases share one level, so their order matters. The dead soldier comes last because it kills
// enemy 0, which the first two rows need alive. The heavy is merely aimed at, never hit, and so
// still has its first wound ahead of it in both of its rows.
TEST_F(Actors, LookAheadSlowsTimeOnlyForAKillingShotThatAllowsIt) {
  const std::vector<LookCase> cases = {
      {"soldier's head", 0, true, false, true},
      {"soldier's body", 0, false, false, true},
      {"heavy's first body hit wounds", 1, false, false, false},
      {"heavy's head", 1, true, false, true},
      {"enemy without slow motion", 2, true, false, false},
      {"nothing in line", -1, true, false, false},
      {"a dead soldier's ragdoll", 0, true, true, true},
  };
  engine::Engine& e = f.h.engine();
  engine::GameObject& aim = e.CreateGameObject("TestAim");
  engine::GameObject& follow = e.CreateGameObject("TestFollow");
  EnemyTargetChecker& checker = *EnemyTargetChecker::instance;
  CiniCameraController& cams = *CiniCameraController::instance;
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Vector3 from{0, 1.5f, 8};
    // The default target lies high above the level: 38.5 up over 22 forward, well over the heads
    // of the enemies.
    engine::Vector3 to{0, 40, 30};
    if (c.enemy >= 0) {
      EnemyAi* enemy = f.Enemy(0, c.enemy);
      ASSERT_TRUE(enemy);
      EnemyHitBox* box = Box(*enemy, c.head);
      if (c.killFirst && !enemy->IsDead) box->GetDamage(HitType::arrowHit);
      // One frame passes before the box's position is read, so that the aim goes to where the body
      // is now, also after the kill.
      f.h.RunFrames(1);
      to = box->transform().position();
    }
    aim.transform().SetPosition(from);
    aim.transform().LookAt(to);
    // The three things CheckInSight may change are put back first; otherwise a case that should
    // not slow time would see what the previous one left.
    f.h.time().timeScale = 1;
    cams.ArrowFollowPoint.reset();
    checker.SlowMoAudioObject->SetActive(false);
    // Called directly with two objects made for the test: the first gives the line of sight, the
    // second is what the camera should be told to follow.
    checker.CheckInSight(&aim.transform(), &follow.transform());
    EXPECT_FLOAT_EQ(f.h.time().timeScale, c.slows ? 0.25f : 1.0f);
    EXPECT_EQ(cams.ArrowFollowPoint.get(), c.slows ? &follow.transform() : nullptr);
    EXPECT_EQ(checker.SlowMoAudioObject->activeSelf(), c.slows);
  }
  f.h.time().timeScale = 1;
  cams.ArrowFollowPoint.reset();
}

// Here the bot plays a whole shot, so the slow motion, the camera's ride and the return to normal
// are seen in the order the game runs them.
TEST_F(Actors, ASlowMotionShotCarriesTheCameraUntilTheArrowHits) {
  EnemyAi& soldier = *f.Enemy(0, 0);
  render::Camera* camera = render::Camera::main(f.h.engine());
  ASSERT_TRUE(camera);
  ASSERT_TRUE(f.bot->RunUntil([&] { return f.h.time().timeScale < 1; }, 20));
  EXPECT_FLOAT_EQ(f.h.time().timeScale, 0.25f);
  // Kept as a plain pointer because the last check merely compares addresses and never looks into
  // the arrow's object, which need not exist by then.
  engine::Transform* follow = CiniCameraController::instance->ArrowFollowPoint.get();
  ASSERT_TRUE(follow);
  // The follow point is set at the shot; the camera is given a couple of frames to attach itself
  // to it.
  f.h.RunFrames(2);
  EXPECT_EQ(camera->transform().parent(), follow) << "the camera rides the arrow";
  ASSERT_TRUE(f.h.RunUntil([&] { return soldier.IsDead; }, 10));
  EXPECT_FLOAT_EQ(f.h.time().timeScale, 1);
  EXPECT_FALSE(CiniCameraController::instance->ArrowFollowPoint);
  f.h.RunFrames(2);
  EXPECT_NE(camera->transform().parent(), follow);
}

struct HitCase {
  const char* name;
  int enemy;
  // Applied in this order, all within one frame.
  std::vector<std::pair<bool, HitType>> hits;  // head?, what hit
  bool dies;
  int headShots;
  bool announced;
  const char* banner;  // shown on the kill, or null
};

TEST(EnemyHits, WoundOrKillAsTheEnemyAllows) {
  const std::vector<HitCase> cases = {
      {"soldier body shot kills", 0, {{false, HitType::arrowHit}}, true, 0, true, nullptr},
      {"heavy body shot wounds", 1, {{false, HitType::arrowHit}}, false, 0, false, nullptr},
      {"heavy head shot kills at once", 1, {{true, HitType::arrowHit}}, true, 1, true, nullptr},
      {"heavy takes two body shots", 1, {{false, HitType::arrowHit}, {false, HitType::arrowHit}}, true, 0, true, nullptr},
      {"a blast reaching two body boxes kills a heavy", 1,
       {{false, HitType::explosionHit}, {false, HitType::explosionHit}}, true, 0, false, "ExplosiveShotShowObject"},
      {"a trap kill is counted without an announcement", 0, {{false, HitType::trapHit}}, true, 0, false,
       "TrapShotShowObject"},
  };
  // Each case gets a fresh enemy: the level's own, re-dressed by a new level.
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    LevelFixture g(WithLevel(2, Targets()));
    g.h.data().SetCurrentLevel(2);
    g.StartLevel();
    EnemyAi& enemy = *g.Enemy(0, c.enemy);
    // Read before the hits, so that the check further down speaks of the enemy as it was built.
    bool twoHit = enemy.Is2HitEnemy;
    for (auto [head, type] : c.hits) Box(enemy, head)->GetDamage(type);
    g.h.RunFrames(1);
    EXPECT_EQ(enemy.IsDead, c.dies);
    EXPECT_EQ(g.gm().TotalHeadShots, c.headShots);
    EXPECT_EQ(g.Shown("ShotAnnouncer"), c.announced);
    if (c.banner) { EXPECT_TRUE(g.Shown(c.banner)); }
    EXPECT_NE(g.h.engine().Find("EnemySound"), nullptr) << "every hit is voiced";
    ControllerManager& cm = *ControllerManager::instance;
    if (!c.dies) {
      ASSERT_TRUE(twoHit);
      EXPECT_TRUE(enemy.myAnimator->IsInState("Hit"));
      EXPECT_FALSE(enemy.EnemyGunSettings.ShootCheck) << "its gun pauses";
      // Together these runs bracket the pause of the gun: still off after 2.4 s, on again by 2.6
      // s.
      g.h.RunSeconds(2.4);
      EXPECT_FALSE(enemy.EnemyGunSettings.ShootCheck);
      g.h.RunSeconds(0.2);
      EXPECT_TRUE(enemy.EnemyGunSettings.ShootCheck);
      EXPECT_EQ(cm.EnemiesKilledOnThisPoint, 0);
      continue;
    }
    // The kill reaches the route 0.7 s later; the body goes 6 s after that.
    EXPECT_FALSE(enemy.myAnimator->enabled());
    // With the animator off and the bodies no longer kinematic, physics moves the figure: it has
    // become a ragdoll.
    for (auto& body : enemy.myBodyParts) EXPECT_FALSE(body->isKinematic());
    // 0.6 s is short of the 0.7 s delay and the next 0.2 s goes past it, to 0.8 s, so the count
    // must change between the two checks.
    g.h.RunSeconds(0.6);
    EXPECT_EQ(cm.EnemiesKilledOnThisPoint, 0);
    g.h.RunSeconds(0.2);
    EXPECT_EQ(cm.EnemiesKilledOnThisPoint, 1);
    // The reference `enemy` must not be used once the object is destroyed; a Ref can still be
    // asked and then reads as false.
    engine::Ref<EnemyAi> gone(&enemy);
    // Brings the time since the kill to about 6.6 s, just before the body is due to go at 6.7 s;
    // the 0.3 s that follow take it to 6.9 s.
    g.h.RunSeconds(5.8);
    EXPECT_TRUE(gone);
    g.h.RunSeconds(0.3);
    EXPECT_FALSE(gone);
  }
}

}  // namespace
}  // namespace level_tests
