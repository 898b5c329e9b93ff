// A figure's parts ride on the bones they name: whatever moves or turns a bone (an animator's
// track, a ragdoll's body) carries its parts, which add no collider; a part whose bone is not
// there is left out with an error naming the figure and the bone.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Figures.h"
#include "tests/support/Harness.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

content::FigurePart Part(const std::string& name, const std::string& bone, Vector3 at) {
  content::FigurePart p;
  p.bone = bone;
  p.shape.name = name;
  p.shape.shape = "capsule";
  p.shape.position = at;
  p.shape.size = {0.1f, 0.3f, 0.1f};
  p.shape.collider = false;
  return p;
}

// root -> Hips -> Spine -> LeftArm, as the characters' rigs are laid out.
struct Rig {
  testing_support::Harness h;
  Transform* root = nullptr;
  Transform* hips = nullptr;
  Transform* spine = nullptr;
  Transform* arm = nullptr;
  Rig() {
    root = &h.engine().CreateGameObject("Figure").transform();
    hips = &h.engine().CreateGameObject("Hips", root).transform();
    hips->SetLocalPosition({0, 1, 0});
    spine = &h.engine().CreateGameObject("Spine", hips).transform();
    spine->SetLocalPosition({0, 0.2f, 0});
    arm = &h.engine().CreateGameObject("LeftArm", spine).transform();
    arm->SetLocalPosition({-0.3f, 0.5f, 0});
  }
  Transform* BoneOf(const std::string& name) { return name.empty() ? root : root->FindDeep(name); }
};

bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-4f; }

struct BoneCase {
  const char* name;
  const char* bone;
};

class FigurePartOnBone : public ::testing::TestWithParam<BoneCase> {};

TEST_P(FigurePartOnBone, FollowsItsBoneWhenTheBoneMovesAndTurns) {
  Rig rig;
  const std::string bone = GetParam().bone;
  ASSERT_EQ(scenes::DressFigure(rig.h.engine(), *rig.root, "Test", {Part("Hand", bone, {0, -0.5f, 0})}), 1);
  Transform* b = rig.BoneOf(bone);
  Transform* hand = b->Find("Hand");
  ASSERT_NE(hand, nullptr) << "the part is a child of its bone";
  EXPECT_TRUE(Near(hand->position(), b->TransformPoint({0, -0.5f, 0})));
  EXPECT_EQ(hand->gameObject().GetComponent<engine::Collider>(), nullptr) << "visual only";
  EXPECT_NE(hand->gameObject().GetComponent<render::MeshRenderer>(), nullptr);

  // Swing the bone as an animator would: the part keeps its place on the bone.
  Vector3 before = hand->position();
  b->SetLocalRotation(Quaternion::Euler(0, 0, 90));
  b->SetLocalPosition(b->localPosition() + Vector3{0.2f, 0.1f, 0.3f});
  EXPECT_FALSE(Near(hand->position(), before)) << "the part moved with the bone";
  EXPECT_TRUE(Near(hand->position(), b->TransformPoint({0, -0.5f, 0})));
  EXPECT_TRUE(Near(hand->up(), b->up()));
}

