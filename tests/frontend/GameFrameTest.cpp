// Frames of a real level, drawn by the window's renderer while the bot plays: the archer stands in
// the lower middle of the frame while aiming, the aim line shows, and a hit changes the pixels
// where the enemy stood. Each check compares the frame with one where the thing looked for is
// switched off (or has not happened yet), so it finds that thing and not just any picture.

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/props/MoneyBoxScript.h"
#include "platform/engine/GameObject.h"
#include "platform/frontend/GameWindow.h"
#include "platform/frontend/SceneRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "scenes/props/PropPrefabs.h"
#include "tests/frontend/FrameImage.h"
#include "tests/level/LevelFixture.h"

namespace frontend_tests {
namespace {

constexpr int kW = 640, kH = 360;

class LevelFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) ARCHERY_NO_DISPLAY("no display");
    window = HiddenWindow(kW, kH);
    f = std::make_unique<level_tests::LevelFixture>();
    f->h.engine().screen().SetSize(kW, kH);
    f->StartLevel();
  }
  void TearDown() override {
    f.reset();
    window.reset();
  }
  FrameImage Frame(const char* artefact = nullptr) {
    FrameImage img{kW, kH, window->RenderOffscreen(f->h.engine(), kW, kH)};
    if (artefact) frontend::WritePng((ArtifactDir() / artefact).string(), img.rgba, kW, kH);
    return img;
  }
  render::LineRenderer* AimLine() {
    engine::GameObject* g = f->h.engine().Find("AimLine");
    return g ? g->GetComponent<render::LineRenderer>() : nullptr;
  }
  // Plays until the bot has held its aim on an enemy for a while, with the aim line up.
  bool AimAtAnEnemy() {
    int aimed = 0;
    return f->bot->RunUntil(
        [&] {
          render::LineRenderer* line = AimLine();
          bool aiming = f->bot->target() && line && line->isActiveAndEnabled();
          aimed = aiming ? aimed + 1 : 0;
          return aimed >= 20;
        },
        30);
  }

  std::unique_ptr<frontend::GameWindow> window;
  std::unique_ptr<level_tests::LevelFixture> f;
};

TEST_F(LevelFrames, WhileAimingTheArcherStandsInTheLowerMiddleAndTheAimLineShows) {
  ASSERT_TRUE(AimAtAnEnemy());
  FrameImage aiming = Frame("level1-aiming.png");
  EXPECT_GT(aiming.DistinctColours(), 40) << "a scene, not a blank frame";

  engine::GameObject* characters = f->h.engine().Find("Characters");
  ASSERT_NE(characters, nullptr);
  characters->SetActive(false);
  FrameImage noArcher = Frame();
  characters->SetActive(true);
  int lowerMiddle = DifferingPixels(aiming, noArcher, kW / 4, kH / 2, kW * 3 / 4, kH);
  int elsewhere = DifferingPixels(aiming, noArcher, 0, 0, kW, kH) - lowerMiddle;
  EXPECT_GT(lowerMiddle, kW * kH / 100) << "the archer covers part of the lower middle";
  EXPECT_LT(elsewhere, lowerMiddle / 2) << "and little else";

  render::LineRenderer* line = AimLine();
  line->SetEnabled(false);
  FrameImage noLine = Frame();
  line->SetEnabled(true);
  EXPECT_GT(DifferingPixels(aiming, noLine, 0, 0, kW, kH, 12), 30) << "the aim line is visible";
}

