/*
 * Drives the interface through a test harness, by simulated touches or by direct calls, and checks
 * clicks, hit testing, layout, widgets and text parsing. Expected positions are screen pixels with
 * y pointing up, on a 1920 x 1080 screen centred at (960, 540) unless a test resizes it.
 * Rectangles are placed by a layout pass, so tests run a frame or call Layout() between a change
 * and reading screen positions. Chained touch gestures take effect when Play() or a frame runs,
 * while Tap() needs no further call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"
#include "tests/support/Harness.h"

namespace {

using engine::Vector2;
using testing_support::Harness;

// Compares to a hundredth of a pixel, because anchors and canvas scaling leave small rounding
// errors.
void ExpectRect(engine::Rect a, engine::Rect b) {
  EXPECT_NEAR(a.x, b.x, 1e-2);
  EXPECT_NEAR(a.y, b.y, 1e-2);
  EXPECT_NEAR(a.width, b.width, 1e-2);
  EXPECT_NEAR(a.height, b.height, 1e-2);
}

// A menu: a canvas with a panel holding the play button, as the screens build them.
struct Menu : ::testing::Test {
  // The pointers below refer to objects created through this harness's engine. Each test gets a
  // fresh fixture, so no clicks or listeners carry over.
  Harness h;
  ui::Canvas* canvas = nullptr;
  ui::RectTransform* panel = nullptr;
  ui::Button* play = nullptr;
  int clicks = 0;
  // Kept so that a case can remove the counting listener again.
  ui::ListenerId listener = 0;

  void SetUp() override {
    auto& e = h.engine();
    canvas = &ui::CreateCanvas(e, "Canvas");
    panel = &ui::CreateRect(e, "Panel", canvas->gameObject(), {0, 0}, {800, 600});
    play = &ui::CreateButton(e, "PlayButton", panel->gameObject(), {200, -100}, {200, 80});
    listener = play->onClick.AddListener([this] { ++clicks; });
    // One frame lays the menu out. The button's centre is then at (960 + 200, 540 - 100) = (1160,
    // 440), and it reaches 100 pixels to each side and 40 up and down.
    h.RunFrames(1);
  }
  Vector2 PlayCentre() { return play->GetComponent<ui::RectTransform>()->screenRect().center(); }
};

struct ClickCase {
  const char* name;
  std::function<void(Menu&)> arrange;
  int clicks;
  // The default reads clicks, so it must stay declared after it. A case gives its own value only
  // where the two differ: with the listener removed the button accepts the press, yet nothing is
  // counted.
  bool pressed = clicks == 1;  // the press reached an interactable button
};

// The test framework finds this overload by argument type and prints the case's name instead of
// its raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes through WithParamInterface because Menu already derives from
// ::testing::Test, and TestWithParam would bring in a second copy of that base.
class ButtonClicks : public Menu, public ::testing::WithParamInterface<ClickCase> {};

// Presses the button by name and then by a touch at its centre. Both routes must obey the same
// rules about hidden, disabled and grouped buttons.
TEST_P(ButtonClicks, ByNameAndByTouch) {
  GetParam().arrange(*this);
  h.RunFrames(1);
  bool pressed = h.PressButton("PlayButton");
  EXPECT_EQ(pressed, GetParam().pressed);
  EXPECT_EQ(clicks, GetParam().clicks);

  // Reset so that the touch is counted apart from the press by name.
  clicks = 0;
  h.touch().Tap({960 + 200, 540 - 100});
  EXPECT_EQ(clicks, GetParam().clicks);
  EXPECT_EQ(h.engine().errorCount(), 0);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonClicks,
    ::testing::Values(
        ClickCase{"Shown", [](Menu&) {}, 1},
        ClickCase{"HiddenParent", [](Menu& m) { m.panel->gameObject().SetActive(false); }, 0},
        ClickCase{"HiddenButton", [](Menu& m) { m.play->gameObject().SetActive(false); }, 0},
        ClickCase{"NotInteractable", [](Menu& m) { m.play->interactable = false; }, 0},
        ClickCase{"ButtonDisabled", [](Menu& m) { m.play->SetEnabled(false); }, 0},
        ClickCase{"GroupNotInteractable",
                  [](Menu& m) { m.panel->gameObject().AddComponent<ui::CanvasGroup>().interactable = false; }, 0},
        ClickCase{"GroupIgnoresTouches",
                  [](Menu& m) { m.panel->gameObject().AddComponent<ui::CanvasGroup>().blocksRaycasts = false; }, 0},
        ClickCase{"InnerGroupIgnoresParent",
                  [](Menu& m) {
                    // The panel's group alone would block the button; the button's own group cuts
                    // that inheritance, so the click goes through.
                    m.panel->gameObject().AddComponent<ui::CanvasGroup>().interactable = false;
                    m.play->gameObject().AddComponent<ui::CanvasGroup>().ignoreParentGroups = true;
                  },
                  1},
        ClickCase{"ListenerRemoved", [](Menu& m) { m.play->onClick.RemoveListener(m.listener); }, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, AClickNeedsPressAndReleaseOverTheSameButton) {
  Vector2 c = PlayCentre();
  // 300 pixels to the right is well outside the button, whose edge is 100 from its centre.
  h.touch().Press(c).MoveTo(c + Vector2{300, 0}).Release();  // slid off before lifting
  h.touch().Play();
  h.touch().Press(c + Vector2{300, 0}).MoveTo(c).Release();  // slid on
  h.touch().Play();
  EXPECT_EQ(clicks, 0);
  // The finger ends 20 across and 5 up from the centre, still inside the button, so small movement
  // does not cancel a click.
  h.touch().Press(c).Drag({20, 5}, 3).Release();  // wobbling inside still clicks
  h.touch().Play();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Menu, PressOnAButtonIsNotAShot) {
  // A touch that lands on a button must not also count as the fire button. The second press, at
  // (100, 100), lies outside the panel, which starts at x = 560, and so does fire.
  h.touch().Press(PlayCentre());
  h.RunFrames(1);
  EXPECT_FALSE(h.input().GetButtonDown("Fire1"));
  h.touch().Release().Press({100, 100});
  h.touch().Play();
  EXPECT_TRUE(h.input().GetButtonDown("Fire1"));
}

TEST_F(Menu, PressButtonFindsActiveObjectsOnly) {
  // Both failures return false instead of throwing: one name matches no object, the other an
  // active object without a button.
  EXPECT_FALSE(h.PressButton("NoSuchButton"));
  EXPECT_FALSE(h.PressButton("Panel"));  // no button on it
  EXPECT_TRUE(h.LogContains("no active object"));
  // A hidden twin of the same name does not hide the active one.
  auto& twin = ui::CreateButton(h.engine(), "PlayButton", canvas->gameObject());
  // Counted separately, so a press sent to the hidden twin shows up here.
  int twinClicks = 0;
  twin.onClick.AddListener([&] { ++twinClicks; });
  twin.gameObject().SetActive(false);
  EXPECT_TRUE(h.PressButton("PlayButton"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(twinClicks, 0);
}

TEST_F(Menu, AListenerThatThrowsIsReportedAndTheOthersRun) {
  // This listener sits between two that count. Both must still run, giving 2 clicks, and the
  // exception becomes one logged error instead of leaving PressButton.
  play->onClick.AddListener([] { throw std::runtime_error("boom"); });
  play->onClick.AddListener([this] { ++clicks; });
  EXPECT_TRUE(h.PressButton("PlayButton"));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(h.engine().errorCount(), 1);
}

// --- hit testing ---

TEST_F(Menu, HitTestPicksTheTopmostTarget) {
  auto& e = h.engine();
  Vector2 at{960 + 200, 540 - 100};  // the play button's centre
  auto& ui = h.uiSystem();
  // Lays out before each probe, because the steps below change the scene without running a frame.
  // It captures the point by reference, so assigning to it later moves the probe. A miss returns
  // null and reads as "none".
  auto hit = [&] {
    ui.Layout();
    auto* g = ui.Raycast(at);
    return g ? g->gameObject().name : std::string("none");
  };
  EXPECT_EQ(hit(), "PlayButton");

  auto& label = ui::CreateText(e, "Label", play->gameObject(), "PLAY");  // labels are not targets
  EXPECT_EQ(hit(), "PlayButton");
  label.raycastTarget = true;
  EXPECT_EQ(hit(), "Label");  // a child draws over its parent
  // Hidden so that the label cannot be the answer in the steps that follow.
  label.gameObject().SetActive(false);

  auto& cover = ui::CreateImage(e, "Cover", panel->gameObject(), {0, 0}, {800, 600});  // a later sibling
  EXPECT_EQ(hit(), "Cover");
  cover.raycastTarget = false;
  EXPECT_EQ(hit(), "PlayButton");
  cover.raycastTarget = true;
  // Disabling the component takes the image out of hit testing just as clearing raycastTarget
  // does.
  cover.SetEnabled(false);
  EXPECT_EQ(hit(), "PlayButton");
  cover.SetEnabled(true);

  // A canvas sorted higher wins even though it was made first... and one sorted lower loses.
  auto& popupCanvas = ui::CreateCanvas(e, "Popup", 5);
  auto& dim = ui::CreateImage(e, "Dim", popupCanvas.gameObject(), {0, 0}, {1920, 1080});
  EXPECT_EQ(hit(), "Dim");
  // The order is changed on a live canvas, and the next probe must already follow it. The cover is
  // enabled again by now, so it wins over the button.
  popupCanvas.sortingOrder = -1;
  EXPECT_EQ(hit(), "Cover");
  popupCanvas.sortingOrder = 5;
  // The popup is on top again, but its group lets touches pass to the canvas below.
  dim.gameObject().AddComponent<ui::CanvasGroup>().blocksRaycasts = false;
  EXPECT_EQ(hit(), "Cover");
  popupCanvas.gameObject().SetActive(false);
  cover.gameObject().SetActive(false);
  EXPECT_EQ(hit(), "PlayButton");
  // With the popup hidden, this corner is outside everything in the menu.
  at = {5, 5};
  EXPECT_EQ(hit(), "none");
}

TEST_F(Menu, RotatedAndFlattenedRectanglesStillHitTest) {
  auto* rt = play->GetComponent<ui::RectTransform>();
  rt->SetLocalEulerAngles({0, 0, 90});  // 200 x 80 becomes 80 wide, 200 tall
  // A zero scale makes the full 3D matrix impossible to invert, so the hit test has to manage
  // without its inverse.
  rt->SetLocalScale({1, 1, 0});          // a zero depth scale, as the map's nodes use
  h.uiSystem().Layout();
  // 90 above the centre is inside only because of the turn: half the height is now 100, where it
  // was 40. The next probe, 90 to the right, is outside for the same reason.
  EXPECT_NE(h.uiSystem().Raycast({1160, 440 + 90}), nullptr);
  EXPECT_EQ(h.uiSystem().Raycast({1160 + 90, 440}), nullptr);
}

// --- canvas scaling and layout ---

struct ScaleCase {
  int w, h;
  // 0 follows the width, 1 the height, and values between blend the two ratios.
  float match;
  float scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.w << "x" << c.h << " match " << c.match; }

class CanvasScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaling, ReferenceLayoutFitsTheScreen) {
  const ScaleCase& c = GetParam();
  Harness h;
  h.engine().screen().SetSize(c.w, c.h);
  // The canvas is created after the screen size is set, so its first layout already uses that
  // size.
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas", 0, c.match);
  // A 200 x 100 badge pinned 20 units in from the top-right corner.
  auto& badge = ui::CreateRect(h.engine(), "Badge", canvas.gameObject(), {-20, -20}, {200, 100});
  badge.SetAnchors({1, 1}, {1, 1});
  badge.SetPivot({1, 1});
  h.RunFrames(1);
  EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4);
  engine::Rect r = badge.screenRect();
  // The margin scales with the canvas: at 2400 x 1080 matched to the width, the right edge is at
  // 2400 - 20 * 1.25 = 2375.
  EXPECT_NEAR(r.x + r.width, c.w - 20 * c.scale, 1e-2);
  EXPECT_NEAR(r.y + r.height, c.h - 20 * c.scale, 1e-2);
  EXPECT_NEAR(r.width, 200 * c.scale, 1e-2);
  // The canvas size is in layout units, so multiplying by the scale must give back the screen
  // width.
  EXPECT_NEAR(canvas.size().x * c.scale, c.w, 1e-2);
}

// The ratios are taken against 1920 x 1080. The blend is geometric: at 2400 x 1080, 1.25 and 1
// with match 0.5 give sqrt(1.25), about 1.118, not the average 1.125.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(ScaleCase{1920, 1080, 0.5f, 1}, ScaleCase{3840, 2160, 0.5f, 2},
                                           ScaleCase{1280, 720, 0, 2.0f / 3}, ScaleCase{2400, 1080, 0, 1.25f},
                                           ScaleCase{2400, 1080, 1, 1}, ScaleCase{2400, 1080, 0.5f, std::sqrt(1.25f)}),
                         [](const auto& info) {
                           const ScaleCase& c = info.param;
                           // The match is multiplied by 10 because a dot is not allowed in a test
                           // name; 0.5 becomes 5.
                           return std::to_string(c.w) + "x" + std::to_string(c.h) + "_match" + std::to_string(int(c.match * 10));
                         });

TEST(Layout, StretchedChildrenFollowAScreenChange) {
  Harness h;
  // Matching the height keeps the scale at 1 when only the width grows, so units equal pixels in
  // both checks.
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas", 0, 1);
  auto& bar = ui::CreateRect(h.engine(), "Bar", canvas.gameObject(), {0, 0}, {-40, 100});
  bar.SetAnchors({0, 0}, {1, 0});  // full width minus 20 a side, along the bottom
  bar.SetPivot({0.5f, 0});
  bar.SetAnchoredPosition({0, 10});
  h.RunFrames(1);
  // On a stretched axis the size is added to the anchored span: 1920 - 40 = 1880 here, and 2400 -
  // 40 = 2360 after the resize.
  ExpectRect(bar.screenRect(), {20, 10, 1880, 100});
  h.engine().screen().SetSize(2400, 1080);
  h.RunFrames(1);
  ExpectRect(bar.screenRect(), {20, 10, 2360, 100});
  EXPECT_EQ(bar.anchoredPosition(), (Vector2{0, 10}));
}

TEST(Layout, MovingTheTransformMovesTheAnchoredPosition) {
  Harness h;
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
  auto& node = ui::CreateRect(h.engine(), "Node", canvas.gameObject(), {100, 50});
  h.RunFrames(1);
  EXPECT_EQ(node.transform().position(), (engine::Vector3{1060, 590, 0}));
  node.transform().SetPosition({960, 540, 0});
  // Read before any frame runs, so the anchored position must reflect the move at once. The frame
  // after it must then keep the new place and not restore the old one.
  EXPECT_EQ(node.anchoredPosition(), (Vector2{0, 0}));
  h.RunFrames(1);
  EXPECT_EQ(node.transform().position(), (engine::Vector3{960, 540, 0}));
}

TEST(Layout, GridPlacesActiveChildrenInRows) {
  Harness h;
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
  auto& content = ui::CreateRect(h.engine(), "Content", canvas.gameObject(), {0, 0}, {500, 800});
  // With the pivot in the top-left corner, the content hangs down and right from its position.
  content.SetPivot({0, 1});
  auto& grid = content.gameObject().AddComponent<ui::GridLayoutGroup>();
  grid.cellSize = {200, 150};
  grid.spacing = {20, 30};
  grid.padding = {10, 10, 5, 5};
  grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 2;
  std::vector<ui::RectTransform*> items;
  for (int i = 0; i < 5; ++i)
    items.push_back(&ui::CreateRect(h.engine(), "Item" + std::to_string(i), content.gameObject()));
  items[1]->gameObject().SetActive(false);  // skipped: the others close up
  h.RunFrames(1);
  // Top-left corners relative to the content's top-left corner.
  const std::vector<Vector2> corners = {{10, -5}, {0, 0}, {230, -5}, {10, -185}, {230, -185}};
  // Item 1 is inactive, so its entry in corners is only a filler. Item 2 takes the second column
  // at 10 + 200 + 20 = 230, and item 3 starts the second row at -(5 + 150 + 30) = -185.
  for (int i : {0, 2, 3, 4}) {
    SCOPED_TRACE(i);
    // The items were created without a size; the grid gives them its cell size.
    EXPECT_EQ(items[size_t(i)]->sizeDelta(), (Vector2{200, 150}));
    engine::Rect r = items[size_t(i)]->screenRect();
    engine::Rect c = content.screenRect();
    EXPECT_NEAR(r.x - c.x, corners[size_t(i)].x, 1e-3);
    EXPECT_NEAR(r.y + r.height - (c.y + c.height), corners[size_t(i)].y, 1e-3);
  }
  // Four active items in two columns make two rows: 10 + 10 + 2 * 200 + 20 = 440 wide and 5 + 5 +
  // 2 * 150 + 30 = 340 high.
  EXPECT_EQ(grid.PreferredSize(), (Vector2{440, 340}));
}

TEST(Layout, SafeAreaAnchorsToTheNotchFreeRectangle) {
  Harness h;
  h.engine().screen().safeArea = {80, 0, 1760, 1040};
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
  h.engine().BeginConstruction();
  // With no size or offset of its own, the rectangle is exactly what its anchors span.
  auto& area = ui::CreateRect(h.engine(), "Safe", canvas.gameObject(), {0, 0}, {0, 0});
  area.gameObject().AddComponent<ui::SafeArea>();
  h.engine().EndConstruction();
  h.RunFrames(1);
  EXPECT_NEAR(area.anchorMin().x, 80.0f / 1920, 1e-6);
  // The right edge is 80 + 1760 = 1840, expressed as a fraction of the screen width.
  EXPECT_NEAR(area.anchorMax().x, 1840.0f / 1920, 1e-6);
  EXPECT_NEAR(area.anchorMax().y, 1040.0f / 1080, 1e-6);
  ExpectRect(area.screenRect(), {80, 0, 1760, 1040});
}

// --- widgets ---

TEST(SliderValue, ChangesNotifyOnceAndOnlyWhenTheValueMoves) {
  Harness h;
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
  auto& s = ui::CreateRect(h.engine(), "Volume", canvas.gameObject(), {0, 0}, {400, 40}).gameObject().AddComponent<ui::Slider>();
  std::vector<float> seen;
  s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s.SetValue(0.5f);
  s.SetValue(0.5f);              // same value: nothing
  s.SetValueWithoutNotify(0.7f);  // silent
  s.SetValue(0.7f);              // already there: nothing
  s.SetValue(3);                 // limited to 1
  s.SetValue(2);                 // still 1: nothing
  s.SetMaxValue(10);
  s.SetWholeNumbers(true);
  s.SetValue(4.4f);              // rounds to 4
  s.SetValue(3.6f);              // also 4: nothing
  s.SetMinValue(5);              // pushes the value up to 5
  // Limiting and rounding come before the comparison with the old value, so only four calls
  // notify. Raising the minimum is one of them, since it moves the value from 4 to 5.
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 4, 5}));
  EXPECT_FLOAT_EQ(s.value(), 5);
}

TEST(SliderValue, AFingerDragsTheValue) {
  Harness h;
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
  auto& rt = ui::CreateRect(h.engine(), "Volume", canvas.gameObject(), {0, 0}, {400, 40});
  // Gives the slider a graphic for the touch to land on.
  rt.gameObject().AddComponent<ui::Image>();
  auto& s = rt.gameObject().AddComponent<ui::Slider>();
  auto& fill = ui::CreateRect(h.engine(), "Fill", rt.gameObject());
  s.fillRect = &fill;
  int changes = 0;
  s.onValueChanged.AddListener([&](float) { ++changes; });
  h.RunFrames(1);
  // The slider spans x from 760 to 1160, so 860 is (860 - 760) / 400 = 0.25 and the drag ends at
  // 0.75. The press and the two moves each change the value, which makes three notifications.
  h.touch().Press({860, 540}).Drag({200, 0}, 2).Release();  // from a quarter to three quarters
  h.touch().Play();
  EXPECT_NEAR(s.value(), 0.75f, 1e-5);
  EXPECT_EQ(changes, 3);
  EXPECT_NEAR(fill.anchorMax().x, 0.75f, 1e-5);
  // A touch that began on the slider must not produce a fire release either.
  EXPECT_FALSE(h.input().GetButtonUp("Fire1"));
}

TEST(InputFieldEdit, SubmitThenEndEdit) {
  Harness h;
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
  auto& f = ui::CreateImage(h.engine(), "Name", canvas.gameObject(), {0, 0}, {300, 50}).gameObject().AddComponent<ui::InputField>();
  f.characterLimit = 5;
  std::vector<std::string> log;
  f.onSubmit.AddListener([&](const std::string& s) { log.push_back("submit " + s); });
  f.onEndEdit.AddListener([&](const std::string& s) { log.push_back("end " + s); });
  f.Type("ignored");  // not focused
  h.touch().Tap({960, 540});
  ASSERT_TRUE(f.isFocused());
  // The limit of 5 cuts this to "Robin". Submitting reports the text first and then ends the edit,
  // so a second Submit() finds nothing to do.
  f.Type("Robin Hood");
  f.Submit();
  f.Submit();  // no longer editing
  EXPECT_EQ(log, (std::vector<std::string>{"submit Robin", "end Robin"}));
}

TEST(ScrollList, ADragScrollsTheContentAndIsNoClick) {
  Harness h;
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
  auto& view = ui::CreateImage(h.engine(), "View", canvas.gameObject(), {0, 0}, {600, 400});
  auto& content = ui::CreateRect(h.engine(), "Content", view.gameObject(), {0, 0}, {600, 1200});
  auto& scroll = view.gameObject().AddComponent<ui::ScrollRect>();
  scroll.content = &content;
  scroll.horizontal = false;
  auto& item = ui::CreateButton(h.engine(), "Item", content.gameObject(), {0, 0}, {500, 100});
  int clicks = 0;
  item.onClick.AddListener([&] { ++clicks; });
  h.RunFrames(1);
  // The item follows the finger, so the release is still over it; there is no click because the
  // gesture became a scroll. The 30 sideways is dropped as horizontal scrolling is off, and the
  // content is 800 taller than the view, which leaves room for the 120.
  h.touch().Press({960, 540}).Drag({30, 120}, 4).Release();
  h.touch().Play();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(content.anchoredPosition(), (Vector2{0, 120}));
  h.touch().Tap({960, 540 + 120});  // the item moved up with its list
  EXPECT_EQ(clicks, 1);
}

// --- images and texts ---

TEST(ImageData, FillIsLimitedAndNativeSizeComesFromTheTable) {
  Harness h;
  ui::SpriteTable table;
  table.Set("title_bg", {420, 96});
  h.engine().Provide<ui::SpriteTable>(&table);
  auto& canvas = ui::CreateCanvas(h.engine(), "Canvas");
  auto& img = ui::CreateImage(h.engine(), "Title", canvas.gameObject());
  // Stretched anchors make the width depend on the canvas. SetNativeSize must still end at 420 x
  // 96.
  img.GetComponent<ui::RectTransform>()->SetAnchors({0, 0}, {1, 0});
  img.SetFillAmount(1.5f);
  EXPECT_EQ(img.fillAmount(), 1);
  img.SetFillAmount(-0.5f);
  EXPECT_EQ(img.fillAmount(), 0);
  img.sprite = "title_bg";
  ASSERT_TRUE(img.SetNativeSize());
  EXPECT_EQ(img.GetComponent<ui::RectTransform>()->size(), (Vector2{420, 96}));
  img.sprite = "missing";
  // An unknown sprite returns false and logs the name in quotes.
  EXPECT_FALSE(img.SetNativeSize());
  EXPECT_TRUE(h.LogContains("\"missing\""));
}

struct RichCase {
  const char* text;
  const char* plain;
  std::vector<std::pair<std::string, std::string>> runs;  // text, colour ("" for the label's own)
};

TEST(RichText, ColourTagsBecomeRuns) {
  // Closing a nested tag returns to the outer colour, and an unclosed one lasts to the end. An
  // unknown colour or a stray closing tag stays in the text as written.
  const std::vector<RichCase> cases = {
      {"<color=cyan>TEST MODE</color>", "TEST MODE", {{"TEST MODE", "00FFFF"}}},
      {"LEVEL : 07", "LEVEL : 07", {{"LEVEL : 07", ""}}},
      {"x<color=#FF0000>2</color> coins", "x2 coins", {{"x", ""}, {"2", "FF0000"}, {" coins", ""}}},
      {"<color=#00FF0080>a<color=red>b</color>c</color>", "abc", {{"a", "00FF00"}, {"b", "FF0000"}, {"c", "00FF00"}}},
      {"<color=#FFFF00>open", "open", {{"open", "FFFF00"}}},
      {"<color=nope>x</color>", "<color=nope>x</color>", {{"<color=nope>x</color>", ""}}},
      {"a < b</color>", "a < b</color>", {{"a < b</color>", ""}}},
      {"<b>Bold</b> move", "Bold move", {{"Bold", ""}, {" move", ""}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ui::TextRun> runs;
    std::string plain;
    ui::Text::Parse(c.text, runs, plain);
    EXPECT_EQ(plain, c.plain);
    // This one must stop the test, because the loop below indexes both lists together.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].first);
      EXPECT_EQ(runs[i].hasColor ? runs[i].color.ToHtmlRGB() : "", c.runs[i].second);
    }
  }
  std::vector<ui::TextRun> runs;
  std::string plain;
  ui::Text::Parse("<color=#00FF0080>a</color>", runs, plain);
  // The table compares RGB only, so alpha is checked here: hexadecimal 80 is 128 of 255.
  EXPECT_NEAR(runs[0].color.a, 128 / 255.0f, 1e-6);
  ui::Text::Parse("<b>x</b>", runs, plain);
  // The same vector is passed again, so this also shows that Parse replaces earlier runs instead
  // of appending to them.
  EXPECT_TRUE(runs[0].bold);
}

}  // namespace