INSTANTIATE_TEST_SUITE_P(Figures, FigurePartOnBone,
                         ::testing::Values(BoneCase{"Root", ""}, BoneCase{"Hips", "Hips"}, BoneCase{"NestedArm", "LeftArm"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Figures, AJointOfTheFigureHasNoMeshAndCarriesThePartsHungFromIt) {
  Rig rig;
  content::FigurePart joint = Part("LeftLegPivot", "Hips", {-0.12f, 0, 0});
  joint.shape.shape = "none";
  joint.shape.size = {1, 1, 1};
  int added = scenes::DressFigure(rig.h.engine(), *rig.root, "Archer", {joint, Part("LeftLeg", "LeftLegPivot", {0, -0.45f, 0})});
  EXPECT_EQ(added, 2);
  Transform* pivot = rig.root->FindDeep("LeftLegPivot");
  ASSERT_NE(pivot, nullptr);
  EXPECT_EQ(pivot->parent(), rig.hips);
  EXPECT_EQ(pivot->gameObject().GetComponent<render::MeshRenderer>(), nullptr);
  Transform* leg = pivot->Find("LeftLeg");
  ASSERT_NE(leg, nullptr);
  // A run's swing of the hip joint takes the leg forward, its top staying at the hip.
  Vector3 standing = leg->position();
  pivot->SetLocalRotation(Quaternion::Euler(30, 0, 0));
  EXPECT_GT(std::abs(leg->position().z - standing.z), 0.1f);
  EXPECT_TRUE(Near(pivot->position(), rig.hips->TransformPoint({-0.12f, 0, 0})));
}

// The enemy's torso is a scaled box; a joint sized to undo that scale lets its arms be given in
// metres and bend at an angle without being sheared.
TEST(Figures, AJointsSizeUndoesItsBonesScaleForThePartsHungFromIt) {
  Rig rig;
  rig.spine->SetLocalScale({0.6f, 0.8f, 0.35f});
  content::FigurePart frame = Part("ArmsFrame", "Spine", {});
  frame.shape.shape = "none";
  frame.shape.size = {1 / 0.6f, 1 / 0.8f, 1 / 0.35f};
  content::FigurePart shoulder = Part("Shoulder", "ArmsFrame", {0.3f, 0.2f, 0});
  shoulder.shape.shape = "none";
  shoulder.shape.size = {1, 1, 1};
  shoulder.shape.rotation = {-60, 30, 0};
  content::FigurePart arm = Part("UpperArm", "Shoulder", {0, -0.15f, 0});
  ASSERT_EQ(scenes::DressFigure(rig.h.engine(), *rig.root, "Enemy", {frame, shoulder, arm}), 3);
  Transform* upper = rig.root->FindDeep("UpperArm");
  ASSERT_NE(upper, nullptr);
  // The shoulder sits 0.3 m out from the spine in metres, not in the torso's units.
  EXPECT_NEAR(rig.root->FindDeep("Shoulder")->position().x - rig.spine->position().x, 0.3f, 1e-4f);
  // Turned, the arm's own axes stay at right angles and keep their lengths: no shear.
  engine::Matrix4x4 m = upper->localToWorldMatrix();
  Vector3 ax{m.m[0][0], m.m[0][1], m.m[0][2]}, ay{m.m[1][0], m.m[1][1], m.m[1][2]}, az{m.m[2][0], m.m[2][1], m.m[2][2]};
  EXPECT_NEAR(Vector3::Dot(ax, ay), 0, 1e-4f);
  EXPECT_NEAR(Vector3::Dot(ay, az), 0, 1e-4f);
  EXPECT_NEAR(ax.magnitude(), 0.1f, 1e-4f);
  EXPECT_NEAR(ay.magnitude(), 0.3f, 1e-4f);
}

TEST(Figures, APartWithoutItsBoneIsLeftOutNamingTheFigureAndTheBone) {
  Rig rig;
  std::vector<std::string> errors;
  rig.h.engine().log().SetSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  int added = scenes::DressFigure(rig.h.engine(), *rig.root, "Archer",
                                  {Part("Tail", "Tailbone", {}), Part("Hand", "LeftArm", {0, -0.5f, 0})});
  EXPECT_EQ(added, 1) << "the other parts still dress the figure";
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Archer"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("'Tailbone'"), std::string::npos) << errors[0];
  EXPECT_EQ(rig.root->FindDeep("Tail"), nullptr);
  EXPECT_EQ(rig.h.engine().errorCount(), 1) << "counted, so a figure that no longer fits its rig fails the scene tests";
}

// A hand point of the game's own (where the bow is held) moves into the figure's joint, sits
// on it at zero offset and rides with it; a figure without the joint leaves the point alone.
TEST(Figures, AHandPointHungFromAJointRidesWithItAndStaysPutWithoutOne) {
  Rig rig;
  Transform& grip = rig.h.engine().CreateGameObject("BowPointInHand", rig.spine).transform();
  grip.SetLocalPosition({-0.05f, 0.3f, 0.6f});
  EXPECT_FALSE(scenes::HangFromJoint(*rig.root, grip, "BowGrip")) << "no such joint yet";
  EXPECT_EQ(grip.parent(), rig.spine);
  EXPECT_TRUE(Near(grip.localPosition(), {-0.05f, 0.3f, 0.6f}));

  content::FigurePart joint = Part("BowGrip", "LeftArm", {0, -0.5f, 0});
  joint.shape.shape = "none";
  joint.shape.size = {1, 1, 1};
  joint.shape.rotation = {0, 0, 30};
  ASSERT_EQ(scenes::DressFigure(rig.h.engine(), *rig.root, "Archer", {joint}), 1);
  Transform* j = rig.root->FindDeep("BowGrip");
  ASSERT_NE(j, nullptr);
  ASSERT_NE(j, &grip);
  ASSERT_TRUE(scenes::HangFromJoint(*rig.root, grip, "BowGrip"));
  EXPECT_EQ(grip.parent(), j);
  EXPECT_TRUE(Near(grip.position(), j->position()));
  EXPECT_TRUE(Near(grip.up(), j->up())) << "turned with the joint";
  rig.arm->SetLocalRotation(Quaternion::Euler(-80, 0, 0));
  EXPECT_TRUE(Near(grip.position(), j->position())) << "and carried by the arm";
}

// A skin's cloth goes on the part it names and no other; a joint or a missing part takes none.
TEST(Figures, ATintPaintsOnlyTheNamedPart) {
  Rig rig;
  content::FigurePart joint = Part("Torso", "Spine", {});
  joint.shape.shape = "none";
  ASSERT_EQ(scenes::DressFigure(rig.h.engine(), *rig.root, "Archer",
                                {joint, Part("Body", "Torso", {}), Part("Hood", "Torso", {0, 0.6f, 0})}),
            3);
  auto colour = [&](const char* name) {
    return rig.root->FindDeep(name)->gameObject().GetComponent<render::MeshRenderer>()->material().GetColor("_Color");
  };
  engine::Color hood = colour("Hood");
  const engine::Color cloth{0.6f, 0.2f, 0.5f, 1};
  EXPECT_TRUE(scenes::TintFigurePart(*rig.root, "Body", cloth));
  EXPECT_TRUE(colour("Body") == cloth);
  EXPECT_TRUE(colour("Hood") == hood) << "the other parts keep their colours";
  EXPECT_FALSE(scenes::TintFigurePart(*rig.root, "Torso", cloth)) << "a joint has nothing to paint";
  EXPECT_FALSE(scenes::TintFigurePart(*rig.root, "Cape", cloth));
}

}  // namespace
