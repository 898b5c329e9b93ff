#pragma once
// Reads the fields of a parsed JSON value by name, checking each one's type and range, and
// keeps the JSON path of every value it hands out (`missions[2].route[0].facing`), so that a
// problem names the file and the exact field. The problems go to a Problems list that the
// caller makes in one of two modes: collect every problem (the content check reports all of
// them at once) or stop at the first (a settings file that cannot be used is refused whole).
// The content loader, the services file, the ad back-ends' sections, the device profile and
// the animation library read through it, so one field reads and fails the same way in all.

#include <cfloat>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonInput.h"

namespace jsonin {

enum class Mode { CollectAll, StopAtFirst };

// The problems found in one file. In StopAtFirst mode, Add throws an Error naming the file, the
// field and the problem; in CollectAll mode it keeps it and reading goes on with the fallback.
class Problems {
 public:
  Problems(std::string file, Mode mode) : file_(std::move(file)), mode_(mode) {}
  void Add(std::string field, std::string message);
  const std::vector<Problem>& all() const { return all_; }
  bool empty() const { return all_.empty(); }
  const std::string& file() const { return file_; }
  Mode mode() const { return mode_; }

 private:
  std::string file_;
  Mode mode_;
  std::vector<Problem> all_;
};

enum class Need { Optional, Required };

// A view of one value at a path. It refers to the value and to the problem list, which must
// outlive it. Every getter returns `fallback` when the field is absent (and, for a required
// field, reports "is required") or when the value is wrong (after reporting it).
class FieldReader {
 public:
  FieldReader(const nlohmann::json& value, Problems& problems, std::string path = "");

  const nlohmann::json& value() const { return value_; }
  const std::string& path() const { return path_; }
  Problems& problems() const { return problems_; }
  // The path of a member or an element of this value.
  std::string PathOf(std::string_view key) const;
  std::string PathOf(size_t index) const;

  // Reports a problem at this value, or at its member `key`.
  void Fail(const std::string& message) const;
  void Fail(std::string_view key, const std::string& message) const;

  // True when this value is an object; reports it otherwise, and reports every member that is
  // not in `known` (a misspelt field never passes silently).
  bool Object(std::initializer_list<const char*> known) const;
  // True when this value is an array; reports it otherwise.
  bool Array() const;

  bool Has(std::string_view key) const;
  // A member (absent: a null value at its path) or an element.
  FieldReader At(std::string_view key) const;
  FieldReader At(size_t index) const;
  size_t size() const;

  int Int(std::string_view key, int fallback, int lo, int hi, Need need = Need::Optional) const;
  double Number(std::string_view key, double fallback, double lo = -DBL_MAX, double hi = DBL_MAX,
                Need need = Need::Optional) const;
  // A number that fits a float; a double beyond the float range is an error, never converted.
  float Float(std::string_view key, float fallback, float lo = -FLT_MAX, float hi = FLT_MAX,
              Need need = Need::Optional) const;
  bool Bool(std::string_view key, bool fallback, Need need = Need::Optional) const;
  std::string String(std::string_view key, const std::string& fallback, Need need = Need::Optional) const;
  // One of `allowed`; the message lists them and the value given.
  std::string OneOf(std::string_view key, const std::string& fallback, const std::vector<std::string>& allowed,
                    Need need = Need::Optional) const;
  // An array at `key`: calls `each` for every element (absent: none). False when it is absent or
  // not an array.
  bool Each(std::string_view key, const std::function<void(const FieldReader&)>& each,
            Need need = Need::Optional) const;

  // The same checks on this value itself (an element of an array, for example).
  int AsInt(int fallback, int lo, int hi) const;
  double AsNumber(double fallback, double lo = -DBL_MAX, double hi = DBL_MAX) const;
  float AsFloat(float fallback, float lo = -FLT_MAX, float hi = FLT_MAX) const;
  std::string AsString(const std::string& fallback) const;

 private:
  // The member, or null (after reporting a required one) when it is absent.
  const nlohmann::json* Find(std::string_view key, Need need) const;

  const nlohmann::json& value_;
  Problems& problems_;
  std::string path_;
};

// The messages the reader gives, for readers that check a value beyond its type.
std::string WholeMessage(const nlohmann::json& v, long long lo, long long hi);
std::string RealMessage(const nlohmann::json& v, double lo, double hi);

}  // namespace jsonin
