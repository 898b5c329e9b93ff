/*
 * Turns the files of a content source into one Content value and gathers problems as file, field
 * and message, so that one run can report many of them. LoadFrom reads the files in turn and
 * passes parsed JSON to an Apply function, which fills its part of the Content and adds its
 * findings to the shared error list. Validate runs afterwards on the filled value and checks what
 * one file cannot know alone: mission numbers, route points, placement among the scenery and item
 * counts. Further functions find the default content folder and keep loaded animator libraries for
 * later callers.
 */
#include "scenes/content/Content.h"

#include "platform/anim/AnimationLibrary.h"
#include "platform/json/FieldReader.h"
#include "platform/json/JsonInput.h"
#include "scenes/content/ContentFiles.h"
#include "scenes/content/Layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace content {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Indexed by the value of MissionLevelTypes, so the order here must follow that enumeration. Index
// 1, for example, gives areas/factory.json, and ApplyArea compares the area named inside the file
// with the enumeration value of the index.
const char* kAreaFiles[9] = {"jungle", "factory", "prison", "snow", "castle", "ancient", "arab", "industrial", "christmas"};

// Compares with the enumeration's own names, not with the file names in the table above. When
// nothing matches, out keeps its earlier value and the caller reports the error.
bool ParseArea(const std::string& s, MissionLevelTypes& out) {
  for (int i = 0; i < 9; ++i)
    if (s == ToString(MissionLevelTypes(i))) {
      // Written only on a match, so a mission entry with a wrong area keeps its default area and
      // reading can go on.
      out = MissionLevelTypes(i);
      return true;
    }
  return false;
}

using jsonin::FieldReader;
using jsonin::Need;
using Reader = jsonin::FieldReader;

// The problems of one file, as the content check reports them.
void Report(const jsonin::Problems& problems, std::vector<ContentError>& errors) {
  // A problem without a field path belongs to the document's root, which the report shows as
  // "(top)".
  for (const jsonin::Problem& p : problems.all())
    errors.push_back({problems.file(), p.field.empty() ? "(top)" : p.field, p.message});
}

// [x, y, z], each component from `minEach` to 1e6.
engine::Vector3 Vec3(const Reader& r, const char* key, engine::Vector3 fallback, Need need = Need::Optional,
                     float minEach = -1e6f) {
  // A missing vector takes the fallback, and counts as a problem only when the caller asked for a
  // required one.
  if (!r.Has(key)) {
    if (need == Need::Required) r.Fail(key, "is required");
    return fallback;
  }
  Reader v = r.At(key);
  // The form is tested before any component is read, so a wrong type or length gives one message
  // for the whole vector instead of one for each component.
  if (!v.value().is_array() || v.size() != 3 || !v.value()[0].is_number() || !v.value()[1].is_number() ||
      !v.value()[2].is_number()) {
    v.Fail("must be an array of three numbers");
    return fallback;
  }
  engine::Vector3 out;
  // Comparing the number of problems before and after shows whether a component was refused. The
  // result is then the whole fallback, never a mixture: with a least value of 0.001, the size [1,
  // 0, 1] is reported and gives back the fallback size.
  size_t before = r.problems().all().size();
  for (size_t i = 0; i < 3; ++i) out[int(i)] = v.At(i).AsFloat(0, minEach, 1e6f);
  return r.problems().all().size() == before ? out : fallback;
}

// The text of a content file, at most the content size limit, from the content's source (a
// folder refuses a file whose real path leads outside it).
bool ReadText(const files::FileSource& src, const std::string& rel, std::string& text, std::vector<ContentError>& errors,
              bool required = true) {
  files::ReadResult r = src.Read(rel, jsonin::kContentLimits.maxBytes, text);
  if (r) return true;
  // Only absence is forgiven for an optional file. One that exists but cannot be read, or is too
  // large, is still reported.
  if (r.status == files::ReadStatus::Missing && !required) return false;
  errors.push_back({rel, "(file)", r.problem});
  return false;
}

// Parses within the content limits. A failure that concerns the text as a whole has no field and
// is filed under "(file)".
bool ParseText(const std::string& rel, std::string_view text, json& out, std::vector<ContentError>& errors) {
  jsonin::Problem problem;
  if (jsonin::Parse(text, jsonin::kContentLimits, out, problem)) return true;
  errors.push_back({rel, problem.field.empty() ? "(file)" : problem.field, problem.message});
  return false;
}

bool ReadJson(const files::FileSource& src, const std::string& rel, json& out, std::vector<ContentError>& errors,
              bool required = true) {
  std::string text;
  // Parsing is tried only after a successful read, so a file that cannot be read yields a single
  // error and out is not touched.
  return ReadText(src, rel, text, errors, required) && ParseText(rel, text, out, errors);
}

// The callers check the object's allowed field names first, because those differ between enemies,
// boxes and route points. Only the two shared fields are read here, with the facing limited to ten
// full turns either way.
Pose ReadPose(const Reader& r) {
  Pose p;
  p.position = Vec3(r, "position", {}, Need::Required);
  p.facing = r.Float("facing", 0, -3600, 3600);
  return p;
}

// A value that is not a proper shape object still comes back as a default shape. Lists that append
// the result therefore keep one entry for each JSON element, and the index in a later message
// still points to the right element.
Shape ReadShape(const Reader& r) {
  Shape s;
  if (!r.Object({"name", "shape", "position", "rotation", "size", "color", "collider", "paint", "glow"})) return s;
  s.name = r.String("name", "");
  s.shape = r.OneOf("shape", "box", {"box", "sphere", "capsule", "cylinder"});
  s.position = Vec3(r, "position", {}, Need::Required);
  s.rotation = Vec3(r, "rotation", {});
  // The lower bound of 0.001 for each axis rules out flat and mirrored shapes, so later code can
  // count on a positive extent.
  s.size = Vec3(r, "size", {1, 1, 1}, Need::Optional, 0.001f);
  std::string color = r.String("color", "");
  if (!color.empty() && !engine::Color::FromHtml(color, s.color)) r.Fail("color", "must be #RRGGBB or #RRGGBBAA");
  s.collider = r.Bool("collider", true);
  // Here -1 means that the shape names no palette colour. Whether the number exists in the palette
  // is left to Paint, which runs once the area's look is known.
  s.paint = r.Int("paint", -1, 0, 255);
  s.glow = r.Bool("glow", false);
  return s;
}

// A colour field, "#RRGGBB" or "#RRGGBBAA".
engine::Color ColorField(const Reader& r, const char* key, engine::Color fallback, Need need = Need::Optional) {
  std::string text = r.String(key, "", need);
  // Covers a field that is absent and one that holds an empty string; whether absence is an error
  // was already settled by the need passed to String.
  if (text.empty()) return fallback;
  // Parsed into a local, so a text that fails halfway cannot leave a partly written colour in the
  // result.
  engine::Color c;
  if (!engine::Color::FromHtml(text, c)) {
    r.Fail(key, "must be #RRGGBB or #RRGGBBAA, not '" + text + "'");
    return fallback;
  }
  return c;
}

// Reads the sky colours first because the fog falls back on the lower one. Fields that are absent
// or refused keep the defaults of AreaLook.
AreaLook ReadLook(const Reader& r) {
  AreaLook l;
  if (!r.Object({"skyTop", "skyBottom", "fog", "ambient", "sunDirection", "sunColor", "ground", "palette"})) return l;
  l.skyTop = ColorField(r, "skyTop", l.skyTop, Need::Required);
  l.skyBottom = ColorField(r, "skyBottom", l.skyBottom, Need::Required);
  if (r.Has("fog")) {
    Reader f = r.At("fog");
    if (f.Object({"color", "start", "end"})) {
      l.fogColor = ColorField(f, "color", l.skyBottom);
      l.fogStart = f.Float("start", l.fogStart, 0, 10000);
      l.fogEnd = f.Float("end", l.fogEnd, 0, 10000);
      // Tested after both values are settled, so a file that gives only one of them is compared
      // with the default of the other. Equal distances are refused too: start 50 with end 50
      // leaves no range to fade over.
      if (l.fogEnd <= l.fogStart) f.Fail("end", "must lie beyond start");
    }
  } else {
    // Without a fog entry the fog takes the sky's lower colour, so distant things blend into the
    // horizon.
    l.fogColor = l.skyBottom;
  }
  l.ambient = ColorField(r, "ambient", l.ambient);
  engine::Vector3 sun = Vec3(r, "sunDirection", l.sunDirection);
  // The test also catches the zero vector, whose y is 0, before anything is normalised. A refused
  // direction leaves the default sun in place.
  if (sun.y >= 0) r.Fail("sunDirection", "must point down (a negative y), or nothing is lit");
  else l.sunDirection = sun.normalized();
  l.sunColor = ColorField(r, "sunColor", l.sunColor);
  if (r.Has("ground")) l.ground = ColorField(r, "ground", {});
  r.Each("palette", [&](const Reader& c) {
    engine::Color colour;
    if (!c.value().is_string() || !engine::Color::FromHtml(c.value().get<std::string>(), colour))
      c.Fail("must be #RRGGBB or #RRGGBBAA");
    // Appended even when the colour was refused, so the later colours keep their numbers. If the
    // second of three is wrong, paint 2 still means the third.
    l.palette.push_back(colour);
  });
  return l;
}

// Paints the shapes that name a palette colour; a name beyond the palette is reported.
void Paint(std::vector<Shape>& shapes, const AreaLook* look, const Reader& r, const char* list) {
  // The reader and list name serve only to place an error at the shape's own element. A missing
  // look counts as an empty palette, so any shape that names a colour is then reported.
  for (size_t i = 0; i < shapes.size(); ++i) {
    Shape& s = shapes[i];
    if (s.paint < 0) continue;
    // Valid numbers run from 0 to one less than the palette's size, so with three colours paint 2
    // works and paint 3 is an error. The shape then keeps the colour it had.
    if (!look || size_t(s.paint) >= look->palette.size()) {
      r.At(list).At(i).Fail("paint", "names colour " + std::to_string(s.paint) + " but the area's look.palette has " +
                                         std::to_string(look ? look->palette.size() : 0));
      continue;
    }
    s.color = look->palette[size_t(s.paint)];
  }
}