// The archer's string arm hangs by his side as he walks to his point; aiming, it is raised with
// the hand on the drawn string, and it shows on screen beside his body (the camera's side).
TEST_F(LevelFrames, WhileAimingTheStringArmIsRaisedToTheArrowAndShowsBesideTheBody) {
  engine::GameObject* characters = f->h.engine().Find("Characters");
  ASSERT_NE(characters, nullptr);
  auto archer = [&]() -> engine::Transform* {
    for (engine::Transform* c : characters->transform().children())
      if (c->gameObject().activeSelf()) return c;
    return nullptr;
  };
  f->h.RunFrames(5);
  ASSERT_NE(archer(), nullptr);
  engine::Transform* hand = archer()->FindDeep("DrawHand");
  engine::Transform* shoulder = archer()->FindDeep("DrawShoulder");
  engine::Transform* elbow = archer()->FindDeep("DrawElbow");
  engine::Transform* nock = archer()->FindDeep("ArrowPointInHand");
  ASSERT_TRUE(hand && shoulder && elbow && nock) << "the archer's figure has its string arm";
  EXPECT_LT(hand->position().y, shoulder->position().y - 0.4f) << "walking, the hand hangs by his side";

  ASSERT_TRUE(AimAtAnEnemy());
  EXPECT_LT(engine::Vector3::Distance(hand->position(), nock->position()), 0.12f) << "the hand holds the drawn string";
  EXPECT_GT(elbow->position().y, shoulder->position().y - 0.2f) << "the elbow is raised";

  FrameImage aiming = Frame("level1-string-arm.png");
  shoulder->gameObject().SetActive(false);
  FrameImage noArm = Frame();
  shoulder->gameObject().SetActive(true);
  render::Camera* camera = render::Camera::main(f->h.engine());
  ASSERT_NE(camera, nullptr);
  engine::Engine& e = f->h.engine();
  float bodyX = camera->WorldToScreenPoint(archer()->FindDeep("Spine")->position()).x * float(kW) / float(e.screen().width);
  int arm = DifferingPixels(aiming, noArm, 0, 0, kW, kH);
  int besideBody = DifferingPixels(aiming, noArm, int(bodyX) + kW / 40, 0, kW, kH);
  EXPECT_GT(arm, kW * kH / 800) << "the arm is seen";
  EXPECT_GT(besideBody, arm / 2) << "most of it to the camera's side of the body, not hidden behind it";
}

// Chromaticity: the colour with its brightness taken out, so a lit or shaded face of a part
// still matches the colour of its material.
engine::Vector3 Chroma(Rgb c) {
  float sum = float(c.r + c.g + c.b) + 1e-3f;
  return {float(c.r) / sum, float(c.g) / sum, float(c.b) / sum};
}

