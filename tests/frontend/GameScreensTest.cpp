// The real game's screens drawn: a whole game (scenes::GameHost on the virtual clock) taken to
// its splash, its main menu and a level's win and lose screens, its interface drawn over a
// flat background at 1280 x 720. For every label a person could read (shown, not transparent,
// with words in it, on the screen) the picture is drawn again without it: what changes must
// lie where the layout put that label. A full-screen ad the game itself asks for, in a level,
// covers all of it. Each screen is saved in the suite's artefact folder.

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelAds.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/frontend/UiPainter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "scenes/GameHost.h"
#include "tests/frontend/GlFixture.h"
#include "tests/support/TempDir.h"
#include "ui/MainMenu.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Rect;
using frontend_test::GlTarget;

constexpr int kW = 1280, kH = 720;
const Color kBackground{0.30f, 0.42f, 0.55f, 1};  // a flat sky where the 3D scene would be

const content::Content& Content() {
  static const content::Content c = scenes::GameHost::LoadCheckedContent(frontend_test::ContentFolder());
  return c;
}

// Every label of the active canvases that a person could read.
void Labels(engine::Transform& t, std::vector<ui::Text*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (auto* text = t.gameObject().GetComponent<ui::Text>(); text && text->enabled() && text->renderedAlpha() > 0.2f) {
    const std::string& s = text->supportRichText ? text->plainText() : text->text();
    if (s.find_first_not_of(" \t\n") != std::string::npos) out.push_back(text);
  }
  for (engine::Transform* c : t.children()) Labels(*c, out);
}

// Every button of the active canvases that a person could press (shown, enabled).
void Buttons(engine::Transform& t, std::vector<ui::Button*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (auto* b = t.gameObject().GetComponent<ui::Button>(); b && b->enabled()) out.push_back(b);
  for (engine::Transform* c : t.children()) Buttons(*c, out);
}

class GameScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    target = std::make_unique<GlTarget>(kW, kH);
    if (!target->ok()) ARCHERY_NO_DISPLAY(target->error());
    painter = std::make_unique<frontend::UiPainter>(frontend_test::FontFile());
    dir = testing_support::FreshTestDir("archery-screens", testing_support::Make::NameOnly);
    scenes::GameHost::Options o;
    o.dataDir = dir.string();
    host = std::make_unique<scenes::GameHost>(o, Content());
    host->engine().log().enabled = false;
    host->engine().screen().SetSize(kW, kH);
    host->Boot();
  }
  void TearDown() override {
    host.reset();
    painter.reset();
    target.reset();
    if (!dir.empty()) fs::remove_all(dir);
  }
  bool RunUntil(const std::function<bool()>& pred, double seconds) {
    engine::Engine& e = host->engine();
    double end = e.clock().Now() + seconds;
    while (!pred()) {
      if (e.clock().Now() >= end) return false;
      e.RunFrame();
    }
    return true;
  }
  bool Shown(const char* name) {
    engine::GameObject* g = host->engine().Find(name);
    return g && g->activeInHierarchy();
  }
  int Scene() { return host->engine().GetActiveScene().buildIndex; }
  void Draw(Color background = kBackground) {
    target->Clear(background);
    painter->Draw(host->engine(), kW, kH);
    target->Read();
  }
  // Saves the screen and checks each readable label against the picture without it.
  void CheckLabels(const std::string& png, size_t atLeast) {
    Draw();
    target->SavePng(png);
    std::vector<uint8_t> full(reinterpret_cast<const uint8_t*>(target->At(0, 0)),
                              reinterpret_cast<const uint8_t*>(target->At(0, 0)) + size_t(kW) * kH * 4);
    std::vector<ui::Text*> labels;
    auto* ui = ui::UISystem::Of(host->engine());
    ASSERT_TRUE(ui);
    for (ui::Canvas* c : ui->canvasesTopFirst()) Labels(c->transform(), labels);
    size_t seen = 0;
    for (ui::Text* t : labels) {
      Rect r = t->rectTransform()->screenRect();
      if (r.x + r.width < 0 || r.y + r.height < 0 || r.x > kW || r.y > kH) continue;  // off the screen
      Color saved = t->color;
      t->color.a = 0;
      Draw();
      t->color = saved;
      int inside = 0, outside = 0;
      Rect grown{r.x - 6, r.y - 6, r.width + 12, r.height + 12};
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const uint8_t* a = &full[(size_t(y) * kW + x) * 4];
          const uint8_t* b = target->At(x, y);
          if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) < 24) continue;
          bool in = x >= grown.x && x < grown.x + grown.width && y >= grown.y && y < grown.y + grown.height;
          (in ? inside : outside)++;
        }
      if (inside == 0 && outside == 0) continue;  // covered by something on top of it
      ++seen;
      EXPECT_GT(inside, 20) << "'" << t->plainText() << "' (" << t->gameObject().name << ") hardly drawn";
      EXPECT_EQ(outside, 0) << "'" << t->plainText() << "' (" << t->gameObject().name
                            << ") drawn outside its rectangle " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    EXPECT_GE(seen, atLeast) << "readable labels on " << png;
    // A button hanging off the edge is hard to press and looks broken; the level map's
    // chapters are the exception, on a map that slides to the chapter being played.
    std::vector<ui::Button*> buttons;
    for (ui::Canvas* c : ui->canvasesTopFirst()) Buttons(c->transform(), buttons);
    for (ui::Button* b : buttons) {
      auto* rt = b->gameObject().GetComponent<ui::RectTransform>();
      if (!rt) continue;
      bool onTheMap = false;
      for (engine::Transform* t = &b->transform(); t; t = t->parent()) onTheMap = onTheMap || t->name() == "MapContent";
      if (onTheMap) continue;
      Rect r = rt->screenRect();
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= kW && r.y + r.height <= kH)
          << b->gameObject().name << " on " << png << " reaches off the screen: " << r.x << "," << r.y << " "
          << r.width << "x" << r.height;
    }
  }

  std::unique_ptr<GlTarget> target;
  std::unique_ptr<frontend::UiPainter> painter;
  fs::path dir;
  std::unique_ptr<scenes::GameHost> host;
};

