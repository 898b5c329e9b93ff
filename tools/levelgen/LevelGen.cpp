// levelgen: writes the game's mission catalogue into the content folder from the authored
// description (tools/levelgen/catalogue.json): every area's missions and bonus missions (the
// Jungle's as resource templates), the area's walkable terrain and scenery kinds, the level
// orders, the repeating list and the chapter sizes. The same description gives the same files,
// byte for byte, so the output is committed content that `archery content check` validates;
// hand edits belong in the description's "overrides", which are applied on top of what is
// generated. `--check` writes nothing and names every file that differs from the description.
//
//   levelgen [--description FILE] [--content DIR] [--check] [--table]

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kAreaNames[9] = {"Jungle", "Factory", "Prison", "Snow", "Castle",
                                       "Ancient", "Arab", "Industrial", "Christmas"};
constexpr const char* kParkourTypes[6] = {"JumpOver", "FlipOver", "DiveThrough", "HandKickJumping", "RunningSlide", "QuickRoll"};
constexpr const char* kParkourViews[5] = {"Front", "Top", "Mid", "Bottom", "High"};
// The heights the content check sees from: the archer's eye, an enemy's head, a target's board.
constexpr double kEye = 1.5, kHead = 1.75, kBoard = 1.4;
// The field inside the side walls, and the raised terrace at its far right end.
constexpr double kFieldX = 17.5, kFieldNear = -8, kFieldFar = 92;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A small, portable random source (SplitMix64): the same seed gives the same catalogue on
// every machine and standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Unit() { return double(Next() >> 11) / double(1ull << 53); }
  double Range(double a, double b) { return a + (b - a) * Unit(); }
  bool Chance(double p) { return Unit() < p; }
  int Below(int n) { return int(Next() % uint64_t(std::max(1, n))); }

 private:
  uint64_t state_;
};

uint64_t Hash(const std::string& s, uint64_t seed) {
  uint64_t h = 1469598103934665603ull ^ seed;
  for (char c : s) h = (h ^ uint8_t(c)) * 1099511628211ull;
  return h;
}

struct Vec {
  double x = 0, y = 0, z = 0;
  Vec operator+(Vec o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator-(Vec o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator*(double k) const { return {x * k, y * k, z * k}; }
};

double R2(double v) { return std::round(v * 100) / 100 + 0.0; }
json J(Vec v) { return json::array({R2(v.x), R2(v.y), R2(v.z)}); }
Vec V(const json& a) { return {a.at(0).get<double>(), a.at(1).get<double>(), a.at(2).get<double>()}; }
double Apart(Vec a, Vec b) { return std::hypot(a.x - b.x, a.z - b.z); }
// The way a facing (a yaw in degrees, 0 along +Z, 90 along +X) looks.
Vec Dir(double yaw) { return {std::sin(yaw * kPi / 180), 0, std::cos(yaw * kPi / 180)}; }
double YawTo(Vec from, Vec to) { return std::atan2(to.x - from.x, to.z - from.z) * 180 / kPi; }
int Facing(double yaw) {
  int f = int(std::lround(yaw));
  while (f > 180) f -= 360;
  while (f <= -180) f += 360;
  return f;
}

// Turns `v` by Euler degrees as the engine does (about Z, then X, then Y).
Vec Turn(Vec v, Vec e) {
  double cz = std::cos(e.z * kPi / 180), sz = std::sin(e.z * kPi / 180);
  v = {v.x * cz - v.y * sz, v.x * sz + v.y * cz, v.z};
  double cx = std::cos(e.x * kPi / 180), sx = std::sin(e.x * kPi / 180);
  v = {v.x, v.y * cx - v.z * sx, v.y * sx + v.z * cx};
  double cy = std::cos(e.y * kPi / 180), sy = std::sin(e.y * kPi / 180);
  return {v.x * cy + v.z * sy, v.y, -v.x * sy + v.z * cy};
}

// An axis-aligned box around a shape: what blocks sight and what things keep clear of.
struct Box {
  Vec lo, hi;
  std::string name;
  bool Holds(Vec p, double margin = 0) const {
    return p.x >= lo.x - margin && p.x <= hi.x + margin && p.y >= lo.y - margin && p.y <= hi.y + margin &&
           p.z >= lo.z - margin && p.z <= hi.z + margin;
  }
  bool Over(double x, double z, double margin = 0) const {
    return x >= lo.x - margin && x <= hi.x + margin && z >= lo.z - margin && z <= hi.z + margin;
  }
  bool Crosses(Vec a, Vec b) const {
    double t0 = 0, t1 = 1;
    double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z}, l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
      double d = pb[k] - pa[k];
      if (std::fabs(d) < 1e-9) {
        if (pa[k] < l[k] || pa[k] > h[k]) return false;
        continue;
      }
      double u = (l[k] - pa[k]) / d, v = (h[k] - pa[k]) / d;
      if (u > v) std::swap(u, v);
      t0 = std::max(t0, u);
      t1 = std::min(t1, v);
      if (t0 > t1) return false;
    }
    return true;
  }
};

