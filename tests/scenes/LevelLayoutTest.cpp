// The Controller scene's screens stand where layout/level.json puts them, with its labels and
// sizes: a designer moves a button or renames it without a build. A layout that lacks an
// element stops the build with the file and the element named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "game/flow/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/level/ControllerScene.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::GameHarness;

namespace {

// A copy of the shipped content whose layout the test edits; removed with the fixture.
struct LayoutCopy : ::testing::Test {
  fs::path dir;
  json layout;
  void SetUp() override {
    dir = testing_support::FreshTestDir("archery-layout") / "content";
    fs::copy(GameHarness::ShippedContent().folder, dir, fs::copy_options::recursive);
    layout = json::parse(std::ifstream(dir / "layout/level.json"));
  }
  void TearDown() override { fs::remove_all(dir.parent_path()); }
  content::Content Saved() {
    std::ofstream(dir / "layout/level.json") << layout.dump(1);
    content::Content c = GameHarness::ShippedContent();
    c.folder = dir.string();
    return c;
  }
};

engine::Vector2 PositionOf(engine::GameObject& go) { return go.GetComponent<ui::RectTransform>()->anchoredPosition(); }
engine::Vector2 SizeOf(engine::GameObject& go) { return go.GetComponent<ui::RectTransform>()->sizeDelta(); }

TEST_F(LayoutCopy, ScreensTakeTheirPlacesSizesAndLabelsFromTheLayout) {
  layout["elements"]["BtnWinNext"] = {{"position", {-420, -380}}, {"label", "ONWARD"}, {"size", {360, 100}}};
  layout["elements"]["YouDiedTextObj"]["label"] = "FALLEN";
  layout["elements"]["JungleImg"]["size"] = {640, 360};
  layout["elements"]["PauseBtn"]["position"] = {860, 440};
  GameHarness h(Saved());
  scenes::ControllerSceneHandles out = scenes::BuildControllerScene(h.engine(), &h.game());
  auto& ui = out.gameManager->AllGameplayUiRefrences;

  engine::GameObject& next = ui.BtnWinNext->gameObject();
  EXPECT_EQ(PositionOf(next).x, -420);
  EXPECT_EQ(PositionOf(next).y, -380);
  EXPECT_EQ(SizeOf(next).x, 360);
  ASSERT_NE(next.transform().Find("BtnWinNextLabel"), nullptr);
  EXPECT_EQ(next.transform().Find("BtnWinNextLabel")->gameObject().GetComponent<ui::Text>()->text(), "ONWARD");
  EXPECT_EQ(ui.YouDiedTextObj->GetComponent<ui::Text>()->text(), "FALLEN");
  EXPECT_EQ(SizeOf(out.gameManager->JungleImg->gameObject()).x, 640);
  EXPECT_EQ(SizeOf(out.gameManager->JungleImg->gameObject()).y, 360);
  EXPECT_EQ(PositionOf(ui.PauseBtn->gameObject()).y, 440);
  // What the layout leaves alone stays where the shipped layout has it.
  EXPECT_EQ(PositionOf(ui.BtnWinClaimNext->gameObject()).x, 250);
  EXPECT_EQ(SizeOf(ui.BtnWinClaimNext->gameObject()).x, 300);
}

TEST_F(LayoutCopy, ALayoutWithoutAnElementStopsTheBuildNamingTheFileAndTheElement) {
  layout["elements"].erase("BtnLoseRevive_free");
  GameHarness h(Saved());
  try {
    scenes::BuildControllerScene(h.engine(), &h.game());
    FAIL() << "the Controller scene was built without its lose screen's free revive button";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("layout/level.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("elements.BtnLoseRevive_free"), std::string::npos) << e.what();
  }
}

}  // namespace
