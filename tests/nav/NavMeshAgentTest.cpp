/*
 * Walks agents over small levels and checks where they go, how they turn and what path state they
 * report. The tests follow one order: lay out geometry, Build the mesh, create the agent, give it
 * a destination, then let the harness run time. Measurements are taken between those runs or
 * inside the RunUntil predicates, which see the agent while it is still moving. The parameterised
 * suites hold one behaviour fixed and vary the level, the target or one setting.
 */
#include <functional>
#include <string>

#include "tests/nav/NavFixture.h"

namespace navtest {
namespace {

using nav::NavMeshAgent;

// The L corridor in several guises; in each the agent must walk round the block to its
// point without ever leaving the free floor.
struct CorridorCase {
  const char* name;
  // A null return means the level is laid out directly in world space. A returned transform must
  // stay alive through the test, because its lambdas convert points through it.
  std::function<Transform*(NavFixture&)> build;  // returns the frame the level is laid out in
};

class CorridorWalk : public NavFixture, public ::testing::WithParamInterface<CorridorCase> {};

TEST_P(CorridorWalk, ReachesThePointWithoutLeavingTheCorridor) {
  Transform* frame = GetParam().build(*this);
  // Goals and bounds are written in level coordinates, so one set of numbers serves every case.
  // Under the turned parent, (1, 0, 1.5) becomes (1.5, 0, -1) after the 90 degree yaw and (51.5,
  // 2, -21) after the offset. With no frame both lambdas return the point unchanged.
  auto world = [&](Vector3 p) { return frame ? frame->TransformPoint(p) : p; };
  auto local = [&](Vector3 p) { return frame ? frame->InverseTransformPoint(p) : p; };
  mesh().Build("Test");
  NavMeshAgent& agent = Agent(world({1, 0, 1.5f}));
  const Vector3 goal = world({10.5f, 0, 10.5f});
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_TRUE(agent.hasPath());
  EXPECT_FALSE(agent.pathPending);
  // Two legs round the inside corner: (1, 1.5) to (9.6, 2.4) is about 8.65 m and on to (10.5,
  // 10.5) about 8.15 m, 16.8 m together.
  EXPECT_NEAR(agent.remainingDistance(), 16.8f, 0.3f);

  int outside = 0, offSurface = 0;
  // The predicate also does the measuring: each call adds to the counters before it answers.
  // Violations are counted rather than asserted, so a bad walk gives one total instead of a
  // failure for each call.
  bool arrived = h.RunUntil(
      [&] {
        Vector3 p = local(agent.transform().position());
        // The 0.25 m margin is less than the agent's 0.5 m radius, which leaves slack for cell
        // rounding but still catches a cut corner. In level coordinates the centre must have z at
        // most 2.75 or x at least 9.25, and keep 0.25 m inside the outer edges.
        outside += !InCorridor(p, 0.25f);
        offSurface += std::fabs(p.y) > 0.06f;
        // Being near is not enough: the agent must also be at rest, because the checks below
        // expect the path to be gone and the remaining distance to be exactly 0.
        return Vector3::Distance(agent.transform().position(), goal) <= 0.2f && agent.velocity().magnitude() == 0;
      },
      15);
  EXPECT_TRUE(arrived) << "stopped at " << engine::ToString(agent.transform().position());
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(offSurface, 0);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  EXPECT_EQ(e().errorCount(), 0) << e().lastError();
}

INSTANTIATE_TEST_SUITE_P(
    Nav, CorridorWalk,
    ::testing::Values(
        CorridorCase{"BlockNotWalkable", [](NavFixture& f) -> Transform* { f.LCorridor(false); return nullptr; }},
        CorridorCase{"BlockTooHighToClimb", [](NavFixture& f) -> Transform* { f.LCorridor(true); return nullptr; }},
        CorridorCase{"FloorAsTriangles",
                     [](NavFixture& f) -> Transform* {
                       // The L itself, with drop-offs for walls; wound both ways on purpose.
                       auto& go = f.e().CreateGameObject("Floor");
                       // Four triangles: the first two cover the arm with z in [0, 3], the last
                       // two the arm with x in [9, 12]. Only the last one, 4-6-5, is wound the
                       // other way. Vertex 4 lies partway along the edge from 3 to 2, so the arms
                       // meet along part of an edge and the mesh must still connect them.
                       go.AddComponent<nav::NavMeshGeometry>().SetTriangles(
                           {{0, 0, 0}, {12, 0, 0}, {12, 0, 3}, {0, 0, 3}, {9, 0, 3}, {12, 0, 12}, {9, 0, 12}},
                           {0, 1, 2, 0, 2, 3, 4, 2, 5, 4, 6, 5});
                       return nullptr;
                     }},
        CorridorCase{"UnderAMovedTurnedParent",
                     [](NavFixture& f) -> Transform* {
                       auto& level = f.e().CreateGameObject("Level");
                       // The parent is placed before the boxes are added, and they keep their
                       // local positions under it. The build therefore has to take the parent's
                       // offset and turn into account.
                       level.transform().SetPositionAndRotation({50, 2, -20}, Quaternion::Euler(0, 90, 0));
                       f.LCorridor(false, &level.transform());
                       return &level.transform();
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

// Turning: left alone when switched off, towards the heading at angularSpeed when on.
struct TurnCase {
  const char* name;
  bool updateRotation;
  float angularSpeed;
  double seconds;
  float turnedDegrees;  // from the start rotation; < 0: must face the heading
};

class Turning : public NavFixture, public ::testing::WithParamInterface<TurnCase> {};

// Starts the agent facing well away from its heading, walks it for the case's time and compares
// the rotation with the start or with the heading.
TEST_P(Turning, FollowsUpdateRotation) {
  const TurnCase& c = GetParam();
  Lane(20);
  mesh().Build("Test");
  // Facing back, 110 degrees off the heading.
  NavMeshAgent& agent = Agent({1, 0, 1.5f}, Quaternion::Euler(0, 200, 0));
  const Quaternion start = agent.transform().rotation();
  agent.updateRotation = c.updateRotation;
  agent.angularSpeed = c.angularSpeed;
  ASSERT_TRUE(agent.SetDestination({19, 0, 1.5f}));
  h.RunSeconds(c.seconds);
  // Without this an agent that never moved would pass the "Off" case, since its rotation would be
  // unchanged for the wrong reason.
  ASSERT_GT(agent.transform().position().x, 1.5f);  // it did walk
  Quaternion now = agent.transform().rotation();
  // The sign picks the check: negative compares the facing with +x, zero demands exactly the start
  // rotation, and a positive angle allows 2 degrees either way.
  if (c.turnedDegrees < 0)
    EXPECT_LT(Vector3::Angle(agent.transform().forward(), Vector3::right()), 1.0f);
  else if (c.turnedDegrees == 0)
    EXPECT_EQ(now, start);
  else
    EXPECT_NEAR(Quaternion::Angle(start, now), c.turnedDegrees, 2.0f);
}

// At 720 degrees a second the 110 degree turn fits easily into one second. At 90 for half a second
// the agent gets 45 degrees round and is still turning, so the rate itself is measured.
INSTANTIATE_TEST_SUITE_P(Nav, Turning,
                         ::testing::Values(TurnCase{"Off", false, 720, 3.0, 0},
                                           TurnCase{"OnFacesHeading", true, 720, 1.0, -1},
                                           TurnCase{"OnTurnsAtAngularSpeed", true, 90, 0.5, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

// A destination off the mesh sends the agent to the nearest point on it. The mesh keeps the
// agent's radius (0.5, rounded up to whole 0.2 m cells) from walls and drop-offs.
struct OffMeshCase {
  const char* name;
  Vector3 target;
  // Expected snapped point, good to 0.3 m. With the radius rounded up to 0.6 m, the far edge at z
  // 12 gives 11.4, the near edge at x 0 gives 0.6, and the block's face at z 3 gives about 2.4.
  Vector3 reaches;
};

class OffMeshDestination : public NavFixture, public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(OffMeshDestination, GoesToTheNearestPointOnTheMesh) {
  const OffMeshCase& c = GetParam();
  LCorridor();
  mesh().Build("Test");
  NavMeshAgent& agent = Agent({4, 0, 1.5f});
  ASSERT_TRUE(agent.SetDestination(c.target));
  // The agent reports the point it snapped to, not the one it was given, so the arrival check
  // below compares with destination() as well.
  EXPECT_LT(Vector3::Distance(agent.destination(), c.reaches), 0.3f) << engine::ToString(agent.destination());
  EXPECT_TRUE(h.RunUntil([&] { return !agent.hasPath(); }, 15));
  EXPECT_LT(Vector3::Distance(agent.transform().position(), agent.destination()), 0.01f)
      << engine::ToString(agent.transform().position());
}

INSTANTIATE_TEST_SUITE_P(Nav, OffMeshDestination,
                         ::testing::Values(OffMeshCase{"PastTheEnd", {10.5f, 0, 20}, {10.5f, 0, 11.4f}},
                                           OffMeshCase{"HighAbove", {6, 6, 1.5f}, {6, 0, 1.5f}},
                                           OffMeshCase{"InsideTheBlock", {5, 1, 4.5f}, {5, 0, 2.5f}},
                                           OffMeshCase{"OutsideTheArea", {-5, 0, 1.5f}, {0.6f, 0, 1.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walking is in scaled time: frozen at 0, a quarter pace at 0.25.
class TimeScaled : public NavFixture, public ::testing::WithParamInterface<float> {};

TEST_P(TimeScaled, WalksInScaledTime) {
  Lane(40);
  mesh().Build("Test");
  // Yaw 30 is 60 degrees off the heading, so any turning while time is frozen would show in the
  // rotation check.
  NavMeshAgent& agent = Agent({1, 0, 1.5f}, Quaternion::Euler(0, 30, 0));
  agent.speed = 2;
  agent.acceleration = 1000;  // at full speed at once, so distance is speed times time
  ASSERT_TRUE(agent.SetDestination({39, 0, 1.5f}));
  // Set after the destination is accepted, so the frozen case still has a path to hold on to.
  // RunSeconds goes by unscaled time: at 0.25 its 2 seconds move the agent 2 * 2 * 0.25 = 1 m.
  h.time().timeScale = GetParam();
  const Vector3 before = agent.transform().position();
  const Quaternion turnedBefore = agent.transform().rotation();
  h.RunSeconds(2);
  float walked = agent.transform().position().x - before.x;
  if (GetParam() == 0) {
    EXPECT_EQ(agent.transform().position(), before);
    EXPECT_EQ(agent.transform().rotation(), turnedBefore);
    EXPECT_TRUE(agent.hasPath());
  } else {
    EXPECT_NEAR(walked, 2.0f * 2.0f * GetParam(), 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Nav, TimeScaled, ::testing::Values(0.0f, 0.25f, 1.0f));

TEST_F(NavFixture, AcceleratesToSpeedAndBrakesToRestAtTheStoppingDistance) {
  Lane(40);
  mesh().Build("Test");
  NavMeshAgent& agent = Agent({1, 0, 1.5f});
  // Reaching 4 m/s at 2 m/s^2 takes 2 s and 4 m. The resting place is 27.5 m from the start, so
  // there is ample room to reach full speed before braking.
  agent.speed = 4;
  agent.acceleration = 2;
  agent.stoppingDistance = 1.5f;
  ASSERT_TRUE(agent.SetDestination({30, 0, 1.5f}));
  h.RunSeconds(1);
  EXPECT_NEAR(agent.velocity().magnitude(), 2.0f, 0.1f);  // a second at 2 m/s^2
  float fastest = 0, furthest = 0;
  // This has to follow the first second of walking: an agent that had not started yet would have
  // zero velocity and end the loop at once.
  h.RunUntil([&] {
    fastest = std::fmax(fastest, agent.velocity().magnitude());
    furthest = std::fmax(furthest, agent.transform().position().x);
    return agent.velocity().magnitude() == 0;
  });
  EXPECT_NEAR(fastest, 4.0f, 1e-3f);
  EXPECT_NEAR(agent.transform().position().x, 28.5f, 0.05f);
  EXPECT_LE(furthest, 28.5f + 0.01f);  // no overshoot and back
  EXPECT_NEAR(agent.remainingDistance(), 1.5f, 0.05f);
  // Resting at the stopping distance does not use up the path, unlike the corridor walk, where
  // arriving clears it.
  EXPECT_TRUE(agent.hasPath());
  h.RunSeconds(1);
  EXPECT_NEAR(agent.transform().position().x, 28.5f, 0.05f);  // and stays
}

TEST_F(NavFixture, StoppedAgentBrakesAndResumes) {
  Lane(40);
  mesh().Build("Test");
  NavMeshAgent& agent = Agent({1, 0, 1.5f});
  agent.acceleration = 8;
  ASSERT_TRUE(agent.SetDestination({39, 0, 1.5f}));
  h.RunSeconds(1);
  agent.isStopped = true;
  h.RunSeconds(1);
  float heldAt = agent.transform().position().x;
  // One second is enough to brake to exactly zero, so the next second can demand an unchanged
  // position.
  EXPECT_EQ(agent.velocity().magnitude(), 0.0f);
  h.RunSeconds(1);
  EXPECT_EQ(agent.transform().position().x, heldAt);
  // No new destination is given: the path set before the stop must have survived it.
  agent.isStopped = false;
  EXPECT_TRUE(h.RunUntil([&] { return !agent.hasPath(); }, 20));
  EXPECT_NEAR(agent.transform().position().x, 39.0f, 0.1f);
}

// Moving the object from outside: a Warp drops the path, a plain move walks on from there.
struct MoveCase {
  const char* name;
  bool warp;
};

class MovedFromOutside : public NavFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedFromOutside, AgentContinuesFromTheNewPlace) {
  LCorridor();
  mesh().Build("Test");
  NavMeshAgent& agent = Agent({1, 0, 1.5f});
  ASSERT_TRUE(agent.SetDestination({10.5f, 0, 10.5f}));
  h.RunSeconds(1);
  // In the northern arm, 4.5 m straight south of the goal. After one second the agent is still on
  // its way there, so the jump skips the corner.
  const Vector3 place{10.5f, 0, 6};
  if (GetParam().warp)
    EXPECT_TRUE(agent.Warp(place));
  else
    agent.transform().SetPosition(place);
  // Gives the agent a frame to notice the new position before its path is examined.
  h.RunFrames(1);
  if (GetParam().warp) {
    EXPECT_FALSE(agent.hasPath());
    h.RunSeconds(1);
    EXPECT_LT(Vector3::Distance(agent.transform().position(), place), 0.06f) << engine::ToString(agent.transform().position());
  } else {
    EXPECT_LT(agent.remainingDistance(), 4.6f);  // 4.5 m on from the new place, not the old one
    EXPECT_TRUE(h.RunUntil([&] { return !agent.hasPath(); }, 5));
    EXPECT_LT(Vector3::Distance(agent.transform().position(), {10.5f, 0, 10.5f}), 0.2f);
  }
}

INSTANTIATE_TEST_SUITE_P(Nav, MovedFromOutside, ::testing::Values(MoveCase{"Warp", true}, MoveCase{"SetPosition", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavFixture, WithUpdatePositionOffTheTransformStaysWhileTheAgentWalks) {
  Lane(20);
  mesh().Build("Test");
  NavMeshAgent& agent = Agent({1, 0, 1.5f});
  agent.updatePosition = false;
  ASSERT_TRUE(agent.SetDestination({19, 0, 1.5f}));
  h.RunSeconds(1);
  EXPECT_EQ(agent.transform().position(), Vector3(1, 0, 1.5f));
  // The simulated agent moves on, visible through nextPosition, while the transform stays put.
  // Switching updatePosition back on brings the transform to it within one frame.
  EXPECT_GT(agent.nextPosition().x, 2.0f);
  agent.updatePosition = true;
  h.RunFrames(1);
  EXPECT_LT(Vector3::Distance(agent.transform().position(), agent.nextPosition()), 1e-4f);
}

TEST_F(NavFixture, AgentOffTheMeshRefusesADestination) {
  Lane(10);
  mesh().Build("Test");
  // Far outside the lane, which ends at x 10 and z 3. The destination itself is on the mesh, so
  // the refusal comes from where the agent stands.
  NavMeshAgent& agent = Agent({30, 0, 30});
  EXPECT_FALSE(agent.SetDestination({5, 0, 1.5f}));
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_TRUE(h.LogContains("'Archer'"));
  h.RunSeconds(1);
  EXPECT_EQ(agent.transform().position(), Vector3(30, 0, 30));
}

}  // namespace
}  // namespace navtest
