#include "platform/anim/AnimationLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/json/JsonInput.h"

namespace anim {

namespace {
using nlohmann::json;

// A problem at a field; the loader adds the file name.
struct FieldError {
  std::string field;
  std::string problem;
};

std::string At(const std::string& base, std::string_view key) { return base.empty() ? std::string(key) : base + "." + std::string(key); }
std::string At(const std::string& base, size_t i) { return base + "[" + std::to_string(i) + "]"; }

void OnlyKeys(const json& j, const std::string& field, std::initializer_list<const char*> keys) {
  if (!j.is_object()) throw FieldError{field, "must be an object"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw FieldError{At(field, it.key()), "unknown field"};
  }
}
const json* Opt(const json& j, const char* key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
std::string String(const json& j, const std::string& field, const char* key, bool required, std::string def = {}) {
  const json* v = Opt(j, key);
  if (!v) {
    if (required) throw FieldError{At(field, key), "is missing"};
    return def;
  }
  if (!v->is_string()) throw FieldError{At(field, key), "must be a text"};
  return v->get<std::string>();
}
// A number that fits a float; a double beyond its range is an error, never converted.
float AsFloat(const json& v, const std::string& field) {
  double d = 0;
  jsonin::Fit fit = jsonin::Real(v, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), d);
  if (fit == jsonin::Fit::NotANumber) throw FieldError{field, "must be a number"};
  if (fit != jsonin::Fit::Ok) throw FieldError{field, "is out of range of a float: " + jsonin::Shown(v)};
  return float(d);
}
float Number(const json& j, const std::string& field, const char* key, bool required, float def = 0) {
  const json* v = Opt(j, key);
  if (!v) {
    if (required) throw FieldError{At(field, key), "is missing"};
    return def;
  }
  return AsFloat(*v, At(field, key));
}
bool Bool(const json& j, const std::string& field, const char* key, bool def) {
  const json* v = Opt(j, key);
  if (!v) return def;
  if (!v->is_boolean()) throw FieldError{At(field, key), "must be true or false"};
  return v->get<bool>();
}
const json& Array(const json& j, const std::string& field, const char* key, const json& empty) {
  const json* v = Opt(j, key);
  if (!v) return empty;
  if (!v->is_array()) throw FieldError{At(field, key), "must be a list"};
  return *v;
}

template <class K>
void CheckTimes(const std::vector<K>& keys, const std::string& field, float length) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].time < 0 || keys[i].time > length)
      throw FieldError{At(field, i), "time " + std::to_string(keys[i].time) + " is outside the clip (0.." + std::to_string(length) + ")"};
    if (i > 0 && keys[i].time < keys[i - 1].time) throw FieldError{At(field, i), "keys must be in time order"};
  }
}

std::vector<float> Numbers(const json& k, const std::string& field, size_t minCount, size_t maxCount) {
  if (!k.is_array() || k.size() < minCount || k.size() > maxCount)
    throw FieldError{field, "must be a list of " + std::to_string(minCount) +
                                (maxCount > minCount ? " or " + std::to_string(maxCount) : std::string()) + " numbers"};
  std::vector<float> out;
  for (size_t i = 0; i < k.size(); ++i) {
    out.push_back(AsFloat(k[i], At(field, i)));
  }
  return out;
}

std::vector<VectorKey> VectorKeys(const json& list, const std::string& field) {
  std::vector<VectorKey> out;
  if (!list.is_array()) throw FieldError{field, "must be a list of [time, x, y, z]"};
  for (size_t i = 0; i < list.size(); ++i) {
    std::vector<float> n = Numbers(list[i], At(field, i), 4, 4);
    out.push_back({n[0], {n[1], n[2], n[3]}});
  }
  return out;
}

