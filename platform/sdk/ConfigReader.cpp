#include "platform/sdk/ConfigReader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/json/JsonInput.h"

namespace sdk {

namespace {
const nlohmann::json& EmptyObject() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}
std::string Trim(double v) {
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

void MergeOverDefaults(nlohmann::json& defaults, const nlohmann::json& file, const std::vector<std::string>& wholeMaps,
                       const std::string& path) {
  bool whole = false;
  for (auto& w : wholeMaps) whole = whole || w == path;
  if (whole || !defaults.is_object() || !file.is_object()) {
    defaults = file;
    return;
  }
  for (auto it = file.begin(); it != file.end(); ++it) {
    std::string name = path.empty() ? it.key() : path + "." + it.key();
    auto d = defaults.find(it.key());
    if (d == defaults.end()) defaults[it.key()] = it.value();
    else MergeOverDefaults(*d, it.value(), wholeMaps, name);
  }
}

ConfigReader::ConfigReader(const nlohmann::json& object, std::string source, std::string path)
    : object_(object.is_object() ? object : EmptyObject()), source_(std::move(source)), path_(std::move(path)) {}

void ConfigReader::Fail(const std::string& field, const std::string& why) const {
  throw ServicesConfigError(source_ + ": field '" + Name(field) + "' " + why);
}

const nlohmann::json* ConfigReader::Find(const std::string& field) {
  asked_.insert(field);
  auto it = object_.find(field);
  return it == object_.end() ? nullptr : &*it;
}

bool ConfigReader::Has(const std::string& field) const { return object_.contains(field); }

double ConfigReader::Number(const std::string& field, double fallback, double min, double max) {
  const nlohmann::json* v = Find(field);
  if (!v) return fallback;
  auto why = [&] {
    std::string s = "must be a number";
    if (min > -1e300 && max < 1e300) return s + " from " + Trim(min) + " to " + Trim(max);
    if (min > -1e300) return s + " >= " + Trim(min);
    if (max < 1e300) return s + " <= " + Trim(max);
    return s;
  };
  double d = 0;
  if (jsonin::Real(*v, min, max, d) != jsonin::Fit::Ok) Fail(field, why());
  return d;
}

int ConfigReader::Int(const std::string& field, int fallback, int min, int max) {
  const nlohmann::json* v = Find(field);
  if (!v) return fallback;
  long long n = 0;
  jsonin::Fit fit = jsonin::Whole(*v, min, max, n);
  if (fit != jsonin::Fit::Ok)
    Fail(field, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  return int(n);
}

bool ConfigReader::Bool(const std::string& field, bool fallback) {
  const nlohmann::json* v = Find(field);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(field, "must be true or false");
  return v->get<bool>();
}

std::string ConfigReader::String(const std::string& field, const std::string& fallback) {
  const nlohmann::json* v = Find(field);
  if (!v) return fallback;
  if (!v->is_string()) Fail(field, "must be a text");
  return v->get<std::string>();
}

std::string ConfigReader::Choice(const std::string& field, const std::string& fallback,
                                 const std::vector<std::string>& allowed) {
  const nlohmann::json* v = Find(field);
  if (!v) return fallback;
  std::string list;
  for (auto& a : allowed) list += (list.empty() ? "\"" : ", \"") + a + "\"";
  if (v->is_string())
    for (auto& a : allowed)
      if (a == v->get<std::string>()) return a;
  Fail(field, "must be one of " + list);
}

ConfigReader ConfigReader::Object(const std::string& field) {
  const nlohmann::json* v = Find(field);
  if (v && !v->is_object()) Fail(field, "must be an object");
  return ConfigReader(v ? *v : EmptyObject(), source_, Name(field));
}

const nlohmann::json* ConfigReader::Raw(const std::string& field) { return Find(field); }

void ConfigReader::RejectUnknown() const {
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!asked_.count(it.key())) Fail(it.key(), "is not a known setting");
}

}  // namespace sdk