Box BoxOf(const json& shape) {
  Vec size = V(shape.at("size")), pos = V(shape.at("position"));
  Vec half{std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2};
  std::string kind = shape.value("shape", "box");
  if (kind == "cylinder" || kind == "capsule") half.y *= 2;
  Vec rot = shape.contains("rotation") ? V(shape.at("rotation")) : Vec{};
  Box b{{1e9, 1e9, 1e9}, {-1e9, -1e9, -1e9}, shape.value("name", kind)};
  for (int c = 0; c < 8; ++c) {
    Vec w = pos + Turn({c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y, c & 4 ? half.z : -half.z}, rot);
    b.lo = {std::min(b.lo.x, w.x), std::min(b.lo.y, w.y), std::min(b.lo.z, w.z)};
    b.hi = {std::max(b.hi.x, w.x), std::max(b.hi.y, w.y), std::max(b.hi.z, w.z)};
  }
  return b;
}

// The shapes of a scenery kind placed at `at`, turned by `facing` about the vertical.
std::vector<json> Expand(const json& kind, Vec at, double facing) {
  std::vector<json> out;
  for (const json& s : kind) {
    json shape = s;
    shape["position"] = J(at + Turn(V(s.at("position")), {0, facing, 0}));
    Vec rot = s.contains("rotation") ? V(s.at("rotation")) : Vec{};
    rot.y += facing;
    if (std::fabs(rot.x) + std::fabs(rot.y) + std::fabs(rot.z) > 0) shape["rotation"] = J(rot);
    out.push_back(shape);
  }
  return out;
}

// One area of the description, with what the generator learns of its area file.
struct AreaPlan {
  int index = 0;
  std::string name, file;
  json spec;       // the area's entry in the description
  json areaFile;   // the area file as it stands
  bool resources = false;
  int levels = 0, ordinary = 0;
  std::vector<std::pair<std::string, std::string>> bonus;  // name, kind
  std::vector<Box> sceneryBlocks;  // the area's own blocking scenery
  std::vector<std::string> palette;
};

// The whole generated mission while it is built: its JSON and what blocks and what is taken.
struct Work {
  json mission = json::object();
  std::vector<Box> blocks;         // terrain, area scenery and the mission's blocking shapes
  std::vector<std::pair<Vec, double>> taken;  // spots kept clear, with their radius
  std::vector<Vec> walk;           // the player's start and the route points
  std::vector<json> scenery;       // placed kinds
  std::vector<std::pair<Vec, int>> sights;  // what must stay in view: the aim point and its route point
};

class Generator {
 public:
  Generator(json description, fs::path content) : d_(std::move(description)), content_(std::move(content)) {}

  // The files to write: path relative to the content folder -> text.
  std::map<std::string, std::string> Run();
  std::string Table() const;

 private:
  void LoadAreas();
  json Mission(AreaPlan& a, int k, bool tutorial);
  json Bonus(AreaPlan& a, int b);
  void BuildOrders(json& missions, std::vector<int>& chapters);

  double HeightAt(double x, double z) const;
  bool Flat(double x, double z, double margin) const;
  bool Clear(const Work& w, Vec p, double radius) const;
  bool NearWalk(const Work& w, Vec p, double clearance, size_t legs = 1000) const;
  bool Seen(const Work& w, Vec eye, Vec aim) const;
  bool AllSeen(const Work& w) const;
  void AddKind(Work& w, const AreaPlan& a, const std::string& kind, Vec at, double facing);
  void Decorate(Work& w, const AreaPlan& a, Rng& rng, int count);
  json Finish(Work& w, const AreaPlan& a);

  json d_;
  fs::path content_;
  std::vector<AreaPlan> areas_;
  std::vector<Box> terrain_;
  json terrainJson_;
  int parkourCount_ = 0;
  std::map<std::string, std::string> out_;
};

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw Failure("cannot read " + p.string());
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

