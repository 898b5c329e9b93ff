// The main menu's screens as a player sees them: the whole game (scenes::GameHost, its
// simulated ad networks included) on the virtual clock, drawn by the game's own window at
// 1280 x 720, 3D models and interface alike. Each screen is checked the way a person would
// look at it: there is a picture, the texts stand where the layout puts them (the frame drawn
// again without one changes only inside that text's rectangle), the models of the showcase are
// there, and a panel covers the map behind it. Every frame is saved in the suite's artefact
// folder for a person to open.

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/frontend/GameWindow.h"
#include "platform/frontend/WindowParts.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameContext.h"
#include "scenes/GameHost.h"
#include "tests/frontend/FrameImage.h"
#include "tests/support/TempDir.h"

namespace frontend_tests {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 1280, kH = 720;

const content::Content& Content() {
  static const content::Content c = scenes::GameHost::LoadCheckedContent(ARCHERY_CONTENT_DIR);
  return c;
}

// A rectangle of the engine's screen (origin bottom-left) in the picture's rows (origin top-left).
struct Box {
  int x0, y0, x1, y1;
};
Box InPicture(const engine::Rect& r) {
  return {int(r.x), kH - int(r.y + r.height), int(r.x + r.width), kH - int(r.y)};
}

class MenuScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!frontend::DisplayAvailable()) ARCHERY_NO_DISPLAY("no display");
    window = HiddenWindow(kW, kH);
    dir = testing_support::FreshTestDir("archery-menu-screens", testing_support::Make::NameOnly);
    scenes::GameHost::Options o;
    o.dataDir = dir.string();
    host = std::make_unique<scenes::GameHost>(o, Content());
    e().log().enabled = false;
    e().screen().SetSize(kW, kH);
    parts = std::make_unique<frontend::WindowParts>(*window, e(), scenes::ContentFolderOf(e()) + "/fonts/DejaVuSans.ttf",
                                                    /*playerInput=*/false, /*realSound=*/false);
    host->Boot();
    ASSERT_TRUE(RunUntil([&] { return e().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }, 60))
        << "no main menu";
    // The start-up loading comes to the banners last: the map shows its own once it is ready.
    ASSERT_TRUE(RunUntil([&] { return !Banners().empty(); }, 40)) << "no banner came up on the map";
    Wait(1);
  }
  void TearDown() override {
    parts.reset();
    host.reset();
    window.reset();
    if (!dir.empty()) fs::remove_all(dir);
  }

  engine::Engine& e() { return host->engine(); }
  // Where the banners on the screen are (the engine's screen pixels).
  std::vector<engine::Rect> Banners() {
    std::vector<engine::Rect> out;
    if (auto* ads = e().Service<sdk::AdNetworks>())
      for (const sdk::BannerOnScreen& b : ads->screens().banners) out.push_back(sdk::ScreenRectOf(b, kW, kH));
    return out;
  }
  bool RunUntil(const std::function<bool()>& pred, double seconds) {
    double end = e().clock().Now() + seconds;
    while (!pred()) {
      if (e().clock().Now() >= end) return false;
      e().RunFrame();
    }
    return true;
  }
  void Wait(double seconds) { RunUntil([] { return false; }, seconds); }
  bool Press(const char* button) {
    bool pressed = e().GetSystem<ui::UISystem>()->PressButton(button);
    Wait(0.6);
    return pressed;
  }
  bool Shown(const char* name) {
    engine::GameObject* g = e().Find(name);
    return g && g->activeInHierarchy();
  }
  FrameImage Frame() { return FrameImage{kW, kH, window->RenderOffscreen(e(), kW, kH)}; }
  FrameImage Saved(const std::string& name) {
    FrameImage img = Frame();
    frontend::WritePng((ArtifactDir() / (name + ".png")).string(), img.rgba, kW, kH);
    return img;
  }
  engine::Rect ScreenRectOf(const char* name) {
    engine::GameObject* g = e().Find(name);
    EXPECT_NE(g, nullptr) << name << " is not shown";
    if (!g) return {};
    auto* rt = g->GetComponent<ui::RectTransform>();
    return rt ? rt->screenRect() : engine::Rect{};
  }

  // The text of the shown object `name` is drawn inside its own rectangle
  // and nowhere else: the frame without it differs only there.
  void ExpectTextWhereLaidOut(const FrameImage& full, const char* name) {
    engine::GameObject* g = e().Find(name);
    ASSERT_NE(g, nullptr) << name << " is not shown";
    ui::Text* text = g->GetComponent<ui::Text>();
    ASSERT_NE(text, nullptr) << name << " has no text";
    Box b = InPicture(text->rectTransform()->screenRect());
    EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= kW && b.y1 <= kH) << name << " reaches off the screen";
    engine::Color saved = text->color;
    text->color.a = 0;
    FrameImage without = Frame();
    text->color = saved;
    const int grow = 6;
    int inside = DifferingPixels(full, without, b.x0 - grow, b.y0 - grow, b.x1 + grow, b.y1 + grow);
    int all = DifferingPixels(full, without, 0, 0, kW, kH);
    EXPECT_GT(inside, 40) << "'" << text->plainText() << "' (" << name << ") is hardly drawn";
    EXPECT_EQ(all - inside, 0) << "'" << text->plainText() << "' (" << name << ") is drawn outside its rectangle";
  }

  // Switching `object` off changes at least `atLeast` pixels of the box (the picture's rows).
  int PixelsOf(const FrameImage& full, const char* object, Box where) {
    engine::GameObject* g = e().Find(object);
    EXPECT_NE(g, nullptr) << object << " is not shown";
    if (!g) return 0;
    g->SetActive(false);
    FrameImage without = Frame();
    g->SetActive(true);
    return DifferingPixels(full, without, where.x0, where.y0, where.x1, where.y1);
  }

  std::unique_ptr<frontend::GameWindow> window;
  fs::path dir;
  std::unique_ptr<scenes::GameHost> host;
  std::unique_ptr<frontend::WindowParts> parts;
};

