// The renderer in a hidden window on the machine's OpenGL (Mesa's software renderer under Xvfb):
// what a person would check on the frame. The sky runs from its top colour down to the horizon;
// an object appears where the camera's world-to-screen projection puts it, in its material's
// colour, its per-renderer override, its emission or its outline rim; many renderers of a mesh
// share one draw; lines, trails and blob shadows show.

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/frontend/GameWindow.h"
#include "platform/frontend/SceneRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/Primitive.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/frontend/FrameImage.h"
#include "tests/support/Harness.h"

namespace frontend_tests {
namespace {

using engine::Color;
using engine::Vector3;

constexpr int kW = 320, kH = 180;

class Renderer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) ARCHERY_NO_DISPLAY("no display");
    window = HiddenWindow(kW, kH);
    h.engine().screen().SetSize(kW, kH);
    render::RenderSystem::Install(h.engine());
  }

  render::Camera& MakeCamera(Vector3 position, Vector3 euler, float fov = 60) {
    engine::GameObject& g = h.engine().CreateGameObject("Main Camera");
    g.tag = "MainCamera";
    g.transform().SetPosition(position);
    g.transform().SetEulerAngles(euler);
    auto& c = g.AddComponent<render::Camera>();
    c.fieldOfView = fov;
    return c;
  }
  engine::GameObject& Box(Vector3 at, Color c, Vector3 scale = {1, 1, 1},
                          render::PrimitiveType type = render::PrimitiveType::Cube) {
    return render::CreatePrimitive(h.engine(), "Box", nullptr, type, at, scale, c);
  }
  FrameImage Frame(const char* artefact = nullptr) {
    h.RunFrames(1);
    FrameImage f{kW, kH, window->RenderOffscreen(h.engine(), kW, kH)};
    if (artefact) frontend::WritePng((ArtifactDir() / artefact).string(), f.rgba, kW, kH);
    return f;
  }

  testing_support::Harness h;
  std::unique_ptr<frontend::GameWindow> window;
};

TEST_F(Renderer, TheSkyRunsFromItsTopColourDownToTheHorizon) {
  MakeCamera({0, 1, 0}, {-20, 0, 0});  // looking up a little: the zenith side fills the top
  auto& env = h.engine().CreateGameObject("Environment").AddComponent<render::Environment>();
  env.skyTop = {0.9f, 0.1f, 0.1f, 1};
  env.skyBottom = {0.1f, 0.1f, 0.9f, 1};
  env.fogColor = env.skyBottom;
  FrameImage f = Frame("sky.png");
  Rgb top = f.At(kW / 2, 0), low = f.At(kW / 2, kH - 1);
  EXPECT_GT(top.r, top.b + 60) << "the top is the sky's top colour";
  EXPECT_GT(low.b, low.r + 60) << "towards the horizon it turns to the bottom colour";
}

TEST_F(Renderer, WithoutAnEnvironmentTheDefaultSkyIsDrawn) {
  MakeCamera({0, 1, 0}, {-30, 0, 0});
  FrameImage f = Frame();
  render::Environment defaults;
  EXPECT_LT(Distance(f.At(kW / 2, 0), ToRgb(defaults.skyTop)), 90);
  EXPECT_GT(f.At(kW / 2, 0).b, f.At(kW / 2, 0).r) << "a blue sky, not a black frame";
}

struct Placement {
  const char* name;
  Vector3 box;
  float fov;
};

class Projection : public Renderer, public ::testing::WithParamInterface<Placement> {};