// Aiming, the archer stands side-on with the bow arm out towards the shot: from the weapon camera
// the bow's limbs are seen in their wood where the camera puts them, beside his body rather than
// hidden behind it, and the aim line starts on the arrow lying across the bow.
TEST_F(LevelFrames, WhileAimingTheBowsLimbsShowInTheirWoodBesideTheArcher) {
  ASSERT_TRUE(AimAtAnEnemy());
  engine::GameObject* characters = f->h.engine().Find("Characters");
  ASSERT_NE(characters, nullptr);
  engine::Transform* archer = nullptr;
  for (engine::Transform* c : characters->transform().children())
    if (c->gameObject().activeSelf()) archer = c;
  ASSERT_NE(archer, nullptr);
  engine::Transform* grip = archer->FindDeep("BowPointInHand");
  ASSERT_TRUE(grip && grip->childCount() == 1) << "the bow is in the archer's hand";
  engine::Transform& bow = *grip->GetChild(0);
  render::Camera* camera = render::Camera::main(f->h.engine());
  ASSERT_NE(camera, nullptr);
  engine::Engine& e = f->h.engine();
  const float toFrame = float(kW) / float(e.screen().width);

  FrameImage aiming = Frame("level1-bow.png");
  bow.gameObject().SetActive(false);
  FrameImage noBow = Frame();
  bow.gameObject().SetActive(true);

  float spineX = camera->WorldToScreenPoint(archer->FindDeep("Spine")->position()).x * toFrame;
  int seen = 0, inWood = 0, beside = 0;
  const char* limbs[] = {"UpperLimb", "UpperLimbTip", "LowerLimb", "LowerLimbTip"};
  for (const char* name : limbs) {
    engine::Transform* limb = bow.FindDeep(name);
    ASSERT_NE(limb, nullptr) << name;
    auto* r = limb->gameObject().GetComponent<render::MeshRenderer>();
    ASSERT_NE(r, nullptr) << name;
    engine::Vector3 wood = Chroma(ToRgb(r->material().GetColor("_Color")));
    engine::Vector3 at = camera->WorldToScreenPoint(limb->position()) * toFrame;
    ASSERT_TRUE(aiming.InsideScreen(at)) << name << " is in the frame";
    int x = int(at.x), y = kH - 1 - int(at.y);
    // The limb is drawn where it projects (the frame changes when the bow goes)...
    if (DifferingPixels(aiming, noBow, x - 2, y - 2, x + 3, y + 3) == 0) continue;
    ++seen;
    if (at.x > spineX) ++beside;
    // ...and in its own wood: some pixel there has the limb's colour, light and sky aside (grass
    // and cloth are 0.3 away from it).
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (engine::Vector3::Distance(Chroma(aiming.At(x + dx, y + dy)), wood) < 0.1f) {
          ++inWood;
          dy = dx = 3;
        }
  }
  EXPECT_EQ(seen, 4) << "every limb of the bow is in sight, none hidden behind the archer";
  EXPECT_EQ(inWood, seen) << "drawn in the bow's wood";
  EXPECT_EQ(beside, seen) << "on the camera's side of the archer's body";

  // The aim line leaves from the arrow in hand, which runs from the drawing hand across the bow.
  render::LineRenderer* line = AimLine();
  engine::Transform* nock = archer->FindDeep("ArrowPointInHand");
  ASSERT_TRUE(line && nock && nock->childCount() > 0);
  engine::Transform* shaft = nock->GetChild(0)->Find("Shaft");
  ASSERT_NE(shaft, nullptr);
  engine::Vector3 tail = nock->position(), start = line->GetPosition(0);
  engine::Vector3 along = (shaft->position() - tail).normalized();
  float reach = engine::Vector3::Dot(start - tail, along);
  EXPECT_GT(reach, 0.0f);
  EXPECT_LT(engine::Vector3::Distance(start, tail + along * reach), 0.01f) << "the line starts on the arrow's shaft";
  float toBow = engine::Vector3::Dot(grip->position() - tail, along);
  EXPECT_LT(engine::Vector3::Distance(grip->position(), tail + along * toBow), 0.08f) << "the arrow lies across the bow";
}

// An arrow opens a chest in front of the archer: the bubbles that rise out of it are on screen.
TEST_F(LevelFrames, AnOpenedMoneyBoxPutsItsBubblesOnScreen) {
  ASSERT_TRUE(AimAtAnEnemy());
  render::Camera* camera = render::Camera::main(f->h.engine());
  ASSERT_NE(camera, nullptr);
  // In sight, a few metres down the aim and clear of the archer, standing on the ground.
  engine::Vector3 ahead = camera->transform().position() + camera->transform().forward() * 6.0f +
                         camera->transform().right() * 1.5f;
  ahead.y = 0;
  // Its front to the archer, so the lid opens away from him.
  engine::Vector3 look = camera->transform().forward();
  float facing = std::atan2(look.x, look.z) * engine::Mathf::Rad2Deg + 180.0f;
  MoneyBoxScript& box = props::BuildMoneyBox(f->h.engine(), nullptr, ahead, facing);
  engine::Transform* fx = box.transform().Find("Bubbles");
  ASSERT_NE(fx, nullptr);
  auto* bubbles = fx->gameObject().GetComponent<render::ParticleBurst>();
  ASSERT_NE(bubbles, nullptr);
  f->h.RunFrames(1);
  box.ExplodeBox();  // as the arrow that hits it does
  ASSERT_TRUE(f->h.RunUntil([&] { return fx->gameObject().activeInHierarchy(); }, 2)) << "no bubbles";
  f->h.RunSeconds(0.4);
  ASSERT_TRUE(bubbles->Alive());
  ASSERT_EQ(bubbles->shape, render::ParticleBurst::Shape::Bubble);

  engine::Engine& e = f->h.engine();
  const float toFrame = float(kW) / float(e.screen().width);
  FrameImage with = Frame("money-box-bubbles.png");
  fx->gameObject().SetActive(false);
  FrameImage without = Frame();
  fx->gameObject().SetActive(true);
  // Each bubble seen where its particle is: the frame changes around it when the bubbles go.
  int inFrame = 0, drawn = 0;
  // A bubble's radius in the frame's pixels, at its distance from the camera.
  float away = engine::Vector3::Distance(bubbles->Position(0), camera->transform().position());
  float tanHalf = std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
  int r = std::max(2, int(bubbles->HalfSize() / (away * tanHalf) * float(kH) * 0.5f));
  for (int i = 0; i < bubbles->count; ++i) {
    engine::Vector3 at = camera->WorldToScreenPoint(bubbles->Position(i)) * toFrame;
    if (!with.InsideScreen(at)) continue;
    ++inFrame;
    int x = int(at.x), y = kH - 1 - int(at.y);
    if (DifferingPixels(with, without, x - r, y - r, x + r + 1, y + r + 1, 12) > 0) ++drawn;
  }
  EXPECT_GT(inFrame, bubbles->count / 2) << "the burst is in view";
  EXPECT_GT(drawn, inFrame * 3 / 4) << "and its bubbles are drawn where they are";
}

