/*
 * Turns JSON text into clips and controllers and keeps them in two lists that are looked up by
 * name. A folder load sorts its files and passes each path on to be read, and the text then goes
 * through LoadText, where all parsing happens. Clips are parsed before controllers because states
 * refer to clips by name. The parse helpers report a bad value through Fail, and the resulting
 * exception is caught in LoadText and turned into a LoadResult. Parsed objects sit in local lists
 * until the whole document has passed, and only then are they moved into the library.
 */
#include "platform/anim/AnimationLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/json/FieldReader.h"
#include "platform/json/JsonInput.h"

namespace anim {

namespace {
using nlohmann::json;
using jsonin::FieldReader;
using jsonin::Need;
using F = const FieldReader&;

constexpr float kFloatMax = std::numeric_limits<float>::max();  // a required number is any float

// A text that must not be empty.
std::string Name(F j, const char* key) {
  std::string s = j.String(key, "", Need::Required);
  // The required read deals with a missing key. The Has test keeps this message for a key that is
  // present but empty.
  if (s.empty() && j.Has(key)) j.Fail(key, "must not be empty");
  return s;
}

// Works for any key type with a time member. Both ends of the clip are allowed, and so are equal
// neighbours: with length 2, the times 0, 1, 1, 2 pass, while 0, 1.5, 1 fails at index 2.
template <class K>
void CheckTimes(const std::vector<K>& keys, F field, float length) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].time < 0 || keys[i].time > length)
      field.At(i).Fail("time " + std::to_string(keys[i].time) + " is outside the clip (0.." + std::to_string(length) + ")");
    if (i > 0 && keys[i].time < keys[i - 1].time) field.At(i).Fail("keys must be in time order");
  }
}

// Reads a list whose size must lie between the two counts, so callers can index the result up to
// minCount without checking again. The message names just the two limits, which fits ranges such
// as 4 to 5.
std::vector<float> Numbers(F k, size_t minCount, size_t maxCount) {
  if (!k.value().is_array() || k.size() < minCount || k.size() > maxCount)
    k.Fail("must be a list of " + std::to_string(minCount) +
           (maxCount > minCount ? " or " + std::to_string(maxCount) : std::string()) + " numbers");
  std::vector<float> out;
  for (size_t i = 0; i < k.size(); ++i) out.push_back(k.At(i).AsFloat(0));
  return out;
}

std::vector<VectorKey> VectorKeys(F list) {
  std::vector<VectorKey> out;
  if (!list.value().is_array()) list.Fail("must be a list of [time, x, y, z]");
  for (size_t i = 0; i < list.size(); ++i) {
    std::vector<float> n = Numbers(list.At(i), 4, 4);
    // The first number is the time and the other three are the vector, so [0.5, 1, 2, 3] is the
    // value (1, 2, 3) at 0.5 seconds.
    out.push_back({n[0], {n[1], n[2], n[3]}});
  }
  return out;
}

// [time, x, y, z] in Euler degrees, or [time, x, y, z, w] as a quaternion.
std::vector<RotationKey> RotationKeys(F list) {
  std::vector<RotationKey> out;
  if (!list.value().is_array()) list.Fail("must be a list of [time, x, y, z] (degrees) or [time, x, y, z, w]");
  for (size_t i = 0; i < list.size(); ++i) {
    // The count selects the form: [0.5, 0, 90, 0] is 90 degrees about y at time 0.5, and [0.5, 0,
    // 0, 0, 1] is the identity rotation at the same time.
    std::vector<float> n = Numbers(list.At(i), 4, 5);
    engine::Quaternion q = n.size() == 4 ? engine::Quaternion::Euler(n[1], n[2], n[3])
                                         : engine::Quaternion(n[1], n[2], n[3], n[4]);
    // Dot(q, q) is the squared length, so this refuses lengths below 0.0001, which have no usable
    // direction to normalize. Other lengths are accepted and scaled to one: (0, 0, 0, 2) becomes
    // (0, 0, 0, 1).
    if (n.size() == 5 && engine::Quaternion::Dot(q, q) < 1e-8f) list.At(i).Fail("is not a rotation (zero quaternion)");
    out.push_back({n[0], q.normalized()});
  }
  return out;
}