// The drawn box sits where Camera::WorldToScreenPoint says (the aim marker relies on it).
TEST_P(Projection, AnObjectIsDrawnWhereTheCameraProjectsIt) {
  const Placement& p = GetParam();
  render::Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, p.fov);
  Box(p.box, {1, 0, 0, 1}, {0.3f, 0.3f, 0.3f});
  FrameImage f = Frame();
  Vector3 s = cam.WorldToScreenPoint(p.box);
  ASSERT_TRUE(f.InsideScreen(s));
  Rgb c = f.AtScreen(s);
  EXPECT_GT(c.r, 90) << p.name;
  EXPECT_LT(c.g + c.b, c.r) << p.name;
  // Just beside the box (by twice its projected half-size) is sky again.
  Vector3 beside = cam.WorldToScreenPoint(p.box + Vector3{0, 0.6f, 0});
  if (f.InsideScreen(beside)) {
    EXPECT_GT(f.AtScreen(beside).b, f.AtScreen(beside).r) << p.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Renderer, Projection,
                         ::testing::Values(Placement{"Centre", {0, 0, 6}, 60}, Placement{"Left", {-2.5f, 0, 6}, 60},
                                           Placement{"UpperRight", {2.0f, 1.0f, 5}, 60},
                                           Placement{"NarrowLens", {0.6f, -0.3f, 8}, 30},
                                           Placement{"WideLens", {-4, 2, 5}, 100}),
                         [](const auto& i) { return std::string(i.param.name); });

struct Look {
  const char* name;
  std::function<void(engine::GameObject&)> dress;
  Rgb expect;  // the colour at the object's centre, roughly
};

class Materials : public Renderer, public ::testing::WithParamInterface<Look> {};

TEST_P(Materials, TheRendererDrawsWhatItsMaterialAndOverridesSay) {
  const Look& l = GetParam();
  auto& env = h.engine().CreateGameObject("Environment").AddComponent<render::Environment>();
  // A flat light from the camera's side, so a face's colour is its material's.
  env.lightDirection = {0, 0, 1};
  env.lightColor = {0.6f, 0.6f, 0.6f, 1};
  env.ambient = {0.4f, 0.4f, 0.4f, 1};
  render::Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  engine::GameObject& box = Box({0, 0, 5}, {0.2f, 0.2f, 0.9f, 1});
  l.dress(box);
  FrameImage f = Frame();
  Rgb c = f.AtScreen(cam.WorldToScreenPoint({0, 0, 5}));
  // Which colour it is, whatever the exposure: the strong channels strong, the weak ones weak.
  auto check = [&](int got, int want, const char* channel) {
    if (want >= 128) {
      EXPECT_GT(got, 150) << l.name << " " << channel;
    }
    if (want <= 64) {
      EXPECT_LT(got, 110) << l.name << " " << channel;
    }
  };
  check(c.r, l.expect.r, "red");
  check(c.g, l.expect.g, "green");
  check(c.b, l.expect.b, "blue");
}

