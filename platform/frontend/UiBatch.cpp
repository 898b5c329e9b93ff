/*
 * Collects coloured shapes and text as triangles in one CPU vertex list and draws them with a
 * single shader and a single-channel atlas. Solid shapes sample white texels of that atlas and
 * glyphs sample their baked bitmaps, so both can share a draw call. Begin saves the caller's GL
 * state and sets its own, the drawing calls append vertices, and Flush uploads and draws them
 * whenever the clip changes or End runs. Fonts are baked on first use per face and pixel size.
 * Drawing belongs between Begin and End, with the GL context current.
 */
#include "platform/frontend/UiBatch.h"

#include "platform/frontend/Shaders.h"

// Has to come before the GL headers: glext.h declares the newer entry points as callable functions
// only when this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <unordered_map>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

namespace frontend {


namespace {

using engine::Color;
using engine::Vector2;

constexpr int kAtlasSize = 2048;
// The packer is never given these rows, so every v coordinate taken from a packed glyph needs this
// many rows added.
constexpr int kWhiteRows = 4;  // the top rows of the atlas stay white: solid shapes sample them
// The characters baked for every size: printable ASCII and Latin-1.
constexpr int kRangeStart[2] = {32, 160};
// The counts add up to the size of Baked::chars, and Baked::Find repeats the same limits as
// literals. Change all three together.
constexpr int kRangeCount[2] = {95, 96};

// The constructor describes this layout to GL by offset, so a changed field needs its attribute
// pointer changed too. Positions are in screen units, not pixels.
struct Vertex {
  float x, y, u, v;
  uint8_t r, g, b, a;
};

uint8_t Byte(float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }

// The bytes of a font of the game's files.
std::vector<unsigned char> ReadFont(const files::FileSource& source, const std::string& name) {
  constexpr size_t kMaxFontBytes = size_t(64) << 20;
  std::string bytes;
  files::ReadResult r = source.Read(name, kMaxFontBytes, bytes);
  // A missing file is reported by its location alone; other failures add the source's own
  // description of the problem.
  if (!r)
    throw std::runtime_error("cannot read the font file " + source.Where(name) +
                             (r.status == files::ReadStatus::Missing ? std::string() : ": " + r.problem));
  return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Decodes one UTF-8 character at `i` (advancing it); a broken sequence reads as '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  // Needs i < s.size(). At least one byte is consumed per call, which is what makes the callers'
  // loops end.
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many continuation bytes follow; a stray continuation byte (0x80 to
  // 0xBF) gets -1 and reads as '?'.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  // Strips the length bits from the lead byte. For C3 A9, extra is 1, the mask is 0x1F and cp
  // starts at 3; the next byte adds 0x29, giving 3 * 64 + 41 = 233.
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so it is decoded as a character of its
    // own on the next call.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}


}  // namespace

namespace {

struct Face {
  // stbtt_fontinfo keeps a pointer into these bytes, so they must stay in place for as long as the
  // face is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float ascent = 0, descent = 0, lineGap = 0;  // font units
  int unitsPerEm = 2048;
};

// One face at one pixel size, in the atlas.
struct Baked {
  stbtt_packedchar chars[95 + 96];
  float scale = 1;  // font units to pixels
  float ascent = 0, descent = 0, lineHeight = 0;  // pixels
  // Maps a character to its slot: 'A' (65) is slot 33, 160 is slot 95 and 255 is slot 190, the
  // last. Anything not baked shows as '?', so the result is never null.
  const stbtt_packedchar* Find(uint32_t cp) const {
    if (cp >= 32 && cp < 127) return &chars[cp - 32];
    if (cp >= 160 && cp < 256) return &chars[95 + cp - 160];
    return &chars['?' - 32];
  }
};

// One character of the paragraph in Place. The style pointer refers to the caller's pieces, so a
// Glyph is meaningful only during that call.
struct Glyph {
  const Baked* font;
  const stbtt_packedchar* pc;
  const TextStyle* style;
  float advance;  // box units
  bool space, newline;
};
struct Line {
  size_t begin, end;  // glyphs [begin, end), trailing spaces excluded from `width`
  float width = 0, ascent = 0, height = 0;
};

}  // namespace

struct UiBatch::Impl {
  Face faces[2];  // regular, bold
  bool hasBold = false;
  std::vector<uint8_t> pixels;
  stbtt_pack_context pack{};
  bool packing = false;
  // Set when `pixels` may differ from the GL texture; Flush uploads the whole atlas and clears it.
  bool atlasDirty = true;
  std::unordered_map<int, std::unique_ptr<Baked>> baked;

  GLuint program = 0, vao = 0, vbo = 0, texture = 0;
  GLint uScreen = -1, uAtlas = -1;
  std::vector<Vertex> vertices;
  // Each entry is already intersected with the ones below it, so the last one alone is the clip in
  // force.
  std::vector<engine::Rect> clips;
  float screenW = 1, screenH = 1, pixelScaleX = 1, pixelScaleY = 1;
  int pixelW = 1, pixelH = 1;
  // Reused between calls to avoid allocating. Shapes build their outline in `scratch`, while
  // FanWithFeather overwrites `scratch2`, so an outline passed to it must not live in `scratch2`.
  std::vector<Vector2> scratch, scratch2;
  std::vector<Glyph> glyphs;  // of the paragraph being laid out
  std::vector<Line> lines;
  std::vector<Color> scratchColors;

  // Saved GL state.
  GLint savedProgram = 0, savedVao = 0, savedBuffer = 0, savedActive = 0, savedTexture = 0, savedUnpack = 4;
  GLint savedBlendSrcRgb = 0, savedBlendDstRgb = 0, savedBlendSrcA = 0, savedBlendDstA = 0, savedEqRgb = 0,
        savedEqA = 0;
  GLint savedScissor[4] = {}, savedViewport[4] = {};
  GLboolean savedBlend = 0, savedDepth = 0, savedCull = 0, savedScissorOn = 0, savedDepthMask = 1;

  // Empties the atlas and forgets every baked size. The packer works on the area below the white
  // rows, so its y coordinates count from there, and an earlier packing context is ended first to
  // release its memory.
  void StartPacking() {
    std::fill(pixels.begin(), pixels.end(), 0);
    std::fill(pixels.begin(), pixels.begin() + kWhiteRows * kAtlasSize, 255);
    if (packing) stbtt_PackEnd(&pack);
    stbtt_PackBegin(&pack, pixels.data() + kWhiteRows * kAtlasSize, kAtlasSize, kAtlasSize - kWhiteRows, kAtlasSize,
                    1, nullptr);
    packing = true;
    baked.clear();
    atlasDirty = true;
  }

  // Packs both character ranges, the second from slot 95 on. STBTT_POINT_SIZE makes px the size of
  // the em square rather than of ascent to descent, matching the scale that Get computes. Returns
  // false when a range does not fit.
  bool Bake(Baked& b, int face, int px) {
    for (int r = 0; r < 2; ++r)
      if (!stbtt_PackFontRange(&pack, faces[face].data.data(), 0, STBTT_POINT_SIZE(float(px)), kRangeStart[r],
                               kRangeCount[r], b.chars + (r == 0 ? 0 : 95)))
        return false;
    return true;
  }

  // Finds or bakes a face at a whole pixel size between 4 and 256. Bold without a bold face falls
  // back to the regular one, which Place then thickens. The map owns the result; StartPacking
  // destroys it.
  const Baked& Get(bool bold, float pixelSize) {
    int face = bold && hasBold ? 1 : 0;
    int px = std::clamp(int(std::lround(pixelSize)), 4, 256);
    // px is at most 256 and so stays clear of the face bit: bold at 24 px is 65536 + 24 = 65560.
    int key = face << 16 | px;
    auto it = baked.find(key);
    if (it != baked.end()) return *it->second;
    auto b = std::make_unique<Baked>();
    if (!Bake(*b, face, px)) {
      // The atlas is full: start it again with only what is asked for from now on.
      StartPacking();
      // If even an empty atlas is too small, the entry is still stored below, so the message is
      // not repeated at each lookup.
      if (!Bake(*b, face, px)) std::fprintf(stderr, "ui: the glyph atlas cannot hold the font at %d px\n", px);
    }
    const Face& f = faces[face];
    b->scale = stbtt_ScaleForMappingEmToPixels(&f.info, float(px));
    b->ascent = f.ascent * b->scale;
    b->descent = f.descent * b->scale;
    // Descent is negative below the baseline, hence the subtraction. With 2048 units per em at 32
    // px the scale is 1/64: ascent 1920, descent -512 and gap 0 become 30, -8 and a line height of
    // 38.
    b->lineHeight = (f.ascent - f.descent + f.lineGap) * b->scale;
    atlasDirty = true;
    return *baked.emplace(key, std::move(b)).first->second;
  }

  void Push(Vector2 p, Vector2 uv, Color c) {
    vertices.push_back({p.x, p.y, uv.x, uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
  }
  // The centre of the second texel in the second row, inside the white rows and away from their
  // edges.
  Vector2 White() const { return {1.5f / kAtlasSize, 1.5f / kAtlasSize}; }
  // The width of one framebuffer pixel in screen units: 0.5 when 1920 pixels show 960 units.
  float Feather() const { return 1.0f / std::max(pixelScaleX, 0.0001f); }
};

// Splits the path into a folder source and a file name. The source can be a temporary because the
// font bytes are copied into the faces.
UiBatch::UiBatch(const std::string& fontFile)
    : UiBatch(files::FolderSource(std::filesystem::path(fontFile).parent_path().string()),
              std::filesystem::path(fontFile).filename().string()) {}

UiBatch::UiBatch(const files::FileSource& source, const std::string& fontName) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.faces[0].data = ReadFont(source, fontName);
  const std::string fontFile = source.Where(fontName);
  std::string boldName = fontName;
  // "Name.ttf" looks for "Name-Bold.ttf" beside it. The bold file is optional, but one that exists
  // must load or the constructor throws.
  if (auto dot = boldName.rfind(".ttf"); dot != std::string::npos) boldName.insert(dot, "-Bold");
  const std::string boldFile = source.Where(boldName);
  if (source.Exists(boldName)) {
    m.faces[1].data = ReadFont(source, boldName);
    m.hasBold = true;
  }
  for (int i = 0; i < (m.hasBold ? 2 : 1); ++i) {
    Face& f = m.faces[i];
    if (!stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0)))
      throw std::runtime_error("the font file " + (i ? boldFile : fontFile) + " is not a TrueType font");
    int a, d, g;
    stbtt_GetFontVMetrics(&f.info, &a, &d, &g);
    f.ascent = float(a);
    f.descent = float(d);
    f.lineGap = float(g);
  }
  m.pixels.assign(size_t(kAtlasSize) * kAtlasSize, 0);
  m.StartPacking();
  m.vertices.reserve(8192);

  // The order of these names fixes locations 0, 1 and 2, which the attribute pointers below rely
  // on.
  m.program = LinkProgram(UiShader(), {"aPos", "aUv", "aColor"});
  m.uScreen = glGetUniformLocation(m.program, "uScreen");
  m.uAtlas = glGetUniformLocation(m.program, "uAtlas");

  GLint prevVao = 0, prevBuffer = 0, prevTexture = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &prevBuffer);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTexture);
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  // glVertexAttribPointer records the buffer bound at that moment, so the buffer has to be bound
  // before the pointers are set.
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // GL_TRUE normalises the bytes, so the shader receives 0..255 as 0..1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glGenTextures(1, &m.texture);
  glBindTexture(GL_TEXTURE_2D, m.texture);
  // Upright glyphs are drawn with one texel per framebuffer pixel, so nearest sampling reproduces
  // them exactly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, m.pixels.data());
  m.atlasDirty = false;
  glBindTexture(GL_TEXTURE_2D, GLuint(prevTexture));
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(prevBuffer));
  glBindVertexArray(GLuint(prevVao));
}