// The length has to be read before tracks and events, because their times are checked against it.
std::shared_ptr<AnimationClip> ParseClip(F j) {
  j.Object({"name", "length", "loop", "tracks", "events"});
  auto c = std::make_shared<AnimationClip>();
  c->name = Name(j, "name");
  c->length = j.Float("length", 0, -kFloatMax, kFloatMax, Need::Required);
  // The read above admits the whole float range, so the sign is tested here with its own message.
  // A length of 0 is accepted.
  if (c->length < 0) j.Fail("length", "must not be negative");
  c->loop = j.Bool("loop", false);
  j.Each("tracks", [&](F t) {
    t.Object({"path", "position", "rotation", "scale"});
    BoneTrack tr;
    // Read with String and not Name because an empty path is valid: Animator::Bind takes it as the
    // animated object itself.
    tr.path = t.String("path", "", Need::Required);
    if (t.Has("position")) tr.position = VectorKeys(t.At("position"));
    if (t.Has("rotation")) tr.rotation = RotationKeys(t.At("rotation"));
    if (t.Has("scale")) tr.scale = VectorKeys(t.At("scale"));
    // A channel that is absent leaves its list empty, and CheckTimes then has nothing to test.
    CheckTimes(tr.position, t.At("position"), c->length);
    CheckTimes(tr.rotation, t.At("rotation"), c->length);
    CheckTimes(tr.scale, t.At("scale"), c->length);
    c->tracks.push_back(std::move(tr));
  });
  j.Each("events", [&](F e) {
    e.Object({"time", "function", "argument"});
    AnimationEvent ev;
    ev.time = e.Float("time", 0, -kFloatMax, kFloatMax, Need::Required);
    if (ev.time < 0 || ev.time > c->length) e.Fail("time", "is outside the clip (0.." + std::to_string(c->length) + ")");
    ev.function = Name(e, "function");
    ev.argument = e.String("argument", "");
    c->events.push_back(std::move(ev));
  });
  // Events, unlike keys, may stand in any order in the file, so they are sorted once all of them
  // are in.
  c->SortEvents();
  return c;
}

ParameterType ParseType(F p) {
  ParameterType t{};
  std::string s = p.String("type", "", Need::Required);
  if (!engine::ParseName(kParameterTypeNames, s, t)) p.Fail("type", "unknown type '" + s + "' (float, int, bool or trigger)");
  return t;
}

// The fallback stands in when the mode is left out. The caller picks it by parameter type.
ConditionMode ParseMode(F c, const std::string& fallback) {
  ConditionMode m{};
  std::string s = c.String("mode", fallback);
  if (!engine::ParseName(kConditionModeNames, s, m))
    c.Fail("mode", "unknown mode '" + s + "' (if, ifNot, greater, less, equals or notEqual)");
  return m;
}

