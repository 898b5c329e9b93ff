/*
 * Draws one mission from above and returns the SVG as a string. The positions of the mission's
 * things first widen the bounds of a Drawing, Fit then fixes the scale, and only after that do
 * world positions have a pixel place. Drawing calls append to one buffer, and SVG paints in
 * document order, so the order of calls decides what covers what: ground first, enemies and flying
 * box late. The small mark functions serve both the map and the legend, which keeps those symbols
 * alike.
 */
#include "apps/archery/MissionPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "apps/archery/Missions.h"
#include "core/Enums.h"
#include "platform/engine/Math.h"

namespace app {

namespace {

using engine::Quaternion;
using engine::Vector3;

// A flat point used in two spaces: world metres, where y holds the world Z, and SVG pixels, where
// y grows downwards. Drawing::At leads from the first to the second.
struct P {
  double x = 0, y = 0;
};

// One decimal is enough for pixels. Values that would round to zero are replaced by 0.0, since
// -0.04 would otherwise print as "-0.0".
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", std::abs(v) < 0.05 ? 0.0 : v);
  return buf;
}

// The clamp keeps every channel within two hex digits, so the text fills the buffer exactly: seven
// characters and the terminator. A channel of 0.5 gives 127.5, rounded to 128 and written as 80.
std::string Hex(const engine::Color& c) {
  auto b = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
  return buf;
}

// Keeps names from the content files from being read as markup. Bytes from 0x80 up must pass,
// which is why the test casts to unsigned: where char is signed they would be negative, and the
// letters of UTF-8 names would be lost. Tabs and newlines are dropped with the other control
// characters.
std::string Escape(const std::string& s) {
  std::string out;
  for (char ch : s) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters have no place in an XML text.
        if (static_cast<unsigned char>(ch) >= 0x20) out += ch;
    }
  }
  return out;
}