// The position of a name is cast straight to ParkourPointType, so the order must follow that
// enumeration.
const char* kParkourTypes[] = {"JumpOver", "FlipOver", "DiveThrough", "HandKickJumping", "RunningSlide", "QuickRoll"};
// Cast by position to ParkourCameraPosType in the same way. The first name is also what a parkour
// point gets when its file gives no view.
const char* kParkourViews[] = {"Front", "Top", "Mid", "Bottom", "High"};

// The index of the field's text in `names`, or an error naming the field and the allowed names.
template <size_t N>
int NamedValue(const Reader& r, const char* key, const char* (&names)[N], bool required) {
  // The first name doubles as the fallback, so an absent optional field gives index 0. For the
  // views, "Mid" is the third name and gives 2.
  std::string v = r.OneOf(key, names[0], std::vector<std::string>(std::begin(names), std::end(names)),
                          required ? Need::Required : Need::Optional);
  for (size_t i = 0; i < N; ++i)
    if (v == names[i]) return int(i);
  // Keeps the result within the table even if the text matched nothing.
  return 0;
}

// The names of a table of enumeration names, for OneOf.
template <class E, size_t N>
std::vector<std::string> Names(const engine::EnumName<E> (&table)[N]) {
  // Built from the same table that ParseName searches, so the names a file may use and the names
  // that can be converted stay in step.
  std::vector<std::string> out;
  for (const auto& n : table) out.push_back(n.name);
  return out;
}

// Explosives, traps, money boxes, bonus items and parkour points of a mission.
void ReadProps(const Reader& r, MissionSpec& m) {
  // Every list in this function appends its entry even when the object was refused. The index in
  // the mission's vector therefore equals the index in the file, which CheckMission relies on when
  // it names an entry.
  r.Each("explosives", [&](const Reader& e) {
    ExplosiveSpec x;
    if (e.Object({"position", "radius", "force", "upwards", "live", "canSlowTime", "point"})) {
      x.position = Vec3(e, "position", {}, Need::Required);
      x.radius = e.Float("radius", x.radius, 0.1f, 100);
      x.force = e.Float("force", x.force, 0, 10000);
      x.upwards = e.Float("upwards", x.upwards, 0, 100);
      x.live = e.Bool("live", true);
      x.canSlowTime = e.Bool("canSlowTime", true);
      // The default of -1 ties the explosive to no route point. The range here is only a broad
      // limit; CheckMission compares the number with the length of the mission's route.
      x.point = e.Int("point", -1, -1, 1000);
    }
    m.explosives.push_back(x);
  });
  r.Each("traps", [&](const Reader& t) {
    TrapSpec x;
    if (t.Object({"position", "height", "supports", "point"})) {
      x.position = Vec3(t, "position", {}, Need::Required);
      // Read before the supports, since a post without a size of its own takes this height. A trap
      // 4 high gets default posts of 0.3 by 4 by 0.3.
      x.height = t.Float("height", x.height, 0.5f, 50);
      t.Each("supports", [&](const Reader& s) {
        Shape post;
        post.shape = "box";
        if (s.Object({"position", "size"})) {
          post.position = Vec3(s, "position", {}, Need::Required);
          post.size = Vec3(s, "size", {0.3f, x.height, 0.3f}, Need::Optional, 0.01f);
        }
        x.supports.push_back(post);
      });
      // An empty list and an absent one both leave supports empty, and empty stands for the
      // standard pair. Only the JSON can tell them apart, so a list written out as empty is
      // refused here.
      if (t.Has("supports") && t.At("supports").value().is_array() && t.At("supports").value().empty())
        t.At("supports").Fail("must hold at least one support (leave it out for the standard two)");
      x.point = t.Int("point", -1, -1, 1000);
    }
    m.traps.push_back(x);
  });
  r.Each("moneyBoxes", [&](const Reader& b) {
    MoneyBoxSpec x;
    if (b.Object({"position", "facing", "shouldDestroy", "destroyDelay", "point"})) {
      x.pose = ReadPose(b);
      x.shouldDestroy = b.Bool("shouldDestroy", false);
      x.destroyDelay = b.Float("destroyDelay", x.destroyDelay, 0, 600);
      x.point = b.Int("point", -1, -1, 1000);
    }
    m.moneyBoxes.push_back(x);
  });
  // One reader for both kinds of bonus item. The kind is set by the caller and not by the file,
  // and it decides which fields are allowed: "walk" on a target is reported as a field that does
  // not belong.
  auto bonus = [&](const char* key, BonusItemType kind, std::vector<BonusItemSpec>& out) {
    r.Each(key, [&](const Reader& b) {
      BonusItemSpec x;
      x.kind = kind;
      bool chicken = kind == BonusItemType::Chicken;
      if (chicken ? b.Object({"position", "facing", "point", "reward", "walk"})
                  : b.Object({"position", "facing", "point", "reward"})) {
        x.pose = ReadPose(b);
        // Unlike the other props, a bonus item must name a route point, so -1 is not accepted.
        x.point = b.Int("point", 0, 0, 1000, Need::Required);
        x.reward = b.Bool("reward", false);
        if (chicken) x.walk = b.Float("walk", x.walk, 0, 100);
      }
      out.push_back(x);
    });
  };
  bonus("targets", BonusItemType::Target, m.targets);
  bonus("chickens", BonusItemType::Chicken, m.chickens);
  r.Each("parkour", [&](const Reader& p) {
    ParkourSpec x;
    if (p.Object({"position", "size", "type", "view", "timeChange"})) {
      x.position = Vec3(p, "position", {}, Need::Required);
      // Each side is at least 0.05, so a parkour box always has some volume.
      x.size = Vec3(p, "size", x.size, Need::Optional, 0.05f);
      x.type = ParkourPointType(NamedValue(p, "type", kParkourTypes, true));
      x.view = ParkourCameraPosType(NamedValue(p, "view", kParkourViews, false));
      x.timeChange = p.Float("timeChange", x.timeChange, 0.05f, 1);
    }
    m.parkour.push_back(x);
  });
}

using SceneryKinds = std::map<std::string, std::vector<Shape>>;

// A mission's scenery entry: a shape of its own, or `{"kind": K, "position": P, "facing": F}`
// placing the shapes of the area's scenery kind K, turned by F about the vertical and moved to P.
void ReadScenery(const Reader& s, const SceneryKinds* kinds, std::vector<Shape>& out) {
  // A value that is not an object also goes to ReadShape, which reports its wrong type. Only an
  // object with "kind" is treated as a placement.
  if (!s.value().is_object() || !s.Has("kind")) {
    out.push_back(ReadShape(s));
    return;
  }
  if (!s.Object({"name", "kind", "position", "facing"})) return;
  std::string kind = s.String("kind", "", Need::Required);
  engine::Vector3 at = Vec3(s, "position", {}, Need::Required);
  float facing = s.Float("facing", 0, -3600, 3600);
  std::string name = s.String("name", "");
  // No table of kinds is passed for a mission template, which belongs to no area file, so a kind
  // cannot be resolved there.
  if (!kinds) {
    s.Fail("kind", "names the scenery kind '" + kind + "', which only the missions of an area file can place");
    return;
  }
  auto it = kinds->find(kind);
  if (it == kinds->end()) {
    std::string have;
    // Gathers the known names for the message, so a misspelt kind can be corrected without opening
    // the area's list.
    for (const auto& [k, shapes] : *kinds) have += (have.empty() ? "" : ", ") + k;
    s.Fail("kind", "is not a scenery kind of this area: '" + kind + "' (its sceneryKinds are " +
                       (have.empty() ? std::string("none") : have) + ")");
    return;
  }
  engine::Quaternion turn = engine::Quaternion::Euler(0, facing, 0);
  // Each shape is copied before it is moved, so the kind itself stays unchanged and can be placed
  // any number of times.
  for (size_t i = 0; i < it->second.size(); ++i) {
    Shape shape = it->second[i];
    // Numbers are added only when the kind has several shapes. A kind "tree" of two shapes gives
    // "tree 0" and "tree 1", while a single shape keeps the plain name.
    shape.name = (name.empty() ? kind : name) + (it->second.size() > 1 ? " " + std::to_string(i) : "");
    // The offset is turned about the kind's own origin before the placement is added; the other
    // order would swing the shape around the world's origin. With facing 180 at (10, 0, 5), a
    // shape at (1, 0, 0) lands at (9, 0, 5).
    shape.position = at + turn * shape.position;
    shape.rotation.y += facing;
    shape.paint = -1;  // the kind's shapes were painted when the area's kinds were read
    out.push_back(shape);
  }
}