TEST_F(LevelFrames, AHitChangesThePixelsWhereTheEnemyStood) {
  ASSERT_TRUE(AimAtAnEnemy());
  EnemyHitBox* box = f->bot->target();
  ASSERT_NE(box, nullptr);
  engine::Ref<EnemyAi> enemy = box->myEnemyAi;
  ASSERT_TRUE(enemy.get());
  render::Camera* camera = render::Camera::main(f->h.engine());
  ASSERT_NE(camera, nullptr);
  // The frame before the hit, and the camera it was seen with.
  engine::Vector3 eye = camera->transform().position();
  engine::Quaternion look = camera->transform().rotation();
  float fov = camera->fieldOfView;
  engine::Vector3 body = enemy->transform().position() + engine::Vector3{0, 1.0f, 0};
  engine::Vector3 at = camera->WorldToScreenPoint(body);
  // The archer stays out of both frames: only the enemy's side of the picture is compared.
  engine::GameObject* characters = f->h.engine().Find("Characters");
  ASSERT_NE(characters, nullptr);
  characters->SetActive(false);
  FrameImage before = Frame("hit-before.png");
  characters->SetActive(true);

  ASSERT_TRUE(f->bot->RunUntil([&] { return !enemy.get() || enemy->IsDead; }, 30)) << "the bot never hit";
  f->bot->RunUntil([] { return false; }, 1.0);  // the body falls
  // Seen again from where the archer aimed, whatever the camera does for the kill.
  camera = render::Camera::main(f->h.engine());
  ASSERT_NE(camera, nullptr);
  engine::Vector3 eyeNow = camera->transform().position();
  engine::Quaternion lookNow = camera->transform().rotation();
  float fovNow = camera->fieldOfView;
  camera->transform().SetPosition(eye);
  camera->transform().SetRotation(look);
  camera->fieldOfView = fov;
  characters = f->h.engine().Find("Characters");
  ASSERT_NE(characters, nullptr);
  characters->SetActive(false);
  FrameImage after = Frame("hit-after.png");
  characters->SetActive(true);
  camera->transform().SetPosition(eyeNow);
  camera->transform().SetRotation(lookNow);
  camera->fieldOfView = fovNow;

  ASSERT_TRUE(before.InsideScreen(at));
  int r = 24;
  int x = int(at.x), y = kH - 1 - int(at.y);
  int nearEnemy = DifferingPixels(before, after, x - r, y - r, x + r, y + r);
  EXPECT_GT(nearEnemy, 20) << "the enemy's pixels changed with the hit";
  // A stand-in check that the frames compare like for like: far from the enemy they agree.
  int farCorner = DifferingPixels(before, after, 0, 0, kW / 8, kH / 8);
  EXPECT_LT(farCorner, 10);
}

}  // namespace
}  // namespace frontend_tests
