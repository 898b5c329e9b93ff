/*
 * Checks the mesh itself, without agents: paths, nearest-point queries, surface heights, build
 * errors and the mesh's life across scene loads. Each test lays out boxes or triangles, calls
 * Build and then queries the result through the engine's NavMesh. Expected positions follow from
 * the level's measurements less the agent's radius, with tolerances wide enough for the cell grid.
 */
#include <functional>
#include <string>

#include "tests/nav/NavFixture.h"

namespace navtest {
namespace {

using nav::NavMeshBuildError;
using nav::NavMeshBuildSettings;
using nav::NavMeshHit;
using nav::NavMeshPath;
using nav::NavMeshPathStatus;

TEST_F(NavFixture, PathGoesRoundTheBlockAndStaysInTheCorridor) {
  LCorridor();
  mesh().Build("Test");
  NavMeshPath path;
  ASSERT_TRUE(mesh().CalculatePath({1, 0, 1.5f}, {10.5f, 0, 10.5f}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // The start, at least one bend and the end; two corners would mean a straight line through the
  // block.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_LT(Vector3::Distance(path.corners.front(), {1, 0, 1.5f}), 0.15f);
  EXPECT_LT(Vector3::Distance(path.corners.back(), {10.5f, 0, 10.5f}), 0.15f);
  // Round the inside corner, (9.6, 2.4) once the agent's radius is kept: 16.8 m, not the
  // 13 m diagonal through the block.
  EXPECT_NEAR(path.Length(), 16.8f, 0.3f);
  // Checks points along every segment and not just the corners, since a segment can cut through
  // the block between two valid ends. On an 8.6 m leg the samples are about 0.43 m apart. Writing
  // i + 1 < size also keeps an empty list from wrapping round.
  for (size_t i = 0; i + 1 < path.corners.size(); ++i)
    for (float t = 0; t <= 1; t += 0.05f)
      EXPECT_TRUE(InCorridor(Vector3::Lerp(path.corners[i], path.corners[i + 1], t), 0.25f)) << "segment " << i;
}

TEST_F(NavFixture, UnreachableGoalGivesPartialPathToTheClosestReachablePoint) {
  Lane(10);
  Box("Island", {20, -0.25f, 1.5f}, {4, 0.5f, 3});  // across a 8 m gap
  mesh().Build("Test");
  NavMeshPath path;
  // A partial path still counts as success, so callers have to read the status to learn that the
  // goal was not reached.
  ASSERT_TRUE(mesh().CalculatePath({1, 0, 1.5f}, {20, 0, 1.5f}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_NEAR(path.corners.back().x, 9.5f, 0.25f);  // the lane's end, less the agent radius
}

TEST_F(NavFixture, SamplePositionFindsTheNearestPointWithinReach) {
  LCorridor();
  mesh().Build("Test");
  NavMeshHit hit;
  // The closest floor is near (5, 0, 2.4), sqrt(1 + 2.1 * 2.1) = 2.3 m away once the height is
  // included. A reach of 3 finds it and the 1.5 below does not.
  ASSERT_TRUE(mesh().SamplePosition({5, 1, 4.5f}, hit, 3));  // inside the block, 2 m from the corridor
  EXPECT_LT(Vector3::Distance(hit.position, {5, 0, 2.5f}), 0.25f);
  EXPECT_NEAR(hit.distance, Vector3::Distance({5, 1, 4.5f}, hit.position), 1e-4f);
  EXPECT_FALSE(mesh().SamplePosition({5, 1, 4.5f}, hit, 1.5f));
  // The same hit object held a success a moment ago, so a failed query has to clear the flag.
  EXPECT_FALSE(hit.hit);
  NavMeshPath path;  // from deep inside the block there is no mesh to start on
  EXPECT_FALSE(mesh().CalculatePath({5, 0, 8}, {1, 0, 1.5f}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavFixture, SurfaceHeightFollowsRaisedAndTiltedFloors) {
  Box("Plinth", {5, 0.75f, 5}, {10, 1.5f, 10});  // top at 1.5
  GameObject& ramp = Box("Ramp", {15, 0, 5}, {10, 0.2f, 4});
  ramp.transform().SetLocalEulerAngles({0, 0, 10});  // rises to the west
  mesh().Build("Test");
  NavMeshHit hit;
  ASSERT_TRUE(mesh().SamplePosition({5, 3, 5}, hit, 2));
  EXPECT_NEAR(hit.position.y, 1.5f, 0.06f);
  // The slab is 0.2 m thick, so local y 0.1 is its upper face. Going through the transform gives
  // the expected world height without working out the slope by hand.
  Vector3 onRamp = ramp.transform().TransformPoint({2, 0.1f, 0});  // on its top face
  // The query starts 1 m above the face. The nearest point on a 10 degree slope is then slightly
  // uphill, about sin(10)^2 = 0.03 m higher than onRamp, which the 0.06 tolerance allows.
  ASSERT_TRUE(mesh().SamplePosition(onRamp + Vector3::up(), hit, 2));
  EXPECT_NEAR(hit.position.y, onRamp.y, 0.06f);
}

// A build that cannot succeed names the area, says why, and leaves no mesh behind, not even
// the one built before it.
struct BuildErrorCase {
  const char* name;
  std::function<void(NavFixture&)> setup;
  std::function<void(NavMeshBuildSettings&)> settings;
  // Text that must appear in the error message, besides the quoted area name.
  const char* says;
};

class BuildErrors : public NavFixture, public ::testing::WithParamInterface<BuildErrorCase> {};

TEST_P(BuildErrors, NameTheAreaAndLeaveNoMesh) {
  const BuildErrorCase& c = GetParam();
  GameObject& previous = Box("PreviousGround", {0, -0.25f, 0}, {10, 0.5f, 10});
  mesh().Build("Previous");
  // Makes sure there is a mesh to lose; otherwise the final checks would pass without showing that
  // the failed build removed it.
  ASSERT_TRUE(mesh().hasMesh());
  previous.SetActive(false);  // inactive geometry is not part of the next build
  if (c.setup) c.setup(*this);
  NavMeshBuildSettings s;
  if (c.settings) c.settings(s);
  // Caught by hand because the message is examined. If nothing is thrown, FAIL returns from the
  // test at once.
  try {
    mesh().Build("MapJungle", s);
    FAIL() << "built a mesh";
  } catch (const NavMeshBuildError& err) {
    std::string what = err.what();
    EXPECT_NE(what.find("'MapJungle'"), std::string::npos) << what;
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
  }
  EXPECT_FALSE(mesh().hasMesh());
  NavMeshHit hit;
  // The previous ground covered the origin, so a mesh left over from it would answer this query.
  EXPECT_FALSE(mesh().SamplePosition({0, 0, 0}, hit, 5));
}

INSTANTIATE_TEST_SUITE_P(
    Nav, BuildErrors,
    ::testing::Values(
        BuildErrorCase{"NoGeometry", nullptr, nullptr, "no NavMeshGeometry"},
        BuildErrorCase{"OnlyObstacles", [](NavFixture& f) { f.Box("Crate", {}, {4, 1, 4}, false); },
                       nullptr, "nothing walkable"},
        BuildErrorCase{"TooSteep",
                       [](NavFixture& f) {
                         // The slab is large enough to walk on if level, so only its 60 degree
                         // tilt rules it out.
                         f.Box("Cliff", {}, {10, 0.5f, 10}).transform().SetLocalEulerAngles({60, 0, 0});
                       },
                       nullptr, "nothing walkable"},
        BuildErrorCase{"CeilingTooLow",
                       [](NavFixture& f) {
                                                  // The floor's top is at y 0 and the ceiling's
                                                  // underside at 1.25 - 0.25 = 1, which leaves 1 m of
                                                  // headroom. The ceiling reaches 1 m past the floor
                                                  // on every side, so no strip of floor is left open
                                                  // to the sky.
                                                  f.Box("Floor", {0, -0.25f, 0}, {10, 0.5f, 10});
                         f.Box("Ceiling", {0, 1.25f, 0}, {12, 0.5f, 12}, false);
                       },
                       nullptr, "nothing walkable"},
        BuildErrorCase{"BadCellSize", [](NavFixture& f) { f.Box("Floor", {}, {10, 0.5f, 10}); },
                       [](NavMeshBuildSettings& s) { s.cellSize = 0; }, "cellSize"},
        BuildErrorCase{"BadTriangleIndex",
                       [](NavFixture& f) {
                         auto& go = f.h.engine().CreateGameObject("Broken");
                         // Three vertices allow indices 0 to 2, so the 7 in the last slot is out
                         // of range. The message must name the object, the slot and the value.
                         go.AddComponent<nav::NavMeshGeometry>().SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
                       },
                       nullptr, "'Broken': indices[2] = 7"},
        BuildErrorCase{"NegativeBoxSize", [](NavFixture& f) { f.Box("Floor", {}, {10, -1, 10}); },
                       nullptr, "'Floor': size"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavFixture, AreaSceneBuildsItsMeshOnLoadAndLosesItOnTheNextArea) {
  e().RegisterScene(4, "MapJungle", [](engine::Engine& eng, const engine::Scene&) {
    GameObject& ground = eng.CreateGameObject("Ground");
    ground.transform().SetPosition({0, -0.25f, 0});
    ground.AddComponent<nav::NavMeshGeometry>().SetBox({}, {10, 0.5f, 10});
    GameObject& hidden = eng.CreateGameObject("HiddenLedge");  // switched off: not walkable
    hidden.transform().SetPosition({20, -0.25f, 0});
    hidden.AddComponent<nav::NavMeshGeometry>().SetBox({}, {10, 0.5f, 10});
    // Has to come before Build, which reads the geometry as it stands at that moment.
    hidden.SetActive(false);
    nav::NavMesh::Of(eng).Build("MapJungle");
  });
  e().RegisterScene(1, "MainMenu", [](engine::Engine&, const engine::Scene&) {});
  e().LoadScene(4);
  h.RunFrames(1);
  // Checked before the mesh so that an error raised while the scene loads is reported with its
  // text, not just as a missing mesh.
  ASSERT_EQ(e().errorCount(), 0) << e().lastError();
  ASSERT_TRUE(mesh().hasMesh());
  EXPECT_EQ(mesh().areaName(), "MapJungle");
  NavMeshHit hit;
  EXPECT_TRUE(mesh().SamplePosition({0, 0, 0}, hit, 0.5f));
  // The hidden ledge spans x 15 to 25 with its top at y 0, so this point would lie right on it had
  // it been built. The ground ends at x 5, well beyond the 0.5 m reach.
  EXPECT_FALSE(mesh().SamplePosition({20, 0, 0}, hit, 0.5f));

  e().LoadScene(1);
  h.RunFrames(1);
  EXPECT_FALSE(mesh().hasMesh());
}

}  // namespace
}  // namespace navtest