// Reads a mission from an area file or from a template; a template passes no kinds. Route, enemies
// and props are stored as read, and their references to each other are checked later by
// CheckMission.
MissionSpec ReadMission(const Reader& r, const SceneryKinds* kinds = nullptr) {
  MissionSpec m;
  // Set before the first possible return, so the later checks can name the file even for a mission
  // that was refused.
  m.source = r.problems().file();
  if (!r.Object({"name", "playerStart", "route", "enemies", "flyingBox", "hostage", "scenery", "explosives", "traps",
                 "moneyBoxes", "targets", "chickens", "parkour"}))
    return m;
  m.name = r.String("name", "");
  if (r.Has("playerStart")) {
    Reader ps = r.At("playerStart");
    if (ps.Object({"position", "facing"})) m.playerStart = ReadPose(ps);
  } else {
    r.Fail("playerStart", "is required");
  }
  r.Each(
      "route",
      [&](const Reader& p) {
        RoutePoint rp;
        if (p.Object({"position", "facing", "data"})) {
          rp.pose = ReadPose(p);
          if (p.Has("data")) {
            Reader d = p.At("data");
            if (d.Object({"numberOfEnemies", "spawnFlyingBox"})) {
              // The optional data is set only when the file gives it, because having none differs
              // from having the defaults: CheckMission requires it on points that hold enemies,
              // targets or chickens. An empty data object asks for one enemy.
              PointData pd;
              pd.numberOfEnemies = d.Int("numberOfEnemies", 1, 0, 1000);
              pd.spawnFlyingBox = d.Bool("spawnFlyingBox", false);
              rp.data = pd;
            }
          }
        }
        // A refused point still takes its place in the route, since enemies and props refer to
        // points by number and would otherwise shift to the wrong one.
        m.route.push_back(rp);
      },
      Need::Required);
  // The required flag covers a route that is absent. A route that is present but empty passes that
  // test and needs this one.
  if (r.Has("route") && r.At("route").value().is_array() && r.At("route").value().empty())
    r.At("route").Fail("must hold at least one point");
  r.Each("enemies", [&](const Reader& e) {
    EnemySpec es;
    if (e.Object({"kind", "position", "facing", "point", "canSlowTime"})) {
      // OneOf limits the text to the table's names and falls back on "soldier"; ParseName then
      // converts the accepted name into the enumeration.
      engine::ParseName(kEnemyKindNames, e.OneOf("kind", "soldier", Names(kEnemyKindNames)), es.kind);
      es.pose = ReadPose(e);
      // The point is required and starts at 0, so CheckMission needs to test only the upper end
      // against the route.
      es.point = e.Int("point", 0, 0, 1000, Need::Required);
      es.canSlowTime = e.Bool("canSlowTime", true);
    }
    m.enemies.push_back(es);
  });
  if (r.Has("flyingBox")) {
    Reader fb = r.At("flyingBox");
    if (fb.Object({"start", "drop"})) {
      m.flyingBoxPoint = Vec3(fb, "start", {}, Need::Required);
      m.flyingDropPoint = Vec3(fb, "drop", {}, Need::Required);
    }
  }
  if (r.Has("hostage")) {
    Reader h = r.At("hostage");
    if (h.Object({"position", "facing"})) m.hostage = ReadPose(h);
  }
  r.Each("scenery", [&](const Reader& s) { ReadScenery(s, kinds, m.scenery); });
  ReadProps(r, m);
  return m;
}

// Reads one step of a level order. Whether the mission it names exists is settled in Validate,
// after the area files and templates have been loaded.
MissionDataSets ReadOrderEntry(const Reader& r) {
  MissionDataSets d;
  if (!r.Object({"name", "area", "mission", "bonus"})) return d;
  d.MissionName = r.String("name", "");
  std::string area = r.String("area", "", Need::Required);
  // The test for an empty text keeps a missing area from being reported a second time as an
  // unknown one.
  if (!area.empty() && !ParseArea(area, d.LevelIs)) r.Fail("area", "is not an area: '" + area + "'");
  // For an area that lists its missions the number counts from zero, so 0 is the first. For an
  // area that plays templates it becomes part of the template's name.
  d.LevelMissionNumberIs = r.Int("mission", 0, 0, 100000, Need::Required);
  // It is the presence of the field that makes the entry a bonus mission; its value only chooses
  // between targets and chickens.
  if (r.Has("bonus")) {
    std::string b = r.OneOf("bonus", "Target", {"Target", "Chicken"});
    d.IsBounsMission = true;
    d.BonusMissionType = b == "Chicken" ? BonusItemType::Chicken : BonusItemType::Target;
  }
  return d;
}

void ApplyGame(const json& j, Content& c, std::vector<ContentError>& errors) {
  // Collects all the problems of the file instead of ending at the first, and passes them on in
  // one go at the end.
  jsonin::Problems problems("game.json", jsonin::Mode::CollectAll);
  {
    Reader r(j, problems);
    if (r.Object({"startingGold", "startingArrows", "chapterLevels", "itemLists", "links"})) {
      c.game.startingGold = r.Int("startingGold", 0, 0, 100000000);
      c.game.startingArrows = r.Int("startingArrows", 7, 0, 100000);
      r.Each("chapterLevels", [&](const Reader& e) {
        long long n = 0;
        // The count is read into a wide integer and limited to 10000 before it is narrowed, so the
        // conversion to int cannot overflow. Fractions and texts are refused by the same test.
        if (jsonin::Whole(e.value(), 1, 10000, n) != jsonin::Fit::Ok)
          e.Fail("must be a whole number of levels from 1 to 10000");
        else
          c.game.chapterLevels.push_back(int(n));
      }, Need::Required);
      if (r.Has("itemLists")) {
        Reader il = r.At("itemLists");
        // The lists are stored in this fixed order, whatever the order in the file, and
        // GameContext creates the saved shop lists in the same order.
        if (il.Object({"Characters", "Bows", "Arrows"}))
          for (const char* name : {"Characters", "Bows", "Arrows"})
            c.game.itemLists.emplace_back(name, il.Int(name, 1, 1, 1000, Need::Required));
      } else {
        r.Fail("itemLists", "is required");
      }
      if (r.Has("links")) {
        Reader l = r.At("links");
        if (l.Object({"rateUs", "moreGames", "privacyPolicy"})) {
          c.links.rateUs = l.String("rateUs", "", Need::Required);
          c.links.moreGames = l.String("moreGames", "", Need::Required);
          c.links.privacyPolicy = l.String("privacyPolicy", "", Need::Required);
        }
      } else {
        r.Fail("links", "is required");
      }
    }
  }
  Report(problems, errors);
}

// items.json: the catalogue's lists, one object per item.
void ApplyItems(const json& j, Content& c, std::vector<ContentError>& errors) {
  // An item's position in its list is its number: rewards refer to items that way. CheckItems
  // later compares each list's length with the count in game.json.
  jsonin::Problems problems("items.json", jsonin::Mode::CollectAll);
  Reader r(j, problems);
  if (r.Object({ItemLists::Characters, ItemLists::Bows, ItemLists::Arrows})) {
    for (const char* list : ItemLists::All) {
      std::vector<ItemSpec> items;
      // The result tells whether the list was there at all, so that a missing list is not also
      // reported as empty further down.
      bool given = r.Each(list, [&](const Reader& i) {
        ItemSpec it;
        if (i.Object({"name", "picture", "model", "price", "buyCase", "rewardUnlocks", "rewardLevel", "stats"})) {
          it.name = i.String("name", "", Need::Required);
          it.picture = i.String("picture", "", Need::Required);
          it.model = i.String("model", "");
          it.price = i.Int("price", 999, 0, 100000000);
          std::vector<std::string> cases;
          for (const auto& n : kShopItemBuyCaseNames) cases.push_back(n.name);
          std::string bc = i.OneOf("buyCase", "CashAndRewardUnlock", cases);
          for (const auto& n : kShopItemBuyCaseNames)
            if (bc == n.name) it.buyCase = n.value;
          it.rewardUnlocks = i.Int("rewardUnlocks", 3, 1, 100);
          it.rewardLevel = i.Int("rewardLevel", 0, 0, 100000);
          // The default level of 0 would hide a forgotten field, so the file itself is asked. The
          // buy case has to be read before this test.
          if (it.buyCase == ShopItemBuyCase::NonUnlockable && !i.Has("rewardLevel"))
            i.Fail("rewardLevel", "is required for a NonUnlockable item");
          i.Each("stats", [&](const Reader& v) { it.stats.push_back(v.AsInt(0, 0, 100)); });
        }
        // Appended even when the object was refused, since leaving it out would renumber the items
        // after it.
        items.push_back(std::move(it));
      }, Need::Required);
      if (given && items.empty()) r.At(list).Fail("must hold at least one item");
      // The list is stored even if it is empty or was missing. The catalogue therefore has no
      // lists at all only when the file could not be used, which is how CheckItems recognises that
      // case.
      c.items.lists.emplace_back(list, std::move(items));
    }
  }
  Report(problems, errors);
}

// Runs parallel to the array in RewardTable: the same index must mean the same table in both, and
// the loops over them count to seven.
const char* kRewardTables[] = {"winBox",       "winBoxExtra",       "flyingBox",      "flyingBoxExtra",
                               "bonusMission", "bonusMissionExtra", "levelStartOffer"};

// The table named kRewardTables[i].
template <class Tables>
auto* RewardTable(Tables& t, int i) {
  // The pointer type is taken from the argument, so one function serves loading, which changes the
  // tables, and checking, which has only a constant view. The index is not tested and must lie
  // between 0 and 6.
  decltype(&t.winBox) all[] = {&t.winBox,       &t.winBoxExtra,       &t.flyingBox,      &t.flyingBoxExtra,
                               &t.bonusMission, &t.bonusMissionExtra, &t.levelStartOffer};
  return all[i];
}

// The type is settled first because it decides which of the two value fields is needed. The other
// is refused, so a reward cannot carry both an amount and an item.
WinScreenRewardsItemsData ReadReward(const Reader& r) {
  WinScreenRewardsItemsData d;
  if (!r.Object({"name", "type", "picture", "item", "coins"})) return d;
  d.RewardsName = r.String("name", "", Need::Required);
  engine::ParseName(kWinScreenRewardsTypeNames, r.OneOf("type", "Coins", Names(kWinScreenRewardsTypeNames), Need::Required),
                    d.RewardTypeIs);
  d.RewardsImage = r.String("picture", "", Need::Required);
  if (d.RewardTypeIs == WinScreenRewardsType::Coins) {
    // At least one coin is required, whereas the item number below may be 0, the first item of its
    // list.
    d.RewardsIfCoinsAmmount = r.Int("coins", 0, 1, 100000000, Need::Required);
    if (r.Has("item")) r.Fail("item", "is not for a coins reward");
  } else {
    d.RewardsId = r.Int("item", 0, 0, 1000, Need::Required);
    if (r.Has("coins")) r.Fail("coins", "is only for a coins reward");
  }
  return d;
}

