// The layout runs only on frames when something it reads changed. Each case plays the same
// steps in two games: one as it is, one forced to lay out on every frame (as the interface
// used to); after every frame both must hold the same rectangles, canvases and order.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITweens.h"
#include "tests/support/Harness.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testing_support::Harness;

// A main canvas with a panel (a badge pinned to its top-right corner, a label), a bar
// stretched along the bottom and a grid of seven items; a popup canvas sorted above it; and
// a rectangle outside every canvas.
struct Ui {
  Harness h;
  ui::Canvas* canvas = nullptr;
  ui::Canvas* popup = nullptr;
  ui::RectTransform *panel = nullptr, *badge = nullptr, *bar = nullptr, *list = nullptr, *loose = nullptr;
  ui::Text* label = nullptr;
  ui::Image* dim = nullptr;
  ui::GridLayoutGroup* grid = nullptr;
  std::vector<ui::RectTransform*> items;

  Ui() {
    engine::Engine& e = h.engine();
    canvas = &ui::CreateCanvas(e, "Canvas");
    panel = &ui::CreateRect(e, "Panel", canvas->gameObject(), {100, 0}, {800, 600});
    badge = &ui::CreateRect(e, "Badge", panel->gameObject(), {-20, -20}, {200, 100});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    label = &ui::CreateText(e, "Label", panel->gameObject(), "PLAY", {0, -200});
    bar = &ui::CreateRect(e, "Bar", canvas->gameObject(), {0, 10}, {-40, 100});
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    list = &ui::CreateRect(e, "List", canvas->gameObject(), {-900, 500}, {400, 600});
    list->SetPivot({0, 1});
    grid = &list->gameObject().AddComponent<ui::GridLayoutGroup>();
    grid->cellSize = {100, 80};
    grid->spacing = {10, 10};
    grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    for (int i = 0; i < 7; ++i) items.push_back(&ui::CreateRect(e, "Item" + std::to_string(i), list->gameObject()));
    popup = &ui::CreateCanvas(e, "Popup", 5);
    dim = &ui::CreateImage(e, "Dim", popup->gameObject(), {0, 0}, {0, 0});
    dim->GetComponent<ui::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    engine::GameObject& world = e.CreateGameObject("World");
    loose = &ui::CreateRect(e, "Loose", world, {5, 5}, {50, 50});
    h.RunFrames(2);
  }

  // Everything a layout pass writes or orders, in creation order.
  std::string State() {
    std::vector<ui::RectTransform*> rects;
    h.engine().FindObjectsOfType(rects, true);
    std::ostringstream s;
    s.precision(9);
    auto v2 = [&](Vector2 v) { s << v.x << ',' << v.y << ' '; };
    for (ui::RectTransform* r : rects) {
      Vector3 p = r->transform().localPosition(), k = r->transform().localScale();
      s << r->gameObject().name << (r->gameObject().activeInHierarchy() ? " on " : " off ") << p.x << ',' << p.y
        << ',' << p.z << " x" << k.x << ' ';
      v2(r->anchoredPosition());
      v2(r->sizeDelta());
      v2(r->anchorMin());
      v2(r->anchorMax());
      v2(r->pivot());
      s << '\n';
    }
    for (ui::Canvas* c : h.uiSystem().canvasesTopFirst()) s << c->gameObject().name << ' ';
    return s.str();
  }
};

struct PassCase {
  const char* name;
  std::vector<std::function<void(Ui&)>> steps;  // one frame each
  bool laysOut;                                 // the first step's frame lays something out
};

// Passes, and rectangles brought up to date alone.
uint64_t Work(Ui& u) { return u.h.uiSystem().layoutPasses() + u.h.uiSystem().movesTakenIn(); }

class LayoutPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(LayoutPasses, RunWhenSomethingChangedAndMatchLayingOutEveryFrame) {
  const PassCase& c = GetParam();
  Ui lazy, eager;
  ASSERT_EQ(lazy.State(), eager.State());
  uint64_t before = Work(lazy);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    c.steps[i](lazy);
    c.steps[i](eager);
    eager.h.uiSystem().MarkLayoutDirty();
    lazy.h.RunFrames(1);
    eager.h.RunFrames(1);
    ASSERT_EQ(lazy.State(), eager.State());
    if (i == 0) {
      EXPECT_EQ(Work(lazy) > before, c.laysOut);
    }
  }
  if (!c.laysOut) {
    EXPECT_EQ(Work(lazy), before);
  }
  // Once the change is laid out the interface is idle again, and stays equal.
  for (int f = 0; f < 3; ++f) {
    eager.h.uiSystem().MarkLayoutDirty();
    lazy.h.RunFrames(1);
    eager.h.RunFrames(1);
    ASSERT_EQ(lazy.State(), eager.State()) << "frame " << f << " after the steps";
  }
  uint64_t settled = Work(lazy);
  lazy.h.RunFrames(5);
  EXPECT_EQ(Work(lazy), settled);
}

