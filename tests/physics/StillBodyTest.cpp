// Bodies that keep still are not copied into the simulation again at every step; these tests
// hold that such a body still follows whatever moves it afterwards.

#include <gtest/gtest.h>

#include <functional>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

// Long enough for a frame with a physics step in it.
constexpr double kOneStep = 0.03;

// A kinematic body at (0, 1, 0) below a root object, its box collider on a child object. After
// a second at rest one thing changes, and after the next physics step a ray finds the box at
// x = 3 only.
struct FollowCase {
  const char* what;
  Vector3 rootPosition;
  Vector3 bodyLocal;
  std::function<void(GameObject& root, GameObject& body, GameObject& part, BoxCollider& box)> change;
};

TEST(StillBodies, AKinematicBodyAtRestFollowsWhateverMovesIt) {
  const FollowCase cases[] = {
      {"its own Transform", {0, 0, 0}, {0, 1, 0},
       [](GameObject&, GameObject& body, GameObject&, BoxCollider&) { body.transform().SetLocalPosition({3, 1, 0}); }},
      {"a parent moves", {0, 0, 0}, {0, 1, 0},
       [](GameObject& root, GameObject&, GameObject&, BoxCollider&) { root.transform().SetPosition({3, 0, 0}); }},
      {"a parent turns", {1.5f, 0, 0}, {-1.5f, 1, 0},
       [](GameObject& root, GameObject&, GameObject&, BoxCollider&) {
         root.transform().SetRotation(Quaternion::Euler(0, 180, 0));
       }},
      {"its collider's object", {0, 0, 0}, {0, 1, 0},
       [](GameObject&, GameObject&, GameObject& part, BoxCollider&) { part.transform().SetLocalPosition({3, 0, 0}); }},
      {"its collider's centre", {0, 0, 0}, {0, 1, 0},
       [](GameObject&, GameObject&, GameObject&, BoxCollider& box) { box.SetCenter({3, 0, 0}); }},
      {"a new parent", {0, 0, 0}, {0, 1, 0},
       [](GameObject&, GameObject& body, GameObject&, BoxCollider&) {
         GameObject& other = body.engine().CreateGameObject("Other");
         other.transform().SetPosition({3, 0, 0});
         body.transform().SetParent(&other.transform(), false);
       }},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    GameObject& root = s.Object("Root", c.rootPosition);
    GameObject& body = s.engine().CreateGameObject("Body", &root.transform());
    body.transform().SetLocalPosition(c.bodyLocal);
    GameObject& part = s.engine().CreateGameObject("Part", &body.transform());
    BoxCollider& box = s.Box(part, {0.5f, 0.5f, 0.5f});
    Rigidbody& rb = s.Body(body, true);
    s.h.RunSeconds(1);
    ASSERT_TRUE(s.physics().Raycast({0, 1, -5}, {0, 0, 1}, 10));
    EXPECT_FALSE(rb.IsSleeping());  // a kinematic body at rest is not asleep to its callers

    c.change(root, body, part, box);
    s.h.RunSeconds(kOneStep);
    RaycastHit hit;
    ASSERT_TRUE(s.physics().Raycast({3, 1, -5}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.point.z, -0.25f, 1e-3f);
    EXPECT_FALSE(s.physics().Raycast({0, 1, -5}, {0, 0, 1}, 10));
    // And it keeps following after resting again.
    s.h.RunSeconds(1);
    body.transform().SetPosition(body.transform().position() + Vector3{0, 0, 2});
    s.h.RunSeconds(kOneStep);
    ASSERT_TRUE(s.physics().Raycast({3, 1, -5}, {0, 0, 1}, hit, 10));
    EXPECT_NEAR(hit.point.z, 1.75f, 1e-3f);
  }
}

// A kinematic body that was moving and then stops reports no speed, and a dynamic body that
// later meets it feels a still body, not the speed it had before it stopped.
TEST(StillBodies, AKinematicBodyThatStopsHasNoSpeedLeft) {
  Scene s;
  GameObject& g = s.Object("Slider", {0, 1, 0});
  s.Box(g, {1, 1, 1});
  Rigidbody& rb = s.Body(g, true);
  auto& mover = g.AddComponent<Mover>();
  mover.speed = 4;
  s.h.RunSeconds(0.5);
  EXPECT_GT(rb.velocity().z, 2);
  mover.SetEnabled(false);
  s.h.RunSeconds(0.5);
  EXPECT_EQ(rb.velocity(), Vector3());

  GameObject& ball = s.Object("Ball", {0, 3, g.transform().position().z});
  s.Sphere(ball, 0.25f);
  s.Body(ball, false);
  s.h.RunSeconds(2);
  EXPECT_NEAR(ball.transform().position().y, 1.75f, 0.02f);  // lying on top of it
  EXPECT_NEAR(ball.transform().position().z, g.transform().position().z, 0.01f);  // not carried off
}

// A box on a kinematic platform that has not moved for seconds must not fall asleep there: when
// the platform goes at once, the box falls, and one dropped on the still platform lands on it.
TEST(StillBodies, ADynamicBodyOnAStillKinematicPlatformFallsWhenItGoes) {
  Scene s;
  s.Ground();
  GameObject& platform = s.Object("Platform", {0, 2, 0});
  s.Box(platform, {4, 0.5f, 4});
  s.Body(platform, true);
  s.h.RunSeconds(1);
  GameObject& box = s.Object("Box", {0, 4, 0});
  s.Box(box, {0.5f, 0.5f, 0.5f});
  Rigidbody& rb = s.Body(box, false);
  s.h.RunSeconds(5);  // longer than a body needs to fall asleep
  EXPECT_NEAR(box.transform().position().y, 2.5f, 0.02f);
  EXPECT_FALSE(rb.IsSleeping());

  platform.transform().SetPosition({50, 2, 0});
  s.h.RunSeconds(2);
  EXPECT_NEAR(box.transform().position().y, 0.25f, 0.05f);
}

// A static wall that has stood for a while follows its parent's move or growth after a step.
TEST(StillBodies, AStaticColliderAtRestFollowsItsParent) {
  struct Case {
    const char* what;
    Vector3 parentPosition, parentScale;
    float hitZ;
  };
  const Case cases[] = {
      {"the parent moves", {0, 0, 2}, {1, 1, 1}, 6.9f},
      {"the parent grows", {0, 0, 0}, {1, 1, 3}, 14.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    GameObject& root = s.Object("Root", {0, 0, 0});
    GameObject& wall = s.engine().CreateGameObject("Wall", &root.transform());
    wall.transform().SetLocalPosition({0, 0, 5});
    s.Box(wall, {2, 2, 0.2f});
    s.h.RunSeconds(1);
    root.transform().SetPosition(c.parentPosition);
    root.transform().SetLocalScale(c.parentScale);
    s.h.RunSeconds(kOneStep);
    RaycastHit hit;
    ASSERT_TRUE(s.physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");
    EXPECT_NEAR(hit.distance, c.hitZ, 1e-3f);
  }
}

// A dynamic body asleep on the ground wakes when game code moves it.
TEST(StillBodies, ASleepingBodyMovedByGameCodeWakesAndFalls) {
  Scene s;
  s.Ground();
  GameObject& box = s.Object("Box", {0, 0.25f, 0});
  s.Box(box, {0.5f, 0.5f, 0.5f});
  Rigidbody& rb = s.Body(box, false);
  s.h.RunSeconds(4);
  ASSERT_TRUE(rb.IsSleeping());
  box.transform().SetPosition({1, 5, 0});
  s.h.RunSeconds(kOneStep);
  EXPECT_FALSE(rb.IsSleeping());
  s.h.RunSeconds(0.5);
  EXPECT_LT(box.transform().position().y, 4.0f);
  EXPECT_NEAR(box.transform().position().x, 1, 1e-3f);
}

}  // namespace
}  // namespace physics_test
