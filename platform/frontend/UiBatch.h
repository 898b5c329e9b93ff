#pragma once
// The 2D drawing kit of the window's user-interface pass: one shader, one glyph atlas and one
// vertex batch, so a whole screen goes out in a few draw calls (a new batch only where the
// clipping rectangle changes). Shapes are built on the CPU in screen units (origin bottom-left)
// with a one-pixel soft edge; texts are laid out with stb_truetype from the DejaVu font, each
// pixel size baked into the atlas once, the first time it is asked for.
//
// Owned by UiPainter (which also lends it to PlatformScreens); needs a current OpenGL 3.3 core
// context from construction to destruction. Internal to platform/frontend.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/files/FileSource.h"

namespace frontend {

struct TextStyle {
  float pixelSize = 14;  // on the screen
  engine::Color color;
  bool bold = false;
  bool italic = false;
};

// One styled piece of a paragraph.
struct TextPiece {
  std::string_view text;
  TextStyle style;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class UiBatch {
 public:
  // Throws std::runtime_error naming the file when the font cannot be read. The bold face is
  // looked for next to the regular one (DejaVuSans-Bold.ttf); without it bold is drawn twice.
  explicit UiBatch(const std::string& fontFile);
  // The same with the font `fontName` ("fonts/DejaVuSans.ttf") of the game's files.
  UiBatch(const files::FileSource& source, const std::string& fontName);
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  // Starts a pass over a framebuffer of `pixelWidth` x `pixelHeight` showing a screen of
  // `screenWidth` x `screenHeight` units; saves the GL state that End restores.
  void Begin(float screenWidth, float screenHeight, int pixelWidth, int pixelHeight);
  void End();

  // Clipping, in screen units; nested clips intersect.
  void PushClip(const engine::Rect& r);
  void PopClip();

  // Every corner pair goes bottom-left, top-left, top-right, bottom-right (the RectTransform's
  // order), so a rotated rectangle draws as one.
  void Quad(const engine::Vector2 c[4], engine::Color bottom, engine::Color top);
  void Rect(const engine::Rect& r, engine::Color c) { Rect(r, c, c); }
  void Rect(const engine::Rect& r, engine::Color bottom, engine::Color top);
  // A rounded rectangle (radius in screen units, limited to half the short side) with a soft
  // edge, with a vertical gradient; `corners` as in Quad, so it follows rotation and scale.
  void RoundedRect(const engine::Vector2 corners[4], float radius, engine::Color bottom, engine::Color top);
  void RoundedRect(const engine::Rect& r, float radius, engine::Color bottom, engine::Color top);
  void RoundedRect(const engine::Rect& r, float radius, engine::Color c) { RoundedRect(r, radius, c, c); }
  // A filled convex polygon (a fan from its centroid) with a soft edge when `feather`; with
  // `fanFromFirst` any outline that its first point sees whole (a pie from its centre).
  void Polygon(const std::vector<engine::Vector2>& points, engine::Color c, bool feather = true,
               bool fanFromFirst = false);
  void Circle(engine::Vector2 centre, float radius, engine::Color c);

  // A paragraph laid out in `box` (screen units): wrapped at the box's width when `wrap`,
  // aligned, split at '\n'. `unitsPerPixel` maps the font's pixels into the box's units
  // (1 on an unscaled screen). Draws through `toScreen` (box units to screen units) when
  // given, so a text follows its rectangle's rotation.
  struct Layout {
    engine::Rect box;
    HAlign h = HAlign::Left;
    VAlign v = VAlign::Top;
    bool wrap = true;
    float unitsPerPixel = 1;
    const engine::Matrix4x4* toScreen = nullptr;
    engine::Vector2 offset{};  // added in box units (a shadow's distance)
  };
  void Text(const std::vector<TextPiece>& pieces, const Layout& layout);
  // The widest line and the height of the paragraph as Text would lay it out, in box units.
  engine::Vector2 Measure(const std::vector<TextPiece>& pieces, const Layout& layout);
  // The same for one piece whose size is in screen units, unwrapped lines kept as they are
  // only when they fit.
  void Text(std::string_view text, const TextStyle& style, const engine::Rect& box, HAlign h, VAlign v);
  // Width of a single line, in screen units for a size in screen units.
  float MeasureLine(std::string_view text, const TextStyle& style);

  int drawCalls() const { return drawCalls_; }
  size_t bakedSizes() const;

  struct Impl;  // the GL objects, the atlas and the batch (UiBatch.cpp)

 private:
  engine::Vector2 Place(const std::vector<TextPiece>& pieces, const Layout& layout, bool emit);
  void Flush();
  std::unique_ptr<Impl> impl_;
  int drawCalls_ = 0;
};

}  // namespace frontend