// rewards.json: the reward tables, each a list of rewards.
void ApplyRewards(const json& j, Content& c, std::vector<ContentError>& errors) {
  jsonin::Problems problems("rewards.json", jsonin::Mode::CollectAll);
  Reader r(j, problems);
  if (r.Object({"winBox", "winBoxExtra", "flyingBox", "flyingBoxExtra", "bonusMission", "bonusMissionExtra",
                "levelStartOffer"})) {
    for (int t = 0; t < 7; ++t) {
      auto& table = *RewardTable(c.rewards, t);
      // The emptiness test runs only if Each found the list, so a missing table gets one message
      // and not two.
      if (r.Each(kRewardTables[t], [&](const Reader& e) { table.push_back(ReadReward(e)); }, Need::Required) &&
          table.empty())
        r.At(kRewardTables[t]).Fail("must hold at least one reward");
    }
  }
  Report(problems, errors);
}

// enemies.json: the tuning of every enemy kind.
void ApplyEnemies(const json& j, Content& c, std::vector<ContentError>& errors) {
  jsonin::Problems problems("enemies.json", jsonin::Mode::CollectAll);
  Reader r(j, problems);
  // Marks the kinds met so far, which serves both to find repeats and to find the kinds left out
  // once the list has been read.
  bool seen[kEnemyKindCount] = {};
  if (r.Object({"kinds"})) {
    r.Each("kinds", [&](const Reader& k) {
      // An entry skipped here, or for an unknown name, marks no kind, so the kind it was meant for
      // is also listed as missing below.
      if (!k.Object({"name", "cloth", "twoHits", "minShootDelay", "maxShootDelay"})) return;
      EnemyKind kind{};
      std::string name = k.OneOf("name", "", Names(kEnemyKindNames), Need::Required);
      if (!engine::ParseName(kEnemyKindNames, name, kind)) return;
      // The entry is still applied after the report, so a repeated kind overwrites the earlier
      // tuning.
      if (seen[int(kind)]) k.Fail("name", "names the kind \"" + name + "\" a second time");
      seen[int(kind)] = true;
      // Stored by the kind's value, so the order of the entries in the file does not matter.
      EnemyTuning& t = c.enemies[size_t(kind)];
      t.kind = kind;
      // The colour is given as three numbers from 0 upwards, not as an HTML text, and its alpha is
      // fixed at 1.
      engine::Vector3 cloth = Vec3(k, "cloth", {t.cloth.r, t.cloth.g, t.cloth.b}, Need::Required, 0);
      t.cloth = {cloth.x, cloth.y, cloth.z, 1};
      t.twoHits = k.Bool("twoHits", false, Need::Required);
      t.minShootDelay = k.Float("minShootDelay", t.minShootDelay, 0.05f, 60, Need::Required);
      t.maxShootDelay = k.Float("maxShootDelay", t.maxShootDelay, 0.05f, 60, Need::Required);
      // Equal delays are accepted; only a longest delay below the shortest is refused.
      if (t.maxShootDelay < t.minShootDelay) k.Fail("maxShootDelay", "must not be less than minShootDelay");
    }, Need::Required);
    for (int i = 0; i < kEnemyKindCount; ++i)
      if (!seen[i]) r.Fail("kinds", std::string("has no tuning for the kind \"") + ToString(EnemyKind(i)) + "\"");
  }
  Report(problems, errors);
}

// Each order is itself an array of missions, so the nested list is walked by hand. Names, areas
// and numbers are read here, while the missions they refer to are looked up in Validate.
void ApplyMissions(const json& m, Content& c, std::vector<ContentError>& errors) {
  jsonin::Problems problems("missions.json", jsonin::Mode::CollectAll);
  {
    Reader r(m, problems);
    if (r.Object({"orders", "repeating"})) {
      r.Each("orders", [&](const Reader& order) {
        MissionSetTypes t;
        if (!order.value().is_array()) order.Fail("must be an array of missions");
        else
          for (size_t i = 0; i < order.value().size(); ++i) t.AllMissionsSet.push_back(ReadOrderEntry(order.At(i)));
        // An order that is not an array is still added, as an empty one, so the orders after it
        // keep their positions.
        c.game.orders.push_back(t);
      }, Need::Required);
      r.Each("repeating", [&](const Reader& e) { c.game.repeating.push_back(ReadOrderEntry(e)); }, Need::Required);
    }
  }
  Report(problems, errors);
}

// The figures' parts (figures.json): {"figures": {"Archer": [{"bone": "Spine", "shape": ...}]}}.
void ApplyFigures(const json& j, Content& c, std::vector<ContentError>& errors) {
  jsonin::Problems problems("figures.json", jsonin::Mode::CollectAll);
  Reader r(j, problems);
  if (r.Object({"figures"})) {
    Reader all = r.At("figures");
    if (!all.value().is_object()) {
      all.Fail("must be an object of figures by name");
    } else {
      for (auto it = all.value().begin(); it != all.value().end(); ++it) {
        // A figure's name is a free key, so the object is walked by its members instead of being
        // compared with a fixed set of fields.
        std::vector<FigurePart>& parts = c.figures[it.key()];
        all.Each(it.key(), [&](const Reader& p) {
          if (!p.Object({"name", "bone", "shape", "position", "rotation", "size", "color", "glow"})) return;
          FigurePart part;
          // An empty bone is allowed and means the figure's root.
          part.bone = p.String("bone", "");
          part.shape.name = p.String("name", "");
          // "none": a joint of the figure's own (a knee, a hip) that parts hang from and an
          // animator track can turn.
          part.shape.shape = p.OneOf("shape", "box", {"box", "sphere", "capsule", "cylinder", "none"});
          part.shape.position = Vec3(p, "position", {});
          part.shape.rotation = Vec3(p, "rotation", {});
          part.shape.size = Vec3(p, "size", {1, 1, 1}, Need::Optional, 0.001f);
          // A joint draws nothing, so it may leave out its colour, but it needs a name because
          // other parts can only attach to it by that. For a drawn part it is the other way round.
          bool joint = part.shape.shape == "none";
          if (joint && part.shape.name.empty()) p.Fail("name", "a joint needs a name, for its parts and tracks to find");
          part.shape.color = ColorField(p, "color", part.shape.color, joint ? Need::Optional : Need::Required);
          part.shape.glow = p.Bool("glow", false);
          // Parts are only looked at: a collider field is not among the allowed names, and the
          // shape's flag is switched off here.
          part.shape.collider = false;
          parts.push_back(part);
        }, Need::Required);
      }
    }
  }
  Report(problems, errors);
}

// Index 0 gives "areas/jungle.json". The loader, the single-file entry and the error messages
// share this path, so they agree on the name. The index must be below nine.
std::string AreaFile(int index) { return std::string("areas/") + kAreaFiles[index] + ".json"; }

// Fills one area's slot. The steps have an order: the look gives the palette, the palette paints
// the scenery kinds, and the missions copy the painted kinds.
void ApplyArea(int index, const json& j, Content& c, std::vector<ContentError>& errors) {
  std::string rel = AreaFile(index);
  AreaSpec& a = c.areas[size_t(index)];
  a.area = MissionLevelTypes(index);
  a.source = rel;
  // Set before the fields are read, so an area whose file has mistakes still counts as present.
  // Validate then does not also claim that the file is missing.
  a.present = true;
  jsonin::Problems problems(rel, jsonin::Mode::CollectAll);
  Reader r(j, problems);
  if (!r.Object({"area", "handler", "navMesh", "look", "ground", "scenery", "sceneryKinds", "ambience", "missions",
                 "bonusMissions"})) {
    Report(problems, errors);
    return;
  }
  std::string name = r.String("area", "", Need::Required);
  // Ties the contents to the file name, so a file copied from another area and not adapted is
  // noticed.
  if (!name.empty() && name != ToString(a.area))
    r.Fail("area", "says '" + name + "' but the file is the " + ToString(a.area) + " area");
  a.handler = r.OneOf("handler", "array", {"array", "resources"}) == "resources" ? HandlerKind::Resources : HandlerKind::Array;
  if (r.Has("navMesh")) {
    Reader n = r.At("navMesh");
    // Each value has a default of its own, so a file may tune a single setting and leave the
    // others.
    if (n.Object({"agentRadius", "agentHeight", "maxClimb", "maxSlope", "cellSize", "cellHeight"})) {
      a.navMesh.agentRadius = n.Float("agentRadius", a.navMesh.agentRadius, 0.05f, 5);
      a.navMesh.agentHeight = n.Float("agentHeight", a.navMesh.agentHeight, 0.1f, 10);
      a.navMesh.maxClimb = n.Float("maxClimb", a.navMesh.maxClimb, 0, 5);
      a.navMesh.maxSlope = n.Float("maxSlope", a.navMesh.maxSlope, 0, 89);
      a.navMesh.cellSize = n.Float("cellSize", a.navMesh.cellSize, 0.02f, 2);
      a.navMesh.cellHeight = n.Float("cellHeight", a.navMesh.cellHeight, 0.01f, 2);
    }
  }
  r.Each("ground", [&](const Reader& s) { a.ground.push_back(ReadShape(s)); }, Need::Required);
  r.Each("scenery", [&](const Reader& s) { a.scenery.push_back(ReadShape(s)); });
  r.Each("ambience", [&](const Reader& s) {
    if (!s.value().is_string()) s.Fail("must be the name of an ambience object");
    else a.ambience.push_back(s.value().get<std::string>());
  });
  if (r.Has("look")) a.look = ReadLook(r.At("look"));
  // Null when the area has no look, which Paint treats as an empty palette. It points into the
  // area itself, so the look must not be replaced while it is in use.
  const AreaLook* look = a.look ? &*a.look : nullptr;
  if (r.Has("sceneryKinds")) {
    Reader kinds = r.At("sceneryKinds");
    if (!kinds.value().is_object()) {
      kinds.Fail("must be an object of scenery kinds by name, each a list of shapes");
    } else {
      for (auto it = kinds.value().begin(); it != kinds.value().end(); ++it) {
        std::vector<Shape>& shapes = a.sceneryKinds[it.key()];
        bool given = kinds.Each(it.key(), [&](const Reader& s) { shapes.push_back(ReadShape(s)); });
        // An empty kind is refused because placing it would add nothing to a mission and give no
        // sign of it.
        if (given && shapes.empty()) kinds.At(it.key()).Fail("must hold at least one shape");
        // Painted before any mission is read, since ReadScenery copies these shapes with their
        // colours and clears their palette number.
        Paint(shapes, look, kinds, it.key().c_str());
      }
    }
  }
  // The kinds must be complete by now, because the placements are expanded while the mission is
  // read.
  r.Each("missions", [&](const Reader& m) { a.missions.push_back(ReadMission(m, &a.sceneryKinds)); });
  r.Each("bonusMissions", [&](const Reader& m) { a.bonusMissions.push_back(ReadMission(m, &a.sceneryKinds)); });
  // The look's ground colour replaces the colour each ground shape was given. The painting that
  // follows can still override it for a shape that names a palette colour.
  if (look && look->ground)
    for (Shape& g : a.ground) g.color = *look->ground;
  Paint(a.ground, look, r, "ground");
  Paint(a.scenery, look, r, "scenery");
  // The reader is moved to the mission first, so a bad colour is reported with the mission's own
  // path.
  for (size_t i = 0; i < a.missions.size(); ++i)
    Paint(a.missions[i].scenery, look, r.At("missions").At(i), "scenery");
  for (size_t i = 0; i < a.bonusMissions.size(); ++i)
    Paint(a.bonusMissions[i].scenery, look, r.At("bonusMissions").At(i), "scenery");
  // Missions written here would not be played, because Validate and the level handler of such an
  // area go by template names. Both lists therefore have to be empty.
  if (a.handler == HandlerKind::Resources && (!a.missions.empty() || !a.bonusMissions.empty()))
    r.Fail("missions", "an area with handler 'resources' takes its missions from resources/Levels, not from here");
  Report(problems, errors);
}

