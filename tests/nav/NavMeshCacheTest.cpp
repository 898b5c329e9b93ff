/*
 * Checks when building an area's mesh may reuse an earlier bake and when it must make a new one.
 * bakeCount tells a hit from a bake, and a mesh built directly with NavMeshBuilder, past the
 * cache, serves as the reference for the answers. The tests build through the scene's NavMesh,
 * change something, build again and compare. The last two cover which entry is dropped when the
 * cache is full and what a failed build leaves in it.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/nav/NavMeshBuilder.h"
#include "tests/nav/NavFixture.h"

namespace navtest {
namespace {

using nav::NavMeshBuildInput;
using nav::NavMeshBuildSettings;
using nav::NavMeshHit;
using nav::NavMeshPath;

// Probes over the L corridor: round the corner, along one arm, from off the mesh, to an
// unreachable point inside the block, and one that starts inside the block (no path).
struct Probe {
  Vector3 from, to;
};
const std::vector<Probe>& Probes() {
  static const std::vector<Probe> p = {{{1, 0, 1.5f}, {10.5f, 0, 10.5f}}, {{1, 0, 1}, {11, 0, 2}},
                                       {{10.5f, 0.5f, 11.5f}, {0.5f, 0, 0.5f}}, {{1, 0, 1.5f}, {4, 0, 8}},
                                       {{5, 0, 8}, {1, 0, 1.5f}}};
  return p;
}

// Gathers the scene's geometry into one build input. The false leaves out inactive objects, which
// the SwitchedOffExtraFloor case depends on: with the ledge included, the reference mesh would
// have an extra floor.
NavMeshBuildInput InputOf(engine::Engine& e) {
  std::vector<nav::NavMeshGeometry*> parts;
  e.FindObjectsOfType(parts, false);
  NavMeshBuildInput in;
  for (auto* g : parts) g->AppendTo(in);
  return in;
}

// Compares two meshes by what they answer, without tolerances, since equal input should give equal
// results. Failed queries count too: both meshes must fail on the same probes.
void ExpectSameAnswers(const nav::NavMeshData& a, const nav::NavMeshData& b) {
  EXPECT_EQ(a.polygonCount(), b.polygonCount());
  for (const Probe& p : Probes()) {
    NavMeshPath pa, pb;
    EXPECT_EQ(a.CalculatePath(p.from, p.to, pa), b.CalculatePath(p.from, p.to, pb));
    EXPECT_EQ(pa.status, pb.status);
    // A fatal check, because the loop below indexes both lists by the first one's size. It returns
    // from this helper only, so the calling test carries on.
    ASSERT_EQ(pa.corners.size(), pb.corners.size()) << engine::ToString(p.from) << " to " << engine::ToString(p.to);
    for (size_t i = 0; i < pa.corners.size(); ++i) EXPECT_EQ(pa.corners[i], pb.corners[i]) << "corner " << i;
    NavMeshHit ha, hb;
    EXPECT_EQ(a.SamplePosition(p.to, ha, 3), b.SamplePosition(p.to, hb, 3));
    EXPECT_EQ(ha.position, hb.position);
  }
}

TEST_F(NavFixture, AnAreaLoadedAgainReusesItsMeshAndItAnswersAsAFreshBuild) {
  e().RegisterScene(4, "MapJungle", [this](engine::Engine& eng, const engine::Scene&) {
    LCorridor();
    nav::NavMesh::Of(eng).Build("MapJungle");
  });
  e().RegisterScene(1, "MainMenu", [](engine::Engine&, const engine::Scene&) {});
  e().LoadScene(4);
  // The loads here are followed by a frame before anything is checked, which lets the scene change
  // and its callback take effect.
  h.RunFrames(1);
  ASSERT_TRUE(mesh().hasMesh()) << e().lastError();
  uint64_t generation = mesh().generation();
  e().LoadScene(1);
  h.RunFrames(1);
  // The mesh in use goes away with its area while the bake stays in the cache. That is what lets
  // the second load of the area finish with bakeCount still at 1.
  ASSERT_FALSE(mesh().hasMesh());
  e().LoadScene(4);
  h.RunFrames(1);
  ASSERT_TRUE(mesh().hasMesh()) << e().lastError();

  EXPECT_EQ(mesh().bakeCount(), 1);
  EXPECT_EQ(mesh().cache().size(), 1u);
  EXPECT_GT(mesh().cache().bytes(), 0u);
  EXPECT_EQ(mesh().areaName(), "MapJungle");
  // Agents tell a new load from the old one by the generation, cached mesh or not.
  EXPECT_GT(mesh().generation(), generation);

  auto fresh = nav::NavMeshBuilder::Build(InputOf(e()), {}, "MapJungle");
  ExpectSameAnswers(*mesh().mesh(), *fresh);
}

// What the second build changes, and whether that must bake a new mesh.
struct ChangeCase {
  const char* name;
  // Changes the scene between the two builds; null leaves it alone.
  std::function<void(NavFixture&)> change;
  std::function<void(NavMeshBuildSettings&)> settings;
  const char* area;
  bool bakes;
};

class SecondBuild : public NavFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(SecondBuild, HitsTheCacheOnlyForTheSameInput) {
  const ChangeCase& c = GetParam();
  LCorridor();
  mesh().Build("Test");

  // An empty std::function throws when called, so the null entries of the table have to be
  // skipped.
  if (c.change) c.change(*this);
  NavMeshBuildSettings s;
  if (c.settings) c.settings(s);
  mesh().Build(c.area, s);
  ASSERT_TRUE(mesh().hasMesh());
  // The first build accounts for one bake, so a hit leaves the count at 1 and a miss makes it 2.
  EXPECT_EQ(mesh().bakeCount(), c.bakes ? 2 : 1);
  EXPECT_EQ(mesh().areaName(), c.area);
  // Whatever the cache did, the mesh in use answers as one built from today's input.
  auto fresh = nav::NavMeshBuilder::Build(InputOf(e()), s, c.area);
  ExpectSameAnswers(*mesh().mesh(), *fresh);
}

// Finds an object by the name it was created with. The cases use the result without a null check,
// so the name must be one that LCorridor creates.
GameObject* Named(NavFixture& f, const char* name) { return f.e().Find(name); }

// The cases mark out what counts as the same input. One millimetre is far below a 0.2 m cell but
// still forces a bake, while an inactive ledge or a different area name does not.
INSTANTIATE_TEST_SUITE_P(
    Nav, SecondBuild,
    ::testing::Values(
        ChangeCase{"Unchanged", nullptr, nullptr, "Test", false},
        ChangeCase{"SwitchedOffExtraFloor",
                   [](NavFixture& f) { f.Box("Ledge", {20, -0.25f, 6}, {4, 0.5f, 4}).SetActive(false); }, nullptr,
                   "Test", false},
        ChangeCase{"BlockMovedOneMillimetre",
                   [](NavFixture& f) { Named(f, "Block")->transform().SetLocalPosition({4.5f, 1.5f, 7.501f}); },
                   nullptr, "Test", true},
        ChangeCase{"BlockTurned",
                   [](NavFixture& f) { Named(f, "Block")->transform().SetLocalEulerAngles({0, 10, 0}); }, nullptr,
                   "Test", true},
        ChangeCase{"BlockBecomesWalkable",
                   [](NavFixture& f) { Named(f, "Block")->GetComponent<nav::NavMeshGeometry>()->walkable = true; },
                   nullptr, "Test", true},
        ChangeCase{"ExtraCrate", [](NavFixture& f) { f.Box("Crate", {10.5f, 0.5f, 6}, {1, 1, 1}, false); }, nullptr,
                   "Test", true},
        ChangeCase{"GroundSwappedForTriangles",
                   [](NavFixture& f) {
                     f.e().Destroy(Named(f, "Ground"));
                     // The sheet covers the same 12 by 12 m square at y 0 as the top of the ground
                     // box. It must bake anyway, because the input is compared and not the surface
                     // that results.
                     auto& go = f.e().CreateGameObject("Sheet");
                     go.AddComponent<nav::NavMeshGeometry>().SetTriangles(
                         {{0, 0, 0}, {12, 0, 0}, {12, 0, 12}, {0, 0, 12}}, {0, 2, 1, 0, 3, 2});
                   },
                   nullptr, "Test", true},
        ChangeCase{"WiderAgent", nullptr, [](NavMeshBuildSettings& s) { s.agentRadius = 0.6f; }, "Test", true},
        ChangeCase{"FinerCells", nullptr, [](NavMeshBuildSettings& s) { s.cellSize = 0.15f; }, "Test", true},
        // The name only labels the mesh: another area on the same ground shares the bake.
        ChangeCase{"OtherAreaName", nullptr, nullptr, "Other", false},
        ChangeCase{"OtherAreaNameOnOtherGround",
                   [](NavFixture& f) { Named(f, "Block")->transform().SetLocalPosition({4.5f, 1.5f, 7.25f}); }, nullptr,
                   "Other", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Traces least recently used order with room for two. Positions 5 and 6 bake, 5 hits, and 7 bakes
// and pushes out 6. Then 5 hits again, which leaves 7 as the oldest, and 6 has to bake a fourth
// time.
TEST_F(NavFixture, TheCacheHoldsAtMostItsCapacityAndRebakesTheOldest) {
  mesh().cache() = nav::NavMeshCache(2);
  LCorridor();
  GameObject& crate = Box("Crate", {10.5f, 0.5f, 6}, {1, 1, 1}, false);
  // Each crate position is a different build input, so z works as the key of a cache entry.
  auto buildAt = [&](float z) {
    crate.transform().SetLocalPosition({10.5f, 0.5f, z});
    mesh().Build("Test");
  };
  buildAt(5);
  buildAt(6);
  buildAt(5);  // a hit, so 6 is now the oldest
  EXPECT_EQ(mesh().bakeCount(), 2);
  buildAt(7);
  EXPECT_EQ(mesh().cache().size(), 2u);
  EXPECT_EQ(mesh().bakeCount(), 3);
  buildAt(5);
  EXPECT_EQ(mesh().bakeCount(), 3);
  buildAt(6);
  EXPECT_EQ(mesh().bakeCount(), 4);
  EXPECT_EQ(mesh().cache().size(), 2u);
}

TEST_F(NavFixture, AFailedBuildIsNotRemembered) {
  // An unwalkable box alone leaves nothing to stand on, so the build throws.
  Box("Crate", {}, {4, 1, 4}, false);
  EXPECT_THROW(mesh().Build("Test"), nav::NavMeshBuildError);
  EXPECT_EQ(mesh().cache().size(), 0u);
  // The same input must fail again. Had the first attempt left an entry, this build could hit it
  // and return without throwing.
  EXPECT_THROW(mesh().Build("Test"), nav::NavMeshBuildError);
  EXPECT_FALSE(mesh().hasMesh());
}

}  // namespace
}  // namespace navtest