// Needs the GL context that owns these objects to be current.
UiBatch::~UiBatch() {
  Impl& m = *impl_;
  if (m.packing) stbtt_PackEnd(&m.pack);
  glDeleteTextures(1, &m.texture);
  glDeleteBuffers(1, &m.vbo);
  glDeleteVertexArrays(1, &m.vao);
  glDeleteProgram(m.program);
}

// Counts pairs of face and pixel size, and drops back whenever a full atlas is restarted.
size_t UiBatch::bakedSizes() const { return impl_->baked.size(); }

void UiBatch::Begin(float screenWidth, float screenHeight, int pixelWidth, int pixelHeight) {
  Impl& m = *impl_;
  // Sizes are kept at 1 or more, so the scales below are finite and above zero and can be divided
  // by everywhere else.
  m.screenW = std::max(screenWidth, 1.0f);
  m.screenH = std::max(screenHeight, 1.0f);
  m.pixelW = std::max(pixelWidth, 1);
  m.pixelH = std::max(pixelHeight, 1);
  m.pixelScaleX = float(m.pixelW) / m.screenW;
  m.pixelScaleY = float(m.pixelH) / m.screenH;
  m.clips.clear();
  m.vertices.clear();
  drawCalls_ = 0;

  glGetIntegerv(GL_CURRENT_PROGRAM, &m.savedProgram);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &m.savedVao);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m.savedBuffer);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &m.savedActive);
  // The 2D texture binding belongs to the active unit, so unit 0 is selected before its binding is
  // read, after the caller's unit has been saved.
  glActiveTexture(GL_TEXTURE0);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &m.savedTexture);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &m.savedUnpack);
  glGetIntegerv(GL_BLEND_SRC_RGB, &m.savedBlendSrcRgb);
  glGetIntegerv(GL_BLEND_DST_RGB, &m.savedBlendDstRgb);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &m.savedBlendSrcA);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &m.savedBlendDstA);
  glGetIntegerv(GL_BLEND_EQUATION_RGB, &m.savedEqRgb);
  glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &m.savedEqA);
  glGetIntegerv(GL_SCISSOR_BOX, m.savedScissor);
  glGetIntegerv(GL_VIEWPORT, m.savedViewport);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &m.savedDepthMask);
  m.savedBlend = glIsEnabled(GL_BLEND);
  m.savedDepth = glIsEnabled(GL_DEPTH_TEST);
  m.savedCull = glIsEnabled(GL_CULL_FACE);
  m.savedScissorOn = glIsEnabled(GL_SCISSOR_TEST);

  glViewport(0, 0, m.pixelW, m.pixelH);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha uses its own factors so that the target's coverage accumulates: 0.5 drawn over 0.5
  // leaves 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would leave 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(m.program);
  glUniform2f(m.uScreen, m.screenW, m.screenH);
  glUniform1i(m.uAtlas, 0);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBindTexture(GL_TEXTURE_2D, m.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

void UiBatch::End() {
  Impl& m = *impl_;
  // The remaining vertices must be drawn while the batch's program, buffer and texture are still
  // bound.
  Flush();
  glUseProgram(GLuint(m.savedProgram));
  glBindVertexArray(GLuint(m.savedVao));
  glBindBuffer(GL_ARRAY_BUFFER, GLuint(m.savedBuffer));
  // Still on unit 0, whose binding was saved; only afterwards does the caller's unit become active
  // again.
  glBindTexture(GL_TEXTURE_2D, GLuint(m.savedTexture));
  glActiveTexture(GLenum(m.savedActive));
  glPixelStorei(GL_UNPACK_ALIGNMENT, m.savedUnpack);
  glBlendEquationSeparate(GLenum(m.savedEqRgb), GLenum(m.savedEqA));
  glBlendFuncSeparate(GLenum(m.savedBlendSrcRgb), GLenum(m.savedBlendDstRgb), GLenum(m.savedBlendSrcA),
                      GLenum(m.savedBlendDstA));
  if (!m.savedBlend) glDisable(GL_BLEND);
  if (m.savedDepth) glEnable(GL_DEPTH_TEST);
  glDepthMask(m.savedDepthMask);
  if (m.savedCull) glEnable(GL_CULL_FACE);
  if (m.savedScissorOn) glEnable(GL_SCISSOR_TEST);
  else glDisable(GL_SCISSOR_TEST);
  glScissor(m.savedScissor[0], m.savedScissor[1], m.savedScissor[2], m.savedScissor[3]);
  glViewport(m.savedViewport[0], m.savedViewport[1], m.savedViewport[2], m.savedViewport[3]);
}

// Draws the collected vertices under the current clip and empties the list. It relies on the
// bindings made by Begin, and an empty list costs no draw call.
void UiBatch::Flush() {
  Impl& m = *impl_;
  if (m.vertices.empty()) return;
  if (m.atlasDirty) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RED, GL_UNSIGNED_BYTE, m.pixels.data());
    m.atlasDirty = false;
  }
  if (m.clips.empty()) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    const engine::Rect& r = m.clips.back();
    // Rounds outwards so that partly covered pixels stay visible: x 10.3 and width 5 at scale 2
    // cover 20.6 to 30.6, giving pixels 20 to 31. Screen y runs upwards like GL's scissor box, so
    // no flip is needed.
    int x0 = int(std::floor(r.x * m.pixelScaleX)), y0 = int(std::floor(r.y * m.pixelScaleY));
    int x1 = int(std::ceil((r.x + r.width) * m.pixelScaleX)), y1 = int(std::ceil((r.y + r.height) * m.pixelScaleY));
    glEnable(GL_SCISSOR_TEST);
    // glScissor rejects negative sizes, hence the lower bound of 0.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  }
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(m.vertices.size()));
  ++drawCalls_;
  m.vertices.clear();
}