// [time, x, y, z] in Euler degrees, or [time, x, y, z, w] as a quaternion.
std::vector<RotationKey> RotationKeys(const json& list, const std::string& field) {
  std::vector<RotationKey> out;
  if (!list.is_array()) throw FieldError{field, "must be a list of [time, x, y, z] (degrees) or [time, x, y, z, w]"};
  for (size_t i = 0; i < list.size(); ++i) {
    std::vector<float> n = Numbers(list[i], At(field, i), 4, 5);
    engine::Quaternion q = n.size() == 4 ? engine::Quaternion::Euler(n[1], n[2], n[3])
                                         : engine::Quaternion(n[1], n[2], n[3], n[4]);
    if (n.size() == 5 && engine::Quaternion::Dot(q, q) < 1e-8f) throw FieldError{At(field, i), "is not a rotation (zero quaternion)"};
    out.push_back({n[0], q.normalized()});
  }
  return out;
}

std::shared_ptr<AnimationClip> ParseClip(const json& j, const std::string& f) {
  OnlyKeys(j, f, {"name", "length", "loop", "tracks", "events"});
  auto c = std::make_shared<AnimationClip>();
  c->name = String(j, f, "name", true);
  if (c->name.empty()) throw FieldError{At(f, "name"), "must not be empty"};
  c->length = Number(j, f, "length", true);
  if (c->length < 0) throw FieldError{At(f, "length"), "must not be negative"};
  c->loop = Bool(j, f, "loop", false);
  static const json empty = json::array();
  const json& tracks = Array(j, f, "tracks", empty);
  for (size_t i = 0; i < tracks.size(); ++i) {
    std::string tf = At(At(f, "tracks"), i);
    const json& t = tracks[i];
    OnlyKeys(t, tf, {"path", "position", "rotation", "scale"});
    BoneTrack tr;
    tr.path = String(t, tf, "path", true);
    if (const json* p = Opt(t, "position")) tr.position = VectorKeys(*p, At(tf, "position"));
    if (const json* p = Opt(t, "rotation")) tr.rotation = RotationKeys(*p, At(tf, "rotation"));
    if (const json* p = Opt(t, "scale")) tr.scale = VectorKeys(*p, At(tf, "scale"));
    CheckTimes(tr.position, At(tf, "position"), c->length);
    CheckTimes(tr.rotation, At(tf, "rotation"), c->length);
    CheckTimes(tr.scale, At(tf, "scale"), c->length);
    c->tracks.push_back(std::move(tr));
  }
  const json& events = Array(j, f, "events", empty);
  for (size_t i = 0; i < events.size(); ++i) {
    std::string ef = At(At(f, "events"), i);
    const json& e = events[i];
    OnlyKeys(e, ef, {"time", "function", "argument"});
    AnimationEvent ev;
    ev.time = Number(e, ef, "time", true);
    if (ev.time < 0 || ev.time > c->length) throw FieldError{At(ef, "time"), "is outside the clip (0.." + std::to_string(c->length) + ")"};
    ev.function = String(e, ef, "function", true);
    if (ev.function.empty()) throw FieldError{At(ef, "function"), "must not be empty"};
    ev.argument = String(e, ef, "argument", false);
    c->events.push_back(std::move(ev));
  }
  c->SortEvents();
  return c;
}

ParameterType ParseType(const std::string& s, const std::string& field) {
  if (ParameterType t; engine::ParseName(kParameterTypeNames, s, t)) return t;
  throw FieldError{field, "unknown type '" + s + "' (float, int, bool or trigger)"};
}

ConditionMode ParseMode(const std::string& s, const std::string& field) {
  if (ConditionMode m; engine::ParseName(kConditionModeNames, s, m)) return m;
  throw FieldError{field, "unknown mode '" + s + "' (if, ifNot, greater, less, equals or notEqual)"};
}