TEST_F(GameScreens, SplashAndMainMenu) {
  ASSERT_TRUE(RunUntil([&] { return host->engine().GetActiveScene().buildIndex == int(SceneNames::Splash); }, 5));
  RunUntil([] { return false; }, 0.5);
  CheckLabels("game-splash", 0);
  ASSERT_TRUE(RunUntil([&] { return Scene() == int(SceneNames::MainMenu); }, 60)) << "no main menu";
  RunUntil([] { return false; }, 1.5);
  CheckLabels("game-main-menu", 0);
}

TEST_F(GameScreens, MenuSettingsAndExitPanels) {
  ASSERT_TRUE(RunUntil([&] { return Scene() == int(SceneNames::MainMenu); }, 60)) << "no main menu";
  RunUntil([] { return false; }, 1);
  auto* ui = host->engine().GetSystem<ui::UISystem>();
  ASSERT_TRUE(ui->PressButton("SettingsBtn"));
  RunUntil([] { return false; }, 0.5);
  ASSERT_TRUE(Shown("SettingsPanel"));
  CheckLabels("game-menu-settings", 6);
  ASSERT_TRUE(ui->PressButton("SettingsCloseBtn"));
  ASSERT_TRUE(ui->PressButton("ExitBtn"));
  RunUntil([] { return false; }, 0.5);
  ASSERT_TRUE(Shown("ExitPanel"));
  CheckLabels("game-menu-exit", 3);
}

TEST_F(GameScreens, WinAndLoseScreensOfALevel) {
  ASSERT_TRUE(RunUntil([&] { return Scene() == int(SceneNames::MainMenu); }, 60));
  auto play = [&] {
    MainMenu* menu = host->engine().FindObjectOfType<MainMenu>();
    ASSERT_TRUE(menu);
    menu->StartGame(false);
    ASSERT_TRUE(RunUntil([] { return GameManager::instance && GameManager::instance->gameplayState == GameplayState::OnGoing; }, 30));
    RunUntil([] { return false; }, 1);
  };
  play();
  CheckLabels("game-level", 1);
  GameManager::instance->GameEnd_Won();
  ASSERT_TRUE(RunUntil([&] { return Shown("WinScreen"); }, 15)) << "no win screen";
  RunUntil([] { return false; }, 2);
  CheckLabels("game-win", 2);

  ASSERT_TRUE(host->engine().GetSystem<ui::UISystem>()->PressButton("BtnWinNext"));
  ASSERT_TRUE(RunUntil([&] { return Scene() == int(SceneNames::MainMenu) && !host->engine().isPaused(); }, 60));
  RunUntil([] { return false; }, 1);
  play();
  GameManager::instance->GameEnd_Lose(true);
  ASSERT_TRUE(RunUntil([&] { return Shown("LoseScreen"); }, 15)) << "no lose screen";
  RunUntil([] { return false; }, 2);
  CheckLabels("game-lose", 1);
}