void UiBatch::PushClip(const engine::Rect& r) {
  Impl& m = *impl_;
  // Vertices collected so far belong to the previous clip, so they are drawn before it changes.
  Flush();
  engine::Rect c = r;
  if (!m.clips.empty()) {
    const engine::Rect& p = m.clips.back();
    float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
    float x1 = std::min(c.x + c.width, p.x + p.width), y1 = std::min(c.y + c.height, p.y + p.height);
    // Rectangles that do not meet give zero size, which hides everything. A parent spanning 0 to
    // 100 and a child at 80 with width 50 leave 80 to 100.
    c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  m.clips.push_back(c);
}

void UiBatch::PopClip() {
  Impl& m = *impl_;
  // Draws what was added under the clip being removed. Popping an empty stack is allowed and
  // changes no clip.
  Flush();
  if (!m.clips.empty()) m.clips.pop_back();
}

// Corners run bottom-left, top-left, top-right, bottom-right; corners 1 and 2 take the top colour.
// The two triangles share the diagonal from 0 to 2.
void UiBatch::Quad(const Vector2 c[4], Color bottom, Color top) {
  Impl& m = *impl_;
  Vector2 w = m.White();
  m.Push(c[0], w, bottom);
  m.Push(c[1], w, top);
  m.Push(c[2], w, top);
  m.Push(c[0], w, bottom);
  m.Push(c[2], w, top);
  m.Push(c[3], w, bottom);
}

void UiBatch::Rect(const engine::Rect& r, Color bottom, Color top) {
  Vector2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  Quad(c, bottom, top);
}

namespace {
// Fans a convex outline with per-point colours; with `feather`, the last `feather` units inside
// the outline fade out towards it, so a shape is soft-edged yet never spills past its outline.
void FanWithFeather(UiBatch::Impl& m, const std::vector<Vector2>& pts, const std::vector<Color>& cols, float feather,
                    bool fromFirst = false) {
  size_t n = pts.size();
  if (n < 3) return;
  Vector2 w = m.White();
  std::vector<Vector2>& inner = m.scratch2;
  inner.assign(pts.begin(), pts.end());
  if (feather > 0) {
    // Twice the signed area; its sign gives the winding, so either point order works. A
    // counter-clockwise square has side 1, and its bottom edge (1, 0) gets the outward normal (0,
    // -1).
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
      size_t j = (i + 1) % n;
      area += pts[i].x * pts[j].y - pts[j].x * pts[i].y;
    }
    float side = area >= 0 ? 1.0f : -1.0f;  // outward normal of an edge (dx, dy) is side * (dy, -dx)
    auto normal = [&](size_t a, size_t b) {
      Vector2 d = pts[b] - pts[a];
      float len = d.magnitude();
      // Coinciding points have no direction; a zero normal avoids dividing by zero.
      if (len < 1e-6f) return Vector2{};
      return Vector2{d.y * side / len, -d.x * side / len};
    };
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = normal((i + n - 1) % n, i), b = normal(i, (i + 1) % n);
      Vector2 nv = a + b;
      float len = nv.magnitude();
      // The inward offset that keeps both edges `feather` away (limited at sharp corners).
      float dot = len > 1e-6f ? (a.x * nv.x + a.y * nv.y) / len : 0;
      if (dot < 0.35f) continue;
      // dot is the cosine between the averaged normal and an edge normal, so dividing by it
      // lengthens the step enough to clear both edges. At a square corner len * dot is 1 and the
      // point moves by `feather` along both axes. Corners below the limit keep their outline
      // point, since the step would grow too long.
      inner[i] = pts[i] - nv * (feather / (len * dot));
    }
  }
  Vector2 centre{};
  Color cc{0, 0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    centre += inner[i];
    cc = cc + cols[i];
  }
  centre = centre / float(n);
  cc = cc * (1.0f / float(n));
  // Fanning from the first point makes the first and last triangles empty, as two of their corners
  // coincide.
  if (fromFirst) {
    centre = inner[0];
    cc = cols[0];
  }
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    m.Push(centre, w, cc);
    m.Push(inner[i], w, cols[i]);
    m.Push(inner[j], w, cols[j]);
  }
  if (feather <= 0) return;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    Color ci = cols[i], cj = cols[j];
    // Keeps the colour and drops only the alpha, so the edge fades out without darkening.
    Color oi{ci.r, ci.g, ci.b, 0}, oj{cj.r, cj.g, cj.b, 0};
    m.Push(inner[i], w, ci);
    m.Push(pts[i], w, oi);
    m.Push(pts[j], w, oj);
    m.Push(inner[i], w, ci);
    m.Push(pts[j], w, oj);
    m.Push(inner[j], w, cj);
  }
}
}  // namespace