template <class Lookup>
std::shared_ptr<AnimatorController> ParseController(const json& j, const std::string& f, Lookup&& findClip) {
  OnlyKeys(j, f, {"name", "parameters", "layers"});
  auto c = std::make_shared<AnimatorController>();
  c->name = String(j, f, "name", true);
  if (c->name.empty()) throw FieldError{At(f, "name"), "must not be empty"};
  static const json empty = json::array();
  const json& params = Array(j, f, "parameters", empty);
  for (size_t i = 0; i < params.size(); ++i) {
    std::string pf = At(At(f, "parameters"), i);
    const json& p = params[i];
    OnlyKeys(p, pf, {"name", "type", "default"});
    AnimatorParameter ap;
    ap.name = String(p, pf, "name", true);
    if (ap.name.empty()) throw FieldError{At(pf, "name"), "must not be empty"};
    if (c->FindParameter(ap.name) >= 0) throw FieldError{At(pf, "name"), "parameter '" + ap.name + "' is declared twice"};
    ap.type = ParseType(String(p, pf, "type", true), At(pf, "type"));
    if (const json* d = Opt(p, "default")) {
      if (ap.type == ParameterType::Bool || ap.type == ParameterType::Trigger) {
        if (!d->is_boolean()) throw FieldError{At(pf, "default"), "must be true or false"};
        ap.defaultBool = d->get<bool>();
      } else {
        if (!d->is_number()) throw FieldError{At(pf, "default"), "must be a number"};
        if (ap.type == ParameterType::Int) {
          long long n = 0;
          jsonin::Fit fit = jsonin::Whole(*d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n);
          if (fit == jsonin::Fit::NotWhole) throw FieldError{At(pf, "default"), "must be a whole number"};
          if (fit != jsonin::Fit::Ok) throw FieldError{At(pf, "default"), "is out of range of an int: " + jsonin::Shown(*d)};
          ap.defaultInt = int(n);
          ap.defaultFloat = float(n);
        } else {
          ap.defaultFloat = AsFloat(*d, At(pf, "default"));
        }
      }
    }
    c->parameters.push_back(std::move(ap));
  }
  const json& layers = Array(j, f, "layers", empty);
  if (layers.empty()) throw FieldError{At(f, "layers"), "must list at least one layer"};
  for (size_t li = 0; li < layers.size(); ++li) {
    std::string lf = At(At(f, "layers"), li);
    const json& l = layers[li];
    OnlyKeys(l, lf, {"name", "weight", "defaultState", "states", "transitions"});
    AnimatorLayer L;
    L.name = String(l, lf, "name", false, li == 0 ? "Base Layer" : "Layer " + std::to_string(li));
    L.defaultWeight = Number(l, lf, "weight", false, 1);
    if (L.defaultWeight < 0 || L.defaultWeight > 1) throw FieldError{At(lf, "weight"), "must be between 0 and 1"};
    const json& states = Array(l, lf, "states", empty);
    if (states.empty()) throw FieldError{At(lf, "states"), "must list at least one state"};
    for (size_t si = 0; si < states.size(); ++si) {
      std::string sf = At(At(lf, "states"), si);
      const json& s = states[si];
      OnlyKeys(s, sf, {"name", "clip", "speed"});
      AnimatorState st;
      st.name = String(s, sf, "name", true);
      if (st.name.empty()) throw FieldError{At(sf, "name"), "must not be empty"};
      if (L.FindState(st.name) >= 0) throw FieldError{At(sf, "name"), "state '" + st.name + "' is declared twice"};
      if (const json* cl = Opt(s, "clip")) {
        if (!cl->is_string()) throw FieldError{At(sf, "clip"), "must be a text"};
        st.clip = findClip(cl->get<std::string>());
        if (!st.clip) throw FieldError{At(sf, "clip"), "no clip named '" + cl->get<std::string>() + "'"};
      }
      st.speed = Number(s, sf, "speed", false, 1);
      if (st.speed < 0) throw FieldError{At(sf, "speed"), "must not be negative"};
      L.states.push_back(std::move(st));
    }
    std::string def = String(l, lf, "defaultState", false, L.states.front().name);
    L.defaultState = L.FindState(def);
    if (L.defaultState < 0) throw FieldError{At(lf, "defaultState"), "no state '" + def + "'"};
    const json& transitions = Array(l, lf, "transitions", empty);
    for (size_t ti = 0; ti < transitions.size(); ++ti) {
      std::string tf = At(At(lf, "transitions"), ti);
      const json& t = transitions[ti];
      OnlyKeys(t, tf, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
      AnimatorTransition tr;
      std::string from = String(t, tf, "from", true);
      if (from == "any") {
        tr.from = AnimatorTransition::kAnyState;
      } else {
        tr.from = L.FindState(from);
        if (tr.from < 0) throw FieldError{At(tf, "from"), "no state '" + from + "' (or \"any\")"};
      }
      std::string to = String(t, tf, "to", true);
      tr.to = L.FindState(to);
      if (tr.to < 0) throw FieldError{At(tf, "to"), "no state '" + to + "'"};
      if (Opt(t, "exitTime")) {
        if (tr.from == AnimatorTransition::kAnyState) throw FieldError{At(tf, "exitTime"), "an any-state transition has no exit time"};
        tr.hasExitTime = true;
        tr.exitTime = Number(t, tf, "exitTime", true);
        if (tr.exitTime < 0) throw FieldError{At(tf, "exitTime"), "must not be negative"};
      }
      tr.duration = Number(t, tf, "duration", false, 0);
      if (tr.duration < 0) throw FieldError{At(tf, "duration"), "must not be negative"};
      tr.canTransitionToSelf = Bool(t, tf, "canTransitionToSelf", false);
      const json& conds = Array(t, tf, "conditions", empty);
      for (size_t ci = 0; ci < conds.size(); ++ci) {
        std::string cf = At(At(tf, "conditions"), ci);
        const json& cj = conds[ci];
        OnlyKeys(cj, cf, {"parameter", "mode", "threshold"});
        AnimatorCondition cond;
        std::string pname = String(cj, cf, "parameter", true);
        cond.parameter = c->FindParameter(pname);
        if (cond.parameter < 0) throw FieldError{At(cf, "parameter"), "no parameter '" + pname + "'"};
        ParameterType pt = c->parameters[size_t(cond.parameter)].type;
        bool flag = pt == ParameterType::Bool || pt == ParameterType::Trigger;
        cond.mode = ParseMode(String(cj, cf, "mode", false, flag ? "if" : ""), At(cf, "mode"));
        bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
        if (flag != flagMode)
          throw FieldError{At(cf, "mode"), flag ? "a bool or trigger takes if or ifNot" : "a number takes greater, less, equals or notEqual"};
        if (pt == ParameterType::Trigger && cond.mode == ConditionMode::IfNot)
          throw FieldError{At(cf, "mode"), "a trigger takes if"};
        if (!flag) cond.threshold = Number(cj, cf, "threshold", true);
        tr.conditions.push_back(cond);
      }
      if (!tr.hasExitTime && tr.conditions.empty())
        throw FieldError{tf, "needs conditions or an exit time"};
      L.transitions.push_back(std::move(tr));
    }
    c->layers.push_back(std::move(L));
  }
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
  std::error_code ec;
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
  if (ec) return {false, folder + ": cannot be listed (" + ec.message() + ")"};
  std::sort(files.begin(), files.end());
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
  try {
    OnlyKeys(doc, "", {"clips", "controllers"});
    static const json empty = json::array();
    const json& cl = Array(doc, "", "clips", empty);
    for (size_t i = 0; i < cl.size(); ++i) {
      auto c = ParseClip(cl[i], At("clips", i));
      for (auto& o : clips)
        if (o->name == c->name) throw FieldError{At(At("clips", i), "name"), "clip '" + c->name + "' is declared twice"};
      clips.push_back(std::move(c));
    }
    auto find = [&](const std::string& name) -> ClipPtr {
      for (auto& c : clips)
        if (c->name == name) return c;
      return clip(name);
    };
    const json& co = Array(doc, "", "controllers", empty);
    for (size_t i = 0; i < co.size(); ++i) controllers.push_back(ParseController(co[i], At("controllers", i), find));
  } catch (const FieldError& e) {
    return {false, file + ": " + (e.field.empty() ? std::string("(top level)") : e.field) + ": " + e.problem};
  } catch (const json::exception& e) {
    return {false, file + ": " + e.what()};
  }
  for (auto& c : clips) AddClip(std::move(c));
  for (auto& c : controllers) AddController(std::move(c));
  return {};
}

void AnimationLibrary::AddClip(ClipPtr c) {
  if (!c) return;
  for (auto& k : clips_)
    if (k->name == c->name) {
      k = std::move(c);
      return;
    }
  clips_.push_back(std::move(c));
}
void AnimationLibrary::AddController(ControllerPtr c) {
  if (!c) return;
  for (auto& k : controllers_)
    if (k->name == c->name) {
      k = std::move(c);
      return;
    }
  controllers_.push_back(std::move(c));
}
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
