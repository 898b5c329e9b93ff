// The main menu's showcase drawn by the window's renderer: the weapon screen shows its bow and
// arrow in the right half, between the weapon's stats and its buttons, and the character screen
// shows the archer in the middle. Each check compares the frame with one where the models are
// put away, so it finds the models and not just any picture.

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <memory>

#include "core/Enums.h"
#include "game/shop/Inventory.h"
#include "platform/engine/GameObject.h"
#include "platform/frontend/GameWindow.h"
#include "tests/frontend/FrameImage.h"
#include "tests/support/GameHarness.h"
#include "ui/InventoryDisplay.h"
#include "ui/MainMenu.h"

namespace frontend_tests {
namespace {

constexpr int kW = 640, kH = 360;

class MenuFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) ARCHERY_NO_DISPLAY("no display");
    window = HiddenWindow(kW, kH);
    h = std::make_unique<testing_support::GameHarness>();
    h->engine().log().enabled = false;
    h->engine().screen().SetSize(kW, kH);
    h->Boot();
    ASSERT_TRUE(h->RunUntil([&] { return h->engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }, 60));
    h->RunFrames(2);
    menu = h->engine().FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    h.reset();
    window.reset();
  }
  FrameImage Frame(const char* artefact = nullptr) {
    FrameImage img{kW, kH, window->RenderOffscreen(h->engine(), kW, kH)};
    if (artefact) frontend::WritePng((ArtifactDir() / artefact).string(), img.rgba, kW, kH);
    return img;
  }
  // The pixels that `models` covers: inside the box (fractions of the frame, top-left origin)
  // and outside it.
  void Covered(engine::GameObject& models, float x0, float y0, float x1, float y1, int& inside, int& outside,
               const char* artefact) {
    FrameImage with = Frame(artefact);
    models.SetActive(false);
    FrameImage without = Frame();
    models.SetActive(true);
    inside = DifferingPixels(with, without, int(x0 * kW), int(y0 * kH), int(x1 * kW), int(y1 * kH));
    outside = DifferingPixels(with, without, 0, 0, kW, kH) - inside;
  }

  std::unique_ptr<frontend::GameWindow> window;
  std::unique_ptr<testing_support::GameHarness> h;
  MainMenu* menu = nullptr;
};

TEST_F(MenuFrames, TheWeaponScreenDrawsItsBowAndArrowInTheRightHalf) {
  menu->OpenWeaponSelectionPanel();
  h->RunFrames(2);
  Inventory* shop = h->engine().FindObjectOfType<Inventory>(true);
  ASSERT_TRUE(shop && shop->shopObjects);
  engine::GameObject& models = *shop->shopObjects.get();
  int inside = 0, outside = 0;
  // Right of the list, under the stats, over the buttons.
  Covered(models, 0.5f, 0.35f, 1.0f, 0.85f, inside, outside, "menu-weapon-bow.png");
  EXPECT_GT(inside, kW * kH / 200) << "the bow is hardly drawn";
  EXPECT_LT(outside, inside / 10) << "the bow's stage spills over the list or the stats";

  shop->ShopPanalChanger(ShopItemTypes::Arrow);
  h->RunFrames(2);
  Covered(models, 0.5f, 0.35f, 1.0f, 0.85f, inside, outside, "menu-weapon-arrow.png");
  EXPECT_GT(inside, kW * kH / 300) << "the arrow is hardly drawn";
  EXPECT_LT(outside, inside / 10);
}

TEST_F(MenuFrames, TheCharacterScreenDrawsTheArcherInTheMiddle) {
  menu->OpenCharacterSelectionPanel();
  h->RunFrames(2);
  InventoryDisplay* d = h->engine().FindObjectOfType<InventoryDisplay>();
  ASSERT_TRUE(d && d->characterParentObject);
  int inside = 0, outside = 0;
  // Between the stats and the action buttons, over the list of skins.
  Covered(*d->characterParentObject.get(), 0.3f, 0.1f, 0.7f, 0.72f, inside, outside, "menu-character.png");
  EXPECT_GT(inside, kW * kH / 50) << "the archer is hardly drawn";
  EXPECT_LT(outside, inside / 20) << "the archer spills over the stats, the buttons or the list";
}

}  // namespace
}  // namespace frontend_tests