// Only corners 0, 1 and 3 are read: 0 is the origin, 3 gives the width direction and 1 the height
// direction, so the rectangle may be rotated. The outline is built in distances along these two
// sides.
void UiBatch::RoundedRect(const Vector2 corners[4], float radius, Color bottom, Color top) {
  Impl& m = *impl_;
  Vector2 o = corners[0];
  Vector2 ex = corners[3] - corners[0], ey = corners[1] - corners[0];
  float w = ex.magnitude(), h = ey.magnitude();
  if (w <= 0 || h <= 0) return;
  float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
  float rPixels = r * m.pixelScaleX;
  // Finer arcs for larger radii: 10 pixels give 5 + 3 = 8 steps, 40 pixels are capped at 16. Below
  // half a pixel the corners stay square.
  int seg = rPixels < 0.5f ? 0 : std::clamp(int(rPixels / 2.0f) + 3, 3, 16);
  std::vector<Vector2>& pts = m.scratch;
  std::vector<Color>& cols = m.scratchColors;
  pts.clear();
  cols.clear();
  auto add = [&](float a, float b) {
    pts.push_back(o + ex * (a / w) + ey * (b / h));
    cols.push_back(Color::Lerp(bottom, top, b / h));
  };
  // Counter-clockwise from the bottom-left corner's arc.
  const float cx[4] = {r, w - r, w - r, r}, cy[4] = {r, r, h - r, h - r};
  const float start[4] = {180, 270, 0, 90};
  for (int k = 0; k < 4; ++k) {
    if (seg == 0) {
      add(k == 1 || k == 2 ? w : 0, k >= 2 ? h : 0);
      continue;
    }
    // Both ends of each arc are included, so the straight sides appear as edges between
    // neighbouring arcs. The first arc runs from (0, r) to (r, 0).
    for (int s = 0; s <= seg; ++s) {
      float ang = (start[k] + 90.0f * float(s) / float(seg)) * 3.14159265f / 180.0f;
      add(cx[k] + std::cos(ang) * r, cy[k] + std::sin(ang) * r);
    }
  }
  FanWithFeather(m, pts, cols, m.Feather());
}