json ParseFile(const fs::path& p) {
  try {
    return json::parse(ReadFile(p));
  } catch (const json::exception& e) {
    throw Failure(p.string() + ": " + e.what());
  }
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void Generator::LoadAreas() {
  terrainJson_ = d_.at("terrain");
  for (const json& t : terrainJson_) terrain_.push_back(BoxOf(t));
  const json& list = d_.at("areas");
  if (list.size() != 9) throw Failure("the description must list the nine areas in their order");
  for (size_t i = 0; i < list.size(); ++i) {
    AreaPlan a;
    a.index = int(i);
    a.spec = list[i];
    a.name = a.spec.at("area").get<std::string>();
    if (a.name != kAreaNames[i]) throw Failure("areas[" + std::to_string(i) + "] must be " + kAreaNames[i]);
    a.file = "areas/" + Lower(a.name) + ".json";
    a.areaFile = ParseFile(content_ / a.file);
    a.resources = a.areaFile.value("handler", "array") == "resources";
    a.levels = a.spec.at("levels").get<int>();
    for (const json& b : a.spec.at("bonus")) a.bonus.emplace_back(b.at(0).get<std::string>(), b.at(1).get<std::string>());
    int every = d_.at("bonusEvery").get<int>();
    int bonusLevels = a.levels / every;
    if (int(a.bonus.size()) != bonusLevels)
      throw Failure(a.name + ": " + std::to_string(a.levels) + " levels hold " + std::to_string(bonusLevels) +
                    " bonus missions, but the description names " + std::to_string(a.bonus.size()));
    a.ordinary = a.levels - bonusLevels;
    if (int(a.spec.at("names").size()) != a.ordinary)
      throw Failure(a.name + ": names must give " + std::to_string(a.ordinary) + " mission names");
    for (const json& s : a.areaFile.value("scenery", json::array()))
      if (s.value("collider", true)) a.sceneryBlocks.push_back(BoxOf(s));
    for (const json& c : a.areaFile.at("look").at("palette")) a.palette.push_back(c.get<std::string>());
    for (const char* role : {"cover", "tower"})
      if (!a.spec.at("sceneryKinds").contains(a.spec.at(role).get<std::string>()))
        throw Failure(a.name + ": its " + role + " kind is not among its sceneryKinds");
    for (const json& k : a.spec.at("decor"))
      if (!a.spec.at("sceneryKinds").contains(k.get<std::string>()))
        throw Failure(a.name + ": decor kind " + k.get<std::string>() + " is not among its sceneryKinds");
    areas_.push_back(std::move(a));
  }
}

double Generator::HeightAt(double x, double z) const {
  double top = -1e9;
  for (const Box& b : terrain_)
    if (b.Over(x, z)) top = std::max(top, b.hi.y);
  return top;
}

// Whether the ground is level within `margin` of (x, z): no edge of the terrace or a step.
bool Generator::Flat(double x, double z, double margin) const {
  double h = HeightAt(x, z);
  for (double dx : {-margin, 0.0, margin})
    for (double dz : {-margin, 0.0, margin})
      if (std::fabs(HeightAt(x + dx, z + dz) - h) > 1e-6) return false;
  return h > -1e8;
}

bool Generator::Clear(const Work& w, Vec p, double radius) const {
  if (std::fabs(p.x) > kFieldX || p.z < kFieldNear || p.z > kFieldFar) return false;
  // The terrain leads the list of blocks; its height is what HeightAt gives.
  for (size_t i = terrain_.size(); i < w.blocks.size(); ++i)
    if (w.blocks[i].hi.y > HeightAt(p.x, p.z) + 0.05 && w.blocks[i].Over(p.x, p.z, radius)) return false;
  for (const auto& [q, r] : w.taken)
    if (Apart(p, q) < radius + r) return false;
  return true;
}

// Whether `p` lies within `clearance` of the way the archer walks (of its first `legs` legs:
// an enemy only stands in the way while it lives, until its point is cleared).
bool Generator::NearWalk(const Work& w, Vec p, double clearance, size_t legs) const {
  for (size_t k = 0; k + 1 < w.walk.size() && k < legs; ++k) {
    Vec a = w.walk[k], b = w.walk[k + 1];
    double dx = b.x - a.x, dz = b.z - a.z, len = dx * dx + dz * dz;
    double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len, 0.0, 1.0) : 0;
    if (std::hypot(p.x - a.x - t * dx, p.z - a.z - t * dz) < clearance) return true;
  }
  return false;
}

// Whether nothing stands between `eye` and `aim`, with room to spare: the arrow leaves the bow
// a little below the eye, so a line that only grazes an edge does not count.
bool Generator::Seen(const Work& w, Vec eye, Vec aim) const {
  constexpr double kSpare = 0.15;
  for (const Box& b : w.blocks) {
    Box wide{b.lo - Vec{kSpare, kSpare, kSpare}, b.hi + Vec{kSpare, kSpare, kSpare}, b.name};
    if (wide.Holds(eye) || wide.Holds(aim)) continue;
    for (double drop : {0.0, 0.3})
      if (wide.Crosses(eye - Vec{0, drop, 0}, aim - Vec{0, drop * 0.7, 0})) return false;
  }
  return true;
}

bool Generator::AllSeen(const Work& w) const {
  for (const auto& [aim, point] : w.sights) {
    Vec p = w.walk[size_t(point) + 1];
    if (!Seen(w, {p.x, p.y + kEye, p.z}, aim)) return false;
  }
  return true;
}

void Generator::AddKind(Work& w, const AreaPlan& a, const std::string& kind, Vec at, double facing) {
  const json& shapes = a.spec.at("sceneryKinds").at(kind);
  for (const json& s : Expand(shapes, at, facing))
    if (s.value("collider", true)) {
      Box b = BoxOf(s);
      b.name = kind;
      w.blocks.push_back(b);
    }
  json entry = json::object();
  entry["kind"] = kind;
  entry["position"] = J(at);
  if (Facing(facing) != 0) entry["facing"] = Facing(facing);
  w.scenery.push_back(entry);
}

// Decorations of the area's scenery set, away from the route and from what is fought.
void Generator::Decorate(Work& w, const AreaPlan& a, Rng& rng, int count) {
  const json& decor = a.spec.at("decor");
  for (int i = 0, tries = 0; i < count && tries < 200; ++tries) {
    Vec p{rng.Range(-kFieldX, kFieldX), 0, rng.Range(-6, kFieldFar)};
    if (!Flat(p.x, p.z, 1.2)) continue;
    p.y = HeightAt(p.x, p.z);
    if (!Clear(w, p, 1.4) || NearWalk(w, p, 2.5)) continue;
    std::string kind = decor.at(size_t(rng.Below(int(decor.size())))).get<std::string>();
    json entry = json::object();
    entry["kind"] = kind;
    entry["position"] = J(p);
    int f = Facing(rng.Range(-180, 180));
    if (f != 0) entry["facing"] = f;
    w.scenery.push_back(entry);
    w.taken.push_back({p, 1.0});
    ++i;
  }
}