INSTANTIATE_TEST_SUITE_P(
    Renderer, Materials,
    ::testing::Values(
        Look{"SharedColour", [](engine::GameObject&) {}, {51, 51, 230}},
        Look{"PropertyBlockOverride",
             [](engine::GameObject& g) {
               render::MaterialPropertyBlock b;
               b.SetColor("_Color", {0.9f, 0.9f, 0.1f, 1});
               g.GetComponent<render::MeshRenderer>()->SetPropertyBlock(b);
             },
             {230, 230, 25}},
        Look{"EmissionKeyword",
             [](engine::GameObject& g) {
               auto& m = g.GetComponent<render::MeshRenderer>()->material();
               m.SetColor("_Color", {0, 0, 0, 1});
               m.SetColor("_EmissionColor", {0, 0.9f, 0, 1});
               m.EnableKeyword("_EMISSION");
             },
             {0, 230, 0}},
        Look{"EmissionColourWithoutTheKeywordIsDark",
             [](engine::GameObject& g) {
               auto& m = g.GetComponent<render::MeshRenderer>()->material();
               m.SetColor("_Color", {0, 0, 0, 1});
               m.SetColor("_EmissionColor", {0, 0.9f, 0, 1});
             },
             {0, 0, 0}},
        Look{"DisabledRendererIsNotDrawn",
             [](engine::GameObject& g) { g.GetComponent<render::MeshRenderer>()->SetEnabled(false); },
             ToRgb(render::Environment().skyBottom)}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(Renderer, AnOutlinedObjectGetsARimInTheOutlineColour) {
  render::Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  engine::GameObject& a = Box({-1.2f, 0, 6}, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1}, render::PrimitiveType::Sphere);
  engine::GameObject& b = Box({1.2f, 0, 6}, {0.2f, 0.2f, 0.2f, 1}, {1, 1, 1}, render::PrimitiveType::Sphere);
  auto& outline = b.AddComponent<render::Outline>();
  outline.outlineColor = {1, 0.9f, 0, 1};
  (void)a;
  FrameImage on = Frame("outline.png");
  // Near the silhouette, just inside the sphere's radius of 0.5.
  Rgb plain = on.AtScreen(cam.WorldToScreenPoint({-1.2f + 0.46f, 0, 6}));
  Rgb rimmed = on.AtScreen(cam.WorldToScreenPoint({1.2f + 0.46f, 0, 6}));
  EXPECT_GT(rimmed.r + rimmed.g, plain.r + plain.g + 120) << "the outline shows as a bright rim";
  outline.SetEnabled(false);
  FrameImage off = Frame();
  Rgb after = off.AtScreen(cam.WorldToScreenPoint({1.2f + 0.46f, 0, 6}));
  EXPECT_LT(Distance(after, plain), 40) << "switched off, the rim goes";
}

TEST_F(Renderer, ManyRenderersOfAMeshShareOneDrawEachInItsOwnColour) {
  render::Camera& cam = MakeCamera({0, 0, -2}, {0, 0, 0});
  const Color palette[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  std::vector<std::pair<Vector3, Color>> placed;
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 4; ++k) {
      Vector3 p{-3.5f + float(i), -1.5f + float(k), 10};
      Color c = palette[(i + k) % 4];
      Box(p, c, {0.5f, 0.5f, 0.5f}, k % 2 ? render::PrimitiveType::Cube : render::PrimitiveType::Sphere);
      placed.push_back({p, c});
    }
  FrameImage f = Frame("instanced.png");
  const frontend::FrameStats& stats = window->renderer().stats();
  EXPECT_EQ(stats.instances, 32);
  EXPECT_EQ(stats.drawCalls, 1 + 2) << "the sky and one draw per mesh";
  for (auto& [p, c] : placed) {
    Rgb got = f.AtScreen(cam.WorldToScreenPoint(p));
    Rgb want = ToRgb(c);
    // Lit or in shade, each channel the material lacks stays dark.
    if (want.r == 0) {
      EXPECT_LT(got.r, 90) << ToString(p);
    }
    if (want.g == 0) {
      EXPECT_LT(got.g, 90) << ToString(p);
    }
    if (want.b == 0) {
      EXPECT_LT(got.b, 90) << ToString(p);
    }
    EXPECT_GT(got.r + got.g + got.b, 90) << ToString(p);
  }
}

// A box is drawn from its eight corners with each face's normal found per pixel. The same box
// with one hidden sliver triangle whose normals are not its face's stays on the path of stored
// normals: drawn in its place, every visible face must come out as lit as before, turned,
// squashed and seen from a corner.
TEST_F(Renderer, ABoxDrawnFromItsCornersIsLitFaceByFaceAsItsNormalsSay) {
  render::Camera& cam = MakeCamera({0, 2.6f, -1}, {28, 0, 0});
  auto& env = h.engine().CreateGameObject("Environment").AddComponent<render::Environment>();
  env.lightDirection = Vector3{0.5f, -0.8f, 0.35f}.normalized();
  auto withNormals = std::make_shared<render::Mesh>(render::Mesh::Build(render::PrimitiveType::Cube));
  int first = int(withNormals->vertices.size());
  for (Vector3 v : {Vector3{0, 0, 0}, Vector3{0.01f, 0, 0}, Vector3{0, 0.01f, 0}}) {
    withNormals->vertices.push_back(v);
    withNormals->normals.push_back(Vector3{1, 1, 1}.normalized());
  }
  withNormals->triangles.insert(withNormals->triangles.end(), {first, first + 1, first + 2});
  const Vector3 at{-0.6f, 0, 6}, euler{0, 35, 0}, scale{1.4f, 0.8f, 1.1f};
  engine::GameObject& box = Box(at, {0.8f, 0.55f, 0.3f, 1}, scale);
  box.transform().SetEulerAngles(euler);
  FrameImage corners = Frame("faceted-box.png");
  EXPECT_EQ(window->renderer().stats().facetedInstances, 1);
  box.GetComponent<render::MeshFilter>()->sharedMesh = withNormals;
  FrameImage stored = Frame();
  EXPECT_EQ(window->renderer().stats().facetedInstances, 0);
  engine::Quaternion turn = engine::Quaternion::Euler(euler);
  // The centres of the top face and of the two side faces the camera sees.
  const Vector3 faces[] = {{0, 0.5f, 0}, {0, 0, -0.5f}, {0.5f, 0, 0}};
  std::vector<Rgb> seen;
  for (Vector3 face : faces) {
    Vector3 p = cam.WorldToScreenPoint(at + turn * Vector3{face.x * scale.x, face.y * scale.y, face.z * scale.z});
    Rgb a = corners.AtScreen(p), b = stored.AtScreen(p);
    EXPECT_LE(Distance(a, b), 6) << "face " << ToString(face) << ": " << a.r << "," << a.g << "," << a.b
                                 << " against " << b.r << "," << b.g << "," << b.b;
    seen.push_back(a);
  }
  // The faces differ from one another: each is lit by its own normal, not one for the box.
  EXPECT_GT(Distance(seen[0], seen[1]), 20);
  EXPECT_GT(Distance(seen[1], seen[2]), 20);
}

TEST_F(Renderer, WhatLiesOutsideTheViewIsLeftOutAndWhatReachesIntoItIsKept) {
  render::Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  Box({0, 0, -5}, {0, 1, 0, 1});  // behind the camera
  Box({0, 40, 5}, {0, 1, 0, 1});  // far above the view
  // Its centre is off the right edge, its left part on screen.
  float halfWidth = 5 * std::tan(30 * engine::Mathf::Deg2Rad) * cam.aspect();
  Box({halfWidth + 0.6f, 0, 5}, {1, 0, 0, 1}, {2, 1, 1});
  FrameImage f = Frame();
  EXPECT_EQ(window->renderer().stats().instances, 1);
  Rgb edge = f.At(kW - 2, kH / 2);
  EXPECT_GT(edge.r, 120) << "the part inside the view is drawn";
  EXPECT_LT(edge.g, 90);
}

TEST_F(Renderer, LineAndTrailRenderersAreDrawn) {
  render::Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  engine::GameObject& lineObject = h.engine().CreateGameObject("Line");
  auto& line = lineObject.AddComponent<render::LineRenderer>();
  line.SetPositions({{-2, -0.5f, 6}, {2, -0.5f, 6}});
  line.startWidth = line.endWidth = 0.08f;
  line.startColor = line.endColor = {1, 0, 0, 1};
  engine::GameObject& arrow = h.engine().CreateGameObject("Arrow");
  auto& trail = arrow.AddComponent<render::TrailRenderer>();
  trail.startWidth = trail.endWidth = 0.1f;
  trail.startColor = trail.endColor = {0, 1, 0, 1};
  trail.time = 10;
  for (int i = 0; i <= 20; ++i) {
    arrow.transform().SetPosition({-2 + 0.2f * float(i), 0.7f, 6});
    h.RunFrames(1);
  }
  FrameImage f = Frame("lines.png");
  int red = 0, green = 0;
  for (float x = -1.5f; x <= 1.5f; x += 0.5f) {
    Rgb l = f.AtScreen(cam.WorldToScreenPoint({x, -0.5f, 6}));
    Rgb t = f.AtScreen(cam.WorldToScreenPoint({x, 0.7f, 6}));
    red += l.r > 180 && l.g < 80;
    green += t.g > 180 && t.r < 80;
  }
  EXPECT_EQ(red, 7) << "the line runs all along its points";
  EXPECT_EQ(green, 7) << "the trail runs along the path its object took";
}

TEST_F(Renderer, ABlobShadowDarkensTheGroundUnderAnObjectThatAsksForIt) {
  render::Camera& cam = MakeCamera({0, 3, -4}, {30, 0, 0});
  engine::GameObject& ground = Box({0, 0, 4}, {0.8f, 0.8f, 0.8f, 1}, {3, 1, 3}, render::PrimitiveType::Plane);
  engine::PhysicsWorld::Of(h.engine());
  ground.AddComponent<engine::BoxCollider>().SetSize({10, 0.02f, 10});
  engine::GameObject& a = Box({-1.5f, 1.2f, 4}, {0.8f, 0.2f, 0.2f, 1}, {0.5f, 0.5f, 0.5f});
  engine::GameObject& b = Box({1.5f, 1.2f, 4}, {0.8f, 0.2f, 0.2f, 1}, {0.5f, 0.5f, 0.5f});
  b.GetComponent<render::MeshRenderer>()->blobShadow = true;
  (void)a;
  FrameImage f = Frame("shadow.png");
  // The ground right below each box, where the box itself does not cover it (the camera looks down).
  Rgb bare = f.AtScreen(cam.WorldToScreenPoint({-1.5f, 0, 4.3f}));
  Rgb shaded = f.AtScreen(cam.WorldToScreenPoint({1.5f, 0, 4.3f}));
  EXPECT_LT(shaded.r + shaded.g + shaded.b + 45, bare.r + bare.g + bare.b);
}

TEST_F(Renderer, AParticleBurstIsDrawnFacingTheCameraAndGoesWhenItsLifeEnds) {
  render::Camera& cam = MakeCamera({0, 0, 0}, {0, 30, 0});
  FrameImage empty = Frame();
  engine::GameObject& go = h.engine().CreateGameObject("Burst");
  Vector3 at = cam.transform().position() + cam.transform().forward() * 6;
  go.transform().SetPosition(at);
  auto& burst = go.AddComponent<render::ParticleBurst>();
  burst.count = 30;
  burst.color = {1, 0, 0, 1};
  burst.size = 0.4f;
  burst.speed = 1;
  burst.life = 1;
  burst.gravity = 0;
  h.RunSeconds(0.4);  // spread out, not yet faded
  FrameImage f = Frame("particles.png");
  EXPECT_EQ(window->renderer().stats().particles, 30);
  EXPECT_EQ(window->renderer().stats().lineVertices, 0) << "particles are not counted as lines";
  // Seen from a turned camera, each square still shows its face: the spray covers a patch
  // around its centre, red on the sky.
  Vector3 c = cam.WorldToScreenPoint(at);
  int changed = DifferingPixels(empty, f, int(c.x) - 40, kH - int(c.y) - 40, int(c.x) + 40, kH - int(c.y) + 40);
  EXPECT_GT(changed, 300);
  int red = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (Rgb p = f.At(x, y); p.r > p.b + 60 && p.r > p.g + 60) ++red;
  EXPECT_GT(red, 150) << "in the burst's colour";
  h.RunSeconds(0.8);
  EXPECT_FALSE(burst.Alive());
  FrameImage after = Frame("particles-gone.png");
  EXPECT_EQ(window->renderer().stats().particles, 0);
  EXPECT_EQ(DifferingPixels(empty, after, 0, 0, kW, kH), 0) << "nothing is left of it";
  // Switched on again (a pooled effect), it goes off anew.
  go.SetActive(false);
  go.SetActive(true);
  Frame();
  EXPECT_EQ(window->renderer().stats().particles, 30);
}

// A point of a particle: where in its square (-1..1 across, -1..1 up) and what is seen there.
struct Spot {
  float u, v;
  enum Seen { Colour, Background, White } seen;
};
struct ShapeCase {
  const char* name;
  render::ParticleBurst::Shape shape;
  std::vector<Spot> spots;
};

class ParticleShapes : public Renderer, public ::testing::WithParamInterface<ShapeCase> {};

// One big red particle straight ahead on the sky: each shape covers its square differently.
TEST_P(ParticleShapes, AParticleIsCutToItsShape) {
  const ShapeCase& c = GetParam();
  render::Camera& cam = MakeCamera({0, 1, 0}, {0, 0, 0});
  engine::GameObject& go = h.engine().CreateGameObject("Burst");
  Vector3 at{0, 1, 6};
  go.transform().SetPosition(at);
  auto& burst = go.AddComponent<render::ParticleBurst>();
  burst.shape = c.shape;
  burst.count = 1;
  burst.color = {1, 0, 0, 1};
  burst.size = 2;
  burst.speed = 0;
  burst.life = 100;
  burst.gravity = 0;
  FrameImage f = Frame((std::string("particle-") + c.name + ".png").c_str());
  ASSERT_EQ(window->renderer().stats().particles, 1);
  // The square's own axes on screen, turned by the particle's spin (stars turn).
  float half = burst.HalfSize(), turn = burst.Spin(0);
  Vector3 right = cam.transform().right(), up = cam.transform().up();
  Vector3 across = (right * std::cos(turn) + up * std::sin(turn)) * half;
  Vector3 upward = (up * std::cos(turn) - right * std::sin(turn)) * half;
  for (const Spot& s : c.spots) {
    Rgb p = f.AtScreen(cam.WorldToScreenPoint(at + across * s.u + upward * s.v));
    std::string where = std::string(c.name) + " at (" + std::to_string(s.u) + ", " + std::to_string(s.v) + ")";
    bool red = p.r > p.b + 80 && p.r > p.g + 80;
    if (s.seen == Spot::Colour) {
      EXPECT_TRUE(red) << where << " shows the particle's colour";
    } else if (s.seen == Spot::Background) {
      EXPECT_FALSE(red) << where << " shows the sky through it";
    } else {
      EXPECT_TRUE(p.r > 200 && p.g > 200 && p.b > 200) << where << " is the bubble's white glint";
    }
  }
}

// Points of a star lie at 90 + 72k degrees; halfway between two of them is the notch.
constexpr float kNotchU = -0.8f * 0.5878f, kNotchV = 0.8f * 0.8090f;  // 126 degrees, radius 0.8

INSTANTIATE_TEST_SUITE_P(
    Renderer, ParticleShapes,
    ::testing::Values(
        ShapeCase{"Square", render::ParticleBurst::Shape::Square, {{0, 0, Spot::Colour}, {0.85f, 0.85f, Spot::Colour}}},
        ShapeCase{"Round", render::ParticleBurst::Shape::Round, {{0, 0, Spot::Colour}, {0.85f, 0.85f, Spot::Background}}},
        ShapeCase{"Star",
                  render::ParticleBurst::Shape::Star,
                  {{0, 0, Spot::Colour}, {0, 0.8f, Spot::Colour}, {kNotchU, kNotchV, Spot::Background},
                   {0.85f, 0.85f, Spot::Background}}},
        ShapeCase{"Bubble",
                  render::ParticleBurst::Shape::Bubble,
                  {{0.1f, -0.1f, Spot::Background}, {0, -0.87f, Spot::Colour}, {-0.38f, 0.38f, Spot::White},
                   {0.9f, 0.9f, Spot::Background}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace frontend_tests