void UiBatch::RoundedRect(const engine::Rect& r, float radius, Color bottom, Color top) {
  Vector2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  RoundedRect(c, radius, bottom, top);
}

// The outline should be convex, as it is filled as a fan; fewer than three points draw nothing.
void UiBatch::Polygon(const std::vector<Vector2>& points, Color c, bool feather, bool fanFromFirst) {
  Impl& m = *impl_;
  m.scratchColors.assign(points.size(), c);
  FanWithFeather(m, points, m.scratchColors, feather ? m.Feather() : 0, fanFromFirst);
}

void UiBatch::Circle(Vector2 centre, float radius, Color c) {
  Impl& m = *impl_;
  // The count follows the size in pixels: radius 20 at scale 2 gives 32 + 8 = 40 segments.
  int seg = std::clamp(int(radius * m.pixelScaleX * 0.8f) + 8, 12, 96);
  m.scratch.clear();
  for (int i = 0; i < seg; ++i) {
    float a = 2 * 3.14159265f * float(i) / float(seg);
    m.scratch.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
  }
  m.scratchColors.assign(m.scratch.size(), c);
  FanWithFeather(m, m.scratch, m.scratchColors, m.Feather());
}

// ---- text ---------------------------------------------------------------------------------


float UiBatch::MeasureLine(std::string_view text, const TextStyle& style) {
  float ps = impl_->pixelScaleX;
  const Baked& f = impl_->Get(style.bold, style.pixelSize * ps);
  float w = 0;
  for (size_t i = 0; i < text.size();) w += f.Find(NextCodepoint(text, i))->xadvance;
  return w / ps;
}

