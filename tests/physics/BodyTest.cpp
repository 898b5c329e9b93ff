#include <gtest/gtest.h>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

// Bodies level with a blast at the origin (radius 5, strength 10, an instantaneous impulse).
struct BlastCase {
  const char* what;
  float distance;
  float upwards;
  float expectedSpeed;  // along x, for a 1 kg body
  bool lifted;
};

TEST(Explosion, FallsOffWithDistanceStopsAtTheRadiusAndLifts) {
  const BlastCase cases[] = {
      {"near", 1, 0, 8, false},         {"far", 3, 0, 4, false},     {"beyond the radius", 6, 0, 0, false},
      {"near with lift", 1, 0.5f, 0, true}, {"far with lift", 3, 0.5f, 0, true},
  };
  Scene s;
  std::vector<Rigidbody*> bodies;
  for (const BlastCase& c : cases) {
    GameObject& g = s.Object(c.what, {c.distance, 0, 0});
    s.Sphere(g, 0.2f);
    bodies.push_back(&s.Body(g, false, false));
  }
  for (size_t i = 0; i < bodies.size(); ++i)
    bodies[i]->AddExplosionForce(10, {0, 0, 0}, 5, cases[i].upwards, ForceMode::Impulse);
  for (size_t i = 0; i < bodies.size(); ++i) {
    const BlastCase& c = cases[i];
    SCOPED_TRACE(c.what);
    Vector3 v = bodies[i]->velocity();
    if (!c.lifted) {
      EXPECT_NEAR(v.x, c.expectedSpeed, 1e-3f);
      EXPECT_NEAR(v.y, 0, 1e-4f);
    } else {
      EXPECT_GT(v.y, 0.5f);  // the lowered centre throws it upwards
      EXPECT_GT(v.x, 0.0f);
      // The lift tilts the push without making it stronger.
      EXPECT_NEAR(v.magnitude(), c.distance == 1 ? 8.0f : 4.0f, 1e-3f);
    }
  }
  EXPECT_GT(bodies[0]->velocity().magnitude(), bodies[1]->velocity().magnitude());
}

TEST(Explosion, KinematicBodiesIgnoreItUntilSwitchedToDynamic) {
  Scene s;
  GameObject& g = s.Object("Piece", {1, 0, 0});
  s.Box(g, {0.3f, 0.3f, 0.3f});
  auto& body = s.Body(g, true);
  body.AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  EXPECT_EQ(body.velocity(), Vector3());
  body.SetIsKinematic(false);
  body.AddExplosionForce(10, {0, 0, 0}, 5, 0, ForceMode::Impulse);
  EXPECT_NEAR(body.velocity().x, 8, 1e-3f);
}

