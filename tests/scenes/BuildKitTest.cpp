// The building kit the scene builders share: the objects it makes carry the names and
// parents that tests, tools and the bot find them by, and an animator whose controller is not
// in its library is refused with the name instead of standing still.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "scenes/kit/BuildKit.h"
#include "tests/support/Harness.h"

namespace kit = scenes::kit;

namespace {

// The smallest library that serves both animator tests: Door is its one controller, so asking for
// Gate is sure to miss.
constexpr const char* kLibrary = R"json({
  "clips": [ { "name": "Idle", "length": 1.0, "loop": true } ],
  "controllers": [ { "name": "Door", "layers": [ { "name": "Base Layer", "states": [ { "name": "Shut", "clip": "Idle" } ] } ] } ]
})json";

// Gives each test a fresh engine and library. A failed ASSERT in SetUp makes gtest skip the test
// body, so no test runs on a library that did not load.
struct KitFixture : ::testing::Test {
  testing_support::Harness h;
  anim::AnimationLibrary library;
  void SetUp() override { ASSERT_TRUE(library.LoadText(kLibrary, "door.json").ok); }
};

TEST_F(KitFixture, AnimatorRunsTheNamedControllerOfTheLibrary) {
  engine::GameObject& door = kit::Node(h.engine(), "Door", nullptr);
  anim::Animator& a = kit::Animator(door, library, "Door");
  // Compares pointers: the animator must use the library's own controller object, not a copy.
  EXPECT_EQ(a.runtimeAnimatorController(), library.controller("Door"));
  EXPECT_EQ(door.GetComponent<anim::Animator>(), &a);
}

TEST_F(KitFixture, AnimatorWithoutItsControllerIsRefusedNamingObjectAndController) {
  engine::GameObject& gate = kit::Node(h.engine(), "Gate", nullptr);
  // Caught by hand because EXPECT_THROW would not let the message be examined.
  try {
    kit::Animator(gate, library, "Gate");
    FAIL() << "an animator without its controller was made";
  } catch (const std::runtime_error& e) {
    // Object and controller are both called Gate, so two spellings are searched for: the name in
    // quotes, and the name followed by a colon.
    EXPECT_NE(std::string(e.what()).find("'Gate'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Gate:"), std::string::npos) << e.what();
  }
  // The refusal must leave no half-made Animator behind on the object.
  EXPECT_EQ(gate.GetComponent<anim::Animator>(), nullptr);
}

TEST_F(KitFixture, ButtonCarriesItsLabelAsANamedChild) {
  engine::GameObject& canvas = ui::CreateCanvas(h.engine(), "Canvas").gameObject();
  ui::Button& b = kit::Button(h.engine(), "BtnGo", canvas, {120, -40}, "GO");
  // The label's name is the button's name plus "Label", so BtnGo gives BtnGoLabel.
  engine::Transform* label = b.transform().Find("BtnGoLabel");
  ASSERT_NE(label, nullptr);
  ASSERT_NE(label->gameObject().GetComponent<ui::Text>(), nullptr);
  EXPECT_EQ(label->gameObject().GetComponent<ui::Text>()->text(), "GO");
  auto* rect = b.gameObject().GetComponent<ui::RectTransform>();
  ASSERT_NE(rect, nullptr);
  // Exact comparison is fine here, since 120 and -40 have exact float values.
  EXPECT_EQ(rect->anchoredPosition().x, 120);
  EXPECT_EQ(rect->anchoredPosition().y, -40);
  EXPECT_EQ(rect->sizeDelta().x, kit::kButtonSize.x);
}

}  // namespace