void UiBatch::Text(std::string_view text, const TextStyle& style, const engine::Rect& box, HAlign h, VAlign v) {
  float ps = impl_->pixelScaleX;
  TextStyle scaled = style;
  // Place expects font sizes in framebuffer pixels, while this style is in screen units;
  // unitsPerPixel converts the resulting measures back.
  scaled.pixelSize = style.pixelSize * ps;
  std::vector<TextPiece> pieces{{text, scaled}};
  Layout l;
  l.box = box;
  l.h = h;
  l.v = v;
  l.unitsPerPixel = 1 / ps;
  Text(pieces, l);
}

void UiBatch::Text(const std::vector<TextPiece>& pieces, const Layout& layout) { Place(pieces, layout, true); }

Vector2 UiBatch::Measure(const std::vector<TextPiece>& pieces, const Layout& layout) {
  return Place(pieces, layout, false);
}

// Lays out the pieces as one paragraph and returns its widest line and total height in box units.
// Measure and Text share it, so a measured size matches what is drawn.
Vector2 UiBatch::Place(const std::vector<TextPiece>& pieces, const Layout& layout, bool emit) {
  Impl& m = *impl_;
  const float upp = layout.unitsPerPixel > 0 ? layout.unitsPerPixel : 1;
  std::vector<Glyph>& glyphs = m.glyphs;
  glyphs.clear();
  for (const TextPiece& p : pieces) {
    if (p.style.color.a <= 0) {
      // Invisible pieces still take their room.
    }
    const Baked& f = m.Get(p.style.bold, p.style.pixelSize);
    for (size_t i = 0; i < p.text.size();) {
      uint32_t cp = NextCodepoint(p.text, i);
      // Dropping '\r' makes a "\r\n" pair break the line once.
      if (cp == '\r') continue;
      bool nl = cp == '\n';
      const stbtt_packedchar* pc = f.Find(nl ? ' ' : (cp == '\t' ? ' ' : cp));
      // A line break keeps its glyph, with no advance, so that an empty line can still take its
      // height from a font. A tab is as wide as one space.
      glyphs.push_back({&f, pc, &p.style, nl ? 0 : pc->xadvance * upp, cp == ' ' || cp == '\t', nl});
    }
  }
  if (glyphs.empty()) return {};

  // Break into lines: at '\n', and (when wrapping) at the last space before the box's edge.
  const float maxW = layout.box.width;
  std::vector<Line>& lines = m.lines;
  lines.clear();
  size_t start = 0;
  while (start <= glyphs.size()) {
    size_t i = start, lastSpace = SIZE_MAX;
    float w = 0;
    // A `next` beyond the glyph count marks the last line. After a final '\n', next equals the
    // count, so one more line without glyphs or height follows.
    size_t end = glyphs.size(), next = glyphs.size() + 1;
    for (; i < glyphs.size(); ++i) {
      const Glyph& g = glyphs[i];
      if (g.newline) {
        end = i;
        next = i + 1;
        break;
      }
      if (g.space) lastSpace = i;
      // Spaces may hang over the edge, and i > start puts at least one glyph on each line so the
      // loop advances. With width 50 and advances of 10, "aaa bbb" overflows at the second b and
      // breaks at the space; a word with no space before it is cut where it overflows.
      if (layout.wrap && !g.space && w + g.advance > maxW + 0.01f && i > start) {
        if (lastSpace != SIZE_MAX && lastSpace > start) {
          end = lastSpace;
          next = lastSpace + 1;
        } else {
          end = i;
          next = i;
        }
        break;
      }
      w += g.advance;
    }
    Line line{start, end};
    float lineW = 0;
    for (size_t k = start; k < end; ++k) {
      lineW += glyphs[k].advance;
      if (!glyphs[k].space) line.width = lineW;
    }
    // A line's height is its largest size's (an empty line takes the size of its break).
    const Baked* tallest = nullptr;
    for (size_t k = start; k < std::max(end, std::min(start + 1, glyphs.size())); ++k)
      if (!tallest || glyphs[k].font->lineHeight > tallest->lineHeight) tallest = glyphs[k].font;
    if (tallest) {
      line.ascent = tallest->ascent * upp;
      line.height = tallest->lineHeight * upp;
    }
    lines.push_back(line);
    if (next > glyphs.size()) break;
    start = next;
  }

  float total = 0, widest = 0;
  for (const Line& l : lines) {
    total += l.height;
    widest = std::max(widest, l.width);
  }
  if (!emit) return {widest, total};
  const engine::Rect& box = layout.box;
  float top = box.y + box.height;
  // y grows upwards and lines are stacked down from `top`. In a box from 0 to 100 with 40 of text,
  // middle gives 70 and bottom gives 40.
  if (layout.v == VAlign::Middle) top = box.y + box.height * 0.5f + total * 0.5f;
  if (layout.v == VAlign::Bottom) top = box.y + total;

  const engine::Matrix4x4* M = layout.toScreen;
  bool axisAligned = true;
  if (M) {
    engine::Vector3 ax = M->MultiplyVector({1, 0, 0}), ay = M->MultiplyVector({0, 1, 0});
    // Upright and unmirrored text can snap to pixels. On that path the matrix places a glyph but
    // does not resize it, so the style's pixel size must already be the final one.
    axisAligned = std::fabs(ax.y) < 1e-4f && std::fabs(ay.x) < 1e-4f && ax.x > 0 && ay.y > 0;
  }
  auto toScreen = [&](Vector2 p) {
    if (!M) return p;
    engine::Vector3 q = M->MultiplyPoint3x4({p.x, p.y, 0});
    return Vector2{q.x, q.y};
  };
  const float atlasV = 1.0f / float(kAtlasSize);
  float baselineY = top;
  for (const Line& l : lines) {
    baselineY -= l.ascent;
    float x = box.x;
    if (layout.h == HAlign::Center) x = box.x + (box.width - l.width) * 0.5f;
    if (layout.h == HAlign::Right) x = box.x + box.width - l.width;
    Vector2 origin = Vector2{x, baselineY} + layout.offset;
    for (size_t k = l.begin; k < l.end; ++k) {
      const Glyph& g = glyphs[k];
      const stbtt_packedchar& pc = *g.pc;
      Color c = g.style->color;
      if (!g.space && c.a > 0 && pc.x1 > pc.x0) {
        float u0 = pc.x0 * atlasV, u1 = pc.x1 * atlasV;
        // Bitmap rows run downwards, so v0 is the glyph's top and goes to the upper corners.
        float v0 = (pc.y0 + kWhiteRows) * atlasV, v1 = (pc.y1 + kWhiteRows) * atlasV;
        Vector2 q[4];
        if (axisAligned) {
          // Whole framebuffer pixels: the glyph was baked at the size it is shown.
          Vector2 s = toScreen(origin);
          // The baseline is rounded on its own, so every glyph of a line sits on the same pixel
          // row. At y 10.3 and scale 2 it lands on 21; a yoff of -12 and height of 12 then fill
          // rows 21 to 33.
          float px = std::round(s.x * m.pixelScaleX + pc.xoff), py = std::round(s.y * m.pixelScaleY) - pc.yoff;
          float gw = float(pc.x1 - pc.x0), gh = float(pc.y1 - pc.y0);
          float x0 = px / m.pixelScaleX, x1 = (px + gw) / m.pixelScaleX;
          float y1 = py / m.pixelScaleY, y0 = (py - gh) / m.pixelScaleY;
          q[0] = {x0, y0};
          q[1] = {x0, y1};
          q[2] = {x1, y1};
          q[3] = {x1, y0};
          if (g.style->italic) {
            float base = std::round(s.y * m.pixelScaleY) / m.pixelScaleY;
            // Slants about the baseline: a point 10 units above it moves 2 to the right, and parts
            // below it move left.
            for (auto& p : q) p.x += (p.y - base) * 0.2f;
          }
        } else {
          // Turned text cannot snap to pixels, so its corners are computed and slanted in box
          // units before the matrix is applied.
          float x0 = origin.x + pc.xoff * upp, x1 = origin.x + pc.xoff2 * upp;
          float y1 = origin.y - pc.yoff * upp, y0 = origin.y - pc.yoff2 * upp;
          float sh = g.style->italic ? 0.2f : 0;
          q[0] = toScreen({x0 + (y0 - origin.y) * sh, y0});
          q[1] = toScreen({x0 + (y1 - origin.y) * sh, y1});
          q[2] = toScreen({x1 + (y1 - origin.y) * sh, y1});
          q[3] = toScreen({x1 + (y0 - origin.y) * sh, y0});
        }
        // Without a bold face the glyph is drawn twice, the second time one pixel to the right;
        // the advance stays that of the regular face.
        int passes = g.style->bold && !m.hasBold ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
          float dx = pass * (1.0f / m.pixelScaleX);
          m.Push({q[0].x + dx, q[0].y}, {u0, v1}, c);
          m.Push({q[1].x + dx, q[1].y}, {u0, v0}, c);
          m.Push({q[2].x + dx, q[2].y}, {u1, v0}, c);
          m.Push({q[0].x + dx, q[0].y}, {u0, v1}, c);
          m.Push({q[2].x + dx, q[2].y}, {u1, v0}, c);
          m.Push({q[3].x + dx, q[3].y}, {u1, v1}, c);
        }
      }
      // Also runs for spaces and invisible glyphs, so they keep their room.
      origin.x += g.advance;
    }
    baselineY -= l.height - l.ascent;
  }
  return {widest, total};
}

}  // namespace frontend