using S = std::function<void(Ui&)>;

INSTANTIATE_TEST_SUITE_P(
    Ui, LayoutPasses,
    ::testing::Values(
        // Frames that change nothing the layout reads run no pass.
        PassCase{"Idle", {[](Ui&) {}, [](Ui&) {}, [](Ui&) {}}, false},
        PassCase{"FadeRunning", {[](Ui& u) { ui::FadeTo(*u.dim, 0, 0.05f); }, [](Ui&) {}, [](Ui&) {}, [](Ui&) {}}, false},
        PassCase{"SameValuesSetAgain",
                 {[](Ui& u) {
                   u.badge->SetSizeDelta({200, 100});
                   u.badge->SetAnchors({1, 1}, {1, 1});
                   u.panel->SetAnchoredPosition({100, 0});
                   u.label->SetText("PLAY");
                   u.grid->SetLayout();
                 }},
                 false},
        PassCase{"PanelScaledAndTurned",
                 {[](Ui& u) {
                   u.panel->SetLocalScale({2, 2, 1});
                   u.panel->SetLocalEulerAngles({0, 0, 30});
                 }},
                 false},
        PassCase{"RectOutsideEveryCanvasMoved", {[](Ui& u) { u.loose->transform().SetLocalPosition({40, 40, 0}); }}, false},
        // A rectangle's own values.
        PassCase{"ParentResized", {[](Ui& u) { u.panel->SetSizeDelta({1000, 700}); }}, true},
        PassCase{"AnchorsChanged", {[](Ui& u) { u.badge->SetAnchors({0, 0}, {0.5f, 0}); }}, true},
        PassCase{"PivotOfTheParentChanged", {[](Ui& u) { u.panel->SetPivot({0, 0}); }}, true},
        // Nothing depends on where a rectangle sits, so its own setter places it.
        PassCase{"AnchoredPositionSet", {[](Ui& u) { u.badge->SetAnchoredPosition({-50, -60}); }}, false},
        PassCase{"AnchoredPositionTweened",
                 {[](Ui& u) { ui::AnchorMoveTo(*u.panel, {-200, 100}, 0.05f); }, [](Ui&) {}, [](Ui&) {}, [](Ui&) {}},
                 false},
        PassCase{"SizeTweened", {[](Ui& u) { ui::SizeTo(*u.panel, {600, 400}, 0.05f); }, [](Ui&) {}, [](Ui&) {}, [](Ui&) {}}, true},
        // Direct moves of a Transform: taken in against the rectangle as it was when moved.
        PassCase{"MovedThenParentResizedNextFrame",
                 {[](Ui& u) { u.badge->transform().SetLocalPosition({0, 0, 0}); },
                  [](Ui& u) { u.panel->SetSizeDelta({1000, 700}); }},
                 true},
        PassCase{"MovedAndParentResizedInOneFrame",
                 {[](Ui& u) {
                   u.badge->transform().SetPosition({300, 300, 0});
                   u.panel->SetSizeDelta({1000, 700});
                 }},
                 true},
        PassCase{"MovedThenScreenResizedNextFrame",
                 {[](Ui& u) { u.bar->transform().SetLocalPosition({0, 0, 0}); },
                  [](Ui& u) { u.h.engine().screen().SetSize(2400, 1080); }},
                 true},
        PassCase{"GridChildMovedGoesBackToItsCell", {[](Ui& u) { u.items[2]->transform().SetPosition({5, 5, 0}); }}, true},
        PassCase{"GridChildPositionSetGoesBack", {[](Ui& u) { u.items[4]->SetAnchoredPosition({0, 0}); }}, true},
        // Layout groups: fields without setters, the order and the set of children.
        PassCase{"GridCellSizeChanged", {[](Ui& u) { u.grid->cellSize = {120, 90}; }}, true},
        PassCase{"GridColumnsChanged", {[](Ui& u) { u.grid->constraintCount = 2; }}, true},
        PassCase{"GridPaddingChanged", {[](Ui& u) { u.grid->padding.top = 25; }}, true},
        PassCase{"GridChildrenReordered", {[](Ui& u) { u.items[5]->transform().SetSiblingIndex(0); }}, true},
        PassCase{"GridChildHiddenThenShown",
                 {[](Ui& u) { u.items[1]->gameObject().SetActive(false); },
                  [](Ui& u) { u.items[1]->gameObject().SetActive(true); }},
                 true},
        PassCase{"GridSwitchedOffThenOn",
                 {[](Ui& u) { u.grid->SetEnabled(false); }, [](Ui& u) { u.grid->cellSize = {50, 50}; },
                  [](Ui& u) { u.grid->SetEnabled(true); }},
                 true},
        PassCase{"ChildrenAdded",
                 {[](Ui& u) {
                   ui::CreateRect(u.h.engine(), "Item7", u.list->gameObject());
                   ui::CreateRect(u.h.engine(), "Extra", u.badge->gameObject(), {0, 0}, {0, 0}).SetAnchors({0, 0}, {1, 1});
                 }},
                 true},
        PassCase{"ChildDestroyed", {[](Ui& u) { u.h.engine().Destroy(&u.items[3]->gameObject()); }}, true},
        // The hierarchy.
        PassCase{"Reparented", {[](Ui& u) { u.badge->transform().SetParent(&u.bar->transform(), false); }}, true},
        PassCase{"LooseRectBroughtUnderACanvas",
                 {[](Ui& u) { u.loose->transform().parent()->SetParent(&u.panel->transform(), false); }}, true},
        PassCase{"PanelHiddenMovedWhileHiddenShown",
                 {[](Ui& u) { u.panel->gameObject().SetActive(false); },
                  [](Ui& u) { u.badge->transform().SetLocalPosition({1, 2, 0}); },
                  [](Ui& u) { u.panel->gameObject().SetActive(true); }},
                 true},
        // The screen and the canvases.
        PassCase{"ScreenResized", {[](Ui& u) { u.h.engine().screen().SetSize(1280, 720); }}, true},
        PassCase{"ScreenWidened", {[](Ui& u) { u.h.engine().screen().SetSize(2400, 1080); }}, true},
        PassCase{"ScalerMatchChanged",
                 {[](Ui& u) { u.h.engine().screen().SetSize(2400, 1080); },
                  [](Ui& u) { u.canvas->GetComponent<ui::CanvasScaler>()->matchWidthOrHeight = 1; }},
                 true},
        PassCase{"ScalerSwitchedOff",
                 {[](Ui& u) { u.h.engine().screen().SetSize(1280, 720); },
                  [](Ui& u) { u.canvas->GetComponent<ui::CanvasScaler>()->SetEnabled(false); }},
                 true},
        PassCase{"SortingOrderChanged", {[](Ui& u) { u.popup->sortingOrder = -1; }}, true},
        PassCase{"CanvasMovedFromOutside", {[](Ui& u) { u.canvas->transform().SetPosition({0, 0, 0}); }}, true},
        PassCase{"CanvasSwitchedOffThenOn",
                 {[](Ui& u) { u.popup->SetEnabled(false); }, [](Ui& u) { u.popup->SetEnabled(true); }}, true},
        PassCase{"CanvasNestedUnderAnother",
                 {[](Ui& u) { u.popup->transform().SetParent(&u.panel->transform(), false); }}, true},
        // A text.
        PassCase{"TextChanged", {[](Ui& u) { u.label->SetText("<color=red>GO</color>"); }}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayoutPass, ATransformMovedDirectlyIsTakenInWithoutAPass) {
  Ui u;
  uint64_t passes = u.h.uiSystem().layoutPasses();
  u.badge->transform().SetLocalPosition({300, 200, 0});
  u.bar->transform().SetPosition({960, 300, 0});
  u.h.RunFrames(1);
  EXPECT_EQ(u.h.uiSystem().layoutPasses(), passes);
  EXPECT_EQ(u.h.uiSystem().movesTakenIn(), 2u);
  // The badge's anchor point is the panel's top-right corner, (400, 300) from its centre.
  EXPECT_EQ(u.badge->anchoredPosition(), (Vector2{-100, -100}));
  u.panel->SetSizeDelta({1000, 800});  // measured from the new corner, the badge keeps its offset
  u.h.RunFrames(1);
  EXPECT_EQ(u.badge->transform().localPosition(), (Vector3{400, 300, 0}));
}

TEST(LayoutPass, APressLaysOutAChangeMadeThisFrameBeforeHitTesting) {
  Ui u;
  uint64_t before = u.h.uiSystem().layoutPasses();
  u.h.uiSystem().Layout();
  EXPECT_EQ(u.h.uiSystem().layoutPasses(), before);  // nothing changed since the frame's pass
  u.panel->SetSizeDelta({1200, 900});
  u.h.uiSystem().Layout();
  EXPECT_EQ(u.h.uiSystem().layoutPasses(), before + 1);
  // The badge sits at the panel's new top-right corner at once: 960 + 100 + 600 - 20.
  EXPECT_FLOAT_EQ(u.badge->transform().position().x, 1640);
}

}  // namespace
