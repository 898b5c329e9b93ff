/*
 * Checks the rendering components through the numbers they compute rather than through drawn
 * pixels. Tests that need a scene build a Harness, put components on game objects in its engine
 * and query them directly; only the trail test runs frames, because its points come from movement
 * over time. The primitive mesh tests need no engine and examine vertex and index data alone.
 * Expected values are worked out by hand from the default camera, the 1920 x 1080 screen and the
 * primitives' unit sizes, so changing one of those defaults breaks the figures here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/Harness.h"

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Half the height of the view at distance 1 for a 60 degree vertical field of view. The projection
// cases set no field of view, so they hold only while that is the camera's default.
const float kTan30 = std::tan(30.0f * engine::Mathf::Deg2Rad);

struct ProjectionCase {
  const char* name;
  Vector3 cameraEuler;
  Vector3 world;
  Vector3 screen;  // expected pixels and depth
};
// gtest finds this by argument lookup and prints the name of a failing case instead of its raw
// bytes.
void PrintTo(const ProjectionCase& c, std::ostream* os) { *os << c.name; }

class WorldToScreen : public ::testing::TestWithParam<ProjectionCase> {};

TEST_P(WorldToScreen, ProjectsToPixelsWithSignedDepth) {
  const ProjectionCase& c = GetParam();
  testing_support::Harness h;  // 1920 x 1080 screen
  engine::GameObject& go = h.engine().CreateGameObject("Camera");
  // The camera sits at height 1, so a point with y = 1 straight ahead lands on the middle row,
  // 540.
  go.transform().SetPosition({0, 1, 0});
  go.transform().SetEulerAngles(c.cameraEuler);
  auto& cam = go.AddComponent<render::Camera>();
  Vector3 s = cam.WorldToScreenPoint(c.world);
  EXPECT_NEAR(s.x, c.screen.x, 0.05f);
  EXPECT_NEAR(s.y, c.screen.y, 0.05f);
  EXPECT_NEAR(s.z, c.screen.z, 1e-4f);
  // The way back is checked only for points in front of the camera; the cases with negative depth
  // stop at the projection.
  if (s.z > 0) {
    Vector3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(Vector3::Distance(back, c.world), 0, 1e-3f) << "screen to world undoes world to screen";
  }
}

// At depth d the view reaches d * kTan30 up and 16/9 of that sideways. "quarter left, lower" has
// depth 5 and offsets of 2.5, half of each reach, so it lands at 960 - 480 = 480 and 540 - 270 =
// 270. Behind the camera the division by a negative depth flips the sign, which sends a point on
// the right to pixel 0. The names contain spaces and commas, which gtest test names may not, so
// the cases are left numbered.
INSTANTIATE_TEST_SUITE_P(
    Points, WorldToScreen,
    ::testing::Values(
        ProjectionCase{"centre ahead", {0, 0, 0}, {0, 1, 10}, {960, 540, 10}},
        ProjectionCase{"top edge", {0, 0, 0}, {0, 1 + 10 * kTan30, 10}, {960, 1080, 10}},
        ProjectionCase{"right edge", {0, 0, 0}, {10 * kTan30 * 16 / 9.0f, 1, 10}, {1920, 540, 10}},
        ProjectionCase{"quarter left, lower", {0, 0, 0}, {-2.5f * kTan30 * 16 / 9.0f, 1 - 2.5f * kTan30, 5}, {480, 270, 5}},
        ProjectionCase{"turned right, point on +X", {0, 90, 0}, {20, 1, 0}, {960, 540, 20}},
        ProjectionCase{"behind the camera", {0, 0, 0}, {0, 1, -10}, {960, 540, -10}},
        ProjectionCase{"behind and to the right is mirrored", {0, 0, 0}, {10 * kTan30 * 16 / 9.0f, 1, -10}, {0, 540, -10}}));

TEST(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  testing_support::Harness h;
  // An enabled camera without the tag exists first, so the null result below shows that main does
  // not fall back to just any camera.
  auto& other = h.engine().CreateGameObject("Ui").AddComponent<render::Camera>();
  (void)other;
  EXPECT_EQ(render::Camera::main(h.engine()), nullptr);
  engine::GameObject& go = h.engine().CreateGameObject("Player Camera");
  go.tag = "MainCamera";
  auto& cam = go.AddComponent<render::Camera>();
  EXPECT_EQ(render::Camera::main(h.engine()), &cam);
  cam.SetEnabled(false);
  EXPECT_EQ(render::Camera::main(h.engine()), nullptr);
  cam.SetEnabled(true);
  cam.fieldOfView = 40;
  EXPECT_EQ(render::Camera::main(h.engine()), &cam);

  // A ray through the centre pixel runs along the camera's forward axis from the near plane.
  go.transform().SetEulerAngles({0, 45, 0});
  render::Ray r = cam.ScreenPointToRay({960, 540, 0});
  EXPECT_NEAR(Vector3::Distance(r.direction, go.transform().forward()), 0, 1e-4f);
  // The object was never moved from the world origin, so the near plane's centre is simply forward
  // times the near distance. The field of view of 40 has no effect on the centre ray.
  EXPECT_NEAR(Vector3::Distance(r.origin, go.transform().forward() * cam.nearClipPlane), 0, 1e-4f);
  // The aspect must follow a screen resized after the camera was created.
  h.engine().screen().SetSize(1000, 1000);
  EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
}

TEST(MaterialTest, OverrideOnOneRendererLeavesTheSharedMaterial) {
  testing_support::Harness h;
  auto shared = std::make_shared<render::Material>("Laser");
  shared->SetColor("_Color", Color::white());
  shared->EnableKeyword("_EMISSION");
  auto& a = h.engine().CreateGameObject("A").AddComponent<render::MeshRenderer>(shared);
  auto& b = h.engine().CreateGameObject("B").AddComponent<render::MeshRenderer>(shared);

  // Asking for material() gives this renderer its own copy on first use, so the edits below must
  // reach neither the shared material nor renderer b.
  a.material().SetColor("_Color", Color::red());
  a.material().SetColor("_EmissionColor", Color::red());
  a.material().DisableKeyword("_EMISSION");
  EXPECT_EQ(shared->GetColor("_Color"), Color::white());
  EXPECT_FALSE(shared->HasProperty("_EmissionColor"));
  EXPECT_TRUE(shared->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(a.EffectiveColor("_Color"), Color::red());
  EXPECT_EQ(b.EffectiveColor("_Color"), Color::white());
  EXPECT_EQ(&a.material(), &a.material()) << "the copy is made once";

  // A property block is the other way to override: it wins over the material's values for one
  // renderer without making a copy, hence hasOwnMaterial() stays false.
  render::MaterialPropertyBlock block;
  block.SetColor("_Color", Color::green());
  block.SetTexture("_MainTex", "burnt");
  b.SetPropertyBlock(block);
  EXPECT_EQ(b.EffectiveColor("_Color"), Color::green());
  EXPECT_EQ(b.EffectiveTexture("_MainTex"), "burnt");
  EXPECT_EQ(shared->GetColor("_Color"), Color::white());
  EXPECT_FALSE(b.hasOwnMaterial());
  render::MaterialPropertyBlock read;
  b.GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), Color::green());

  shared->SetColor("_Color", Color::blue());
  EXPECT_EQ(a.EffectiveColor("_Color"), Color::red()) << "the own copy no longer follows the shared one";
}

class Primitives : public ::testing::TestWithParam<render::PrimitiveType> {};

// Volume enclosed by the triangles (positive when they all face outwards).
double SignedVolume(const render::Mesh& m) {
  double v = 0;
  // Each triangle forms a tetrahedron with the origin, and the signed volumes add up to the
  // enclosed volume only for a closed mesh. In the unit cube each of the 12 triangles gives 0.5 *
  // 0.5 / 3 = 1/12, which totals 1.
  for (size_t i = 0; i < m.triangles.size(); i += 3) {
    Vector3 a = m.vertices[size_t(m.triangles[i])], b = m.vertices[size_t(m.triangles[i + 1])], c = m.vertices[size_t(m.triangles[i + 2])];
    v += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
  }
  return v;
}

TEST_P(Primitives, TrianglesAreValidAndFaceOutwards) {
  render::MeshPtr m = render::Mesh::Primitive(GetParam());
  ASSERT_TRUE(m);
  ASSERT_GT(m->triangleCount(), 0);
  // Whole triples are required before the loop reads i + 1 and i + 2.
  ASSERT_EQ(m->triangles.size() % 3, 0u);
  for (size_t i = 0; i < m->triangles.size(); i += 3) {
    // The cast turns a negative index into a huge one, so this single comparison rejects both ends
    // of the range before the vertices are read.
    for (int k = 0; k < 3; ++k) ASSERT_LT(size_t(m->triangles[i + size_t(k)]), m->vertices.size());
    size_t a = size_t(m->triangles[i]), b = size_t(m->triangles[i + 1]), c = size_t(m->triangles[i + 2]);
    // The winding order decides where this cross product points; it has to agree with the sum of
    // the stored corner normals.
    Vector3 n = Vector3::Cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
    ASSERT_GT(n.magnitude(), 1e-7f) << "degenerate triangle " << i / 3;
    ASSERT_GT(Vector3::Dot(n, m->normals[a] + m->normals[b] + m->normals[c]), 0) << "triangle " << i / 3 << " faces inwards";
  }
  const double pi = engine::Mathf::PI;
  Vector3 extents = m->bounds.extents;
  // Curved shapes get a wide tolerance because flat facets only approximate the ideal volume,
  // about 0.524 for the sphere of radius 0.5. Plane and quad are open surfaces that enclose
  // nothing, so their facing and size are checked instead.
  switch (GetParam()) {
    case render::PrimitiveType::Cube:
      EXPECT_NEAR(SignedVolume(*m), 1.0, 1e-5);
      EXPECT_EQ(extents, Vector3(0.5f, 0.5f, 0.5f));
      break;
    case render::PrimitiveType::Sphere:
      EXPECT_NEAR(SignedVolume(*m), 4.0 / 3.0 * pi * 0.125, 0.03);
      EXPECT_NEAR(extents.y, 0.5f, 1e-5f);
      break;
    case render::PrimitiveType::Capsule:
      EXPECT_NEAR(SignedVolume(*m), pi * 0.25 + 4.0 / 3.0 * pi * 0.125, 0.05);
      EXPECT_NEAR(extents.y, 1.0f, 1e-5f);
      break;
    case render::PrimitiveType::Cylinder:
      EXPECT_NEAR(SignedVolume(*m), pi * 0.25 * 2, 0.05);
      EXPECT_NEAR(extents.y, 1.0f, 1e-5f);
      break;
    case render::PrimitiveType::Plane:
      EXPECT_EQ(m->normals[0], Vector3::up());
      EXPECT_NEAR(extents.x, 5.0f, 1e-5f);
      EXPECT_NEAR(extents.z, 5.0f, 1e-5f);
      break;
    case render::PrimitiveType::Quad:
      EXPECT_EQ(m->normals[0], Vector3::back());
      EXPECT_EQ(m->triangleCount(), 2);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(All, Primitives,
                         ::testing::Values(render::PrimitiveType::Cube, render::PrimitiveType::Sphere,
                                           render::PrimitiveType::Capsule, render::PrimitiveType::Cylinder,
                                           render::PrimitiveType::Plane, render::PrimitiveType::Quad));

TEST(MeshFilterTest, WorldTrianglesFollowTheTransform) {
  testing_support::Harness h;
  engine::GameObject& go = h.engine().CreateGameObject("Ground");
  go.transform().SetPosition({10, -1, 0});
  go.transform().SetLocalScale({2, 1, 2});
  auto& f = go.AddComponent<render::MeshFilter>(render::PrimitiveType::Plane);
  std::vector<Vector3> tris;
  f.GetWorldTriangles(tris);
  ASSERT_EQ(tris.size(), f.mesh()->triangles.size());
  Vector3 lo = tris[0], hi = tris[0];
  for (Vector3 p : tris) lo = Vector3::Min(lo, p), hi = Vector3::Max(hi, p);
  // The plane is 10 x 10 around its centre. Scaled by 2 it reaches 10 each way, and moved to x =
  // 10 it spans 0 to 20 in x and -10 to 10 in z.
  EXPECT_EQ(lo, Vector3(0, -1, -10));
  EXPECT_EQ(hi, Vector3(20, -1, 10));
}

TEST(LineRendererTest, PositionsInLocalSpaceAndBadIndexReportedOnce) {
  testing_support::Harness h;
  engine::GameObject& go = h.engine().CreateGameObject("String");
  go.transform().SetPosition({0, 2, 0});
  auto& line = go.AddComponent<render::LineRenderer>();
  line.SetPositionCount(3);
  line.useWorldSpace = false;
  line.SetPosition(1, {0, 0, 1});
  EXPECT_EQ(line.GetWorldPosition(1), Vector3(0, 2, 1));
  // With three positions the valid indices are 0 to 2. Both bad calls must leave the count alone,
  // and together they may log only one line.
  line.SetPosition(3, {9, 9, 9});
  line.SetPosition(-1, {9, 9, 9});
  EXPECT_EQ(line.positionCount(), 3);
  int reports = 0;
  for (auto& l : h.logLines()) reports += l.find("LineRenderer") != std::string::npos;
  EXPECT_EQ(reports, 1);
}

// Moves its object along +X at 10 units per second of game time, in LateUpdate as the arrow does.
struct Mover : engine::Component {
  void LateUpdate() override { transform().Translate({10 * time().deltaTime, 0, 0}, true); }
};

TEST(TrailRendererTest, KeepsThePointsOfTheLastTimeSeconds) {
  testing_support::Harness h;
  engine::GameObject& go = h.engine().CreateGameObject("Arrow");
  go.AddComponent<Mover>();
  auto& trail = go.AddComponent<render::TrailRenderer>();
  trail.time = 0.5f;
  trail.minVertexDistance = 0.5f;
  h.RunSeconds(2);
  // At 10 units per second the last 0.5 seconds cover about 5 units, room for roughly ten gaps of
  // 0.5.
  ASSERT_GT(trail.positionCount(), 5);
  double now = h.time().time;
  // Index 0 is the oldest point, so if it is young enough the later ones are too.
  EXPECT_LE(now - trail.GetPointTime(0), 0.5 + 1e-6);
  EXPECT_NEAR(trail.GetPosition(trail.positionCount() - 1).x, go.transform().position().x, 1e-4f)
      << "the newest point is where the object ended this frame";
  for (int i = 1; i < trail.positionCount(); ++i)
    EXPECT_GE(trail.GetPosition(i).x - trail.GetPosition(i - 1).x, 0.5f - 1e-4f);

  trail.emitting = false;
  // Slightly longer than the trail's 0.5 seconds, so even the last point recorded has expired.
  h.RunSeconds(0.6);
  EXPECT_EQ(trail.positionCount(), 0) << "old points age out while nothing new is recorded";
  trail.emitting = true;
  h.RunFrames(3);
  EXPECT_GT(trail.positionCount(), 0);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
}

}  // namespace