// Names become indices while reading, which fixes the order: parameters come before layers, and
// within a layer the states come before the default state and the transitions. findClip must
// return null for an unknown name.
template <class Lookup>
std::shared_ptr<AnimatorController> ParseController(F j, Lookup&& findClip) {
  j.Object({"name", "parameters", "layers"});
  auto c = std::make_shared<AnimatorController>();
  c->name = Name(j, "name");
  j.Each("parameters", [&](F p) {
    p.Object({"name", "type", "default"});
    AnimatorParameter ap;
    ap.name = Name(p, "name");
    // The new parameter is not in the list yet, so a hit can only be an earlier one.
    if (c->FindParameter(ap.name) >= 0) p.Fail("name", "parameter '" + ap.name + "' is declared twice");
    ap.type = ParseType(p);
    if (p.Has("default")) {
      FieldReader d = p.At("default");
      if (ap.type == ParameterType::Bool || ap.type == ParameterType::Trigger) {
        ap.defaultBool = p.Bool("default", false);
      } else {
        if (!d.value().is_number()) d.Fail("must be a number");
        if (ap.type == ParameterType::Int) {
          ap.defaultInt = d.AsInt(0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
          // An int default fills both number fields: 3 gives defaultInt 3 and defaultFloat 3.0.
          ap.defaultFloat = float(ap.defaultInt);
        } else {
          ap.defaultFloat = d.AsFloat(0);
        }
      }
    }
    c->parameters.push_back(std::move(ap));
  });
  if (!j.Has("layers") || j.At("layers").size() == 0) j.Fail("layers", "must list at least one layer");
  size_t li = 0;
  j.Each("layers", [&](F l) {
    l.Object({"name", "weight", "defaultState", "states", "transitions"});
    AnimatorLayer L;
    // Unnamed layers are named by position: "Base Layer", then "Layer 1", "Layer 2" and so on.
    L.name = l.String("name", li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
    L.defaultWeight = l.Float("weight", 1, 0, 1);
    // The default state below falls back to states.front(), which needs a non-empty list.
    if (!l.Has("states") || l.At("states").size() == 0) l.Fail("states", "must list at least one state");
    l.Each("states", [&](F s) {
      s.Object({"name", "clip", "speed"});
      AnimatorState st;
      st.name = Name(s, "name");
      if (L.FindState(st.name) >= 0) s.Fail("name", "state '" + st.name + "' is declared twice");
      // A state may do without a clip, but a clip that is named must exist.
      if (s.Has("clip")) {
        std::string clip = s.String("clip", "");
        st.clip = findClip(clip);
        if (!st.clip) s.Fail("clip", "no clip named '" + clip + "'");
      }
      st.speed = s.Float("speed", 1);
      if (st.speed < 0) s.Fail("speed", "must not be negative");
      L.states.push_back(std::move(st));
    });
    std::string def = l.String("defaultState", L.states.front().name);
    L.defaultState = L.FindState(def);
    if (L.defaultState < 0) l.Fail("defaultState", "no state '" + def + "'");
    l.Each("transitions", [&](F t) {
      t.Object({"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
      AnimatorTransition tr;
      std::string from = t.String("from", "", Need::Required);
      // "any" is tested before the state names, so it means the any-state source even if a state
      // has that name.
      if (from == "any") {
        tr.from = AnimatorTransition::kAnyState;
      } else {
        tr.from = L.FindState(from);
        if (tr.from < 0) t.Fail("from", "no state '" + from + "' (or \"any\")");
      }
      std::string to = t.String("to", "", Need::Required);
      tr.to = L.FindState(to);
      if (tr.to < 0) t.Fail("to", "no state '" + to + "'");
      if (t.Has("exitTime")) {
        if (tr.from == AnimatorTransition::kAnyState) t.Fail("exitTime", "an any-state transition has no exit time");
        // The exit time counts in state lengths, not seconds: 0.5 in a state with a 2 second clip
        // is reached at 1 second.
        tr.hasExitTime = true;
        tr.exitTime = t.Float("exitTime", 0, -kFloatMax, kFloatMax, Need::Required);
        if (tr.exitTime < 0) t.Fail("exitTime", "must not be negative");
      }
      tr.duration = t.Float("duration", 0);
      if (tr.duration < 0) t.Fail("duration", "must not be negative");
      tr.canTransitionToSelf = t.Bool("canTransitionToSelf", false);
      t.Each("conditions", [&](F cj) {
        cj.Object({"parameter", "mode", "threshold"});
        AnimatorCondition cond;
        std::string pname = cj.String("parameter", "", Need::Required);
        // Conditions store the parameter's index, and the animator uses it for its own value list
        // too.
        cond.parameter = c->FindParameter(pname);
        if (cond.parameter < 0) cj.Fail("parameter", "no parameter '" + pname + "'");
        ParameterType pt = c->parameters[size_t(cond.parameter)].type;
        bool flag = pt == ParameterType::Bool || pt == ParameterType::Trigger;
        cond.mode = ParseMode(cj, flag ? "if" : "");
        bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
        // The mode must suit the type: "greater" on a bool fails, and so does "if" on a float.
        if (flag != flagMode)
          cj.Fail("mode", flag ? "a bool or trigger takes if or ifNot" : "a number takes greater, less, equals or notEqual");
        if (pt == ParameterType::Trigger && cond.mode == ConditionMode::IfNot) cj.Fail("mode", "a trigger takes if");
        // Just number comparisons need a threshold, and there it is required.
        if (!flag) cond.threshold = cj.Float("threshold", 0, -kFloatMax, kFloatMax, Need::Required);
        tr.conditions.push_back(cond);
      });
      // An empty condition list counts as fulfilled, so without an exit time such a transition
      // would fire as soon as its source state is active.
      if (!tr.hasExitTime && tr.conditions.empty()) t.Fail("needs conditions or an exit time");
      L.transitions.push_back(std::move(tr));
    });
    c->layers.push_back(std::move(L));
    ++li;
  });
  c->Link();
  return c;
}
}  // namespace

LoadResult AnimationLibrary::LoadFile(const std::string& path) {
  std::string text, problem;
  if (jsonin::ReadFile(path, jsonin::kContentLimits.maxBytes, text, problem) != jsonin::FileRead::Ok)
    return {false, path + ": " + problem};
  return LoadText(text, path);
}

LoadResult AnimationLibrary::LoadDirectory(const std::string& folder) {
  // With an error code, a folder that cannot be opened gives an empty loop and a set ec instead of
  // an exception.
  std::error_code ec;
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
  if (ec) return {false, folder + ": cannot be listed (" + ec.message() + ")"};
  // The file system gives no fixed order. Sorting makes it certain which of two same-named clips
  // wins (the later file) and which clips a controller can already find.
  std::sort(files.begin(), files.end());
  // Files loaded before the failing one stay in the library.
  for (auto& f : files)
    if (LoadResult r = LoadFile(f); !r) return r;
  return {};
}

LoadResult AnimationLibrary::LoadText(std::string_view text, std::string_view fileName) {
  std::string file(fileName);
  json doc;
  jsonin::Problem problem;
  if (!jsonin::Parse(text, jsonin::kContentLimits, doc, problem)) {
    // Same shape as the field errors below: "<file>: <field>: <problem>".
    return {false, file + ": " + (problem.field.empty() ? std::string("(file)") : problem.field) + ": " + problem.message};
  }
  std::vector<std::shared_ptr<AnimationClip>> clips;
  std::vector<std::shared_ptr<AnimatorController>> controllers;
  // A broken file adds nothing, so reading stops at the first problem.
  jsonin::Problems problems(file, jsonin::Mode::StopAtFirst);
  try {
    FieldReader root(doc, problems);
    root.Object({"clips", "controllers"});
    root.Each("clips", [&](F cl) {
      auto c = ParseClip(cl);
      // A name used twice within one file is an error, while a name known from an earlier file is
      // replaced in AddClip.
      for (auto& o : clips)
        if (o->name == c->name) cl.Fail("name", "clip '" + c->name + "' is declared twice");
      clips.push_back(std::move(c));
    });
    // Looks in this file's clips first and then in the library, so a controller gets the new clip
    // even when an old one of that name is still to be replaced. Null tells ParseController that
    // there is none.
    auto find = [&](const std::string& name) -> ClipPtr {
      for (auto& c : clips)
        if (c->name == name) return c;
      return clip(name);
    };
    root.Each("controllers", [&](F co) { controllers.push_back(ParseController(co, find)); });
  } catch (const jsonin::Error& e) {
    const jsonin::Problem& p = e.problem();
    return {false, file + ": " + (p.field.empty() ? std::string("(top level)") : p.field) + ": " + p.message};
  }
  for (auto& c : clips) AddClip(std::move(c));
  for (auto& c : controllers) AddController(std::move(c));
  return {};
}

// Null is ignored. A clip with a known name takes the old one's place, so the count does not grow.
// Controllers built earlier keep the clip they hold, and later lookups get the new one.
void AnimationLibrary::AddClip(ClipPtr c) {
  if (!c) return;
  for (auto& k : clips_)
    if (k->name == c->name) {
      k = std::move(c);
      return;
    }
  clips_.push_back(std::move(c));
}
// Same rule as for clips: an Animator that already holds the old controller goes on with it.
void AnimationLibrary::AddController(ControllerPtr c) {
  if (!c) return;
  for (auto& k : controllers_)
    if (k->name == c->name) {
      k = std::move(c);
      return;
    }
  controllers_.push_back(std::move(c));
}
// Exact, case-sensitive match; null when no clip has the name.
ClipPtr AnimationLibrary::clip(std::string_view name) const {
  for (auto& k : clips_)
    if (k->name == name) return k;
  return nullptr;
}
ControllerPtr AnimationLibrary::controller(std::string_view name) const {
  for (auto& k : controllers_)
    if (k->name == name) return k;
  return nullptr;
}

}  // namespace anim