// The mission's scenery as its area file holds it (kinds by name), or, for the resource
// templates that serve any area, as the shapes themselves in their colours.
json Generator::Finish(Work& w, const AreaPlan& a) {
  json scenery = json::array();
  for (const json& e : w.scenery) {
    if (!a.resources) {
      scenery.push_back(e);
      continue;
    }
    double facing = e.value("facing", 0.0);
    for (json s : Expand(a.spec.at("sceneryKinds").at(e.at("kind").get<std::string>()), V(e.at("position")), facing)) {
      if (s.contains("paint")) {
        s["color"] = a.palette.at(s.at("paint").get<size_t>());
        s.erase("paint");
      }
      json shape = json::object();
      shape["name"] = e.at("kind");
      for (auto it = s.begin(); it != s.end(); ++it) shape[it.key()] = it.value();
      scenery.push_back(shape);
    }
  }
  if (!scenery.empty()) w.mission["scenery"] = scenery;
  return w.mission;
}

json Generator::Mission(AreaPlan& a, int k, bool tutorial) {
  Rng rng(Hash(a.name + "/" + std::to_string(k), d_.at("seed").get<uint64_t>()));
  const json& spec = a.spec;
  double lo = spec.at("difficulty").at(0).get<double>(), hi = spec.at("difficulty").at(1).get<double>();
  double t = a.ordinary > 1 ? double(k) / double(a.ordinary - 1) : 0;
  // A breather on arrival: an area's first mission sits below the curve it then climbs.
  double d = k == 0 ? std::max(0.0, lo - 0.15) : lo + (hi - lo) * t;
  int enemies = tutorial ? 2 : std::clamp(int(std::lround(2 + 6 * d)), 2, 8);
  double heavyLo = spec.at("heavies").at(0).get<double>(), heavyHi = spec.at("heavies").at(1).get<double>();
  int heavies = tutorial ? 0 : int(std::lround(enemies * (heavyLo + (heavyHi - heavyLo) * t)));
  int points = tutorial ? 2 : std::clamp(int(std::ceil(enemies / 2.5)), 2, 4);
  bool climb = !tutorial && k >= 2 && k % 3 == 2;

  for (int attempt = 0; attempt < 400; ++attempt) {
    Work w;
    w.blocks = terrain_;
    w.blocks.insert(w.blocks.end(), a.sceneryBlocks.begin(), a.sceneryBlocks.end());
    Vec start{0, 0, 0};
    w.walk.push_back(start);
    // The route: legs long enough for a parkour move to end before the next point, turning
    // from side to side, climbing to the terrace when the mission says so.
    double side = rng.Chance(0.5) ? 1 : -1;
    bool routeOk = true;
    for (int i = 0; i < points; ++i) {
      Vec p;
      if (tutorial) {
        p = {0, 0, 8.0 + 12.0 * i};
      } else if (climb && i == points - 1) {
        p = {rng.Range(8, 15), 0, rng.Range(68, 75)};
      } else if (i == 0) {
        p = {rng.Range(-3, 3), 0, rng.Range(7, 10)};
      } else {
        Vec prev = w.walk.back();
        p = {side * rng.Range(3, 11), 0, std::min(prev.z + rng.Range(12, 14.5), 52.0)};
        side = -side;
      }
      p.y = HeightAt(p.x, p.z);
      if (Apart(w.walk.back(), p) < 7.5 || !Clear(w, p, 1.2) || !Flat(p.x, p.z, 1.5)) routeOk = false;
      w.walk.push_back(p);
    }
    if (!routeOk) continue;
    // Legs keep clear of the area's blocking scenery (the archer's path is straight but for
    // the area's walls and boxes).
    for (const Box& b : a.sceneryBlocks) {
      Vec c{(b.lo.x + b.hi.x) / 2, 0, (b.lo.z + b.hi.z) / 2};
      double r = std::max(b.hi.x - b.lo.x, b.hi.z - b.lo.z) / 2;
      if (r < 5 && NearWalk(w, c, r + 1.3)) routeOk = false;
    }
    if (!routeOk) continue;
    for (size_t i = 1; i < w.walk.size(); ++i) w.taken.push_back({w.walk[i], 2.2});

    // Enemies, point by point: ahead of where the archer looks, some up on towers and some
    // behind cover, the heavies spread through the route.
    std::vector<int> perPoint(size_t(points), enemies / points);
    for (int r = 0; r < enemies % points; ++r) perPoint[size_t(points - 1 - r)]++;
    std::vector<bool> heavy(size_t(enemies), false);
    for (int h = 0; h < heavies; ++h) {
      int at = enemies - 1 - (h * 2) % enemies;  // the later enemies first, every other one
      while (heavy[size_t(at)]) at = (at + enemies - 1) % enemies;
      heavy[size_t(at)] = true;
    }
    json route = json::array(), list = json::array();
    std::vector<std::vector<Vec>> placed(static_cast<size_t>(points));
    std::vector<std::vector<bool>> onTower(static_cast<size_t>(points));
    bool enemiesOk = true;
    int serial = 0;
    for (int i = 0; i < points && enemiesOk; ++i) {
      Vec p = w.walk[size_t(i) + 1];
      double base;
      if (tutorial) base = 0;
      else if (climb && i == points - 1) base = rng.Range(-15, 15);
      else if (i > 0 && d > 0.3 && rng.Chance(0.35)) base = (p.x > 0 ? -1 : 1) * rng.Range(60, 95);  // turn to a flank
      else base = std::clamp(rng.Range(-45, 45) - p.x * 2.5, -60.0, 60.0);
      int n = perPoint[size_t(i)];
      for (int j = 0; j < n; ++j, ++serial) {
        bool done = false;
        for (int tries = 0; tries < 80 && !done; ++tries) {
          double spread = n > 1 ? -32 + 64.0 * j / (n - 1) : 0;
          double yaw = base * std::pow(0.85, tries / 20) + spread * 0.8 + (tutorial ? -20 : rng.Range(-8, 8));
          double dist = tutorial ? 14 : rng.Range(9, 14) + 3 * d;
          Vec e = p + Dir(yaw) * dist;
          bool flat = Flat(e.x, e.z, 1.6);
          if (!flat) continue;
          e.y = HeightAt(e.x, e.z);
          // From the terrace the archer fights the enemies up there with him.
          if (p.y > 1 && std::fabs(e.y - p.y) > 0.01) continue;
          bool tower = !tutorial && k >= 1 && e.y < 0.01 && rng.Chance(0.12 + 0.35 * d);
          // A tower stays for the whole route; an enemy is in the way only until its point is cleared.
          if (!Clear(w, e, tower ? 1.7 : 1.1) || NearWalk(w, e, tower ? 2.6 : 2.0, tower ? 1000 : size_t(i) + 1)) continue;
          Work trial = w;
          if (tower) {
            AddKind(trial, a, spec.at("tower").get<std::string>(), e, YawTo(e, p));
            e.y += spec.at("towerTop").get<double>();
          }
          trial.sights.push_back({{e.x, e.y + kHead, e.z}, i});
          if (!AllSeen(trial)) continue;
          // Cover between the enemy and the archer, low enough to leave the head in view.
          if (!tower && !tutorial && rng.Chance(0.15 + 0.4 * d)) {
            Vec c = e + Dir(YawTo(e, p)) * 1.4;
            Work covered = trial;
            AddKind(covered, a, spec.at("cover").get<std::string>(), c, YawTo(c, p));
            if (Clear(w, c, 0.9) && !NearWalk(w, c, 1.8) && AllSeen(covered)) {
              trial = covered;
              trial.taken.push_back({c, 1.0});
            }
          }
          trial.taken.push_back({e, tower ? 1.6 : 1.0});
          w = trial;
          json en = json::object();
          en["kind"] = heavy[size_t(serial)] ? "heavy" : "soldier";
          en["position"] = J(e);
          en["facing"] = Facing(YawTo(e, p));
          en["point"] = i;
          list.push_back(en);
          placed[size_t(i)].push_back(e);
          onTower[size_t(i)].push_back(tower);
          done = true;
        }
        if (!done) enemiesOk = false;
      }
      if (!enemiesOk) break;
      Vec centre{};
      for (Vec e : placed[size_t(i)]) centre = centre + e * (1.0 / double(placed[size_t(i)].size()));
      json rp = json::object();
      rp["position"] = J(p);
      rp["facing"] = Facing(YawTo(p, centre));
      rp["data"] = json::object({{"numberOfEnemies", n}});
      route.push_back(rp);
    }
    if (!enemiesOk) continue;

    json& m = w.mission;
    m["name"] = tutorial ? std::string("Tutorial") : spec.at("names").at(size_t(k)).get<std::string>();
    m["playerStart"] = json::object({{"position", J(start)}, {"facing", 0}});
    m["route"] = route;
    m["enemies"] = list;
    if (tutorial) return Finish(w, a);

    // The flying box crosses in front of the second point on every other mission.
    if (k % 2 == 1) {
      int at = std::min(1, points - 1);
      Vec p = w.walk[size_t(at) + 1];
      m["route"][size_t(at)]["data"]["spawnFlyingBox"] = true;
      m["flyingBox"] = json::object({{"start", J({-28, 7, p.z + 10})}, {"drop", J({28, 7, p.z + 10})}});
    }
    // Props once an area's first missions are behind the player.
    if (k >= 2) {
      json explosives = json::array(), traps = json::array(), boxes = json::array();
      // An area's last mission holds every kind of prop at once.
      bool last = k == a.ordinary - 1;
      if (k % 2 == 0 || d > 0.6 || last) {
        // Behind a pair of enemies when one stands close enough to another, else beside one.
        for (int pass = 0; pass < 2 && explosives.empty(); ++pass)
        for (int i = points - 1; i >= 0 && explosives.empty(); --i) {
          const auto& es = placed[size_t(i)];
          for (size_t x = 0; x + (pass == 0 ? 1 : 0) < es.size() && explosives.empty(); ++x) {
            size_t y = pass == 0 ? x + 1 : x;
            if (onTower[size_t(i)][x] || onTower[size_t(i)][y] || Apart(es[x], es[y]) > 7) continue;
            Vec p = w.walk[size_t(i) + 1];
            Vec mid = (es[x] + es[y]) * 0.5;
            Vec barrel = pass == 0 ? mid + Dir(YawTo(p, mid)) * 1.6 : mid + Dir(YawTo(p, mid) + (x % 2 ? 90 : -90)) * 1.6;
            barrel.y = HeightAt(barrel.x, barrel.z);
            if (std::fabs(barrel.y - es[x].y) > 0.01 || !Clear(w, barrel, 0.4) || NearWalk(w, barrel, 1.5)) continue;
            Work trial = w;
            trial.blocks.push_back({barrel - Vec{0.45, 0, 0.45}, barrel + Vec{0.45, 1.3, 0.45}, "barrel"});
            if (!AllSeen(trial)) continue;
            w = trial;
            explosives.push_back(json::object({{"position", J(barrel)}, {"point", i}}));
            w.taken.push_back({barrel, 0.6});
            // Later on, a spent barrel beside it that only the blast sets off.
            if (d > 0.35) {
              for (double turn : {90.0, -90.0, 180.0}) {
                Vec spare = barrel + Dir(YawTo(p, barrel) + turn) * 1.6;
                spare.y = HeightAt(spare.x, spare.z);
                if (std::fabs(spare.y - barrel.y) > 0.01 || !Clear(w, spare, 0.3) || NearWalk(w, spare, 1.5)) continue;
                Work more = w;
                more.blocks.push_back({spare - Vec{0.45, 0, 0.45}, spare + Vec{0.45, 1.3, 0.45}, "barrel"});
                if (!AllSeen(more)) continue;
                w = more;
                explosives.push_back(json::object({{"position", J(spare)}, {"live", false}, {"point", i}}));
                w.taken.push_back({spare, 0.6});
                break;
              }
            }
          }
        }
      }
      if (k % 2 == 1 || last) {
        for (int i = 0; i < points && traps.empty(); ++i)
          for (size_t x = 0; x < placed[size_t(i)].size() && traps.empty(); ++x) {
            Vec e = placed[size_t(i)][x];
            if (onTower[size_t(i)][x]) continue;
            Work trial = w;
            for (double s : {-1.5, 1.5})
              trial.blocks.push_back({{e.x + s - 0.15, e.y, e.z - 0.15}, {e.x + s + 0.15, e.y + 3.4, e.z + 0.15}, "trap"});
            bool ok = AllSeen(trial) && !NearWalk(w, e, 2.2);
            for (const auto& [q, r] : w.taken)
              if (Apart(q, e) > 0.5 && (Apart(q, e + Vec{1.5, 0, 0}) < r + 0.4 || Apart(q, e + Vec{-1.5, 0, 0}) < r + 0.4))
                ok = false;
            if (!ok) continue;
            w = trial;
            traps.push_back(json::object({{"position", J(e)}, {"height", 3.4}, {"point", i}}));
          }
      }
      if (k % 3 != 1 || last) {
        for (int tries = 0; tries < 40 && boxes.empty(); ++tries) {
          int i = rng.Below(points);
          Vec p = w.walk[size_t(i) + 1];
          double f = m["route"][size_t(i)]["facing"].get<double>() + (rng.Chance(0.5) ? 1 : -1) * rng.Range(30, 50);
          Vec b = p + Dir(f) * rng.Range(6, 9);
          if (!Flat(b.x, b.z, 1.0)) continue;
          b.y = HeightAt(b.x, b.z);
          if (!Clear(w, b, 1.0) || NearWalk(w, b, 1.8)) continue;
          Work trial = w;
          trial.blocks.push_back({b - Vec{0.7, 0, 0.7}, b + Vec{0.7, 1.2, 0.7}, "money box"});
          if (!AllSeen(trial)) continue;
          w = trial;
          boxes.push_back(json::object({{"position", J(b)}, {"facing", Facing(YawTo(b, p))}, {"point", i}}));
          w.taken.push_back({b, 0.8});
        }
      }
      if (!explosives.empty()) m["explosives"] = explosives;
      if (!traps.empty()) m["traps"] = traps;
      if (!boxes.empty()) m["moneyBoxes"] = boxes;
    }
    // A parkour move on the way to the second point, every move and view in turn.
    json parkour = json::array();
    for (int leg = 1; leg < points && int(parkour.size()) < (d > 0.5 && points > 2 ? 2 : 1); ++leg) {
      Vec a0 = w.walk[size_t(leg)], a1 = w.walk[size_t(leg) + 1];
      Vec at = a0 + (a1 - a0) * (3.0 / std::max(3.0, Apart(a0, a1)));
      if (!Flat(at.x, at.z, 2.0) || std::fabs(HeightAt(at.x, at.z) - a0.y) > 0.01) continue;
      int c = parkourCount_++;
      parkour.push_back(json::object({{"position", J({at.x, a0.y + 0.5, at.z})},
                                      {"size", J({3, 2, 3})},
                                      {"type", kParkourTypes[c % 6]},
                                      {"view", kParkourViews[c % 5]},
                                      {"timeChange", R2(0.35 + 0.05 * (c % 5))}}));
      w.taken.push_back({at, 1.5});
    }
    if (!parkour.empty()) m["parkour"] = parkour;
    // A hostage at the end of some routes, kneeling past the last point's enemies' line.
    if (k % 3 == 2 || k == a.ordinary - 1) {
      Vec p = w.walk.back();
      for (int tries = 0; tries < 30; ++tries) {
        double f = m["route"][size_t(points - 1)]["facing"].get<double>() + rng.Range(-50, 50);
        Vec h = p + Dir(f) * rng.Range(4, 6);
        if (!Flat(h.x, h.z, 0.8)) continue;
        h.y = HeightAt(h.x, h.z);
        if (!Clear(w, h, 0.9)) continue;
        m["hostage"] = json::object({{"position", J(h)}, {"facing", Facing(YawTo(h, p))}});
        w.taken.push_back({h, 0.8});
        break;
      }
    }
    Decorate(w, a, rng, 3 + rng.Below(4));
    return Finish(w, a);
  }
  throw Failure(a.name + " mission " + std::to_string(k) + ": no layout fits after 400 attempts");
}