// The shape's outline seen from above: the convex hull of its corners (a box) or of two rings
// (round shapes), turned as the shape is, in world X and Z.
std::vector<P> Footprint(const content::Shape& s) {
  std::vector<Vector3> local;
  Vector3 h = s.size * 0.5f;
  // Any shape name other than "box" takes the round branch, with size giving the diameters along X
  // and Z.
  if (s.shape == "box") {
    // The three low bits of i pick the signs of the corner: i = 5, binary 101, gives +x, -y, +z.
    for (int i = 0; i < 8; ++i) local.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
  } else {
    // A ring has 24 points, 15 degrees apart, at the bottom and again at the top, so a tilted
    // cylinder still gets its full outline.
    for (int k = 0; k < 24; ++k) {
      float a = float(k) * 6.2831853f / 24;
      for (float y : {-h.y, h.y}) local.push_back({h.x * std::cos(a), y, h.z * std::sin(a)});
    }
  }
  Quaternion q = Quaternion::Euler(s.rotation);
  std::vector<P> pts;
  for (const Vector3& v : local) {
    // Turned first and moved second, so the shape rotates about its own centre. The height is
    // dropped on the next line.
    Vector3 w = s.position + q * v;
    pts.push_back({w.x, w.z});
  }
  // The hull is built in two sweeps over the points, which works only when they are sorted by x
  // and then by y.
  std::sort(pts.begin(), pts.end(), [](P a, P b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Positive when the path o, a, b turns left, zero when the three lie on one line.
  auto cross = [](P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  // Room for both sweeps: each adds a point at most once, so k cannot pass twice the count.
  std::vector<P> hull(2 * pts.size());
  size_t k = 0;
  // The lower side, left to right. Testing for <= 0 also removes points on a straight edge and
  // duplicates, which are normal here: the top and bottom corners of an upright box fall on the
  // same spot, and its 8 points leave 4.
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The upper side, from the second-last point back to the first. The limit t protects the
  // finished lower side: if that holds 3 points, t is 4, so a point is removed only once this
  // sweep has added one.
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The second sweep ends on the point where the first began, so that repeat is cut; an SVG
  // polygon closes itself.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

// Turns the forward vector about the Y axis. The length stays 1, so multiplying by metres gives an
// offset in the world.
Vector3 Facing(float degrees) { return Quaternion::Euler(0, degrees, 0) * Vector3::forward(); }

// Holds the view and the SVG text written so far. Use it in this order: Include for whatever must
// be visible, Fit once, then the drawing calls. Widening the box later would shift new marks
// against those already written, and a second Fit would pad the box again. The bounds start
// inverted so that the first Include sets all four.
class Drawing {
 public:
  // The world box the drawing shows, in metres.
  double minX = 1e30, maxX = -1e30, minZ = 1e30, maxZ = -1e30;
  double scale = 10;        // pixels per metre
  double margin = 40;       // pixels around the map
  double top = 70;          // pixels of title above the map
  double legendWidth = 290;
  std::string out;

  void Include(double x, double z) {
    minX = std::min(minX, x), maxX = std::max(maxX, x), minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
  }
  void Fit() {
    // The bounds are still inverted only if nothing was included; a square of 20 m then stands in.
    if (minX > maxX) minX = -10, maxX = 10, minZ = -10, maxZ = 10;
    // Six metres on every side leave room for marks and arrows at the edge. They also keep the
    // span at 12 m or more, so the division below cannot meet zero.
    const double pad = 6;
    minX -= pad, maxX += pad, minZ -= pad, maxZ += pad;
    double span = std::max(maxX - minX, maxZ - minZ);
    // The longer side aims at 900 pixels: a span of 48 m gives 18.75 pixels per metre. Under 22.5
    // m the scale stays at 40 and the map gets smaller, over 225 m it stays at 4 and the map grows
    // past 900.
    scale = std::clamp(900.0 / span, 4.0, 40.0);
  }
  double MapWidth() const { return (maxX - minX) * scale; }
  double MapHeight() const { return (maxZ - minZ) * scale; }
  double Width() const { return margin * 2 + MapWidth() + legendWidth; }
  // The floor of 640 pixels is for the legend, whose box reaches 478 pixels below top however
  // small the map is.
  double Height() const { return std::max(top + MapHeight() + margin * 2, top + 640); }
  // Z is flipped because SVG counts y downwards: maxZ lands on the top edge. With minX = -6, maxZ
  // = 20 and a scale of 10, the point x = 0, z = 15 lands at 100, 120.
  P At(double x, double z) const { return {margin + (x - minX) * scale, top + (maxZ - z) * scale}; }
  P At(const Vector3& v) const { return At(v.x, v.z); }

  // Writes its argument as it is. Text is the one that escapes, so strings from the content files
  // must go through Text.
  void Line(const std::string& s) { out += s + "\n"; }
  // Takes world points and converts them itself, whereas Circle, Text and Segment expect pixels
  // that have already been through At.
  void Polygon(const std::vector<P>& world, const std::string& style) {
    std::string pts;
    for (P p : world) {
      P s = At(p.x, p.y);
      pts += Num(s.x) + "," + Num(s.y) + " ";
    }
    Line("<polygon points=\"" + pts + "\" " + style + "/>");
  }
  void Circle(P c, double r, const std::string& style) {
    Line("<circle cx=\"" + Num(c.x) + "\" cy=\"" + Num(c.y) + "\" r=\"" + Num(r) + "\" " + style + "/>");
  }
  void Text(P at, const std::string& text, const std::string& style) {
    Line("<text x=\"" + Num(at.x) + "\" y=\"" + Num(at.y) + "\" " + style + ">" + Escape(text) + "</text>");
  }
  void Segment(P a, P b, const std::string& style) {
    Line("<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" + Num(b.y) + "\" " + style + "/>");
  }
  // An arrow from `from` along the facing, `metres` long, with a head.
  void Arrow(const Vector3& from, float facing, double metres, const std::string& color, double width) {
    Vector3 d = Facing(facing);
    P a = At(from), b = At(from + d * float(metres));
    Segment(a, b, "stroke=\"" + color + "\" stroke-width=\"" + Num(width) + "\"");
    // The lower limit on the length avoids a division by zero when both ends fall on the same
    // pixel position.
    double ux = b.x - a.x, uy = b.y - a.y, len = std::max(1e-6, std::hypot(ux, uy));
    ux /= len, uy /= len;
    // The head is sized in pixels from the line width, not from the scale: a width of 3 gives a
    // head of 10, its back corners 10 behind the tip and 6 to either side.
    double head = 4 + width * 2;
    P l{b.x - ux * head - uy * head * 0.6, b.y - uy * head + ux * head * 0.6};
    P r{b.x - ux * head + uy * head * 0.6, b.y - uy * head - ux * head * 0.6};
    Line("<polygon points=\"" + Num(b.x) + "," + Num(b.y) + " " + Num(l.x) + "," + Num(l.y) + " " + Num(r.x) + "," +
         Num(r.y) + "\" fill=\"" + color + "\"/>");
  }
};

// The styles of the things on the map, shared by the map and its legend.
const char* kRoute = "#1f5fbf";
const char* kStart = "#1e9e3a";
const char* kSoldier = "#d62828";
const char* kHeavy = "#7a0c0c";
const char* kExplosive = "#ff7b00";
const char* kTrap = "#6b4f2a";
const char* kMoney = "#e0b000";
const char* kParkour = "#8e44ad";
const char* kHostage = "#00a3a3";
const char* kFlyingBox = "#3a86ff";
const char* kTarget = "#ffffff";
const char* kChicken = "#f4d35e";
// A light outline under small labels, so they read over scenery and lines.
const char* kHalo = "stroke=\"#fff\" stroke-width=\"2\" stroke-opacity=\"0.7\" paint-order=\"stroke\"";

// This and the marks below take a centre in pixels and have fixed sizes, so they stay readable at
// any scale and do not show the true size of a thing.
void Soldier(Drawing& d, P c) { d.Circle(c, 7, std::string("fill=\"") + kSoldier + "\" stroke=\"#fff\" stroke-width=\"1.5\""); }
void Heavy(Drawing& d, P c) {
  d.Line("<rect x=\"" + Num(c.x - 8) + "\" y=\"" + Num(c.y - 8) + "\" width=\"16\" height=\"16\" fill=\"" + kHeavy +
         "\" stroke=\"#fff\" stroke-width=\"1.5\"/>");
}
void Explosive(Drawing& d, P c) {
  d.Circle(c, 7, std::string("fill=\"") + kExplosive + "\" stroke=\"#000\" stroke-width=\"1\"");
  // An SVG text is placed by its baseline, so 4 pixels down puts the sign in the middle of the
  // disc.
  d.Text({c.x, c.y + 4}, "!", "font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#000\"");
}
void Money(Drawing& d, P c) {
  d.Line("<rect x=\"" + Num(c.x - 6) + "\" y=\"" + Num(c.y - 5) + "\" width=\"12\" height=\"10\" fill=\"" + kMoney +
         "\" stroke=\"#5a4500\" stroke-width=\"1.2\"/>");
}
void Hostage(Drawing& d, P c) {
  d.Line("<polygon points=\"" + Num(c.x) + "," + Num(c.y - 9) + " " + Num(c.x + 9) + "," + Num(c.y) + " " + Num(c.x) + "," +
         Num(c.y + 9) + " " + Num(c.x - 9) + "," + Num(c.y) + "\" fill=\"" + kHostage + "\" stroke=\"#fff\" stroke-width=\"1.5\"/>");
}
void Target(Drawing& d, P c) {
  d.Circle(c, 7, std::string("fill=\"") + kTarget + "\" stroke=\"#c00\" stroke-width=\"2\"");
  d.Circle(c, 2.5, "fill=\"#c00\"");
}
void Chicken(Drawing& d, P c) { d.Circle(c, 5.5, std::string("fill=\"") + kChicken + "\" stroke=\"#7a5c00\" stroke-width=\"1.2\""); }
void FlyingBox(Drawing& d, P c) {
  d.Line("<rect x=\"" + Num(c.x - 6) + "\" y=\"" + Num(c.y - 6) + "\" width=\"12\" height=\"12\" fill=\"none\" stroke=\"" +
         kFlyingBox + "\" stroke-width=\"2\"/>");
}
void RoutePointMark(Drawing& d, P c, const std::string& label) {
  d.Circle(c, 10, std::string("fill=\"") + kRoute + "\" stroke=\"#fff\" stroke-width=\"2\"");
  d.Text({c.x, c.y + 4}, label, "font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#fff\"");
}

// "+2.0 m" for a thing that stands off the ground; empty near it.
std::string Height(double y) {
  if (std::abs(y) < 0.5) return {};
  // Num already writes the minus of a negative height, so only the plus is added: -1.5 becomes
  // "-1.5 m".
  std::string out(y > 0 ? "+" : "");
  out.append(Num(y));
  out.append(" m");
  return out;
}

}  // namespace

// The area, the title and the bonus wording come from set, the things drawn from m. Nothing here
// checks that they belong together, so the caller must pass the mission that set names.
std::string MissionPlanSvg(const content::Content& c, const MissionDataSets& set, const content::MissionSpec& m) {
  const content::AreaSpec& area = c.Area(set.LevelIs);
  Drawing d;
  // What the mission holds decides the view; the area's ground may reach far beyond it.
  d.Include(m.playerStart.position.x, m.playerStart.position.z);
  // Only positions are counted, not sizes. A wide piece of scenery or a chicken's long walk may
  // therefore run past the edge, where the clip cuts it.
  for (const auto& p : m.route) d.Include(p.pose.position.x, p.pose.position.z);
  for (const auto& e : m.enemies) d.Include(e.pose.position.x, e.pose.position.z);
  for (const auto& e : m.explosives) d.Include(e.position.x, e.position.z);
  for (const auto& t : m.traps) d.Include(t.position.x, t.position.z);
  for (const auto& b : m.moneyBoxes) d.Include(b.pose.position.x, b.pose.position.z);
  for (const auto& b : m.targets) d.Include(b.pose.position.x, b.pose.position.z);
  for (const auto& b : m.chickens) d.Include(b.pose.position.x, b.pose.position.z);
  for (const auto& p : m.parkour) d.Include(p.position.x, p.position.z);
  // Only the mission's own scenery widens the view; the area's scenery is drawn later but may lie
  // outside.
  for (const auto& s : m.scenery) d.Include(s.position.x, s.position.z);
  if (m.hostage) d.Include(m.hostage->position.x, m.hostage->position.z);
  if (m.flyingBoxPoint) d.Include(m.flyingBoxPoint->x, m.flyingBoxPoint->z);
  if (m.flyingDropPoint) d.Include(m.flyingDropPoint->x, m.flyingDropPoint->z);
  d.Fit();

  const double W = d.Width(), H = d.Height();
  d.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  d.Line("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(W) + "\" height=\"" + Num(H) + "\" viewBox=\"0 0 " +
         Num(W) + " " + Num(H) + "\" font-family=\"DejaVu Sans, Arial, sans-serif\">");
  d.Line("<rect width=\"100%\" height=\"100%\" fill=\"#f4f1ea\"/>");
  std::string title = MissionLabel(set) + "  \"" + m.name + "\"";
  d.Text({d.margin, 34}, title, "font-size=\"22\" font-weight=\"bold\" fill=\"#222\"");
  std::string sub = std::string(ToString(set.LevelIs)) + (set.IsBounsMission ? " bonus mission" : " mission") + ", " +
                    std::to_string(m.route.size()) + " route points, " + std::to_string(m.enemies.size()) + " enemies" +
                    (m.source.empty() ? "" : ", from " + m.source);
  d.Text({d.margin, 56}, sub, "font-size=\"13\" fill=\"#555\"");

  // The map, clipped to its frame.
  P mapTopLeft = d.At(d.minX, d.maxZ);
  d.Line("<defs><clipPath id=\"map\"><rect x=\"" + Num(mapTopLeft.x) + "\" y=\"" + Num(mapTopLeft.y) + "\" width=\"" +
         Num(d.MapWidth()) + "\" height=\"" + Num(d.MapHeight()) + "\"/></clipPath></defs>");
  d.Line("<rect x=\"" + Num(mapTopLeft.x) + "\" y=\"" + Num(mapTopLeft.y) + "\" width=\"" + Num(d.MapWidth()) +
         "\" height=\"" + Num(d.MapHeight()) + "\" fill=\"#d9d4c7\"/>");
  // This group stays open until the flying box has been drawn, and the groups inside nest in it. A
  // closing tag too many would end the clipping early.
  d.Line("<g clip-path=\"url(#map)\">");
  // A metre grid every 5 m, fainter than anything placed.
  for (double x = std::ceil(d.minX / 5) * 5; x <= d.maxX; x += 5)
    d.Segment(d.At(x, d.minZ), d.At(x, d.maxZ), std::string("stroke=\"#000\" stroke-opacity=\"") + (std::fmod(std::abs(x), 25) < 0.01 ? "0.18" : "0.07") + "\" stroke-width=\"1\"");
  // Lines lie on multiples of 5 in the world, not at steps from the edge: a minZ of -12 starts at
  // ceil(-2.4) * 5 = -10. Multiples of 25 are drawn darker.
  for (double z = std::ceil(d.minZ / 5) * 5; z <= d.maxZ; z += 5)
    d.Segment(d.At(d.minX, z), d.At(d.maxX, z), std::string("stroke=\"#000\" stroke-opacity=\"") + (std::fmod(std::abs(z), 25) < 0.01 ? "0.18" : "0.07") + "\" stroke-width=\"1\"");
  d.Line("<g id=\"ground\">");
  // A ground colour set in the area's look replaces the colour of each ground shape.
  for (const auto& s : area.ground)
    d.Polygon(Footprint(s), "fill=\"" + Hex(area.look && area.look->ground ? *area.look->ground : s.color) +
                                "\" fill-opacity=\"0.55\" stroke=\"#7d7566\" stroke-width=\"1\"");
  d.Line("</g>");
  d.Line("<g id=\"scenery\">");
  // The area's pieces go first, so the mission's own lie on top where they overlap.
  for (const auto* list : {&area.scenery, &m.scenery})
    for (const auto& s : *list)
      d.Polygon(Footprint(s), "fill=\"" + Hex(s.color) + "\" fill-opacity=\"" + (s.collider ? "0.9" : "0.45") +
                                  "\" stroke=\"#333\" stroke-width=\"" + (s.collider ? "1.2" : "0.6") + "\"" +
                                  (s.collider ? "" : " stroke-dasharray=\"3,2\""));
  d.Line("</g>");
  d.Line("<g id=\"parkour\">");
  for (const auto& p : m.parkour) {
    // A temporary Shape lets Footprint do the outline. Only position and size are filled in; the
    // rest keeps the defaults of content::Shape.
    content::Shape box;
    box.position = p.position;
    box.size = p.size;
    d.Polygon(Footprint(box), std::string("fill=\"") + kParkour + "\" fill-opacity=\"0.25\" stroke=\"" + kParkour +
                                  "\" stroke-width=\"2\" stroke-dasharray=\"6,3\"");
    // A move without a name gives a null pointer, which must not reach std::string; the label is
    // then a question mark.
    const char* move = ToString(p.type);
    P at = d.At(p.position);
    d.Text({at.x, at.y - 4}, std::string(move ? move : "?"), std::string("font-size=\"11\" text-anchor=\"middle\" fill=\"") + kParkour + "\" font-weight=\"bold\"");
  }
  d.Line("</g>");
  d.Line("<g id=\"traps\">");
  for (const auto& t : m.traps) {
    content::Shape block;
    // The lift matters little from above, as Footprint drops the height. The 3 m by 3 m size is
    // fixed here and does not come from the trap.
    block.position = t.position + Vector3{0, t.height, 0};
    block.size = {3, 1, 3};
    d.Polygon(Footprint(block), std::string("fill=\"") + kTrap + "\" fill-opacity=\"0.6\" stroke=\"#2b1d0c\" stroke-width=\"1.5\"");
    for (const auto& s : t.supports) {
      // A support's position is relative to its trap, so a copy is moved into the world and the
      // mission stays unchanged.
      content::Shape post = s;
      post.position = t.position + s.position;
      d.Polygon(Footprint(post), "fill=\"#2b1d0c\"");
    }
  }
  d.Line("</g>");

  // The route: the walk from the start through every point, then the points over it.
  d.Line("<g id=\"route\">");
  // The line begins at the player start, so even a route of one point shows a walk.
  std::string path = Num(d.At(m.playerStart.position).x) + "," + Num(d.At(m.playerStart.position).y);
  for (const auto& p : m.route) path += " " + Num(d.At(p.pose.position).x) + "," + Num(d.At(p.pose.position).y);
  d.Line(std::string("<polyline points=\"") + path + "\" fill=\"none\" stroke=\"" + kRoute +
         "\" stroke-width=\"3\" stroke-opacity=\"0.6\" stroke-dasharray=\"8,4\"/>");
  // Each enemy is joined to the point whose arrival wakes it.
  for (const auto& e : m.enemies)
    if (e.point >= 0 && size_t(e.point) < m.route.size())
      d.Segment(d.At(m.route[size_t(e.point)].pose.position), d.At(e.pose.position),
                std::string("stroke=\"") + (e.kind == EnemyKind::Heavy ? kHeavy : kSoldier) +
                    "\" stroke-opacity=\"0.35\" stroke-width=\"1\" stroke-dasharray=\"2,3\"");
  d.Arrow(m.playerStart.position, m.playerStart.facing, 3, kStart, 3);
  P start = d.At(m.playerStart.position);
  d.Line("<polygon points=\"" + Num(start.x) + "," + Num(start.y - 9) + " " + Num(start.x + 8) + "," + Num(start.y + 7) +
         " " + Num(start.x - 8) + "," + Num(start.y + 7) + "\" fill=\"" + kStart + "\" stroke=\"#fff\" stroke-width=\"1.5\"/>");
  // The arrows have a loop of their own before the numbered discs, so no arrow can cover the
  // number of a neighbouring point.
  for (size_t i = 0; i < m.route.size(); ++i) {
    const auto& p = m.route[i];
    d.Arrow(p.pose.position, p.pose.facing, 4, kRoute, 2.5);
  }
  for (size_t i = 0; i < m.route.size(); ++i) {
    const auto& p = m.route[i];
    P at = d.At(p.pose.position);
    // Labels count from 1 while an enemy's point index counts from 0: enemies with point 0 are
    // joined to the disc marked 1.
    RoutePointMark(d, at, std::to_string(i + 1));
    // The parts are joined by commas only where something stands before them, as in "3 to kill,
    // flying box, +2.0 m". A point without data near ground level gets no note.
    std::string note;
    if (p.data) note = std::to_string(p.data->numberOfEnemies) + (set.IsBounsMission ? " to hit" : " to kill");
    if (p.data && p.data->spawnFlyingBox) note += (note.empty() ? "" : ", ") + std::string("flying box");
    std::string h = Height(p.pose.position.y);
    if (!h.empty()) note += (note.empty() ? "" : ", ") + h;
    if (!note.empty()) d.Text({at.x + 13, at.y + 16}, note, std::string("font-size=\"10\" fill=\"#123\" ") + kHalo);
  }
  d.Line("</g>");

  d.Line("<g id=\"props\">");
  for (const auto& e : m.explosives) Explosive(d, d.At(e.position));
  for (const auto& b : m.moneyBoxes) Money(d, d.At(b.pose.position));
  d.Line("</g>");
  d.Line("<g id=\"bonus\">");
  for (const auto& b : m.targets) Target(d, d.At(b.pose.position));
  for (const auto& b : m.chickens) {
    // The walk is a distance in metres along the facing. Its line is drawn before the chicken,
    // which then covers the starting end.
    Vector3 end = b.pose.position + Facing(b.pose.facing) * b.walk;
    d.Segment(d.At(b.pose.position), d.At(end), std::string("stroke=\"") + kChicken + "\" stroke-width=\"2\"");
    Chicken(d, d.At(b.pose.position));
  }
  d.Line("</g>");
  d.Line("<g id=\"enemies\">");
  for (const auto& e : m.enemies) {
    P at = d.At(e.pose.position);
    Vector3 look = Facing(e.pose.facing);
    // Drawn before the body so that it seems to come out from under it: at 10 pixels per metre it
    // reaches 16 pixels from the centre, 9 beyond a soldier's disc of radius 7.
    d.Segment(at, d.At(e.pose.position + look * 1.6f), "stroke=\"#000\" stroke-width=\"2\"");
    if (e.kind == EnemyKind::Heavy) Heavy(d, at);
    else Soldier(d, at);
    std::string h = Height(e.pose.position.y);
    if (!h.empty()) d.Text({at.x + 10, at.y - 8}, h, std::string("font-size=\"10\" fill=\"#600\" ") + kHalo);
  }
  d.Line("</g>");
  if (m.hostage) {
    d.Line("<g id=\"hostage\">");
    Hostage(d, d.At(m.hostage->position));
    d.Line("</g>");
  }
  // Start and drop are separate optional points: the path needs both, while either one is still
  // marked alone.
  if (m.flyingBoxPoint) {
    FlyingBox(d, d.At(*m.flyingBoxPoint));
    if (m.flyingDropPoint)
      d.Segment(d.At(*m.flyingBoxPoint), d.At(*m.flyingDropPoint),
                std::string("stroke=\"") + kFlyingBox + "\" stroke-width=\"1.5\" stroke-dasharray=\"5,3\"");
  }
  if (m.flyingDropPoint) d.Circle(d.At(*m.flyingDropPoint), 4, std::string("fill=\"") + kFlyingBox + "\"");
  // Ends the clipped group; what follows may be drawn outside the map.
  d.Line("</g>");
  // The frame is drawn again, now without a fill and outside the clip, so its line lies over the
  // contents and keeps its full width.
  d.Line("<rect x=\"" + Num(mapTopLeft.x) + "\" y=\"" + Num(mapTopLeft.y) + "\" width=\"" + Num(d.MapWidth()) +
         "\" height=\"" + Num(d.MapHeight()) + "\" fill=\"none\" stroke=\"#555\" stroke-width=\"1.5\"/>");

  // North and the scale bar under the map's lower-left corner.
  P below = d.At(d.minX, d.minZ);
  // Takes the longest candidate that fits in 220 pixels; they must stay in rising order because
  // the last fit wins. At 18.75 pixels per metre, 10 m takes 187.5 and 20 m would take 375, so the
  // bar shows 10 m. One metre fits at any scale, as Fit stops at 40.
  double metres = 1;
  for (double candidate : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0})
    if (candidate * d.scale <= 220) metres = candidate;
  double bar = metres * d.scale;
  double by = below.y + 22;
  d.Line("<g id=\"scale\">");
  d.Line("<rect x=\"" + Num(below.x) + "\" y=\"" + Num(by - 5) + "\" width=\"" + Num(bar / 2) + "\" height=\"6\" fill=\"#222\"/>");
  d.Line("<rect x=\"" + Num(below.x + bar / 2) + "\" y=\"" + Num(by - 5) + "\" width=\"" + Num(bar / 2) +
         "\" height=\"6\" fill=\"#fff\" stroke=\"#222\"/>");
  d.Text({below.x, by + 14}, "0", "font-size=\"11\" fill=\"#222\"");
  d.Text({below.x + bar, by + 14}, std::to_string(int(metres)) + " m", "font-size=\"11\" text-anchor=\"middle\" fill=\"#222\"");
  d.Text({below.x + bar + 30, by + 2}, "grid: 5 m", "font-size=\"11\" fill=\"#555\"");
  d.Line("</g>");

  // The legend, right of the map.
  double lx = d.margin * 1.5 + d.MapWidth(), ly = d.top + 10;
  d.Line("<g id=\"legend\">");
  // 16 entries of 26 pixels under the heading, and the note on the axes.
  d.Line("<rect x=\"" + Num(lx - 10) + "\" y=\"" + Num(ly - 10) + "\" width=\"" + Num(d.legendWidth - 20) +
         "\" height=\"" + Num(38 + 16 * 26 + 24) + "\" rx=\"6\" fill=\"#fff\" stroke=\"#aaa\"/>");
  d.Text({lx, ly + 12}, "Legend", "font-size=\"15\" font-weight=\"bold\" fill=\"#222\"");
  double row = ly + 38;
  // Writes one row and moves down, so the order of the calls is the order of the legend. The mark
  // is centred 4 pixels above the baseline of its label. Another entry also needs the 16 in the
  // box height above raised.
  auto entry = [&](const std::string& label, auto&& mark) {
    mark(P{lx + 12, row - 4});
    d.Text({lx + 32, row}, label, "font-size=\"12\" fill=\"#222\"");
    row += 26;
  };
  // The triangle is written out here and again on the map, so a change to one must be repeated in
  // the other.
  entry("player start and facing", [&](P c) {
    d.Line("<polygon points=\"" + Num(c.x) + "," + Num(c.y - 9) + " " + Num(c.x + 8) + "," + Num(c.y + 7) + " " +
           Num(c.x - 8) + "," + Num(c.y + 7) + "\" fill=\"" + kStart + "\"/>");
  });
  entry("route point, in walking order", [&](P c) { RoutePointMark(d, c, "1"); });
  // Drawn by hand in pixels because Arrow starts from a world position and would change length
  // with the scale.
  entry("facing at a point", [&](P c) {
    d.Segment({c.x - 10, c.y}, {c.x + 6, c.y}, std::string("stroke=\"") + kRoute + "\" stroke-width=\"2.5\"");
    d.Line("<polygon points=\"" + Num(c.x + 12) + "," + Num(c.y) + " " + Num(c.x + 4) + "," + Num(c.y - 5) + " " +
           Num(c.x + 4) + "," + Num(c.y + 5) + "\" fill=\"" + kRoute + "\"/>");
  });
  entry("soldier (line: where it looks)", [&](P c) { Soldier(d, c); });
  entry("heavy", [&](P c) { Heavy(d, c); });
  // The sample has the soldier's colour; on the map the line of a heavy has the heavy's colour.
  entry("enemy to the point that wakes it", [&](P c) {
    d.Segment({c.x - 10, c.y}, {c.x + 10, c.y}, std::string("stroke=\"") + kSoldier + "\" stroke-width=\"1.5\" stroke-dasharray=\"2,3\"");
  });
  entry("explosive", [&](P c) { Explosive(d, c); });
  entry("trap (block and supports)", [&](P c) {
    d.Line("<rect x=\"" + Num(c.x - 9) + "\" y=\"" + Num(c.y - 7) + "\" width=\"18\" height=\"14\" fill=\"" + kTrap +
           "\" fill-opacity=\"0.6\" stroke=\"#2b1d0c\"/>");
  });
  entry("money box", [&](P c) { Money(d, c); });
  entry("parkour trigger (its move)", [&](P c) {
    d.Line("<rect x=\"" + Num(c.x - 10) + "\" y=\"" + Num(c.y - 7) + "\" width=\"20\" height=\"14\" fill=\"" + kParkour +
           "\" fill-opacity=\"0.25\" stroke=\"" + kParkour + "\" stroke-width=\"2\" stroke-dasharray=\"6,3\"/>");
  });
  entry("hostage", [&](P c) { Hostage(d, c); });
  entry("flying box: start, path, drop", [&](P c) { FlyingBox(d, c); });
  entry("bonus target", [&](P c) { Target(d, c); });
  entry("chicken and its walk", [&](P c) { Chicken(d, c); });
  entry("scenery (dashed: no collider)", [&](P c) {
    d.Line("<rect x=\"" + Num(c.x - 9) + "\" y=\"" + Num(c.y - 7) + "\" width=\"18\" height=\"14\" fill=\"#8b5a2b\" stroke=\"#333\"/>");
  });
  // A fixed sample colour: on the map the ground takes the colour of the area or of the shape.
  entry("ground", [&](P c) {
    d.Line("<rect x=\"" + Num(c.x - 9) + "\" y=\"" + Num(c.y - 7) + "\" width=\"18\" height=\"14\" fill=\"#9a9"
           "\" fill-opacity=\"0.55\" stroke=\"#7d7566\"/>");
  });
  // After the last entry, row already stands one line further down, which is where this note goes.
  d.Text({lx, row + 4}, "north (+Z) is up, +X to the right", "font-size=\"11\" fill=\"#555\"");
  d.Line("</g>");
  d.Line("</svg>");
  return d.out;
}

}  // namespace app
