#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "tests/physics/PhysicsScene.h"

namespace physics_test {
namespace {

// A mover that oscillates along z between -3 and 3 through a volume at the origin, entering it
// twice in the run; either the mover or the volume is the trigger.
struct EntryCase {
  const char* what;
  bool moverIsTrigger;
  bool moverHasBody;
  int expectedEntries;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.what; }

class TriggerEntry : public ::testing::TestWithParam<EntryCase> {};

struct Shuttle final : Component {
  float t = 0;
  void LateUpdate() override {
    t += time().deltaTime;
    transform().SetPosition({0, 0, -3.0f * std::cos(t * 2.0f)});  // -3 -> 3 -> -3 in about 3.1 s
  }
};

TEST_P(TriggerEntry, EntersOncePerEntryAndBothSidesHear) {
  const EntryCase& c = GetParam();
  Scene s;
  GameObject& volume = s.Object("Volume", {0, 0, 0});
  s.Box(volume, {1, 1, 1}, !c.moverIsTrigger);
  auto& volumeLog = volume.AddComponent<Recorder>();
  GameObject& mover = s.Object("Mover", {0, 0, -3});
  s.Box(mover, {0.5f, 0.5f, 0.5f}, c.moverIsTrigger);
  if (c.moverHasBody) s.Body(mover, true);
  auto& moverLog = mover.AddComponent<Recorder>();
  mover.AddComponent<Shuttle>();
  s.h.RunSeconds(3.2);  // through, back out, and in again on the way back

  EXPECT_EQ(volumeLog.triggers, std::vector<std::string>(size_t(c.expectedEntries), "Mover"));
  EXPECT_EQ(moverLog.triggers, std::vector<std::string>(size_t(c.expectedEntries), "Volume"));
  EXPECT_TRUE(volumeLog.collisions.empty());
  EXPECT_EQ(s.engine().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerEntry,
                         ::testing::Values(EntryCase{"body moves into a trigger", false, true, 2},
                                           EntryCase{"trigger moves into a collider", true, true, 2},
                                           EntryCase{"no body on either side: nothing", true, false, 0}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(TriggerEntry, ADynamicBodyFallingIntoATriggerEntersOnceWhileResting) {
  Scene s;
  s.Ground();
  GameObject& zone = s.Object("Zone", {0, 0.5f, 0});
  s.Box(zone, {4, 1, 4}, true);
  auto& zoneLog = zone.AddComponent<Recorder>();
  GameObject& crate = s.Object("Crate", {0, 3, 0});
  s.Box(crate, {0.5f, 0.5f, 0.5f});
  s.Body(crate, false);
  s.h.RunSeconds(4);
  EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.05f);
  EXPECT_EQ(zoneLog.triggers, std::vector<std::string>{"Crate"});
}

// Arrows (20 units/s, a thin box) and bullets (200 units/s, a small sphere) against a wall 0.05
// thick, at normal speed and in slow motion. Each must hit it exactly once.
struct FastCase {
  const char* what;
  float speed;
  float timeScale;
  bool sphere;
};

void PrintTo(const FastCase& c, std::ostream* os) { *os << c.what; }

class FastMover : public ::testing::TestWithParam<FastCase> {};

TEST_P(FastMover, NeverPassesThroughAThinWall) {
  const FastCase& c = GetParam();
  Scene s;
  GameObject& wall = s.Object("Wall", {0, 0, 10});
  s.Box(wall, {2, 2, 0.05f});
  auto& wallLog = wall.AddComponent<Recorder>();
  GameObject& shot = s.Object("Shot", {0, 0, 0});
  if (c.sphere)
    s.Sphere(shot, 0.02f, true);
  else
    s.Box(shot, {0.02f, 0.02f, 0.4f}, true);
  s.Body(shot, true);
  auto& shotLog = shot.AddComponent<Recorder>();
  shot.AddComponent<Mover>().speed = c.speed;
  s.h.time().timeScale = c.timeScale;
  ASSERT_TRUE(s.h.RunUntil([&] { return shot.transform().position().z > 25; }, 30));
  EXPECT_EQ(shotLog.triggers, std::vector<std::string>{"Wall"});
  EXPECT_EQ(wallLog.triggers, std::vector<std::string>{"Shot"});
}

INSTANTIATE_TEST_SUITE_P(Physics, FastMover,
                         ::testing::Values(FastCase{"arrow", 20, 1, false}, FastCase{"arrow slow motion", 20, 0.25f, false},
                                           FastCase{"bullet", 200, 1, true},
                                           FastCase{"bullet slow motion", 200, 0.25f, true}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(FastMover, MeetsTheNearerOfTwoWallsCrossedInOneStepFirst) {
  Scene s;
  // The far wall is registered first, so only the time of impact can put the near one first.
  GameObject& far = s.Object("FarWall", {0, 0, 10.6f});
  s.Box(far, {2, 2, 0.05f});
  GameObject& near = s.Object("NearWall", {0, 0, 10});
  s.Box(near, {2, 2, 0.05f});
  GameObject& shot = s.Object("Shot", {0, 0, 0});
  s.Sphere(shot, 0.02f, true);
  s.Body(shot, true);
  auto& log = shot.AddComponent<Recorder>();
  log.disableOnFirstTrigger = true;  // a used arrow hears nothing more
  shot.AddComponent<Mover>().speed = 200;
  ASSERT_TRUE(s.h.RunUntil([&] { return shot.transform().position().z > 25; }, 5));
  EXPECT_EQ(log.triggers, std::vector<std::string>{"NearWall"});
}

TEST(Contacts, CollisionReportsTheOtherSidePointsAndVelocity) {
  Scene s;
  GameObject& ground = s.Ground();
  auto& groundLog = ground.AddComponent<Recorder>();
  GameObject& crate = s.Object("Crate", {0, 2, 0});
  s.Box(crate, {0.5f, 0.5f, 0.5f});
  auto& body = s.Body(crate, false);
  auto& crateLog = crate.AddComponent<Recorder>();
  s.h.RunSeconds(2);

  ASSERT_EQ(crateLog.collisions, std::vector<std::string>{"Ground"});
  ASSERT_EQ(groundLog.collisions, std::vector<std::string>{"Crate"});
  const Collision& hit = crateLog.collisionData[0];
  EXPECT_EQ(hit.collider, ground.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, &ground.transform());
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);  // away from the ground, towards the crate
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_LT(hit.relativeVelocity.y, -4.0f);  // fell about 1.75 m: some 5.9 m/s
  const Collision& seen = groundLog.collisionData[0];
  EXPECT_EQ(seen.rigidbody, &body);
  EXPECT_NEAR(seen.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_GT(seen.relativeVelocity.y, 4.0f);
}

TEST(Contacts, AChildColliderOfABodyReportsToItsObjectAndTheBody) {
  Scene s;
  GameObject& wall = s.Object("Wall", {0, 0, 3});
  s.Box(wall, {2, 2, 0.1f});
  GameObject& rig = s.Object("Rig", {0, 0, 0});
  s.Body(rig, true);
  auto& rigLog = rig.AddComponent<Recorder>();
  GameObject& tip = s.engine().CreateGameObject("Tip", &rig.transform());
  tip.transform().SetLocalPosition({0, 0, 1});
  s.Sphere(tip, 0.1f, true);
  auto& tipLog = tip.AddComponent<Recorder>();
  EXPECT_EQ(tip.GetComponent<SphereCollider>()->attachedRigidbody(), rig.GetComponent<Rigidbody>());
  rig.AddComponent<Mover>().speed = 2;
  s.h.RunSeconds(1.5);  // the tip, a metre ahead of the rig, reaches the wall at 1 s
  EXPECT_EQ(tipLog.triggers, std::vector<std::string>{"Wall"});
  EXPECT_EQ(rigLog.triggers, std::vector<std::string>{"Wall"});
  RaycastHit hit;
  ASSERT_TRUE(s.physics().Raycast({0, 0, 10}, {0, 0, -1}, hit, 20, Layers::kAllLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->gameObject().name, "Tip");
  EXPECT_EQ(hit.rigidbody, rig.GetComponent<Rigidbody>());
  EXPECT_NEAR(hit.point.z, rig.transform().position().z + 1.1f, 0.1f);  // moved with the rig
}

TEST(Contacts, IgnoredLayerPairsNeitherTouchNorReport) {
  for (bool ignore : {false, true}) {
    SCOPED_TRACE(ignore ? "ignored" : "colliding");
    Scene s;
    s.physics().IgnoreLayerCollision(8, 9, ignore);
    EXPECT_EQ(s.physics().GetIgnoreLayerCollision(9, 8), ignore);
    s.Ground(9);
    GameObject& crate = s.Object("Crate", {0, 1, 0}, 8);
    s.Box(crate, {0.5f, 0.5f, 0.5f});
    s.Body(crate, false);
    auto& log = crate.AddComponent<Recorder>();
    s.h.RunSeconds(1.5);
    if (ignore) {
      EXPECT_LT(crate.transform().position().y, -1.0f);
      EXPECT_TRUE(log.collisions.empty());
    } else {
      EXPECT_NEAR(crate.transform().position().y, 0.25f, 0.05f);
      EXPECT_EQ(log.collisions.size(), 1u);
    }
  }
}

// A callback that destroys what it met, and one that switches its own object off: later events
// of the same step that involve them are dropped, and nothing dangles.
struct Wrecker final : Component {
  void OnTriggerEnter(Collider& other) override { engine().Destroy(&other.gameObject()); }
};

TEST(Contacts, CallbacksMayDestroyAndDeactivateWhatTheyMeet) {
  Scene s;
  GameObject& a = s.Object("A", {0, 0, 2});
  s.Box(a, {1, 1, 0.1f});
  GameObject& b = s.Object("B", {0, 0, 4});
  s.Box(b, {1, 1, 0.1f});
  GameObject& shot = s.Object("Shot", {0, 0, 0});
  s.Sphere(shot, 0.05f, true);
  s.Body(shot, true);
  shot.AddComponent<Wrecker>();
  auto& log = shot.AddComponent<Recorder>();
  shot.AddComponent<Mover>().speed = 5;
  Ref<GameObject> aRef(&a);
  s.h.RunSeconds(0.6);  // past A
  EXPECT_FALSE(aRef);
  EXPECT_EQ(log.triggers, std::vector<std::string>{"A"});
  RaycastHit hit;
  ASSERT_TRUE(s.physics().Raycast({0, 0, -1}, {0, 0, 1}, hit, 10, Layers::kAllLayers));
  EXPECT_EQ(hit.collider->gameObject().name, "B");

  shot.GetComponent<Mover>()->SetEnabled(false);
  shot.SetActive(false);  // off before it reaches B: neither queries nor contacts see it
  EXPECT_TRUE(s.physics().OverlapSphere(shot.transform().position(), 0.1f, Layers::kAllLayers,
                                        QueryTriggerInteraction::Collide).empty());
  shot.transform().SetPosition({0, 0, 4});
  s.h.RunFrames(5);
  EXPECT_EQ(log.triggers.size(), 1u);
  shot.SetActive(true);  // inside B again: a new entry
  s.h.RunFrames(3);
  EXPECT_EQ(log.triggers, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(s.engine().errorCount(), 0);
}

}  // namespace
}  // namespace physics_test