json Generator::Bonus(AreaPlan& a, int b) {
  Rng rng(Hash(a.name + "/bonus/" + std::to_string(b), d_.at("seed").get<uint64_t>()));
  const auto& [name, kind] = a.bonus[size_t(b)];
  bool chicken = kind == "Chicken";
  int tier = a.index;
  for (int attempt = 0; attempt < 400; ++attempt) {
    Work w;
    w.blocks = terrain_;
    w.blocks.insert(w.blocks.end(), a.sceneryBlocks.begin(), a.sceneryBlocks.end());
    Vec start{0, 0, 0}, p{rng.Range(-4, 4), 0, rng.Range(7, 10)};
    w.walk = {start, p};
    w.taken.push_back({p, 2.2});
    double base = std::clamp(rng.Range(-25, 25) - p.x * 3, -35.0, 35.0);
    json items = json::array();
    int ordinary = chicken ? 3 + std::min(2, tier / 3) : 4 + std::min(3, tier / 2);
    int count = ordinary + 1;  // and one reward item
    bool ok = true;
    for (int j = 0; j < count && ok; ++j) {
      bool done = false;
      for (int tries = 0; tries < 80 && !done; ++tries) {
        double yaw = base - 40 + 80.0 * j / (count - 1) + rng.Range(-6, 6);
        Vec e = p + Dir(yaw) * rng.Range(chicken ? 8 : 9, chicken ? 13 : 15);
        if (!Flat(e.x, e.z, chicken ? 5.5 : 1.6)) continue;
        e.y = HeightAt(e.x, e.z);
        double walk = rng.Range(3, 5);
        int facing = chicken ? (rng.Chance(0.5) ? 90 : -90) : Facing(YawTo(e, p));
        if (chicken) {
          Vec end = e + Dir(facing) * walk;
          if (!Clear(w, end, 0.8) || !Flat(end.x, end.z, 0.8)) continue;
        }
        bool tower = !chicken && tier >= 3 && e.y < 0.01 && rng.Chance(0.3);
        if (!Clear(w, e, tower ? 1.7 : 1.0) || NearWalk(w, e, 2.0)) continue;
        Work trial = w;
        if (tower) {
          AddKind(trial, a, a.spec.at("tower").get<std::string>(), e, YawTo(e, p));
          e.y += a.spec.at("towerTop").get<double>();
        }
        if (!chicken) trial.sights.push_back({{e.x, e.y + kBoard, e.z}, 0});
        if (!AllSeen(trial)) continue;
        trial.taken.push_back({e, chicken ? 1.2 : 1.0});
        w = trial;
        json item = json::object({{"position", J(e)}, {"facing", facing}, {"point", 0}});
        if (j == count - 1) item["reward"] = true;
        if (chicken) item["walk"] = R2(walk);
        items.push_back(item);
        done = true;
      }
      if (!done) ok = false;
    }
    if (!ok) continue;
    Vec centre{};
    for (const json& it : items) centre = centre + V(it.at("position")) * (1.0 / double(items.size()));
    json& m = w.mission;
    m["name"] = name;
    m["playerStart"] = json::object({{"position", J(start)}, {"facing", 0}});
    json rp = json::object({{"position", J(p)}, {"facing", Facing(YawTo(p, centre))},
                            {"data", json::object({{"numberOfEnemies", chicken ? ordinary : 1}})}});
    m["route"] = json::array({rp});
    m[chicken ? "chickens" : "targets"] = items;
    Decorate(w, a, rng, 3 + rng.Below(3));
    return Finish(w, a);
  }
  throw Failure(a.name + " bonus mission " + std::to_string(b) + ": no layout fits after 400 attempts");
}

