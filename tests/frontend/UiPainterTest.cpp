// The user interface drawn for real (OpenGL under Xvfb) and looked at as a person would: a
// label's ink lies inside its rectangle and moves with its alignment, wraps inside its width,
// shows its colour tags; a radial fill shows its share of the picture; a scroll list shows
// nothing outside its viewport; a hidden canvas group draws nothing; canvases stack by their
// sort order; the painter leaves the GL state as it found it. Every picture is saved under
// the suite's artefact folder (build/<preset>/artifacts/frontend_tests/).

#include <gtest/gtest.h>

#include "tests/frontend/NeedDisplay.h"

// Checks the interface painter by its pixels: a test builds widgets on a canvas where one unit is
// one pixel, draws them over a known background colour and measures the ink that stands out from
// it. The Painted fixture holds the GL target and the painter in statics for the length of a
// suite, while the engine harness and the canvas are new for each test. Its Draw runs layout,
// clear, paint, read-back and save in that order, and the px() queries look at the last read-back.
// The parameterised suites derive from Painted to repeat one check over a table of cases. The
// shader test stands apart: it needs no target, because it hands the sources to an external
// compiler.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/frontend/UiBatch.h"
#include "platform/frontend/Shaders.h"
#include "platform/frontend/UiPainter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"
#include "tests/frontend/GlFixture.h"
#include "tests/support/Harness.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using frontend_test::GlTarget;

constexpr int kW = 1280, kH = 720;
// Ink is measured against this colour, so widgets must differ from it to count. In bytes it is
// about 31, 36, 46, which is neither black nor white; the shadow test relies on that to tell
// shadow, label and background apart.
const Color kBackground{0.12f, 0.14f, 0.18f, 1};

// One GL target and one painter for the whole suite: the glyph atlas is baked once.
class Painted : public ::testing::Test {
 protected:
  // Runs once for each suite built on this fixture, the parameterised ones included. When the
  // target fails, painter_ stays null, so SetUp has to check the target before a test gets to
  // draw.
  static void SetUpTestSuite() {
    target_ = new GlTarget(kW, kH);
    if (target_->ok()) painter_ = new frontend::UiPainter(frontend_test::FontFile());
  }
  // Frees in the reverse order of creation, since the painter was made while the target was in
  // place. Nulling the pointers matters because the next suite that derives from Painted shares
  // these statics; deleting a null painter is harmless.
  static void TearDownTestSuite() {
    delete painter_;
    painter_ = nullptr;
    delete target_;
    target_ = nullptr;
  }
  void SetUp() override {
    if (!target_->ok()) ARCHERY_NO_DISPLAY(target_->error());
    h = std::make_unique<testing_support::Harness>();
    // The screen gets the size of the target before the canvas exists, so layout and painter work
    // with the same 1280 by 720 pixels.
    h->engine().screen().SetSize(kW, kH);
    canvas = &ui::CreateCanvas(h->engine(), "Canvas");
    // One canvas unit is one pixel, so the tests speak in screen pixels.
    auto* scaler = canvas->GetComponent<ui::CanvasScaler>();
    // Constant pixel size with factor 1 is what lets At, Around and the pixel probes use the same
    // numbers as the widget sizes.
    scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 1;
  }
  // Dropping the harness ends the engine that the canvas belongs to; the raw canvas pointer
  // dangles until the next SetUp sets it again.
  void TearDown() override { h.reset(); }