TEST_F(MenuScreens, TheMap) {
  ASSERT_TRUE(Shown("MapPanel"));

  FrameImage map = Saved("menu-map");
  EXPECT_GT(map.DistinctColours(), 30) << "a picture, not a blank frame";
  ExpectTextWhereLaidOut(map, "CashValueDisplay");
  // The banner stands at the top centre, over the header's empty middle, and is drawn there.
  std::vector<engine::Rect> banners = Banners();
  ASSERT_EQ(banners.size(), 1u);
  Box b = InPicture(banners[0]);
  EXPECT_EQ(b.y0, 0) << "the banner is at the top";
  EXPECT_NEAR((b.x0 + b.x1) / 2, kW / 2, 2) << "in the middle";
  int inkInBanner = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) inkInBanner += Distance(map.At(x, y), Rgb{237, 240, 245}) < 12;
  EXPECT_GT(inkInBanner, (b.x1 - b.x0) * (b.y1 - b.y0) / 2) << "the banner's light face is drawn";
  ExpectTextWhereLaidOut(map, "playSelectedBtnLabel");
  // The map's chapters fill the space between the header and the footer.
  const int content = PixelsOf(map, "MapContent", {0, kH / 6, kW, kH * 5 / 6});
  EXPECT_GT(content, kW * kH / 10) << "the chapters cover much of the middle of the screen";
}

TEST_F(MenuScreens, TheCharacterScreen) {
  ASSERT_TRUE(Press("characterUnselectedBtn"));
  ASSERT_TRUE(Shown("CharacterScreenPanel"));
  Wait(0.5);
  FrameImage screen = Saved("menu-character");
  EXPECT_GT(screen.DistinctColours(), 30);
  ExpectTextWhereLaidOut(screen, "characterName");
  ExpectTextWhereLaidOut(screen, "characterSelectedBtnLabel");
  // The archer stands in the middle of the screen, between the shop's panels.
  const int archer = PixelsOf(screen, "CharacterParentObject", {kW / 4, kH / 6, kW * 3 / 4, kH * 5 / 6});
  const int archerAnywhere = PixelsOf(screen, "CharacterParentObject", {0, 0, kW, kH});
  EXPECT_GT(archer, kW * kH / 60) << "the character model is drawn";
  EXPECT_GT(archer, archerAnywhere * 9 / 10) << "and stands in the middle";
}

TEST_F(MenuScreens, TheWeaponScreen) {
  ASSERT_TRUE(Press("weaponUnselectedBtn"));
  ASSERT_TRUE(Shown("WeaponShopPanel"));
  Wait(0.5);
  FrameImage screen = Saved("menu-weapons");
  EXPECT_GT(screen.DistinctColours(), 30);
  ExpectTextWhereLaidOut(screen, "weaponSelectedBtnLabel");
  ExpectTextWhereLaidOut(screen, "weaponAssetName");
  // The shop's list of bows stands on the left half, under the header.
  Box list = InPicture(ScreenRectOf("BowScroller"));
  EXPECT_TRUE(list.x1 <= kW / 2 + 40 && list.y0 >= kH / 8) << "the bow list is out of place";
  EXPECT_GT(PixelsOf(screen, "BowScroller", list), (list.x1 - list.x0) * (list.y1 - list.y0) / 10) << "the bow list is drawn";
}

// A panel's box covers what lies behind it: with the map behind switched off, the inside of
// the box hardly changes.
struct PanelCase {
  const char* name;
  const char* open;   // the header's button
  const char* panel;  // the panel's object
  const char* box;
  std::vector<const char*> texts;
};

class MenuPanels : public MenuScreens, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(MenuPanels, ThePanelCoversTheMapWithItsTextsInPlace) {
  const PanelCase& c = GetParam();
  ASSERT_TRUE(Press(c.open));
  ASSERT_TRUE(Shown(c.panel));
  FrameImage screen = Saved(std::string("menu-") + c.name);
  EXPECT_GT(screen.DistinctColours(), 20);
  for (const char* t : c.texts) ExpectTextWhereLaidOut(screen, t);
  Box box = InPicture(ScreenRectOf(c.box));
  const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
  ASSERT_GT(area, kW * kH / 8) << "the panel's box is a good part of the screen";
  const int behind = PixelsOf(screen, "MapContent", box);
  EXPECT_LT(behind, area / 100) << "the map shows through the panel";
  // ... and outside the box the map is still there, dimmed or not.
  EXPECT_GT(PixelsOf(screen, "MapContent", {0, 0, kW, kH}), behind) << "the map is still behind the panel";
}

INSTANTIATE_TEST_SUITE_P(Menu, MenuPanels,
                         ::testing::Values(PanelCase{"settings", "SettingsBtn", "SettingsPanel", "SettingsPanelBox",
                                                     {"SettingsTitle", "MusicLabel", "SoundLabel", "VibrationLabel",
                                                      "AimLabel", "VibrationOffBtnLabel", "SettingsCloseBtnLabel"}},
                                           PanelCase{"exit", "ExitBtn", "ExitPanel", "ExitPanelBox",
                                                     {"ExitPanelTitle", "ExitYesBtnLabel", "ExitNoBtnLabel"}}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace frontend_tests