void ApplyResource(const std::string& rel, const json& j, Content& c, std::vector<ContentError>& errors) {
  // A template's name is taken from its file: "resources/Levels/Level 3.json" is stored as
  // "Levels/Level 3", the form that Validate puts together from a mission number.
  jsonin::Problems problems(rel, jsonin::Mode::CollectAll);
  Reader r(j, problems);
  MissionSpec& m = c.resources["Levels/" + fs::path(rel).stem().string()] = ReadMission(r);
  // A template serves whichever area loads it, so it has no palette to name.
  for (size_t i = 0; i < m.scenery.size(); ++i)
    if (m.scenery[i].paint >= 0) r.At("scenery").At(i).Fail("paint", "names a palette colour, which only an area file has");
  Report(problems, errors);
}

bool IsJsonName(const std::string& name) {
  // The length is tested first, because subtracting 5 from a shorter length would wrap around. It
  // also rules out a file called just ".json". The comparison is case-sensitive.
  return name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
}

// Reads each template in the folder. One that cannot be read or parsed is reported and skipped,
// and the rest still load.
void LoadResources(const files::FileSource& src, Content& c, std::vector<ContentError>& errors) {
  for (const std::string& name : src.List("resources/Levels")) {
    if (!IsJsonName(name)) continue;
    std::string rel = "resources/Levels/" + name;
    json j;
    if (!ReadJson(src, rel, j, errors)) continue;
    ApplyResource(rel, j, c, errors);
  }
}

// The animator files the game itself loads, and the controllers it looks up in each: a file or
// controller missing here leaves the archer or the level without animation.
struct GameAnimators {
  // The file's name inside the animators folder; the comparison in ApplyAnimator adds the folder.
  const char* file;
  // Used only as wording in the error messages, to say what would be left without animation.
  const char* users;
  // Names that must exist in the file. A file may hold more controllers than these without
  // complaint.
  std::initializer_list<const char*> controllers;
};
const GameAnimators kGameAnimators[] = {
    {"archer.json", "the archer and the bow", {"Archer", "Bow"}},
    {"level.json", "the enemies, the win screen and the counters",
     {"Enemy", "Win Screen", "Multiplier Needle", "Chest", "Pulse", "Damage Flash"}},
    {"hostage.json", "the hostages of the missions", {"Hostage"}},
    {"props.json", "the money boxes and the flying box", {"Money Box", "Flying Box"}},
};

// One animator file: it must load whole, since its controllers and clips are looked up by
// name later; a file the game loads must hold the controllers the game asks for.
void ApplyAnimator(const std::string& rel, std::string_view text, std::vector<ContentError>& errors) {
  // This library only serves the check and is dropped afterwards. The game gets its own through
  // Animators, which loads the file again and keeps it.
  anim::AnimationLibrary lib;
  anim::LoadResult r = lib.LoadText(text, rel);
  if (!r.ok) {
    // The loader's message is "<file>: <field>: <reason>"; keep the field and the reason.
    std::string rest = r.error;
    // Removes the file's name and the separator from the front if they are there. What remains,
    // say "clips: no such bone", is split at the first colon and space into the field "clips" and
    // the reason; without a colon the problem is filed under the whole file.
    if (rest.rfind(rel, 0) == 0) rest = rest.substr(rel.size());
    if (rest.rfind(": ", 0) == 0) rest = rest.substr(2);
    size_t colon = rest.find(": ");
    if (colon == std::string::npos) errors.push_back({rel, "(file)", rest});
    else errors.push_back({rel, rest.substr(0, colon), rest.substr(colon + 2)});
    return;
  }
  for (const GameAnimators& g : kGameAnimators) {
    // Files outside the game's table only have to load; no controllers are expected of them.
    if (rel != std::string("animators/") + g.file) continue;
    for (const char* name : g.controllers)
      if (!lib.controller(name))
        errors.push_back({rel, "controllers", std::string("has no controller '") + name + "', which the game uses for " +
                                                  g.users});
  }
}

void LoadAnimators(const files::FileSource& src, std::vector<ContentError>& errors) {
  std::set<std::string> seen;
  for (const std::string& name : src.List("animators")) {
    if (!IsJsonName(name)) continue;
    std::string rel = "animators/" + name;
    // Noted before the file is read, so one that exists but is broken gets its own error and is
    // not also called missing.
    seen.insert(name);
    std::string text;
    if (ReadText(src, rel, text, errors)) ApplyAnimator(rel, text, errors);
  }
  // Looks for the opposite case: files the game needs that the folder does not list.
  for (const GameAnimators& g : kGameAnimators)
    if (!seen.count(g.file))
      errors.push_back({std::string("animators/") + g.file, "(file)",
                        std::string("is missing; the game loads it for ") + g.users});
}

// Checks the references inside one mission. The text in where is put in front of each field, such
// as "missions[2]." for an area's mission, and is empty for a template, whose fields lie at the
// top of its file.
void CheckMission(const MissionSpec& m, const std::string& where, std::vector<ContentError>& errors) {
  const int points = int(m.route.size());
  // Checks one entry's route point. A negative number means no point and passes both tests;
  // targets and chickens also need the point to carry data.
  auto pointOf = [&](const char* list, size_t i, int point, bool needsData) {
    std::string f = where + list + "[" + std::to_string(i) + "].point";
    // A route of three points accepts 0 to 2. Returning here also keeps the lookup below within
    // the route.
    if (point >= points) {
      errors.push_back({m.source, f, "names route point " + std::to_string(point) + " but the route has " +
                                         std::to_string(points) + " points"});
      return;
    }
    if (needsData && point >= 0 && !m.route[size_t(point)].data)
      errors.push_back({m.source, where + "route[" + std::to_string(point) + "].data",
                        std::string("is missing: the point holds ") + list + ", which its data wakes"});
  };
  for (size_t i = 0; i < m.explosives.size(); ++i) pointOf("explosives", i, m.explosives[i].point, false);
  for (size_t i = 0; i < m.traps.size(); ++i) pointOf("traps", i, m.traps[i].point, false);
  for (size_t i = 0; i < m.moneyBoxes.size(); ++i) pointOf("moneyBoxes", i, m.moneyBoxes[i].point, false);
  for (size_t i = 0; i < m.targets.size(); ++i) pointOf("targets", i, m.targets[i].point, true);
  for (size_t i = 0; i < m.chickens.size(); ++i) pointOf("chickens", i, m.chickens[i].point, true);
  if (!m.targets.empty() && !m.chickens.empty())
    errors.push_back({m.source, where + "chickens", "a mission holds targets or chickens, not both"});
  if (!m.chickens.empty()) {
    // A chicken point is left when its count of ordinary chickens is hit; asking for more stalls the level.
    for (size_t p = 0; p < m.route.size(); ++p) {
      // A point without data has no count to compare; if a chicken stands there, its absence was
      // already reported above.
      if (!m.route[p].data) continue;
      int ordinary = 0;
      // Reward chickens are left out of the count. With two ordinary ones and one reward, a point
      // asking for 3 is reported, since only 2 can count.
      for (auto& c : m.chickens)
        if (c.point == int(p) && !c.reward) ++ordinary;
      // Where enemies share the point, the number refers to them, and the enemy check further down
      // deals with it.
      bool enemiesHere = false;
      for (auto& e : m.enemies) enemiesHere |= e.point == int(p);
      if (!enemiesHere && m.route[p].data->numberOfEnemies > ordinary)
        errors.push_back({m.source, where + "route[" + std::to_string(p) + "].data.numberOfEnemies",
                          "asks for " + std::to_string(m.route[p].data->numberOfEnemies) +
                              " chickens but the point holds " + std::to_string(ordinary) +
                              " that count (reward chickens do not)"});
    }
  }
  for (size_t i = 0; i < m.enemies.size(); ++i) {
    const EnemySpec& e = m.enemies[i];
    std::string f = where + "enemies[" + std::to_string(i) + "].point";
    // The loader has already refused negative numbers, so only the upper end is tested. Skipping
    // the rest avoids reading beyond the route.
    if (e.point >= int(m.route.size())) {
      errors.push_back({m.source, f, "names route point " + std::to_string(e.point) + " but the route has " +
                                         std::to_string(m.route.size()) + " points"});
      continue;
    }
    if (!m.route[size_t(e.point)].data)
      errors.push_back({m.source, where + "route[" + std::to_string(e.point) + "].data",
                        "is missing: the point holds enemies, and a point without data is never cleared"});
  }
  for (size_t i = 0; i < m.route.size(); ++i) {
    if (!m.route[i].data) continue;
    int here = 0;
    for (auto& e : m.enemies)
      if (e.point == int(i)) ++here;
    // Points without enemies are passed over, because their number may concern targets or
    // chickens, or be just the default. Asking for fewer than are there is allowed: 2 of 3 passes,
    // 4 of 3 does not.
    if (m.route[i].data->numberOfEnemies > here && here > 0)
      errors.push_back({m.source, where + "route[" + std::to_string(i) + "].data.numberOfEnemies",
                        "asks for " + std::to_string(m.route[i].data->numberOfEnemies) + " kills but the point holds " +
                            std::to_string(here) + " enemies"});
  }
}