  engine::GameObject& root() { return canvas->gameObject(); }
  // Draws the engine's interface over the background and reads it back.
  void Draw(const std::string& png) {
    // Layout comes first so that sizes, anchors and text set by the test just before are the ones
    // painted.
    h->uiSystem().Layout();
    target_->Clear(kBackground);
    painter_->Draw(h->engine(), kW, kH);
    // The pixel queries and the saved picture depend on this read-back; without it they would not
    // show what was just painted.
    target_->Read();
    target_->SavePng(png);
  }
  // A rectangle placed by its centre in screen pixels (the canvas centre is the screen's).
  static Vector2 At(float x, float y) { return {x - kW / 2.0f, y - kH / 2.0f}; }
  // The result is in screen pixels with y growing upwards, unlike At, which gives canvas positions
  // from the centre. Around(640, 360, 700, 160) is {290, 280, 700, 160}.
  static Rect Around(float cx, float cy, float w, float hgt) { return {cx - w / 2, cy - hgt / 2, w, hgt}; }
  // Leaves d pixels of slack on each side for soft edges: {490, 210, 300, 300} grown by 2 is {488,
  // 208, 304, 304}.
  static Rect Grow(const Rect& r, float d) { return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d}; }
  GlTarget& px() { return *target_; }
  // Ink of the whole screen outside `r`.
  int InkOutside(const Rect& r) {
    // Whole screen minus inside, so r must lie on the screen. A blank picture also gives 0, which
    // is why tests pair this with a check that something was drawn.
    return px().Ink({0, 0, float(kW), float(kH)}, kBackground) - px().Ink(r, kBackground);
  }

  static inline GlTarget* target_ = nullptr;
  static inline frontend::UiPainter* painter_ = nullptr;
  std::unique_ptr<testing_support::Harness> h;
  // Not owned: it points at an object of the engine in h and is valid only while h is.
  ui::Canvas* canvas = nullptr;
};

struct AlignCase {
  ui::TextAnchor anchor;
  float hx, vy;  // where the ink sits in the rectangle: 0 left/bottom, 0.5 middle, 1 right/top
  const char* name;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the type. A
// failure then shows the case's name instead of raw bytes.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

// Painted already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TextAlignment : public Painted, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, InkStaysInsideTheRectangleAndFollowsTheAlignment) {
  const AlignCase& c = GetParam();
  Rect box = Around(640, 360, 700, 160);
  ui::Text& t = ui::CreateText(h->engine(), "Label", root(), "Archery Hero", At(640, 360), {700, 160});
  t.fontSize = 40;
  t.color = Color::white();
  t.alignment = c.anchor;
  Draw(std::string("text-") + c.name);

  Rect ink = px().InkBounds(box, kBackground);
  // Stops here when nothing was drawn, because the position checks below mean nothing for empty
  // ink.
  ASSERT_GT(ink.width, 150) << "no text drawn";
  EXPECT_EQ(InkOutside(box), 0) << "text outside its rectangle";
  EXPECT_GT(ink.height, 20);
  EXPECT_LT(ink.height, 60) << "one line of 40 px type";
  // Compares like with like: the ink's left edge for hx 0, its right edge for 1, its middle
  // otherwise. For MiddleRight the box spans x 290 to 990, so the ink's right edge must lie within
  // 8 pixels of 990.
  float inkX = c.hx == 0 ? ink.x : c.hx == 1 ? ink.x + ink.width : ink.x + ink.width / 2;
  float boxX = box.x + box.width * c.hx;
  EXPECT_NEAR(inkX, boxX, 8) << "horizontal alignment";
  float inkY = c.vy == 0 ? ink.y : c.vy == 1 ? ink.y + ink.height : ink.y + ink.height / 2;
  float boxY = box.y + box.height * c.vy;
  EXPECT_NEAR(inkY, boxY, c.vy == 0.5f ? 10 : 14) << "vertical alignment (the line's ascent and descent are room)";
}

