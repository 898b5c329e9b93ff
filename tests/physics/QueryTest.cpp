/*
 * Checks scene queries (single ray, all hits along a ray, sphere cast, overlap sphere) against one
 * row of colliders along z, then a mesh as a ray target and a floor. The fixture is also the
 * scene, so tests call its builders and its physics world directly, and SetUp rebuilds the row
 * before each fixture test. Most tests query right after building or changing objects; frames run
 * just where a transform moves or a ball has to fall. Expected distances follow from the sizes: a
 * box 0.2 deep shows its face 0.1 before its centre.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

// Along +z from the origin: a trigger at z 3, a box at z 5 (layer 0), a box at z 10 (layer 8),
// a body-owned sphere at z 15 (layer 9) and a box at z 20 on the "Ignore Raycast" layer.
class RayScene : public ::testing::Test, public Scene {
 protected:
  void SetUp() override {
    // Creation order matters here: the overlap test compares results in registration order and
    // expects Trigger before Near.
    Box(Object("Trigger", {0, 0, 3}), {2, 2, 0.2f}, true);
    Box(Object("Near", {0, 0, 5}), {2, 2, 0.2f});
    Box(Object("Far", {0, 0, 10}, 8), {2, 2, 0.2f});
    GameObject& ball = Object("Ball", {0, 0, 15}, 9);
    // Kinematic, so the ball stays at z 15 in tests that run frames. The body sits on the parent
    // and the collider on the child, which lets tests tell the collider's object from the owning
    // body.
    Body(ball, true);
    GameObject& shell = engine().CreateGameObject("BallShell", &ball.transform());
    shell.SetLayer(9);
    Sphere(shell, 0.5f);
    Box(Object("Hidden", {0, 0, 20}, Layers::kIgnoreRaycastLayer), {2, 2, 0.2f});
  }
};

struct RayCase {
  const char* what;
  float maxDistance;
  int mask;
  QueryTriggerInteraction triggers;
  // Sets the world-wide switch for the row; it decides the outcome just for UseGlobal, since
  // explicit Collide or Ignore override it.
  bool globalTriggers;
  const char* expected;  // nullptr: no hit
  float distance;
};

TEST_F(RayScene, RaycastFindsTheNearestAllowedCollider) {
  const RayCase cases[] = {
      {"default: triggers ignored", 100, Layers::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, "Near", 4.9f},
      {"triggers asked for", 100, Layers::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, false, "Trigger", 2.9f},
      {"global switch on", 100, Layers::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "Trigger", 2.9f},
      {"explicit ignore beats the switch", 100, Layers::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, "Near", 4.9f},
      {"mask of layer 8 only", 100, 1 << 8, QueryTriggerInteraction::Collide, false, "Far", 9.9f},
      {"child collider of a body", 100, 1 << 9, QueryTriggerInteraction::Ignore, false, "BallShell", 14.5f},
      {"ignore-raycast layer needs its bit", 100, 1 << Layers::kIgnoreRaycastLayer, QueryTriggerInteraction::Ignore, false, "Hidden", 19.9f},
      {"too short", 4.8f, Layers::kAllLayers, QueryTriggerInteraction::Ignore, false, nullptr, 0},
      {"empty mask", 100, 0, QueryTriggerInteraction::Collide, false, nullptr, 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Set on each pass, so a row that turns the switch on cannot affect the next one.
    physics().queriesHitTriggers = c.globalTriggers;
    RaycastHit hit;
    // The direction has length 2 on purpose: distances must still come out in world units, 4.9 to
    // the near box and not 2.45.
    bool found = physics().Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
    // Stops the whole test on a mismatch, because the checks below dereference hit.collider.
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name, c.expected);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
}

TEST_F(RayScene, RaycastAllIsSortedAndReportsTheOwningBody) {
  // Shot from the far end, so the sorted order is the reverse of creation order and cannot come
  // from registration. Distances run 9.9, 14.5, 19.9, 24.9 and 26.9.
  auto hits = physics().RaycastAll({0, 0, 30}, {0, 0, -1}, 100, Layers::kAllLayers, QueryTriggerInteraction::Collide);
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.collider->gameObject().name);
  EXPECT_EQ(names, (std::vector<std::string>{"Hidden", "BallShell", "Far", "Near", "Trigger"}));
  for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
  // The hit collider is on BallShell, yet the body reported is its parent's. Near, at index 3, has
  // no body and gives null.
  EXPECT_EQ(hits[1].rigidbody, engine().Find("Ball")->GetComponent<Rigidbody>());
  EXPECT_EQ(hits[3].rigidbody, nullptr);

  auto defaults = physics().RaycastAll({0, 0, 30}, {0, 0, -1});
  EXPECT_EQ(defaults.size(), 3u);  // neither the trigger nor the ignore-raycast layer
}

TEST_F(RayScene, DisabledOrInactiveCollidersAreNotFound) {
  GameObject& near = *engine().Find("Near");
  // Switches off one component, while Far below is deactivated as a whole object. No frame runs
  // between a change and the next ray, so queries must notice both at once.
  near.GetComponent<BoxCollider>()->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Far");
  engine().Find("Far")->SetActive(false);
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "BallShell");
  near.GetComponent<BoxCollider>()->SetEnabled(true);
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Near");
}

TEST_F(RayScene, DegenerateQueriesFindNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Bad {
    const char* what;
    Vector3 origin, direction;
    float distance, radius;
  } cases[] = {
      {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, 0.5f},
      {"NaN direction", {0, 0, 0}, {nan, 0, 1}, 100, 0.5f},
      {"infinite origin", {inf, 0, 0}, {0, 0, 1}, 100, 0.5f},
      {"negative distance", {0, 0, 0}, {0, 0, 1}, -5, 0.5f},
      {"NaN distance", {0, 0, 0}, {0, 0, 1}, nan, 0.5f},
      {"negative radius", {0, 0, 5}, {0, 0, 1}, 100, -1},
      {"NaN radius", {0, 0, 5}, {0, 0, 1}, 100, nan},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    // Testing x alone is enough because the rows put their NaN or infinity there. A NaN distance
    // fails the > 0 comparison and so counts as invalid too.
    bool rayValid = c.direction.sqrMagnitude() > 0 && std::isfinite(c.direction.x) && std::isfinite(c.origin.x) &&
                    c.distance > 0;
    RaycastHit hit;
    if (!rayValid) {
      EXPECT_FALSE(physics().Raycast(c.origin, c.direction, hit, c.distance, Layers::kAllLayers));
      EXPECT_TRUE(physics().RaycastAll(c.origin, c.direction, c.distance, Layers::kAllLayers).empty());
    }
    // Written as !(radius >= 0) so that NaN is caught as well; radius < 0 would be false for it.
    if (!rayValid || !(c.radius >= 0)) {
      EXPECT_FALSE(physics().SphereCast(c.origin, c.radius, c.direction, hit, c.distance, Layers::kAllLayers));
      // An overlap takes no direction or distance, so rows bad in those alone are skipped. The
      // bad-radius rows are centred at z 5, inside the near box, so an empty result comes from the
      // radius and not from empty space.
      if (!(c.radius >= 0) || !std::isfinite(c.origin.x)) {
        EXPECT_TRUE(physics().OverlapSphere(c.origin, c.radius, Layers::kAllLayers, QueryTriggerInteraction::Collide).empty());
      }
    }
  }
  // An infinite length is fine: it is taken as a long ray.
  RaycastHit hit;
  EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit, inf));
}

TEST_F(RayScene, SphereCastMeetsWhatARayWouldMiss) {
  RaycastHit hit;
  // Passes 0.8 beside the near box's edge (x = 1): a ray misses, a sphere of radius 1 does not.
  EXPECT_FALSE(physics().Raycast({1.8f, 0, 0}, {0, 0, 1}, hit, 8, 1));
  // The centre passes 0.8 from the edge, so contact comes sqrt(1 - 0.64) = 0.6 before the face at
  // 4.9, after about 4.3 of travel. Touching the trigger instead would give 2.3, which the lower
  // bound below rules out.
  ASSERT_TRUE(physics().SphereCast({1.8f, 0, 0}, 1.0f, {0, 0, 1}, hit, 8, 1));
  EXPECT_EQ(hit.collider->gameObject().name, "Near");
  EXPECT_GT(hit.distance, 3.5f);
  EXPECT_LT(hit.distance, 5.0f);
}

struct OverlapCase {
  const char* what;
  Vector3 centre;
  float radius;
  int mask;
  QueryTriggerInteraction triggers;
  std::vector<std::string> expected;  // in registration order
};

TEST_F(RayScene, OverlapSphereWithAndWithoutTriggers) {
  // At z 4 the trigger's back face (3.1) and the near box's front face (4.9) are both 0.9 away,
  // within 1.2. The layer 8 row spans z 4 to 12 and reaches Near too, so the mask alone leaves
  // Far. At 7.5 the sphere ends at 6.5 and 8.5, in the gap between 5.1 and 9.9.
  const OverlapCase cases[] = {
      {"triggers included", {0, 0, 4}, 1.2f, Layers::kAllLayers, QueryTriggerInteraction::Collide, {"Trigger", "Near"}},
      {"triggers left out", {0, 0, 4}, 1.2f, Layers::kAllLayers, QueryTriggerInteraction::Ignore, {"Near"}},
      {"global default leaves them out", {0, 0, 4}, 1.2f, Layers::kAllLayers, QueryTriggerInteraction::UseGlobal, {"Near"}},
      {"masked to layer 8", {0, 0, 8}, 4.0f, 1 << 8, QueryTriggerInteraction::Collide, {"Far"}},
      {"body child by layer", {0, 0, 15}, 0.1f, 1 << 9, QueryTriggerInteraction::Collide, {"BallShell"}},
      {"nothing in reach", {0, 0, 7.5f}, 1.0f, Layers::kAllLayers, QueryTriggerInteraction::Collide, {}},
      {"zero radius inside a box", {0, 0, 5}, 0.0f, Layers::kAllLayers, QueryTriggerInteraction::Collide, {"Near"}},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto found = physics().OverlapSphere(c.centre, c.radius, c.mask, c.triggers);
    std::vector<std::string> names;
    for (Collider* col : found) names.push_back(col->gameObject().name);
    EXPECT_EQ(names, c.expected);
  }
  auto ball = physics().OverlapSphere({0, 0, 15}, 0.1f, 1 << 9);
  ASSERT_EQ(ball.size(), 1u);
  EXPECT_EQ(ball[0]->attachedRigidbody(), engine().Find("Ball")->GetComponent<Rigidbody>());
}

TEST_F(RayScene, StaticColliderFollowsItsTransformAfterAStep) {
  // Near has no body, so it is moved through its transform alone; frames run before the ray, and
  // the new front face is at 7 - 0.1 = 6.9.
  engine().Find("Near")->transform().SetPosition({0, 0, 7});
  h.RunFrames(2);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Near");
  EXPECT_NEAR(hit.distance, 6.9f, 1e-3f);
}

TEST(MeshColliderTest, RaysAndBodiesMeetAMeshAndABadMeshIsRefusedByName) {
  Scene s;
  GameObject& floor = s.Object("MeshFloor", {0, 0, 0});
  auto& mesh = floor.AddComponent<MeshCollider>();
  // The winding makes both triangles face up: for 0, 2, 1 the cross product of the edges points
  // along +y. The ray at (2, 2) and the ball at (0, 0) both land on the diagonal the triangles
  // share, so the seam must hold.
  ASSERT_TRUE(mesh.SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}));
  RaycastHit hit;
  ASSERT_TRUE(s.physics().Raycast({2, 5, 2}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, &mesh);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  GameObject& ball = s.Object("Ball", {0, 2, 0});
  s.Sphere(ball, 0.5f);
  s.Body(ball, false);
  s.h.RunSeconds(3);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);

  const struct {
    std::vector<int> indices;
    const char* message;
  } bad[] = {{{0, 1}, "index count 2 is not a multiple of 3"}, {{0, 1, 7}, "indices[2] = 7 is out of range (4 vertices)"}};
  for (auto& b : bad) {
    SCOPED_TRACE(b.message);
    // The four vertices are valid in both rows, so the refusal can come just from the indices.
    EXPECT_FALSE(mesh.SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, b.indices));
    EXPECT_TRUE(s.h.LogContains(b.message));
    EXPECT_TRUE(s.h.LogContains("MeshFloor"));
    EXPECT_EQ(mesh.triangleCount(), 2);  // the good mesh stays
  }
}

}  // namespace
}  // namespace physics_test
