#pragma once
// Reads one section of the services file and names the exact field in every error, e.g.
// "services.json: field 'remoteConfig.fetch.latencySeconds' must be a number >= 0".
// Every field a section does not ask for is reported too, so a misspelt switch never passes
// silently. The ad back-ends parse their own sections with it.

#include <nlohmann/json_fwd.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace sdk {

// A services file that cannot be used; `what()` names the file and the field.
class ServicesConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lays the fields of `file` over `defaults`, field by field at every depth: where both hold an
// object the two are merged, anywhere else `file`'s value (a number, a text, a list, an object
// against a non-object) replaces. `wholeMaps` names dotted paths that are free-form maps
// (keys to values, where a key left out means something); those replace as a whole.
void MergeOverDefaults(nlohmann::json& defaults, const nlohmann::json& file, const std::vector<std::string>& wholeMaps,
                       const std::string& path = "");

class ConfigReader {
 public:
  // `object` must outlive the reader. `path` is the dotted name of the object ("" for the root).
  ConfigReader(const nlohmann::json& object, std::string source, std::string path);

  bool Has(const std::string& field) const;
  double Number(const std::string& field, double fallback, double min = -1e300, double max = 1e300);
  int Int(const std::string& field, int fallback, int min, int max);
  bool Bool(const std::string& field, bool fallback);
  std::string String(const std::string& field, const std::string& fallback);
  // One of `allowed`; the error lists them.
  std::string Choice(const std::string& field, const std::string& fallback, const std::vector<std::string>& allowed);
  // A nested object; an absent one reads as empty.
  ConfigReader Object(const std::string& field);
  // The raw JSON value of a field, for free-form maps such as the remote server values.
  const nlohmann::json* Raw(const std::string& field);
  // Reports the first field that no call above asked for.
  void RejectUnknown() const;

  [[noreturn]] void Fail(const std::string& field, const std::string& why) const;
  std::string Name(const std::string& field) const { return path_.empty() ? field : path_ + "." + field; }
  const std::string& source() const { return source_; }

 private:
  const nlohmann::json* Find(const std::string& field);
  const nlohmann::json& object_;
  std::string source_, path_;
  std::set<std::string> asked_;
};

}  // namespace sdk
