/*
 * Each frame the painter walks the canvases from the bottom one up and turns their components into
 * coloured shapes and paragraphs in a single UiBatch pass. A Walker carries the product of the
 * parents' matrices and the group alpha down the hierarchy, so a node is placed and faded before
 * its children are visited. Local rectangles become screen corners through that matrix, while
 * lengths such as corner radii and type sizes use its vertical scale. Layout has to run before the
 * walk, because the walk reads finished rectangles. The platform's screens follow in the same
 * pass, and the frame time gets a pass of its own.
 */
#include "platform/frontend/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/frontend/PlatformScreens.h"
#include "platform/frontend/UiBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteTable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UIShiny.h"

namespace frontend {

namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;

constexpr float kPi = 3.14159265f;

// Treats the point as lying at z = 0 and drops the resulting z, so a node turned about x or y is
// drawn flattened onto the screen.
Vector2 Apply(const Matrix4x4& m, Vector2 p) {
  Vector3 q = m.MultiplyPoint3x4({p.x, p.y, 0});
  return {q.x, q.y};
}

// Brightens or darkens without touching alpha. Only the upper end is limited to 1, so `k` must not
// be negative.
Color Scaled(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }
Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The picture a sprite name stands for: the areas' pictures in their palette, any other
// icon a colour of its own (the same name, the same colour, on every run).
Color SpriteColor(const std::string& name) {
  static const struct {
    const char* key;
    Color c;
  } kKnown[] = {{"Jungle", {0.22f, 0.62f, 0.28f}},   {"Prison", {0.45f, 0.47f, 0.52f}},
                {"Snow", {0.68f, 0.84f, 0.98f}},     {"Castle", {0.58f, 0.55f, 0.50f}},
                {"Ancient", {0.80f, 0.66f, 0.40f}},  {"Arab", {0.90f, 0.72f, 0.42f}},
                {"Industrial", {0.50f, 0.52f, 0.55f}}, {"Christmas", {0.80f, 0.18f, 0.20f}},
                {"Chicken", {0.98f, 0.82f, 0.30f}},  {"Target", {0.92f, 0.30f, 0.26f}},
                {"Coin", {0.98f, 0.78f, 0.20f}},     {"Gold", {0.98f, 0.78f, 0.20f}},
                {"Chest", {0.55f, 0.34f, 0.16f}},    {"Headshot", {0.90f, 0.25f, 0.22f}},
                {"Archer", {0.25f, 0.45f, 0.75f}}};
  // The first key found inside the name wins, so the table's order matters: a name holding both
  // "Gold" and "Chest" takes the gold colour.
  for (auto& k : kKnown)
    if (name.find(k.key) != std::string::npos) return k.c;
  // FNV-1a over the name's bytes. The cast to uint8_t keeps the result the same whether char is
  // signed or not.
  uint32_t h = 2166136261u;
  for (char ch : name) h = (h ^ uint8_t(ch)) * 16777619u;
  // The hash picks a hue from 0 up to 6, one unit for each sixth of the colour wheel. A remainder
  // of 90 gives hue 1.5 and x = 0.5, hence {0.5, 1, 0}, which the last line softens to {0.55,
  // 0.85, 0.25}.
  float hue = float(h % 360) / 60.0f;
  float x = 1 - std::fabs(std::fmod(hue, 2.0f) - 1);
  Color c = hue < 1 ? Color{1, x, 0} : hue < 2 ? Color{x, 1, 0} : hue < 3 ? Color{0, 1, x}
          : hue < 4 ? Color{0, x, 1} : hue < 5 ? Color{x, 0, 1} : Color{1, 0, x};
  return {0.25f + 0.6f * c.r, 0.25f + 0.6f * c.g, 0.25f + 0.6f * c.b, 1};
}

// The outline of the part of a rectangle (local units, corners bl, tl, tr, br) that a fill
// of `amount` shows, as a convex-enough fan from its pivot point.
void FillOutline(const ui::Image& img, const engine::Rect& r, std::vector<Vector2>& out) {
  out.clear();
  float t = img.fillAmount();
  float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  using FM = ui::Image::FillMethod;
  // Linear fills are a plain rectangle growing from one side. With x0 = 10, width 100 and a
  // quarter filled, origin 1 spans 85 to 110 and any other origin spans 10 to 35.
  if (img.fillMethod == FM::Horizontal || img.fillMethod == FM::Vertical) {
    bool horizontal = img.fillMethod == FM::Horizontal;
    bool fromEnd = img.fillOrigin == 1;
    if (horizontal) {
      float a = fromEnd ? x1 - r.width * t : x0, b = fromEnd ? x1 : x0 + r.width * t;
      out = {{a, y0}, {a, y1}, {b, y1}, {b, y0}};
    } else {
      float a = fromEnd ? y1 - r.height * t : y0, b = fromEnd ? y1 : y0 + r.height * t;
      out = {{x0, a}, {x0, b}, {x1, b}, {x1, a}};
    }
    return;
  }
  // Radial fills sweep from an origin direction about the centre (360), an edge's middle (180)
  // or a corner (90), clockwise unless told otherwise.
  Vector2 centre{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
  // Angles are in degrees, counter-clockwise from the positive x axis with y pointing up. Each
  // start table below holds the angle at which a clockwise fill begins.
  float range = 360, startDeg = 0;
  int o = img.fillOrigin;
  if (img.fillMethod == FM::Radial360) {
    static const float kStart[4] = {270, 0, 90, 180};  // bottom, right, top, left
    startDeg = kStart[std::clamp(o, 0, 3)];
  } else if (img.fillMethod == FM::Radial180) {
    range = 180;
    // Middles of the bottom, left, top and right edges. From the bottom one a clockwise fill
    // starts at 180, pointing left, and passes over the top to 0.
    static const Vector2 kPivot[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static const float kStart[4] = {180, 90, 0, 270};
    Vector2 p = kPivot[std::clamp(o, 0, 3)];
    centre = {x0 + p.x * r.width, y0 + p.y * r.height};
    startDeg = kStart[std::clamp(o, 0, 3)];
  } else {
    range = 90;
    // Corners bottom-left, top-left, top-right, bottom-right. The start angle runs along one side
    // meeting at the corner, and 90 degrees clockwise lies the other.
    static const Vector2 kPivot[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static const float kStart[4] = {90, 0, 270, 180};
    Vector2 p = kPivot[std::clamp(o, 0, 3)];
    centre = {x0 + p.x * r.width, y0 + p.y * r.height};
    startDeg = kStart[std::clamp(o, 0, 3)];
  }
  // Clockwise means falling angles, since y points up.
  float sweep = range * t * (img.fillClockwise ? -1.0f : 1.0f);
  // A counter-clockwise fill begins at the other end of the same range, so it stays inside the
  // rectangle. For the bottom-left corner the start moves from 90 to 0 and the sweep runs up
  // towards 90.
  if (img.fillMethod != FM::Radial360 && !img.fillClockwise) startDeg -= range, sweep = range * t;
  // A point on the rectangle's edge in direction `deg` from the centre.
  auto edge = [&](float deg) {
    float a = deg * kPi / 180.0f;
    Vector2 d{std::cos(a), std::sin(a)};
    // `tx` and `ty` are the distances along the ray to the vertical and the horizontal side it
    // heads for, and the nearer one is the hit. A nearly parallel axis counts as infinitely far:
    // otherwise a ray running along the side its pivot lies on could, by rounding, hit that side
    // at distance 0 and collapse into the pivot.
    float tx = std::fabs(d.x) < 1e-6f ? 1e9f : (d.x > 0 ? (x1 - centre.x) / d.x : (x0 - centre.x) / d.x);
    float ty = std::fabs(d.y) < 1e-6f ? 1e9f : (d.y > 0 ? (y1 - centre.y) / d.y : (y0 - centre.y) / d.y);
    float k = std::max(0.0f, std::min(tx, ty));
    return Vector2{centre.x + d.x * k, centre.y + d.y * k};
  };
  out.push_back(centre);
  // One step covers at most three degrees. Half of a full circle gives 180 / 3 + 1 = 61 steps, so
  // 62 rim points follow the centre.
  int steps = std::max(2, int(std::fabs(sweep) / 3.0f) + 1);
  for (int i = 0; i <= steps; ++i) out.push_back(edge(startDeg + sweep * float(i) / float(steps)));
}

}  // namespace

// What a walk needs from frame to frame, kept so a frame allocates nothing new.
struct UiPainter::Scratch {
  std::vector<Vector2> outline;
  // Holds views, not copies, of the strings, so it is refilled for every text and not read after
  // that text is drawn.
  std::vector<TextPiece> pieces;
  // The drawn sizes, set aside while FitSize overwrites those in `pieces`.
  std::vector<float> sizes;
};

namespace {

// The walk over one canvas.
struct Walker {
  UiBatch& batch;
  engine::Engine& engine;
  // Framebuffer pixels per screen unit, taken from the widths.
  float pixelScale;
  std::vector<Vector2>& outline;
  std::vector<TextPiece>& pieces;
  std::vector<float>& wanted;

  // Draws the node's own graphic, then its children in order, so children cover their parent and
  // later siblings cover earlier ones. `alpha` is passed by value: a group met here fades this
  // subtree and leaves the siblings alone.
  void Node(engine::Transform& t, const Matrix4x4& parentWorld, float alpha) {
    engine::GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    Matrix4x4 world = parentWorld * Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    ui::Graphic* graphic = nullptr;
    ui::RectTransform* rt = nullptr;
    ui::Shadow* shadow = nullptr;
    ui::UIShiny* shiny = nullptr;
    ui::ScrollRect* scroll = nullptr;
    ui::Slider* slider = nullptr;
    bool pressable = false;
    // Gathers everything first, because the order of components must not decide what is drawn: a
    // CanvasGroup listed after the image still fades it. The first Graphic is kept, while for the
    // other kinds a later match replaces an earlier one.
    for (auto& comp : go.components()) {
      engine::Component* c = comp.get();
      if (c->destroyRequested()) continue;
      if (auto* g = dynamic_cast<ui::CanvasGroup*>(c)) {
        // Under a parent alpha of 0.5 a group of 0.4 gives 0.2, or 0.4 when it ignores its
        // parents.
        if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
      } else if (auto* gr = dynamic_cast<ui::Graphic*>(c)) {
        if (!graphic) graphic = gr;
      } else if (auto* r = dynamic_cast<ui::RectTransform*>(c)) {
        rt = r;
      } else if (auto* s = dynamic_cast<ui::Shadow*>(c)) {
        if (s->enabled()) shadow = s;
      } else if (auto* sh = dynamic_cast<ui::UIShiny*>(c)) {
        shiny = sh;
      } else if (auto* sc = dynamic_cast<ui::ScrollRect*>(c)) {
        if (sc->enabled()) scroll = sc;
      } else if (auto* sel = dynamic_cast<ui::Selectable*>(c)) {
        // Any Selectable, enabled or not, gives the node's image the button look.
        pressable = true;
        if (auto* sl = dynamic_cast<ui::Slider*>(sel); sl && sl->enabled()) slider = sl;
      }
    }
    if (alpha <= 0.001f) return;  // a hidden group hides everything below it
    if (graphic && rt && graphic->enabled()) {
      engine::Rect r = rt->rect();
      if (auto* img = dynamic_cast<ui::Image*>(graphic)) {
        // The shadow goes first so that the picture covers it, and the shine comes last, over
        // both.
        if (shadow) DrawImage(*img, r, world, alpha, pressable, shadow);
        DrawImage(*img, r, world, alpha, pressable, nullptr);
        if (shiny && shiny->isPlaying()) DrawShine(*shiny, r, world, alpha);
      } else if (auto* text = dynamic_cast<ui::Text*>(graphic)) {
        if (shadow) DrawText(*text, r, world, alpha, shadow);
        DrawText(*text, r, world, alpha, nullptr);
      }
    }
    if (slider && rt && !graphic && !slider->fillRect && !slider->handleRect) DrawSlider(*slider, rt->rect(), world, alpha);
    bool clip = false;
    if (scroll) {
      // Without a viewport the list clips to its own rectangle. The clip is pushed after the
      // node's own graphic, so it cuts the children only, and `clip` records the push so that
      // PopClip stays paired with it.
      ui::RectTransform* view = scroll->viewport ? scroll->viewport.get() : rt;
      if (view) {
        batch.PushClip(view->screenRect());
        clip = true;
      }
    }
    for (engine::Transform* c : t.children()) Node(*c, world, alpha);
    if (clip) batch.PopClip();
  }

  // The on-screen length of the local y axis: a node turned by 30 degrees and scaled by 2 gives 2.
  // Horizontal scale is not looked at. The lower limit keeps the 1 / scale in DrawText finite for
  // a node squashed flat.
  static float AxisScale(const Matrix4x4& world) {
    Vector3 ay = world.MultiplyVector({0, 1, 0});
    return std::max(1e-4f, std::sqrt(ay.x * ay.x + ay.y * ay.y));
  }

  void DrawImage(const ui::Image& img, engine::Rect r, const Matrix4x4& world, float alpha, bool pressable,
                 const ui::Shadow* shadow) {
    Color c = img.color;
    c.a *= alpha;
    Vector2 shift{};
    if (shadow) {
      c = shadow->effectColor;
      // With an effect alpha of 0.5, an image alpha of 0.8 and a group alpha of 0.5 the shadow
      // gets 0.2, or 0.25 when the graphic's alpha is left out.
      c.a *= shadow->useGraphicAlpha ? img.color.a * alpha : alpha;
      // Transformed as a direction, without translation, so the distance turns and scales with the
      // image. The result is in screen units and is added after the corners are transformed.
      Vector3 d = world.MultiplyVector({shadow->effectDistance.x, shadow->effectDistance.y, 0});
      shift = {d.x, d.y};
    }
    if (c.a <= 0.001f || r.width <= 0 || r.height <= 0) return;
    // Shrinks the copy `r` to the sprite's proportions and centres it. A 64 x 64 sprite in a 200 x
    // 100 rectangle gets k = 1.5625, so it becomes 100 x 100 with 50 free on each side. A sprite
    // missing from the table keeps the whole rectangle.
    if (img.preserveAspect && !img.sprite.empty()) {
      engine::Vector2 native;
      auto* table = engine.Service<ui::SpriteTable>();
      if (table && table->Find(img.sprite, native) && native.x > 0 && native.y > 0) {
        float k = std::min(r.width / native.x, r.height / native.y);
        float w = native.x * k, h = native.y * k;
        r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
      }
    }
    float scale = AxisScale(world);
    auto corner = [&](float x, float y) { return Apply(world, {x, y}) + shift; };
    if (img.type == ui::Image::Type::Filled) {
      if (img.fillAmount() <= 0) return;
      FillOutline(img, r, outline);
      for (auto& p : outline) p = corner(p.x, p.y);
      // A radial fill beyond half a turn is not convex, so it has to fan from its first point, the
      // pivot. Linear fills are rectangles and fan from their centroid.
      batch.Polygon(outline, img.sprite.empty() ? c : Tint(SpriteColor(img.sprite), c), true,
                    img.fillMethod != ui::Image::FillMethod::Horizontal && img.fillMethod != ui::Image::FillMethod::Vertical);
      return;
    }
    Vector2 q[4] = {corner(r.x, r.y), corner(r.x, r.y + r.height), corner(r.x + r.width, r.y + r.height),
                    corner(r.x + r.width, r.y)};
    Vector2 screenSize{float(engine.screen().width), float(engine.screen().height)};
    // Despite the names these are screen units, which is why they can be compared with the
    // screen's size below.
    float wPix = r.width * scale, hPix = r.height * scale;
    if (!img.sprite.empty()) {
      // An icon: a rounded badge in the sprite's colour with a lighter emblem.
      Color base = Tint(SpriteColor(img.sprite), c);
      float radius = std::min(r.width, r.height) * 0.18f * scale;
      batch.RoundedRect(q, radius, Scaled(base, 0.82f), Scaled(base, 1.12f));
      // The shadow pass leaves out the emblem, as a white disc would light up the shadow.
      if (!shadow) {
        Vector2 centre = Apply(world, {r.x + r.width * 0.5f, r.y + r.height * 0.55f}) + shift;
        batch.Circle(centre, std::min(wPix, hPix) * 0.22f, Color{1, 1, 1, 0.35f * c.a});
      }
      return;
    }
    // A backdrop covering about the whole screen keeps square corners, since rounded ones would
    // let the scene show through.
    bool fullScreen = wPix >= screenSize.x * 0.95f && hPix >= screenSize.y * 0.95f;
    if (fullScreen) {
      batch.Quad(q, c, c);
    } else if (pressable) {
      // Buttons: rounded, lit from above.
      float radius = std::min(hPix * 0.24f, 16 * scale);
      batch.RoundedRect(q, radius, Scaled(c, 0.86f), Scaled(c, 1.1f));
    } else {
      batch.RoundedRect(q, std::min(6 * scale, std::min(wPix, hPix) * 0.25f), c, c);
    }
  }

  // A slider that brings no pictures of its own: a track, its filled part and a knob.
  void DrawSlider(const ui::Slider& s, const engine::Rect& r, const Matrix4x4& world, float alpha) {
    bool horizontal = s.direction == ui::Slider::Direction::LeftToRight || s.direction == ui::Slider::Direction::RightToLeft;
    // Reversed sliders fill from the right or the top end, and the knob sits on the fill's moving
    // edge. Right to left on a track 200 wide at 0.25, the fill is 50 wide and starts 150 along,
    // where the knob goes too.
    bool reversed = s.direction == ui::Slider::Direction::RightToLeft || s.direction == ui::Slider::Direction::TopToBottom;
    float t = s.normalizedValue();
    float thick = (horizontal ? r.height : r.width) * 0.3f;
    float scale = AxisScale(world);
    engine::Rect track = horizontal ? engine::Rect{r.x, r.y + (r.height - thick) / 2, r.width, thick}
                                    : engine::Rect{r.x + (r.width - thick) / 2, r.y, thick, r.height};
    auto quad = [&](const engine::Rect& q, Vector2 out[4]) {
      out[0] = Apply(world, {q.x, q.y});
      out[1] = Apply(world, {q.x, q.y + q.height});
      out[2] = Apply(world, {q.x + q.width, q.y + q.height});
      out[3] = Apply(world, {q.x + q.width, q.y});
    };
    Vector2 q[4];
    quad(track, q);
    batch.RoundedRect(q, thick * 0.5f * scale, Color{0.18f, 0.2f, 0.26f, 0.9f * alpha}, Color{0.28f, 0.3f, 0.36f, 0.9f * alpha});
    engine::Rect fill = track;
    Vector2 knob;
    if (horizontal) {
      fill.width = track.width * t;
      if (reversed) fill.x = track.x + track.width - fill.width;
      knob = {reversed ? fill.x : fill.x + fill.width, track.y + thick / 2};
    } else {
      fill.height = track.height * t;
      if (reversed) fill.y = track.y + track.height - fill.height;
      knob = {track.x + thick / 2, reversed ? fill.y : fill.y + fill.height};
    }
    // At zero there is no filled part to draw, but the knob still appears at the start of the
    // track.
    if (t > 0) {
      quad(fill, q);
      batch.RoundedRect(q, thick * 0.5f * scale, Color{0.95f, 0.55f, 0.12f, alpha}, Color{1.0f, 0.7f, 0.25f, alpha});
    }
    float knobRadius = (horizontal ? r.height : r.width) * 0.42f * scale;
    // The knob's shadow is moved after the transform, so it falls straight down the screen even
    // when the slider is turned.
    batch.Circle(Apply(world, knob) + Vector2{0, -1.5f * scale}, knobRadius, Color{0, 0, 0, 0.25f * alpha});
    batch.Circle(Apply(world, knob), knobRadius, Color{0.98f, 0.98f, 1.0f, alpha});
  }

  void DrawShine(const ui::UIShiny& shiny, const engine::Rect& r, const Matrix4x4& world, float alpha) {
    // The minimum keeps a zero duration from dividing by zero.
    double span = std::max(0.05, double(shiny.duration));
    double t = std::fmod(engine.time().unscaledTime - shiny.startTime(), span) / span;
    float w = r.width, band = w * 0.16f;
    // The band starts two widths before the left side and ends two past the right: 100 wide, it is
    // 16 thick and travels from -32 to 132.
    float x = r.x - band * 2 + float(t) * (w + band * 4);
    float slant = r.height * 0.35f;
    std::vector<Vector2>& pts = outline;
    pts = {{x, r.y}, {x + slant, r.y + r.height}, {x + slant + band, r.y + r.height}, {x + band, r.y}};
    for (auto& p : pts) {
      // Clamped while still in local units, where the sides are vertical. Only x can leave the
      // rectangle, and a band wholly outside collapses to no width.
      p.x = std::clamp(p.x, r.x, r.x + r.width);
      p = Apply(world, p);
    }
    batch.Polygon(pts, Color{1, 1, 1, 0.28f * alpha}, false);
  }

  void DrawText(const ui::Text& text, const engine::Rect& r, const Matrix4x4& world, float alpha,
                const ui::Shadow* shadow) {
    Color base = text.color;
    base.a *= alpha;
    if (shadow) {
      base = shadow->effectColor;
      base.a *= shadow->useGraphicAlpha ? text.color.a * alpha : alpha;
    }
    if (base.a <= 0.001f) return;
    // Type is sized in framebuffer pixels and mapped back by unitsPerPixel. Font size 20 at world
    // scale 1.5 and pixel scale 2 is laid out at 60 pixels and takes up 20 local units.
    float scale = AxisScale(world) * pixelScale;  // framebuffer pixels per local unit
    TextStyle st;
    st.pixelSize = float(text.fontSize) * scale;
    st.color = base;
    pieces.clear();
    if (text.supportRichText && !text.runs().empty()) {
      for (const ui::TextRun& run : text.runs()) {
        TextStyle s = st;
        // A colour tag replaces the text's colour but keeps its fade. The shadow ignores tags and
        // stays in one colour.
        if (run.hasColor && !shadow) s.color = {run.color.r, run.color.g, run.color.b, run.color.a * base.a};
        s.bold = run.bold;
        s.italic = run.italic;
        pieces.push_back({run.text, s});
      }
    } else {
      pieces.push_back({text.supportRichText ? std::string_view(text.plainText()) : std::string_view(text.text()), st});
    }
    UiBatch::Layout l;
    l.box = r;
    // The alignment counts along rows of three from the top left: 5 gives column 2, right, and row
    // 1, middle.
    int a = int(text.alignment);
    l.h = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
    l.v = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
    l.unitsPerPixel = 1 / scale;
    if (text.resizeTextForBestFit) FitSize(text, r, l, scale);
    l.toScreen = &world;
    if (shadow) l.offset = shadow->effectDistance;
    batch.Text(pieces, l);
  }

  // Shrinks the pieces' type until the wrapped text fits `r`. Sizes are tried on one
  // measuring size (widths scale with the size), so no size is baked that is not drawn.
  void FitSize(const ui::Text& text, const engine::Rect& r, UiBatch::Layout& l, float scale) {
    constexpr float kMeasure = 32;
    float best = float(text.fontSize), least = float(std::min(text.resizeTextMinSize, text.fontSize));
    wanted.resize(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      wanted[i] = pieces[i].style.pixelSize;
      pieces[i].style.pixelSize = kMeasure;
    }
    UiBatch::Layout probe = l;
    probe.unitsPerPixel = 1;
    probe.toScreen = nullptr;
    float size = best;
    // Each step takes off 8 percent but at least 1, so 40 goes to 36.8 and then 33.9. The loop
    // ends at the minimum without measuring it, so a text too long even there is drawn at that
    // size.
    for (; size > least; size = std::max(least, size - std::max(1.0f, size * 0.08f))) {
      float k = size * scale / kMeasure;  // box units of the measuring size per drawn pixel
      // Instead of shrinking the type, the box grows: for size 16 a rectangle 320 wide is probed
      // as 320 * 32 / 16 = 640.
      probe.box = {0, 0, r.width * scale / k, r.height * scale / k};
      engine::Vector2 m = batch.Measure(pieces, probe);
      if (m.y <= probe.box.height + 0.5f && m.x <= probe.box.width + 0.5f) break;
    }
    for (size_t i = 0; i < pieces.size(); ++i) pieces[i].style.pixelSize = wanted[i] * size / best;
  }
};

}  // namespace

UiPainter::UiPainter(const std::string& fontFile)
    : batch_(std::make_unique<UiBatch>(fontFile)),
      screens_(std::make_unique<PlatformScreens>()),
      scratch_(std::make_unique<Scratch>()) {}

UiPainter::UiPainter(const files::FileSource& source, const std::string& fontName)
    : batch_(std::make_unique<UiBatch>(source, fontName)),
      screens_(std::make_unique<PlatformScreens>()),
      scratch_(std::make_unique<Scratch>()) {}

// Defined here because the header only declares the owned types, and unique_ptr needs them
// complete to delete them.
UiPainter::~UiPainter() = default;

int UiPainter::drawCalls() const { return batch_->drawCalls(); }

void UiPainter::Draw(engine::Engine& e, int pixelWidth, int pixelHeight) {
  const engine::Screen& s = e.screen();
  batch_->Begin(float(s.width), float(s.height), pixelWidth, pixelHeight);
  if (auto* ui = ui::UISystem::Of(e)) {
    ui->Layout();  // a screen built since the last frame is drawn where it will be pressed
    Walker w{*batch_, e, float(pixelWidth) / float(std::max(1, s.width)), scratch_->outline, scratch_->pieces,
             scratch_->sizes};
    const std::vector<ui::Canvas*>& canvases = ui->canvasesTopFirst();
    // The list has the topmost canvas first, so it is walked backwards to paint that one last.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
      ui::Canvas* c = *it;
      // Node applies only local transforms, so a canvas placed under another object has to start
      // from that parent's world matrix.
      engine::Transform* parent = c->transform().parent();
      w.Node(c->transform(), parent ? parent->localToWorldMatrix() : Matrix4x4{}, 1.0f);
    }
  }
  screens_->Draw(e, *batch_);
  batch_->End();
}

// Opens its own Begin and End with one unit per pixel, so it must be called outside Draw's pass.
void UiPainter::DrawFrameTime(float milliseconds, int pixelWidth, int pixelHeight) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", double(milliseconds));
  const float w = float(pixelWidth), h = float(pixelHeight);
  batch_->Begin(w, h, pixelWidth, pixelHeight);
  TextStyle style;
  style.pixelSize = 20;
  style.bold = true;
  const bool within = milliseconds <= 16.7f;
  style.color = within ? engine::Color{0.35f, 0.95f, 0.4f, 1} : engine::Color{1.0f, 0.35f, 0.3f, 1};
  const float width = batch_->MeasureLine(text, style) + 16;
  // The origin is at the bottom left, so the top is reached from `h`: in a window 720 high the box
  // spans 682 to 712.
  const engine::Rect box{8, h - 8 - 30, width, 30};
  batch_->Rect(box, engine::Color{0, 0, 0, 0.6f});
  batch_->Text(text, style, box, HAlign::Center, VAlign::Middle);
  batch_->End();
}

bool UiPainter::Press(engine::Engine& e, engine::Vector2 point) { return screens_->Press(e, point); }

}  // namespace frontend