// A shape as the placement checks see it: a box of the shape's extent turned by its rotation
// (a sphere, capsule or cylinder by the box around it, which errs on the side of blocking).
struct Solid {
  // The shape's position, taken as the middle of the box.
  engine::Vector3 centre;
  engine::Quaternion turn;
  // Half the extent along each of the box's own axes, before turning.
  engine::Vector3 half;
  // Borrowed from the area or mission being checked, for naming it in a message; the solid must
  // not outlive that.
  const Shape* shape = nullptr;
};

Solid SolidOf(const Shape& s) {
  // A box 4 wide has a half extent of 2. A capsule of height 1 starts at 0.5 and is doubled to 1,
  // because its unit mesh is two units tall. Absolute values keep the extents usable as limits for
  // a comparison.
  engine::Vector3 half{std::fabs(s.size.x) * 0.5f, std::fabs(s.size.y) * 0.5f, std::fabs(s.size.z) * 0.5f};
  // Unit cylinders and capsules stand two units tall, as the mesh kit builds them.
  if (s.shape == "cylinder" || s.shape == "capsule") half.y *= 2;
  return {s.position, engine::Quaternion::Euler(s.rotation), half, &s};
}

engine::Vector3 Local(const Solid& b, engine::Vector3 p) {
  // Moves the point so that the centre is the origin, then undoes the turn. In this space the box
  // is aligned with the axes, and each coordinate can be compared with a half extent.
  return engine::Quaternion::Inverse(b.turn) * engine::Vector3{p.x - b.centre.x, p.y - b.centre.y, p.z - b.centre.z};
}

bool Contains(const Solid& b, engine::Vector3 p) {
  engine::Vector3 l = Local(b, p);
  // A point exactly on a face counts as inside.
  return std::fabs(l.x) <= b.half.x && std::fabs(l.y) <= b.half.y && std::fabs(l.z) <= b.half.z;
}

// Whether the segment from `a` to `c` passes through the solid (a slab test in its own space).
bool Crosses(const Solid& b, engine::Vector3 a, engine::Vector3 c) {
  // Both ends go into the box's space. A turn and a shift keep fractions along a line unchanged,
  // so the segment can be measured there from 0 to 1.
  engine::Vector3 p = Local(b, a), q = Local(b, c);
  // The part of the segment still inside every slab tested so far; it starts as the whole segment
  // and only shrinks.
  float t0 = 0, t1 = 1;
  for (int k = 0; k < 3; ++k) {
    float d = q[k] - p[k], h = b.half[k];
    // The segment runs almost parallel to this pair of faces, so dividing by its extent would be
    // meaningless. It is either outside the slab all along, or this axis sets no limit.
    if (std::fabs(d) < 1e-6f) {
      if (std::fabs(p[k]) > h) return false;
      continue;
    }
    // Fractions at which the line meets the two faces. From -4 to 4 with a half extent of 1, they
    // are (-1 + 4) / 8 = 0.375 and (1 + 4) / 8 = 0.625.
    float u = (-h - p[k]) / d, v = (h - p[k]) / d;
    // A segment running in the negative direction meets the far face first, so the two are put in
    // order.
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    // Nothing remains once it would enter after it has left. Equal values, a mere touch, still
    // count as crossing.
    if (t0 > t1) return false;
  }
  return true;
}

// The highest point of the solid over (x, z), or nothing when it does not lie under that spot.
std::optional<float> TopOver(const Solid& b, float x, float z) {
  // Starts from an inside-out range, so the first corner sets both ends.
  float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (int corner = 0; corner < 8; ++corner) {
    // The three low bits of the corner's number choose the signs: corner 5, binary 101, is +x, -y,
    // +z. The eight numbers cover every combination.
    engine::Vector3 l{corner & 1 ? b.half.x : -b.half.x, corner & 2 ? b.half.y : -b.half.y,
                      corner & 4 ? b.half.z : -b.half.z};
    engine::Vector3 w = b.turn * l;
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], w[k] + b.centre[k]), hi[k] = std::max(hi[k], w[k] + b.centre[k]);
  }
  // The spot is compared with the upright box around the turned solid, which for a rotated shape
  // is wider than the shape itself.
  if (x < lo[0] || x > hi[0] || z < lo[2] || z > hi[2]) return std::nullopt;
  // One height serves the whole box, so a tilted solid answers with its highest corner wherever it
  // is asked.
  return hi[1];
}

// The place a mission is played in: the solids of its area's ground and of every scenery
// shape that blocks, its own included.
struct Place {
  std::vector<Solid> ground, blocking;
  // The highest surface at or just below `p` (ground, or the top of a blocking shape when
  // `onScenery`), or nothing when there is none.
  std::optional<float> SurfaceUnder(engine::Vector3 p, bool onScenery) const {
    // Keeps the highest surface that is not above the point by more than 0.3, so feet placed
    // slightly below a floor still find it. With tops at 0, 2.2 and 5, a point at height 2 gets
    // 2.2.
    std::optional<float> best;
    auto consider = [&](const std::vector<Solid>& list) {
      for (const Solid& b : list)
        if (std::optional<float> top = TopOver(b, p.x, p.z); top && *top <= p.y + 0.3f && (!best || *top > *best))
          best = top;
    };
    consider(ground);
    if (onScenery) consider(blocking);
    return best;
  }
  // Tests only blocking scenery, not the ground, and returns the first shape that holds the point,
  // or null.
  const Shape* Inside(engine::Vector3 p) const {
    for (const Solid& b : blocking)
      if (Contains(b, p)) return b.shape;
    return nullptr;
  }
  const Shape* InTheWay(engine::Vector3 a, engine::Vector3 c) const {
    // The ground can hide a target as well, so both lists are searched. A solid that holds either
    // end of the line is passed over, so that the box around what someone stands in or against
    // does not count as hiding them.
    for (const std::vector<Solid>* list : {&ground, &blocking})
      for (const Solid& b : *list)
        if (!Contains(b, a) && !Contains(b, c) && Crosses(b, a, c)) return b.shape;
    return nullptr;
  }
};

