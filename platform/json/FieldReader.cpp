/*
 * Checks JSON values and turns each failure into a message with its path. The getters that take a
 * key first look the member up with Find, which settles absence, and most then hand a view of it
 * to the matching As method for the type and range. Failures end in Problems::Add, which throws or
 * stores depending on the mode, so the fallback returned after a Fail is reached only when
 * problems are being collected.
 */
#include "platform/json/FieldReader.h"

#include <nlohmann/json.hpp>

namespace jsonin {

using nlohmann::json;

namespace {
const json& Null() {
  static const json null;
  return null;
}

// 0.1f shows as 0.1, 1e6 as 1000000.
std::string Trim(double v) {
  // Six decimals are written, then cut: "0.100000" becomes "0.1". The point stops the loop, so the
  // zeros of 1000000 stay; anything that rounds to nothing at six decimals shows as 0.
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

// Bounds this wide mean "no bound" (the whole double or float range).
constexpr double kNoBound = 1e30;
}  // namespace

std::string WholeMessage(const json& v, long long lo, long long hi) {
  std::string s = "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
  return v.is_number() ? s + ", not " + Shown(v) : s;
}

std::string RealMessage(const json& v, double lo, double hi) {
  std::string s = "must be a number";
  // Each side is named only if it is a real bound: 0 to DBL_MAX reads "must be a number >= 0".
  // With neither, a value that is a number can only have failed on range, so the message says that
  // instead.
  bool low = lo > -kNoBound, high = hi < kNoBound;
  if (low && high) s += " from " + Trim(lo) + " to " + Trim(hi);
  else if (low) s += " >= " + Trim(lo);
  else if (high) s += " <= " + Trim(hi);
  else if (v.is_number()) return "is out of range: " + Shown(v);
  return v.is_number() ? s + ", not " + Shown(v) : s;
}

void Problems::Add(std::string field, std::string message) {
  Problem p{std::move(field), std::move(message)};
  // Thrown before anything is stored, so the list stays empty in this mode.
  if (mode_ == Mode::StopAtFirst) throw Error(file_, std::move(p));
  all_.push_back(std::move(p));
}

FieldReader::FieldReader(const json& value, Problems& problems, std::string path)
    : value_(value), problems_(problems), path_(std::move(path)) {}

std::string FieldReader::PathOf(std::string_view key) const {
  // A key with no name still has to be pointed at: it reads as "" in the message.
  std::string shown = key.empty() ? std::string("\"\"") : std::string(key);
  // The root has an empty path, so its members get no leading dot: "missions" there, but
  // "missions[2].facing" further down.
  return path_.empty() ? shown : path_ + "." + shown;
}

std::string FieldReader::PathOf(size_t index) const { return path_ + "[" + std::to_string(index) + "]"; }

void FieldReader::Fail(const std::string& message) const { problems_.Add(path_, message); }

void FieldReader::Fail(std::string_view key, const std::string& message) const { problems_.Add(PathOf(key), message); }

bool FieldReader::Object(std::initializer_list<const char*> known) const {
  if (!value_.is_object()) {
    Fail("must be an object");
    return false;
  }
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    // Unknown members are reported but do not make the result false, so the caller can still read
    // the known ones.
    if (!ok) Fail(it.key(), "is not a known field");
  }
  return true;
}

bool FieldReader::Array() const {
  if (value_.is_array()) return true;
  Fail("must be an array");
  return false;
}

bool FieldReader::Has(std::string_view key) const {
  return value_.is_object() && value_.find(key) != value_.end();
}

const json* FieldReader::Find(std::string_view key, Need need) const {
  if (value_.is_object()) {
    auto it = value_.find(key);
    // A member that is present but null counts as found: it fails the type check instead of
    // quietly giving the fallback.
    if (it != value_.end()) return &*it;
  }
  if (need == Need::Required) Fail(key, "is required");
  return nullptr;
}

FieldReader FieldReader::At(std::string_view key) const {
  // Looked up as optional, so absence is not reported here; an As call on the resulting null view
  // reports the wrong type at this path.
  const json* v = Find(key, Need::Optional);
  return FieldReader(v ? *v : Null(), problems_, PathOf(key));
}

FieldReader FieldReader::At(size_t index) const {
  // The index is checked first because operator[] on a const array does not check it.
  const json& v = value_.is_array() && index < value_.size() ? value_[index] : Null();
  return FieldReader(v, problems_, PathOf(index));
}

// The library gives a size of 1 for a string or number; here anything but an array or object
// counts as 0, so index loops skip it.
size_t FieldReader::size() const { return value_.is_array() || value_.is_object() ? value_.size() : 0; }

int FieldReader::AsInt(int fallback, int lo, int hi) const {
  long long n = 0;
  // The cast to int relies on Whole accepting only values from lo to hi, which are ints
  // themselves.
  if (Whole(value_, lo, hi, n) == Fit::Ok) return int(n);
  Fail(WholeMessage(value_, lo, hi));
  return fallback;
}

double FieldReader::AsNumber(double fallback, double lo, double hi) const {
  double d = 0;
  if (Real(value_, lo, hi, d) == Fit::Ok) return d;
  Fail(RealMessage(value_, lo, hi));
  return fallback;
}

float FieldReader::AsFloat(float fallback, float lo, float hi) const { return float(AsNumber(fallback, lo, hi)); }

std::string FieldReader::AsString(const std::string& fallback) const {
  if (value_.is_string()) return value_.get<std::string>();
  Fail("must be a string");
  return fallback;
}

int FieldReader::Int(std::string_view key, int fallback, int lo, int hi, Need need) const {
  // Absence is settled by Find alone, so a missing required field gives "is required" and not a
  // type error as well.
  return Find(key, need) ? At(key).AsInt(fallback, lo, hi) : fallback;
}

double FieldReader::Number(std::string_view key, double fallback, double lo, double hi, Need need) const {
  return Find(key, need) ? At(key).AsNumber(fallback, lo, hi) : fallback;
}

float FieldReader::Float(std::string_view key, float fallback, float lo, float hi, Need need) const {
  return Find(key, need) ? At(key).AsFloat(fallback, lo, hi) : fallback;
}

bool FieldReader::Bool(std::string_view key, bool fallback, Need need) const {
  const json* v = Find(key, need);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  Fail(key, "must be true or false");
  return fallback;
}

std::string FieldReader::String(std::string_view key, const std::string& fallback, Need need) const {
  return Find(key, need) ? At(key).AsString(fallback) : fallback;
}

std::string FieldReader::OneOf(std::string_view key, const std::string& fallback,
                               const std::vector<std::string>& allowed, Need need) const {
  const json* v = Find(key, need);
  if (!v) return fallback;
  if (v->is_string())
    for (const std::string& a : allowed)
      if (a == v->get_ref<const std::string&>()) return a;
  std::string list;
  for (const std::string& a : allowed) list += (list.empty() ? "\"" : ", \"") + a + "\"";
  Fail(key, "must be one of " + list + ", not " + Shown(*v));
  return fallback;
}

bool FieldReader::Each(std::string_view key, const std::function<void(const FieldReader&)>& each, Need need) const {
  if (!Find(key, need)) return false;
  FieldReader a = At(key);
  if (!a.Array()) return false;
  // An empty array makes no calls and still returns true. The view passed to the callback is a
  // temporary, so a callback that wants to keep it must copy it.
  for (size_t i = 0; i < a.size(); ++i) each(a.At(i));
  return true;
}

}  // namespace jsonin