json Entry(const AreaPlan& a, int mission, bool bonus, const json& missions) {
  json e = json::object();
  e["name"] = missions.at(size_t(mission)).at("name");
  e["area"] = a.name;
  e["mission"] = mission;
  if (bonus) e["bonus"] = a.bonus[size_t(mission)].second;
  return e;
}

// Applies the description's hand edits ("Area:N" or "Area:bonus:N" -> a JSON merge patch).
void Override(const json& overrides, const std::string& key, json& mission) {
  if (overrides.contains(key)) mission.merge_patch(overrides.at(key));
}

std::string Dump(const json& j) { return j.dump(1) + "\n"; }

}  // namespace

std::map<std::string, std::string> Generator::Run() {
  LoadAreas();
  const json overrides = d_.value("overrides", json::object());
  std::vector<json> ordinary(9), bonus(9);
  for (AreaPlan& a : areas_) {
    ordinary[size_t(a.index)] = json::array();
    bonus[size_t(a.index)] = json::array();
    for (int k = 0; k < a.ordinary; ++k) {
      json m = Mission(a, k, a.index == 0 && k == 0);
      Override(overrides, a.name + ":" + std::to_string(k), m);
      ordinary[size_t(a.index)].push_back(m);
    }
    for (int b = 0; b < int(a.bonus.size()); ++b) {
      json m = Bonus(a, b);
      Override(overrides, a.name + ":bonus:" + std::to_string(b), m);
      bonus[size_t(a.index)].push_back(m);
    }
    json file = a.areaFile;
    file["ground"] = terrainJson_;
    file["sceneryKinds"] = a.spec.at("sceneryKinds");
    if (a.resources) {
      file.erase("missions");
      file.erase("bonusMissions");
      for (size_t k = 0; k < ordinary[size_t(a.index)].size(); ++k)
        out_["resources/Levels/Level " + std::to_string(k) + ".json"] = Dump(ordinary[size_t(a.index)][k]);
      for (size_t b = 0; b < bonus[size_t(a.index)].size(); ++b)
        out_["resources/Levels/Bonus " + std::to_string(b) + ".json"] = Dump(bonus[size_t(a.index)][b]);
    } else {
      file["missions"] = ordinary[size_t(a.index)];
      file["bonusMissions"] = bonus[size_t(a.index)];
    }
    out_[a.file] = Dump(file);
  }

  // Order 0 visits the areas in blocks, a bonus mission every few levels; order 1 plays the
  // same missions of each block in another sequence, so the remote switch changes the game
  // but not which area a level number opens.
  int every = d_.at("bonusEvery").get<int>();
  json orders = json::array({json::array(), json::array()}), repeating = json::array();
  std::vector<int> chapters;
  for (const AreaPlan& a : areas_) {
    chapters.push_back(a.levels);
    const json& om = ordinary[size_t(a.index)];
    const json& bm = bonus[size_t(a.index)];
    int nextOrdinary = 0, nextBonus = 0;
    for (int q = 1; q <= a.levels; ++q) {
      if (q % every == 0) orders[0].push_back(Entry(a, nextBonus++, true, bm));
      else orders[0].push_back(Entry(a, nextOrdinary++, false, om));
    }
    std::vector<int> shuffled;
    for (int k = 0; k < a.ordinary; ++k) shuffled.push_back(k);
    // The area's first mission (the breather, and the tutorial) stays first.
    for (size_t k = 1; k + 1 < shuffled.size(); k += 2) std::swap(shuffled[k], shuffled[k + 1]);
    nextOrdinary = nextBonus = 0;
    for (int q = 1; q <= a.levels; ++q) {
      if (q % every == every - 1 && nextBonus < int(a.bonus.size())) orders[1].push_back(Entry(a, nextBonus++, true, bm));
      else orders[1].push_back(Entry(a, shuffled[size_t(nextOrdinary++)], false, om));
    }
  }
  // The repeating list: the two hardest missions of every area in turn, with a bonus mission
  // of every other area between them.
  for (int round = 0; round < 2; ++round)
    for (const AreaPlan& a : areas_) {
      repeating.push_back(Entry(a, a.ordinary - 2 + round, false, ordinary[size_t(a.index)]));
      if (round == 1 && a.index % 2 == 0) repeating.push_back(Entry(a, 0, true, bonus[size_t(a.index)]));
    }
  json missions = json::object({{"orders", orders}, {"repeating", repeating}});
  out_["missions.json"] = Dump(missions);

  json game = ParseFile(content_ / "game.json");
  game["chapterLevels"] = chapters;
  out_["game.json"] = Dump(game);
  return out_;
}

