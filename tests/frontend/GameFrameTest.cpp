// Frames of a real level, drawn by the window's renderer while the bot plays: the archer stands in
// the lower middle of the frame while aiming, the aim line shows, and a hit changes the pixels
// where the enemy stood. Each check compares the frame with one where the thing looked for is
// switched off (or has not happened yet), so it finds that thing and not just any picture.

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <memory>

#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "platform/engine/GameObject.h"
#include "platform/frontend/GameWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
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