TEST(Bodies, ImpulseAtAPointPushesAndSpins) {
  Scene s;
  GameObject& g = s.Object("Part", {0, 0, 0});
  s.Box(g, {1, 1, 1});
  auto& body = s.Body(g, false, false);
  body.AddForceAtPosition({0, 0, 10}, {0.5f, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(body.velocity().z, 10, 1e-3f);
  EXPECT_LT(body.angularVelocity().y, -1.0f);  // pushed forward at its right side: turns left
}

TEST(Bodies, AKinematicBodySwitchedToDynamicFallsFromWhereItWasMoved) {
  Scene s;
  s.Ground();
  GameObject& g = s.Object("Enemy", {0, 5, 0});
  s.Box(g, {0.5f, 0.5f, 0.5f});
  auto& body = s.Body(g, true);
  s.h.RunSeconds(1);
  EXPECT_EQ(g.transform().position().y, 5.0f);
  g.transform().SetPosition({2, 4, 0});  // moved by its animation while kinematic
  body.SetIsKinematic(false);
  s.h.RunSeconds(0.5);
  EXPECT_LT(g.transform().position().y, 3.0f);
  EXPECT_NEAR(g.transform().position().x, 2, 1e-3f);
  s.h.RunSeconds(3);
  EXPECT_NEAR(g.transform().position().y, 0.25f, 0.05f);
}

TEST(Bodies, NothingMovesAtTimeScaleZeroAndSlowMotionSlowsTheFall) {
  Scene s;
  GameObject& fall = s.Object("Falling", {0, 100, 0});
  s.Sphere(fall, 0.2f);
  s.Body(fall, false);
  GameObject& shot = s.Object("Shot", {5, 0, 0});
  s.Sphere(shot, 0.05f, true);
  s.Body(shot, true);
  shot.AddComponent<Mover>().speed = 20;
  s.h.time().timeScale = 0;
  s.h.RunSeconds(2);
  EXPECT_EQ(fall.transform().position().y, 100.0f);
  EXPECT_EQ(shot.transform().position().z, 0.0f);

  s.h.time().timeScale = 0.25f;
  s.h.RunSeconds(1);  // a quarter of a second of scaled time
  float slowDrop = 100 - fall.transform().position().y;
  EXPECT_NEAR(slowDrop, 0.5f * 9.81f * 0.25f * 0.25f, 0.08f);
  s.h.time().timeScale = 1;
  s.h.RunSeconds(0.25);  // the same scaled time again, now at full speed
  EXPECT_NEAR(100 - fall.transform().position().y, 0.5f * 9.81f * 0.5f * 0.5f, 0.15f);
}

// Pelvis, spine and head, each a kinematic body joined to the one below; an arrow (no physics
// of its own) is stuck in the head. Killed, the ragdoll falls as one and carries the arrow.
TEST(Ragdoll, StaysJointedWhileItFallsAndCarriesWhatIsStuckInIt) {
  Scene s;
  s.Ground();
  GameObject& root = s.Object("Enemy", {0, 0, 0});
  GameObject& pelvis = s.engine().CreateGameObject("Pelvis", &root.transform());
  pelvis.transform().SetLocalPosition({0, 1.0f, 0});
  GameObject& spine = s.engine().CreateGameObject("Spine", &pelvis.transform());
  spine.transform().SetLocalPosition({0, 0.5f, 0});
  GameObject& head = s.engine().CreateGameObject("Head", &spine.transform());
  head.transform().SetLocalPosition({0, 0.5f, 0});
  std::vector<Rigidbody*> parts;
  for (GameObject* g : {&pelvis, &spine, &head}) {
    auto& cap = g->AddComponent<CapsuleCollider>();
    cap.SetRadius(0.12f);
    cap.SetHeight(0.45f);
    cap.SetCenter({0, 0.22f, 0});
    parts.push_back(&s.Body(*g, true));
  }
  for (int i = 1; i < 3; ++i) {
    GameObject& g = parts[size_t(i)]->gameObject();
    auto& j = g.AddComponent<CharacterJoint>();
    j.connectedBody = parts[size_t(i - 1)];
    EXPECT_TRUE(j.isBuilt());
  }
  GameObject& arrow = s.engine().CreateGameObject("Arrow", &head.transform());
  arrow.transform().SetLocalPosition({0.1f, 0.2f, 0});
  Vector3 stuckAt = arrow.transform().localPosition();
  s.h.RunSeconds(0.5);
  EXPECT_NEAR(head.transform().position().y, 2.0f, 1e-4f);  // kinematic: stands

  for (Rigidbody* p : parts) p->SetIsKinematic(false);
  parts[2]->AddForce({3, 0, 0}, ForceMode::VelocityChange);  // the shot's push topples it
  float initialGaps[2] = {0.5f, 0.5f};
  float worstStretch = 0;
  for (int frame = 0; frame < 240; ++frame) {
    s.h.RunFrames(1);
    for (int i = 1; i < 3; ++i) {
      float gap = Vector3::Distance(parts[size_t(i)]->transform().position(), parts[size_t(i - 1)]->transform().position());
      worstStretch = std::max(worstStretch, std::fabs(gap - initialGaps[i - 1]));
    }
  }
  EXPECT_LT(worstStretch, 0.05f);
  EXPECT_LT(head.transform().position().y, 0.8f);  // it fell
  EXPECT_GT(head.transform().position().y, 0.0f);  // onto the ground, not through it
  Vector3 local = head.transform().InverseTransformPoint(arrow.transform().position());
  EXPECT_NEAR(Vector3::Distance(local, stuckAt), 0.0f, 1e-3f);
  EXPECT_EQ(s.engine().errorCount(), 0);
}

TEST(Ragdoll, AJointWaitsForItsBodiesAndLetsGoWhenOneIsDisabled) {
  Scene s;
  GameObject& a = s.Object("A", {0, 2, 0});
  GameObject& b = s.Object("B", {0, 2.5f, 0});
  s.Sphere(a, 0.1f);
  s.Sphere(b, 0.1f);
  auto& ra = s.Body(a, true);
  auto& joint = b.AddComponent<CharacterJoint>();
  joint.connectedBody = &ra;
  EXPECT_FALSE(joint.isBuilt());  // B has no body yet
  auto& rb = s.Body(b, false);
  EXPECT_TRUE(joint.isBuilt());
  s.h.RunSeconds(1);
  EXPECT_NEAR(Vector3::Distance(a.transform().position(), b.transform().position()), 0.5f, 0.02f);
  a.SetActive(false);
  EXPECT_FALSE(joint.isBuilt());
  s.h.RunSeconds(1);
  EXPECT_LT(b.transform().position().y, 0.0f);  // let go, it fell
  EXPECT_LT(rb.velocity().y, -5.0f);
}

// Two kinematic spheres half a metre apart, the lower one jointed at the upper one's centre (or
// to that point in the world). When the lower one turns dynamic the joint holds it there.
TEST(Ragdoll, AJointBetweenKinematicBodiesHoldsOnceOneTurnsDynamic) {
  struct Case {
    const char* what;
    bool toWorld;
    bool backAndForth;
  };
  const Case cases[] = {
      {"the lower body turns", false, false},
      {"jointed to the world", true, false},
      {"kinematic again, then dynamic again", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    GameObject& upper = s.Object("Upper", {0, 2, 0});
    GameObject& lower = s.Object("Lower", {0, 1.5f, 0});
    s.Sphere(upper, 0.1f);
    s.Sphere(lower, 0.1f);
    Rigidbody& ru = s.Body(upper, true);
    Rigidbody& rl = s.Body(lower, true);
    auto& joint = lower.AddComponent<CharacterJoint>();
    if (!c.toWorld) joint.connectedBody = &ru;
    joint.anchor = {0, 0.5f, 0};
    EXPECT_TRUE(joint.isBuilt());
    s.h.RunSeconds(0.5);
    Rigidbody& turning = rl;
    turning.SetIsKinematic(false);
    if (c.backAndForth) {
      s.h.RunSeconds(0.5);
      turning.SetIsKinematic(true);
      s.h.RunSeconds(0.5);
      turning.SetIsKinematic(false);
    }
    EXPECT_TRUE(joint.isBuilt());
    s.h.RunSeconds(2);
    EXPECT_NEAR(Vector3::Distance(upper.transform().position(), lower.transform().position()), 0.5f, 0.05f);
    EXPECT_GT(turning.transform().position().y, 1.0f);  // held, not fallen
  }
}

}  // namespace
}  // namespace physics_test