std::string Generator::Table() const {
  std::ostringstream t;
  t << "| area | levels | missions | bonus missions (targets, chickens) |\n|---|---|---|---|\n";
  int first = 1;
  for (const AreaPlan& a : areas_) {
    int targets = 0, chickens = 0;
    for (const auto& [n, k] : a.bonus) (k == "Chicken" ? chickens : targets)++;
    t << "| " << a.name << " | " << first << "–" << first + a.levels - 1 << " | " << a.ordinary << " | "
      << a.bonus.size() << " (" << targets << ", " << chickens << ") |\n";
    first += a.levels;
  }
  return t.str();
}

int main(int argc, char** argv) {
  // Run from the repository's root, the defaults are the description and the content folder.
  fs::path description = "tools/levelgen/catalogue.json", content = "content";
  bool check = false, table = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--description" || arg == "--content") && i + 1 < argc) (arg == "--content" ? content : description) = argv[++i];
    else if (arg == "--check") check = true;
    else if (arg == "--table") table = true;
    else {
      std::cerr << "usage: levelgen [--description FILE] [--content DIR] [--check] [--table]\n";
      return 2;
    }
  }
  try {
    Generator g(ParseFile(description), content);
    std::map<std::string, std::string> files = g.Run();
    int stale = 0;
    // Templates the catalogue no longer has would stay loadable and checked: they go too.
    std::vector<fs::path> gone;
    fs::path levels = content / "resources" / "Levels";
    std::error_code ec;
    if (fs::is_directory(levels, ec))
      for (auto& e : fs::directory_iterator(levels, ec)) {
        std::string rel = "resources/Levels/" + e.path().filename().string();
        if (e.path().extension() == ".json" && !files.count(rel)) gone.push_back(e.path());
      }
    for (const auto& [rel, text] : files) {
      fs::path p = content / rel;
      bool same = fs::exists(p, ec) && ReadFile(p) == text;
      if (same) continue;
      ++stale;
      if (check) {
        std::cerr << rel << ": differs from what " << description.string() << " gives\n";
        continue;
      }
      std::ofstream out(p, std::ios::binary | std::ios::trunc);
      out << text;
      if (!out) throw Failure("cannot write " + p.string());
    }
    for (const fs::path& p : gone) {
      ++stale;
      if (check) std::cerr << p.string() << ": is not in the catalogue\n";
      else fs::remove(p, ec);
    }
    if (table) std::cout << g.Table();
    if (check && stale) {
      std::cerr << stale << " content file(s) are out of date; run levelgen to regenerate them\n";
      return 1;
    }
    if (!check) std::cout << "levelgen: " << files.size() << " files, " << stale << " changed, in " << content.string() << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "levelgen: " << e.what() << "\n";
    return 1;
  }
}