// Falls back on the kind of shape, such as 'box', when the scenery has no name.
std::string NameOf(const Shape& s) { return "'" + (s.name.empty() ? s.shape : s.name) + "'"; }
std::string Metres(float v) {
  // Two decimals suit the messages, and snprintf never writes beyond the buffer, whatever the
  // value.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Heights the archer's eye, an enemy's head and a target's board stand above their feet.
constexpr float kEyeHeight = 1.5f, kHeadHeight = 1.75f, kBoardHeight = 1.4f;

// Checks that a mission's people, boards and moves fit its surroundings. The world is rebuilt as
// boxes from the specifications alone, so this works without a running engine or a path-finding
// mesh.
void CheckPlacement(const MissionSpec& m, const AreaSpec& area, const std::string& where,
                    std::vector<ContentError>& errors) {
  Place place;
  // Ground shapes count as floor whatever their collider flag says; scenery counts only when it
  // has a collider, as the loop below shows.
  for (const Shape& g : area.ground) place.ground.push_back(SolidOf(g));
  for (const std::vector<Shape>* list : {&area.scenery, &m.scenery})
    for (const Shape& s : *list)
      if (s.collider) place.blocking.push_back(SolidOf(s));
  auto field = [&](const std::string& f) { return where + f; };
  for (size_t i = 0; i < m.route.size(); ++i) {
    engine::Vector3 p = m.route[i].pose.position;
    std::string f = field("route[" + std::to_string(i) + "].position");
    // Only real ground will do for a route point. Together with the limit of 0.3 in SurfaceUnder,
    // a point at height 1 needs ground between 0.7 and 1.3.
    std::optional<float> ground = place.SurfaceUnder(p, false);
    if (!ground || *ground < p.y - 0.3f)
      errors.push_back({m.source, f, "is off the walkable ground of " + area.source +
                                         (ground ? " (the ground beneath is at y " + Metres(*ground) + ")" : "")});
    // Probes 0.9 above the feet, about the middle of the body, so a low step or kerb at the point
    // does not count as standing inside it.
    if (const Shape* s = place.Inside({p.x, p.y + 0.9f, p.z}))
      errors.push_back({m.source, f, "lies inside the scenery " + NameOf(*s) + ", where the archer cannot stand"});
  }
  // Reads the route without a test of its own, so the number must be valid; the function below
  // makes sure of that before calling it.
  auto pointEye = [&](int point) {
    engine::Vector3 p = m.route[size_t(point)].pose.position;
    return engine::Vector3{p.x, p.y + kEyeHeight, p.z};
  };
  auto standing = [&](const std::string& f, engine::Vector3 at, float aim, int point, const char* what) {
    // Enemies and targets may also stand on scenery, such as a crate or a tower. The surface may
    // lie at most 0.35 below their feet.
    std::optional<float> under = place.SurfaceUnder(at, true);
    if (!under || *under < at.y - 0.35f)
      errors.push_back({m.source, f, std::string("stands in the air: nothing holds the ") + what + " up" +
                                         (under ? " (the highest surface beneath is at y " + Metres(*under) + ")" : "")});
    if (const Shape* s = place.Inside({at.x, at.y + 1.0f, at.z}))
      errors.push_back({m.source, f, std::string("puts the ") + what + " inside the scenery " + NameOf(*s)});
    // A wrong number was already reported by CheckMission, and without a valid point there is no
    // place to look from.
    if (point < 0 || size_t(point) >= m.route.size()) return;
    // The height depends on what is aimed at: an enemy's head at 1.75, a target's board at 1.4.
    // The line starts from the archer's eye, 1.5 above the route point.
    engine::Vector3 aimAt{at.x, at.y + aim, at.z};
    if (const Shape* s = place.InTheWay(pointEye(point), aimAt))
      errors.push_back({m.source, f, std::string("cannot be seen from route point ") + std::to_string(point) +
                                         ", where it is fought: the scenery " + NameOf(*s) + " is in the way"});
  };
  for (size_t i = 0; i < m.enemies.size(); ++i)
    standing(field("enemies[" + std::to_string(i) + "].position"), m.enemies[i].pose.position, kHeadHeight,
             m.enemies[i].point, "enemy");
  for (size_t i = 0; i < m.targets.size(); ++i)
    standing(field("targets[" + std::to_string(i) + "].position"), m.targets[i].pose.position, kBoardHeight,
             m.targets[i].point, "target");
  // A parkour point only plays when the archer walks through it.
  std::vector<engine::Vector3> walk{m.playerStart.position};
  // The archer's way is taken as straight legs from the start through each route point in turn.
  for (const RoutePoint& rp : m.route) walk.push_back(rp.pose.position);
  for (size_t i = 0; i < m.parkour.size(); ++i) {
    const ParkourSpec& pk = m.parkour[i];
    float nearest = 1e9f;
    for (size_t k = 0; k + 1 < walk.size(); ++k) {
      // Works on the ground plane only, so a difference in height between the move and the route
      // does not count.
      float ax = walk[k].x, az = walk[k].z, dx = walk[k + 1].x - ax, dz = walk[k + 1].z - az;
      float len = dx * dx + dz * dz;
      // Finds the nearest place on the leg, limited to its ends. On a leg from (0, 0) to (10, 0),
      // a move at (4, 3) gives 40 / 100 = 0.4 and a distance of 3. Two points at the same spot
      // make a leg of length 0, which is measured from its start.
      float t = len > 0 ? std::clamp(((pk.position.x - ax) * dx + (pk.position.z - az) * dz) / len, 0.0f, 1.0f) : 0;
      nearest = std::min(nearest, std::hypot(pk.position.x - ax - t * dx, pk.position.z - az - t * dz));
    }
    // Half the longer horizontal side plus a margin of one metre: a box 2 by 4 on the ground
    // reaches 3 metres.
    float reach = std::max(pk.size.x, pk.size.z) * 0.5f + 1.0f;
    if (walk.size() < 2 || nearest > reach)
      errors.push_back({m.source, field("parkour[" + std::to_string(i) + "].position"),
                        "is off the route: the archer passes it " + Metres(nearest) + " m away, beyond its reach of " +
                            Metres(reach) + " m, so the move never plays"});
  }
}

// Every reward names an item the catalogue holds, and every catalogue list is as long as the
// saved data's list of that name (the archer's rig builds one model per item).
void CheckItems(const Content& c, std::vector<ContentError>& errors) {
  if (c.items.lists.empty()) return;  // items.json did not load; its own error says why
  for (const auto& [name, count] : c.game.itemLists) {
    // A list that the catalogue does not hold counts as 0 items, so it is reported as a difference
    // too.
    int have = c.items.Count(name);
    if (have != count)
      errors.push_back({"items.json", name,
                        "holds " + std::to_string(have) + " items but the saved data's list (game.json itemLists." + name +
                            ") has " + std::to_string(count)});
  }
  for (int i = 0; i < 7; ++i) {
    const auto& table = *RewardTable(c.rewards, i);
    for (size_t k = 0; k < table.size(); ++k) {
      const WinScreenRewardsItemsData& r = table[k];
      const char* list = RewardItemList(r.RewardTypeIs);
      // Rewards for which there is no item list have no item number to check.
      if (!list) continue;
      const std::vector<ItemSpec>* items = c.items.List(list);
      int size = items ? int(items->size()) : 0;
      // A list of five items accepts 0 to 4. If the list is absent its size is 0, and every number
      // is refused.
      if (r.RewardsId >= size)
        errors.push_back({"rewards.json", std::string(kRewardTables[i]) + "[" + std::to_string(k) + "].item",
                          "names " + std::string(list) + " item " + std::to_string(r.RewardsId) +
                              ", which items.json does not hold (its " + list + " has " + std::to_string(size) +
                              " items)"});
    }
  }
}

}  // namespace

// The pointer leads into this catalogue and holds as long as its lists are not changed. An unknown
// name gives null.
const std::vector<ItemSpec>* ItemCatalogue::List(const std::string& list) const {
  for (const auto& [name, items] : lists)
    if (name == list) return &items;
  return nullptr;
}

int ItemCatalogue::Count(const std::string& list) const {
  const std::vector<ItemSpec>* l = List(list);
  // An unknown list and an empty one both give 0; use List to tell them apart.
  return l ? int(l->size()) : 0;
}

const MissionSpec* Content::Resource(const std::string& path) const {
  // Keys have the form "Levels/Level 3", relative and without an extension. Empty paths, rooted
  // paths and paths with ".." are turned away before the lookup.
  if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos) return nullptr;
  auto it = resources.find(path);
  // The mission belongs to this content, so the pointer must not be kept beyond it.
  return it == resources.end() ? nullptr : &it->second;
}

namespace {

// Every file the loader reads, from one source.
void LoadFrom(const files::FileSource& src, Content& c, std::vector<ContentError>& errors) {
  // One variable is reused for every file, and its value is used only after a successful read. A
  // failed file skips its own step and the others go on, so one run shows the mistakes of several
  // files.
  json j;
  if (ReadJson(src, "game.json", j, errors)) ApplyGame(j, c, errors);
  if (ReadJson(src, "missions.json", j, errors)) ApplyMissions(j, c, errors);
  if (ReadJson(src, "items.json", j, errors)) ApplyItems(j, c, errors);
  if (ReadJson(src, "rewards.json", j, errors)) ApplyRewards(j, c, errors);
  if (ReadJson(src, "enemies.json", j, errors)) ApplyEnemies(j, c, errors);
  // The figures are the one optional file here: without it the game's characters keep their plain
  // shapes, and no error is added.
  if (ReadJson(src, "figures.json", j, errors, false)) ApplyFigures(j, c, errors);
  for (int i = 0; i < 9; ++i) {
    // Area and source are filled in even if the file cannot be read, so the slot can still be
    // named. Only ApplyArea marks it as present.
    c.areas[size_t(i)].area = MissionLevelTypes(i);
    c.areas[size_t(i)].source = AreaFile(i);
    if (ReadJson(src, AreaFile(i), j, errors)) ApplyArea(i, j, c, errors);
  }
  LoadResources(src, c, errors);
  LoadAnimators(src, errors);
  LoadLayouts(src, errors);
}

}  // namespace

Content Load(const std::string& folder, std::vector<ContentError>& errors) {
  Content c;
  // Kept even when the folder turns out to be wrong, so the caller can see which one was tried.
  c.folder = folder;
  std::error_code ec;
  if (folder.empty()) {
    std::string tried;
    for (const std::string& f : CandidateFolders()) tried += (tried.empty() ? "" : ", ") + f;
    // The field name "(folder)" is more than a label: GameHost::LoadCheckedContent looks for it on
    // the first error to decide whether cross-file checks make sense. Both folder failures must
    // use it.
    errors.push_back({"(content)", "(folder)",
                      "no content folder found (looked in " + tried + "); pass --content DIR or set ARCHERY_CONTENT"});
    return c;
  }
  // This form with an error code answers false for a path that cannot be examined, instead of
  // throwing.
  if (!fs::is_directory(folder, ec)) {
    errors.push_back({folder, "(folder)", "is not a content folder"});
    return c;
  }
  c.files = std::make_shared<files::FolderSource>(folder, "content folder");
  LoadFrom(*c.files, c, errors);
  return c;
}

// For content that does not come from a named folder. The folder stays empty, which makes Files
// return the given source.
Content Load(std::shared_ptr<const files::FileSource> source, std::vector<ContentError>& errors) {
  Content c;
  if (!source) {
    errors.push_back({"(content)", "(source)", "no content source was given"});
    return c;
  }
  // The content shares ownership, so the source remains available after loading for files that are
  // read later.
  c.files = std::move(source);
  LoadFrom(*c.files, c, errors);
  return c;
}

// Gives other code the loader's own reading, with the same size limit and the same form of error.
bool ReadContentJson(const files::FileSource& source, const std::string& rel, json& out,
                     std::vector<ContentError>& errors) {
  return ReadJson(source, rel, out, errors);
}

bool ReadContentJson(const std::string& folder, const std::string& rel, json& out, std::vector<ContentError>& errors) {
  // The temporary source lasts until the call has returned, which is enough because the parsed
  // JSON owns its data.
  return ReadJson(files::FolderSource(folder, "content folder"), rel, out, errors);
}

// A named folder comes first, then the loaded source, and with neither of them the default folder.
const files::FileSource& Content::Files() const {
  // A folder named after loading (a copy a test edits) wins over the source it was read from.
  if (!folder.empty() || !files) return FolderOf(folder.empty() ? DefaultFolder() : folder);
  return *files;
}