// The new-area panel's picture is the area just reached, in the colours of its own look: the
// top of the picture wears that area's sky, and each area's picture differs from the others.
TEST_F(GameScreens, TheNewAreaPanelPicturesTheAreaJustReached) {
  ASSERT_TRUE(RunUntil([&] { return Scene() == int(SceneNames::MainMenu); }, 60));
  MainMenu* menu = host->engine().FindObjectOfType<MainMenu>();
  ASSERT_TRUE(menu);
  menu->StartGame(false);
  ASSERT_TRUE(RunUntil([] { return GameManager::instance && GameManager::instance->gameplayState == GameplayState::OnGoing; }, 30));
  const std::pair<int, MissionLevelTypes> opens[] = {{13, MissionLevelTypes::Factory}, {30, MissionLevelTypes::Prison},
                                                     {42, MissionLevelTypes::Snow},    {52, MissionLevelTypes::Castle},
                                                     {62, MissionLevelTypes::Ancient}, {67, MissionLevelTypes::Arab},
                                                     {72, MissionLevelTypes::Industrial}, {77, MissionLevelTypes::Christmas}};
  std::vector<Color> skies;
  for (const auto& [level, area] : opens) {
    host->game().gameData.SetCurrentLevel(level);
    ASSERT_TRUE(GameManager::instance->NewAreaUnlockedShow());
    RunUntil([] { return false; }, 1.5);  // the panel's entrance
    Draw();
    if (area == MissionLevelTypes::Prison) target->SavePng("game-new-area");
    Rect picture = GameManager::instance->JungleImg->rectTransform()->screenRect();
    // Screen rectangles run up from the bottom: the sky is the picture's top band.
    Rect sky{picture.x + picture.width * 0.3f, picture.y + picture.height * 0.75f, picture.width * 0.2f,
             picture.height * 0.2f};
    Color seen = target->Mean(sky);
    Color want = Content().Area(area).look->skyTop;
    SCOPED_TRACE(ToString(area));
    EXPECT_NEAR(seen.r, want.r * 255, 12);
    EXPECT_NEAR(seen.g, want.g * 255, 12);
    EXPECT_NEAR(seen.b, want.b * 255, 12);
    for (const Color& other : skies)
      EXPECT_GT(std::fabs(other.r - seen.r) + std::fabs(other.g - seen.g) + std::fabs(other.b - seen.b), 20);
    skies.push_back(seen);
  }
}

TEST_F(GameScreens, AFullScreenAdTheGameShowsCoversTheWholeScreen) {
  ASSERT_TRUE(RunUntil([&] { return Scene() == int(SceneNames::MainMenu); }, 60));
  MainMenu* menu = host->engine().FindObjectOfType<MainMenu>();
  ASSERT_TRUE(menu);
  menu->StartGame(false);
  ASSERT_TRUE(RunUntil([] { return GameManager::instance && GameManager::instance->gameplayState == GameplayState::OnGoing; }, 30));
  ASSERT_TRUE(RunUntil([] { return LevelAds::CanShowInterstitial(); }, 60)) << "no interstitial loaded";
  auto* ads = host->engine().Service<sdk::AdNetworks>();
  ASSERT_TRUE(ads);
  // A colour neither the game's interface nor the ad uses: what still shows it is uncovered.
  const Color magenta{1, 0, 1, 1};
  Draw(magenta);
  const Rect all{0, 0, float(kW), float(kH)};
  ASSERT_GT(target->Ink(all, magenta, 30), 0) << "the level's interface is drawn";
  ASSERT_LT(target->Ink(all, magenta, 30), kW * kH / 2) << "the level leaves most of the 3D frame free";

  LevelAds::ShowIntersitial("OnHomeButton");
  ASSERT_TRUE(RunUntil([&] { return ads->screens().fullScreen; }, 10)) << "the ad never came on screen";
  RunUntil([] { return false; }, 0.5);
  Draw(magenta);
  target->SavePng("game-fullscreen-ad");
  EXPECT_EQ(target->Ink(all, magenta, 30), kW * kH) << "the ad leaves part of the game showing";
  EXPECT_TRUE(host->engine().isPaused()) << "the game waits behind its ad";
}

}  // namespace