// Each case name serves as the test's suffix, which gtest wants unique and free of spaces and
// punctuation, and as the end of the picture's file name.
INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment,
                         ::testing::Values(AlignCase{ui::TextAnchor::UpperLeft, 0, 1, "UpperLeft"},
                                           AlignCase{ui::TextAnchor::UpperCenter, 0.5f, 1, "UpperCenter"},
                                           AlignCase{ui::TextAnchor::MiddleLeft, 0, 0.5f, "MiddleLeft"},
                                           AlignCase{ui::TextAnchor::MiddleCenter, 0.5f, 0.5f, "MiddleCenter"},
                                           AlignCase{ui::TextAnchor::MiddleRight, 1, 0.5f, "MiddleRight"},
                                           AlignCase{ui::TextAnchor::LowerCenter, 0.5f, 0, "LowerCenter"},
                                           AlignCase{ui::TextAnchor::LowerRight, 1, 0, "LowerRight"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painted, ALongTextWrapsInsideItsWidthAndSizesScaleTheInk) {
  Rect box = Around(640, 400, 360, 300);
  ui::Text& t = ui::CreateText(h->engine(), "Para", root(),
                               "Shoot the enemies before they reach the hostage and keep your arrows for the boss",
                               At(640, 400), {360, 300});
  t.fontSize = 28;
  t.alignment = ui::TextAnchor::UpperCenter;
  ui::Text& small = ui::CreateText(h->engine(), "Small", root(), "Level 12", At(200, 100), {300, 60});
  small.fontSize = 16;
  ui::Text& big = ui::CreateText(h->engine(), "Big", root(), "Level 12", At(1000, 100), {300, 60});
  big.fontSize = 48;
  Draw("text-wrap-sizes");
  Rect ink = px().InkBounds(box, kBackground);
  // Counts the ink from y 150 upwards. The two size labels span y 70 to 130 and so stay out of the
  // sum, while the paragraph's box spans 250 to 550.
  EXPECT_EQ(px().Ink({0, 150, float(kW), float(kH - 150)}, kBackground), px().Ink(box, kBackground))
      << "the paragraph stays in its rectangle";
  EXPECT_LE(ink.width, 360);
  EXPECT_GT(ink.height, 3 * 28) << "wrapped onto several lines";
  Rect s = px().InkBounds(Around(200, 100, 300, 60), kBackground), b = px().InkBounds(Around(1000, 100, 300, 60), kBackground);
  ASSERT_GT(s.width, 0);
  // Both labels hold the same words, so the ratio of their widths is the ratio of their font
  // sizes, 48 / 16 = 3. The tolerance absorbs rounding to whole pixels.
  EXPECT_NEAR(b.width / s.width, 3.0, 0.35) << "48 px type is three times as wide as 16 px";
}

TEST_F(Painted, ColourTagsColourTheirRunsAndTheRestKeepsTheLabelsColour) {
  ui::Text& t = ui::CreateText(h->engine(), "Tagged", root(), "<color=#FF2020>RED</color> <b>and</b> <color=#3060FF>BLUE</color>",
                               At(640, 360), {900, 120});
  t.fontSize = 64;
  t.color = Color::white();
  t.alignment = ui::TextAnchor::MiddleCenter;
  Draw("text-colour-tags");
  Rect ink = px().InkBounds(Around(640, 360, 900, 120), kBackground);
  ASSERT_GT(ink.width, 300);
  // Adds up the pixels for which pred is true; the rectangle's bounds are cut to whole pixels
  // first.
  auto count = [&](Rect r, auto pred) {
    int n = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
      for (int x = int(r.x); x < int(r.x + r.width); ++x) n += pred(px().At(x, y));
    return n;
  };
  // The limits take the solid part of a glyph and leave out edge pixels blended with the
  // background. The tag #FF2020 is 255, 32, 32 and passes here; #3060FF is 48, 96, 255 and passes
  // the blue test.
  auto red = [](const uint8_t* p) { return p[0] > 180 && p[1] < 90 && p[2] < 90; };
  auto blue = [](const uint8_t* p) { return p[2] > 180 && p[0] < 110; };
  auto white = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  // The outer zones take 30% of the ink's width each and the middle one runs from 38% to 62%. The
  // 8% gaps keep a neighbouring word's letters out of a zone's count.
  Rect left{ink.x, ink.y, ink.width * 0.3f, ink.height}, right{ink.x + ink.width * 0.7f, ink.y, ink.width * 0.3f, ink.height};
  Rect middle{ink.x + ink.width * 0.38f, ink.y, ink.width * 0.24f, ink.height};
  EXPECT_GT(count(left, red), 200);
  EXPECT_EQ(count(left, blue), 0);
  EXPECT_GT(count(right, blue), 200);
  EXPECT_EQ(count(right, red), 0);
  EXPECT_GT(count(middle, white), 200) << "untagged text keeps the label's colour";
}

struct FillCase {
  ui::Image::FillMethod method;
  // Its meaning depends on the method: in these cases 0 is the bottom and 2 the top for Radial360,
  // while 0 is the left for Horizontal.
  int origin;
  float amount;
  const char* name;
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class Fills : public Painted, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fills, CoverTheirShareOfThePicture) {
  const FillCase& c = GetParam();
  ui::Image& img = ui::CreateImage(h->engine(), "Ring", root(), At(640, 360), {300, 300});
  img.color = {0.95f, 0.75f, 0.2f, 1};
  img.type = ui::Image::Type::Filled;
  img.fillMethod = c.method;
  img.fillOrigin = c.origin;
  img.SetFillAmount(c.amount);
  Draw(std::string("fill-") + c.name);
  Rect full = Around(640, 360, 300, 300);
  // The picture has 300 * 300 = 90000 pixels, so a quarter fill should ink about 22500, and the
  // 0.03 tolerance allows 2700 either way.
  float share = float(px().Ink(full, kBackground, 60)) / (300.0f * 300.0f);
  EXPECT_NEAR(share, c.amount, 0.03);
  EXPECT_EQ(InkOutside(Grow(full, 2)), 0);
  // Area alone cannot tell one quarter from another, so this case also probes two opposite
  // quarters. The 140-pixel squares keep 5 pixels away from the picture's edges and from its
  // centre lines.
  if (c.method == ui::Image::FillMethod::Radial360 && c.amount == 0.25f && c.origin == 0) {
    // From the bottom, clockwise: the quarter lies in the lower-left.
    EXPECT_GT(px().Ink(Around(565, 285, 140, 140), kBackground, 60), 140 * 140 * 0.9);
    EXPECT_EQ(px().Ink(Around(715, 435, 140, 140), kBackground, 60), 0);
  }
  // At 0.3 the bar covers 90 of 300 pixels, from x 490 to 580. The strip around 500 must hold ink
  // and the one around 780 none.
  if (c.method == ui::Image::FillMethod::Horizontal) {
    EXPECT_GT(px().Ink(Around(500, 360, 10, 280), kBackground, 60), 0) << "a left-origin bar starts on the left";
    EXPECT_EQ(px().Ink(Around(780, 360, 10, 280), kBackground, 60), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, Fills,
                         ::testing::Values(FillCase{ui::Image::FillMethod::Radial360, 0, 0.25f, "Radial360Quarter"},
                                           FillCase{ui::Image::FillMethod::Radial360, 2, 0.5f, "Radial360HalfFromTop"},
                                           FillCase{ui::Image::FillMethod::Radial360, 0, 0.8f, "Radial360Most"},
                                           FillCase{ui::Image::FillMethod::Radial90, 0, 0.5f, "Radial90Half"},
                                           FillCase{ui::Image::FillMethod::Horizontal, 0, 0.3f, "HorizontalLeft"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Painted, AScrollListShowsNothingOutsideItsViewport) {
  ui::Image& view = ui::CreateImage(h->engine(), "List", root(), At(640, 360), {400, 200});
  view.color = {0.2f, 0.22f, 0.28f, 1};
  auto& scroll = view.gameObject().AddComponent<ui::ScrollRect>();
  ui::RectTransform& content = ui::CreateRect(h->engine(), "Content", view.gameObject(), {0, 0}, {400, 1000});
  scroll.content = engine::Ref<ui::RectTransform>(&content);
  for (int i = 0; i < 10; ++i) {
    // Ten rows 80 high at steps of 100 fill the 1000-unit content, five times the viewport's
    // height. Most of them would land outside it if the list did not clip.
    ui::Image& row = ui::CreateImage(h->engine(), "Row", content.gameObject(), {0, 450.0f - i * 100.0f}, {380, 80});
    row.color = i % 2 ? Color{0.9f, 0.3f, 0.3f, 1} : Color{0.3f, 0.8f, 0.4f, 1};
  }
  Draw("scroll-clipped");
  Rect viewport = Around(640, 360, 400, 200);
  EXPECT_EQ(InkOutside(Grow(viewport, 1)), 0) << "rows drawn outside the viewport";
  // 380 * 150 is 57000 of the viewport's 80000 pixels, so a picture clipped away entirely or
  // mostly fails here.
  EXPECT_GT(px().Ink(viewport, kBackground), 380 * 150) << "rows inside it";
}

TEST_F(Painted, ACanvasGroupAtAlphaZeroDrawsNothingAndAtHalfBlends) {
  ui::RectTransform& panel = ui::CreateRect(h->engine(), "Panel", root(), At(640, 360), {600, 400});
  auto& group = panel.gameObject().AddComponent<ui::CanvasGroup>();
  ui::Image& img = ui::CreateImage(h->engine(), "Fill", panel.gameObject(), {}, {600, 400});
  img.color = Color::white();
  ui::CreateText(h->engine(), "Label", panel.gameObject(), "Hidden", {}, {300, 60});
  // The group sits on the parent panel, so its alpha has to reach both the child image and the
  // child label for the screen to stay empty.
  group.alpha = 0;
  Draw("group-alpha-0");
  EXPECT_EQ(px().Ink({0, 0, float(kW), float(kH)}, kBackground, 2), 0);
  group.alpha = 0.5f;
  Draw("group-alpha-half");
  // The sample spans y 480 to 520, inside the panel but above the label, which ends at y 390, so
  // only the white fill is averaged.
  Color m = px().Mean(Around(640, 500, 100, 40));
  // White at half alpha over the background's red gives (30.6 + 255) / 2, about 142.8.
  EXPECT_NEAR(m.r, (0.12f * 255 + 255) / 2, 6);
}

TEST_F(Painted, CanvasesStackByTheirSortOrder) {
  // Top is made before Bottom, so painting in order of creation would leave blue over red and fail
  // the checks below.
  ui::Canvas& top = ui::CreateCanvas(h->engine(), "Top", 5);
  ui::Canvas& bottom = ui::CreateCanvas(h->engine(), "Bottom", -1);
  // The fixture sets the scaler of its own canvas only; these two need the pixel mode as well for
  // the positions to be in pixels.
  for (ui::Canvas* c : {&top, &bottom}) {
    auto* s = c->GetComponent<ui::CanvasScaler>();
    s->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  }
  ui::CreateImage(h->engine(), "Red", top.gameObject(), {0, 0}, {400, 400}).color = {1, 0, 0, 1};
  ui::CreateImage(h->engine(), "Blue", bottom.gameObject(), {100, 0}, {400, 400}).color = {0, 0, 1, 1};
  ui::CreateImage(h->engine(), "Green", root(), {200, 0}, {400, 400}).color = {0, 1, 0, 1};
  Draw("canvas-order");
  // x 790 lies in red (440 to 840), blue (540 to 940) and green (640 to 1040), so the colour seen
  // is that of the topmost canvas.
  const uint8_t* overlap = px().At(640 + 150, 360);  // all three overlap here
  EXPECT_GT(overlap[0], 200);
  EXPECT_LT(overlap[1], 40);
  const uint8_t* greenOverBlue = px().At(640 + 350, 360);
  EXPECT_GT(greenOverBlue[1], 200);
  EXPECT_LT(greenOverBlue[2], 40);
}

TEST_F(Painted, ASliderWithoutPicturesOfItsOwnShowsItsValue) {
  ui::RectTransform& rt = ui::CreateRect(h->engine(), "Volume", root(), At(640, 360), {400, 40});
  auto& slider = rt.gameObject().AddComponent<ui::Slider>();
  // The track runs from x 440 to 840, so a quarter puts the knob at 440 + 0.25 * 400 = 540. The
  // probes at 470 and 760 fall well to either side of it.
  slider.SetValueWithoutNotify(0.25f);
  Draw("slider-quarter");
  const uint8_t* filled = px().At(470, 360);
  EXPECT_GT(filled[0], 200);
  EXPECT_LT(filled[2], 100) << "the filled part is orange";
  const uint8_t* knob = px().At(540, 360);
  EXPECT_GT(knob[0] + knob[1] + knob[2], 3 * 230) << "the knob sits at a quarter";
  const uint8_t* rest = px().At(760, 360);
  EXPECT_LT(rest[0], 120) << "the rest of the track is dark";
  EXPECT_EQ(InkOutside(Grow(Around(640, 360, 400, 40), 2)), 0);
}

TEST_F(Painted, TheSafeAreaKeepsTheInterfaceClearOfTheNotch) {
  // Keeps 80 pixels free at the left and at the right: 1280 - 160 leaves a safe width of 1120.
  h->engine().screen().safeArea = {80, 0, kW - 160.0f, float(kH)};
  ui::RectTransform& safe = ui::CreateRect(h->engine(), "Safe", root(), {}, {0, 0});
  safe.SetAnchors({0, 0}, {1, 1});
  safe.SetSizeDelta({0, 0});
  // Applied by hand, after the safe area is set, because this test runs no engine frame.
  safe.gameObject().AddComponent<ui::SafeArea>().Apply();
  ui::Image& bar = ui::CreateImage(h->engine(), "LeftBar", safe.gameObject(), {}, {100, 0});
  ui::RectTransform* brt = bar.rectTransform();
  brt->SetAnchors({0, 0}, {0, 1});
  // With the pivot on its left edge and both anchors on the parent's left side, the bar starts
  // where the safe rectangle does and covers x 80 to 180. Stretched anchors make a height delta of
  // 0 mean the full height.
  brt->SetPivot({0, 0.5f});
  brt->SetAnchoredPosition({0, 0});
  brt->SetSizeDelta({100, 0});
  Draw("safe-area");
  EXPECT_EQ(px().Ink({0, 0, 80, float(kH)}, kBackground), 0) << "drawn under the notch";
  // Samples x 82 to 178 and leaves out 20 pixels at top and bottom, so soft edges do not matter
  // and every one of the 96 * 680 pixels must be inked.
  EXPECT_EQ(px().Ink({82, 20, 96, float(kH) - 40}, kBackground), 96 * (kH - 40));
}

struct SpriteCase {
  const char* sprite;
  int dominant;  // the channel (r 0, g 1, b 2) a person sees most of
};
void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.sprite; }

class Sprites : public Painted, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(Sprites, AnAreasPictureIsDrawnInItsColours) {
  ui::Image& img = ui::CreateImage(h->engine(), "Picture", root(), At(640, 360), {240, 160});
  img.sprite = GetParam().sprite;
  Draw(std::string("sprite-") + GetParam().sprite);
  // Averages a band below the picture's centre, x 540 to 740 and y 310 to 350, so single details
  // of the picture weigh little.
  Color m = px().Mean(Around(640, 330, 200, 40));
  float c[3] = {m.r, m.g, m.b};
  for (int k = 0; k < 3; ++k)
    if (k != GetParam().dominant) {
      // The expected channel must beat each of the other two by more than 20 of 255 steps, so a
      // nearly grey picture fails.
      EXPECT_GT(c[GetParam().dominant], c[k] + 20) << "channel " << k;
    }
  EXPECT_EQ(InkOutside(Around(640, 360, 240, 160)), 0);
}

INSTANTIATE_TEST_SUITE_P(Areas, Sprites,
                         ::testing::Values(SpriteCase{"JungleSprite", 1}, SpriteCase{"ChristmasSprite", 0},
                                           SpriteCase{"SnowSprite", 2}),
                         [](const auto& info) { return std::string(info.param.sprite); });

TEST_F(Painted, AShadowFallsAtItsDistanceUnderTheLabel) {
  ui::Text& t = ui::CreateText(h->engine(), "Shadowed", root(), "WIN", At(640, 360), {400, 120});
  t.fontSize = 80;
  t.color = Color::white();
  auto& shadow = t.gameObject().AddComponent<ui::Shadow>();
  shadow.effectColor = {0, 0, 0, 1};
  shadow.effectDistance = {6, -6};
  Draw("text-shadow");
  Rect box = Around(640, 360, 400, 120);
  // Minima start at the far end and maxima at 0. If no pixel matches, the minimum stays above the
  // maximum and the assertions after the loop catch it.
  int minWx = kW, maxWx = 0, minDx = kW, maxDx = 0, minWy = kH, minDy = kH;
  for (int y = int(box.y); y < int(box.y + box.height); ++y)
    for (int x = int(box.x); x < int(box.x + box.width); ++x) {
      const uint8_t* p = px().At(x, y);
      // White pixels give the label's extent and near-black ones the shadow's; the background, at
      // about 31, 36, 46, matches neither test.
      if (p[0] > 230 && p[1] > 230) minWx = std::min(minWx, x), maxWx = std::max(maxWx, x), minWy = std::min(minWy, y);
      if (p[0] < 12 && p[1] < 12 && p[2] < 12) minDx = std::min(minDx, x), maxDx = std::max(maxDx, x), minDy = std::min(minDy, y);
    }
  ASSERT_LT(minWx, maxWx) << "no label";
  ASSERT_LT(minDx, maxDx) << "no shadow";
  // The label covers part of its shadow, so only the sides where the shadow sticks out are
  // compared: right and bottom. With y upwards, lower means a smaller minimum.
  EXPECT_NEAR(maxDx - maxWx, 6, 1) << "the shadow reaches 6 px further right";
  EXPECT_NEAR(minWy - minDy, 6, 1) << "and 6 px lower";
}

TEST_F(Painted, LeavesTheGlStateAsItFoundIt) {
  ui::CreateText(h->engine(), "Label", root(), "State", At(640, 360), {300, 60});
  // Clearing comes before the scissor test is switched on, since a scissor box also limits
  // glClear.
  target_->Clear(kBackground);
  // The state is set to values that differ from GL's defaults where it can be, so a painter that
  // merely resets to defaults would be noticed.
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 2, 300, 400);
  painter_->Draw(h->engine(), kW, kH);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ(box[0], 1);
  EXPECT_EQ(box[3], 400);
  // Starts at -1 so that a query that writes nothing cannot pass for program 0.
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_EQ(program, 0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The context outlives this test, and a depth or scissor test left on could hide or cut what the
  // next one draws.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
}

// The shaders compile as a phone's GLSL ES 300 too (no display needed).
TEST(UiShaders, CompileAsGlslEs300AndGlsl330) {
  if (std::system("command -v glslangValidator >/dev/null 2>&1") != 0) GTEST_SKIP() << "glslangValidator is not installed";
  std::filesystem::path dir = std::filesystem::path(ARCHERY_ARTIFACTS_DIR) / "shaders";
  std::filesystem::create_directories(dir);
  struct Stage {
    const char* ext;
    std::string_view body;
  } stages[] = {{"vert", frontend::UiShader().vertex}, {"frag", frontend::UiShader().fragment}};
  // Two stages times two headers give four files: ui-core.vert, ui-es.vert, ui-core.frag and
  // ui-es.frag. glslangValidator takes the stage from the extension.
  for (const Stage& s : stages)
    for (const char* header : {"#version 330 core\n", "#version 300 es\nprecision mediump float;\n"}) {
      // Characters 9 and 10 are the first two digits of the version: "30" in 300 means the ES
      // form, "33" in 330 the core one.
      std::filesystem::path file = dir / (std::string("ui-") + (header[9] == '3' && header[10] == '0' ? "es" : "core") + "." + s.ext);
      // The temporary stream closes at the end of this statement, so the source is fully written
      // before the compiler opens it.
      std::ofstream(file) << header << s.body;
      std::string cmd = "glslangValidator " + file.string() + " >" + file.string() + ".log 2>&1";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << file << " does not compile; see " << file << ".log";
    }
}

}  // namespace