const files::FileSource& FolderOf(const std::string& folder) {
  // Keeps one source for each folder for the rest of the run. Elements of a std::map do not move
  // when others are added, so the references handed out stay valid.
  static std::map<std::string, files::FolderSource> sources;
  auto it = sources.find(folder);
  if (it == sources.end()) it = sources.emplace(folder, files::FolderSource(folder, "content folder")).first;
  return it->second;
}

// Applies the text of a single file, chosen by its relative path, with the same functions as a
// full load. A new kind of content file has to be added both here and in LoadFrom. Several of
// these functions append to lists, so the same file should not be applied twice to one Content.
void LoadText(const std::string& rel, std::string_view text, Content& c, std::vector<ContentError>& errors) {
  // Animators and layouts have parsers of their own that take the text, so they leave before the
  // general JSON step.
  if (rel.rfind("animators/", 0) == 0) {
    ApplyAnimator(rel, text, errors);
    return;
  }
  if (rel.rfind("layout/", 0) == 0) {
    ParseLayout(rel, text, errors);
    return;
  }
  json j;
  if (!ParseText(rel, text, j, errors)) return;
  if (rel == "game.json") return ApplyGame(j, c, errors);
  if (rel == "missions.json") return ApplyMissions(j, c, errors);
  if (rel == "items.json") return ApplyItems(j, c, errors);
  if (rel == "rewards.json") return ApplyRewards(j, c, errors);
  if (rel == "enemies.json") return ApplyEnemies(j, c, errors);
  if (rel == "figures.json") return ApplyFigures(j, c, errors);
  // The area's index comes from the position of its file name, so only the nine known area files
  // are accepted.
  for (int i = 0; i < 9; ++i)
    if (rel == AreaFile(i)) return ApplyArea(i, j, c, errors);
  if (rel.rfind("resources/Levels/", 0) == 0) return ApplyResource(rel, j, c, errors);
  // Reached when no known name or folder matched, so a misspelt file name is reported instead of
  // being ignored.
  errors.push_back({rel, "(file)", "is not a content file"});
}

// Expects content that has been through loading and only reads it. GameHost skips this step when
// the folder was not found, since every check would then fail for that one reason.
void Validate(const Content& c, std::vector<ContentError>& errors) {
  if (c.game.orders.empty()) errors.push_back({"missions.json", "orders", "must hold at least one level order"});
  if (c.game.repeating.empty()) errors.push_back({"missions.json", "repeating", "must hold at least one mission"});
  // Follows one entry of a level order to its mission. The area decides where to look: among the
  // templates or in the area's own lists.
  auto checkEntry = [&](const MissionDataSets& d, const std::string& field) {
    const AreaSpec& a = c.Area(d.LevelIs);
    if (!a.present) {
      errors.push_back({"missions.json", field, std::string("is in area ") + ToString(d.LevelIs) + ", which has no area file"});
      return;
    }
    if (a.handler == HandlerKind::Resources) {
      // Template names are put together from the number: mission 3 is "Levels/Level 3", and as a
      // bonus mission "Levels/Bonus 3". The template files must be named to match.
      std::string path = std::string("Levels/") + (d.IsBounsMission ? "Bonus " : "Level ") + std::to_string(d.LevelMissionNumberIs);
      if (!c.Resource(path))
        errors.push_back({"missions.json", field, "names " + path + ", which is not in resources/Levels"});
      return;
    }
    const auto& list = d.IsBounsMission ? a.bonusMissions : a.missions;
    // Numbers count from zero, so an area with four missions accepts 0 to 3.
    if (d.LevelMissionNumberIs >= int(list.size()))
      errors.push_back({"missions.json", field,
                        std::string(d.IsBounsMission ? "bonus mission " : "mission ") + std::to_string(d.LevelMissionNumberIs) +
                            " does not exist in " + a.source + " (it has " + std::to_string(list.size()) + ")"});
  };
  for (size_t o = 0; o < c.game.orders.size(); ++o) {
    if (c.game.orders[o].AllMissionsSet.empty())
      errors.push_back({"missions.json", "orders[" + std::to_string(o) + "]", "must hold at least one mission"});
    for (size_t i = 0; i < c.game.orders[o].AllMissionsSet.size(); ++i)
      checkEntry(c.game.orders[o].AllMissionsSet[i], "orders[" + std::to_string(o) + "][" + std::to_string(i) + "]");
  }
  for (size_t i = 0; i < c.game.repeating.size(); ++i) checkEntry(c.game.repeating[i], "repeating[" + std::to_string(i) + "]");
  const AreaSpec* templatesArea = nullptr;  // the area whose scene plays the resource templates
  for (const AreaSpec& a : c.areas) {
    // The first area that plays templates lends its ground and scenery to the placement check of
    // all of them.
    if (a.present && a.handler == HandlerKind::Resources && !templatesArea) templatesArea = &a;
    for (size_t i = 0; i < a.missions.size(); ++i) {
      // The closing dot lets the checks add a field name directly, as in
      // "missions[0].enemies[1].point".
      std::string where = "missions[" + std::to_string(i) + "].";
      CheckMission(a.missions[i], where, errors);
      CheckPlacement(a.missions[i], a, where, errors);
    }
    for (size_t i = 0; i < a.bonusMissions.size(); ++i) {
      std::string where = "bonusMissions[" + std::to_string(i) + "].";
      CheckMission(a.bonusMissions[i], where, errors);
      CheckPlacement(a.bonusMissions[i], a, where, errors);
    }
  }
  for (const auto& [path, m] : c.resources) {
    CheckMission(m, "", errors);
    // Without an area that plays them, the templates have no ground to be measured against, and
    // only their inner references are checked.
    if (templatesArea) CheckPlacement(m, *templatesArea, "", errors);
  }
  CheckItems(c, errors);
}

namespace {
// A folder is recognised by its game.json alone; the rest is left to the loader, which can say
// what is wrong. A path that cannot be examined counts as no.
bool IsContentFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p / "game.json", ec);
}

// The folder of the running executable, or empty where /proc is not there.
fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An empty path makes CandidateFolders leave out every place that depends on the executable.
  return ec ? fs::path() : exe.parent_path();
}

// A build tree holds a file naming the source tree's content folder, written when the build
// is configured, so that the game and the tests run from the build tree find it.
fs::path FromBuildTreeMarker(const fs::path& exeDir) {
  fs::path dir = exeDir;
  // Looks in the executable's folder and at most four above it. From /a/build/bin that means
  // /a/build/bin, /a/build, /a and then the root.
  for (int up = 0; up < 5 && !dir.empty(); ++up, dir = dir.parent_path()) {
    std::ifstream marker(dir / kBuildTreeMarker);
    std::string line;
    // Only the first line counts. A marker that is unreadable or empty does not end the search.
    if (marker && std::getline(marker, line) && !line.empty()) return fs::path(line);
    // The root is its own parent, so without this the same folder would be tried again.
    if (dir == dir.parent_path()) break;
  }
  return {};
}
}  // namespace

// Lists the places in order of preference without testing whether they exist. DefaultFolder takes
// the first usable one, and Load quotes the list when there is none.
std::vector<std::string> CandidateFolders() {
  std::vector<std::string> out;
  if (const char* env = std::getenv("ARCHERY_CONTENT"); env && *env) out.emplace_back(env);
  fs::path exeDir = ExecutableFolder();
  if (!exeDir.empty()) {
    out.push_back((exeDir / "content").string());
    // Fits an installed program: from /usr/bin this leads to /usr/share/archery/content.
    out.push_back((exeDir.parent_path() / "share" / "archery" / "content").lexically_normal().string());
    if (fs::path marked = FromBuildTreeMarker(exeDir); !marked.empty()) out.push_back(marked.string());
  }
  std::string dataDirs = "/usr/local/share:/usr/share";
  // The variable replaces the two standard folders instead of adding to them. An empty value
  // counts as unset.
  if (const char* x = std::getenv("XDG_DATA_DIRS"); x && *x) dataDirs = x;
  std::stringstream list(dataDirs);
  for (std::string d; std::getline(list, d, ':');)
    if (!d.empty()) out.push_back((fs::path(d) / "archery" / "content").string());
  return out;
}

std::string DefaultFolder() {
  // $ARCHERY_CONTENT is taken as given, so that a wrong one is reported rather than skipped.
  if (const char* env = std::getenv("ARCHERY_CONTENT"); env && *env) return env;
  for (const std::string& c : CandidateFolders())
    if (IsContentFolder(c)) return c;
  // An empty result means that nothing was found; Load turns it into an error that lists the
  // places tried.
  return {};
}

// Loads an animator file once and hands the same library to every later caller. Unlike the content
// check it throws on failure, since its callers need a usable library.
const anim::AnimationLibrary& Animators(const files::FileSource& source, const std::string& file) {
  static std::map<std::string, anim::AnimationLibrary> loaded;
  const std::string rel = "animators/" + file;
  // The source is part of the key, so files of the same name from two sources stay apart. The line
  // break keeps the two parts from running together.
  std::string key = source.Key() + "\n" + rel;
  auto it = loaded.find(key);
  // A file changed after its first load is not read again during the run.
  if (it != loaded.end()) return it->second;
  std::string text;
  files::ReadResult read = source.Read(rel, jsonin::kContentLimits.maxBytes, text);
  if (!read) throw std::runtime_error(source.Where(rel) + ": " + read.problem);
  anim::AnimationLibrary lib;
  anim::LoadResult r = lib.LoadText(text, source.Where(rel));
  if (!r) throw std::runtime_error(r.error);
  // Stored only after both reading and parsing succeeded, so a failed file is tried afresh at the
  // next call. The reference stays valid as more libraries are added.
  return loaded.emplace(key, std::move(lib)).first->second;
}

const anim::AnimationLibrary& Animators(const std::string& folder, const std::string& file) {
  // Goes through the kept source of that folder, so repeated calls use the same key and find the
  // library already loaded.
  return Animators(FolderOf(folder), file);
}

}  // namespace content
