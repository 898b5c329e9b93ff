#pragma once
// What the readers of the services file share: its error, which names the file and the exact
// field ("services.json: field 'remoteConfig.fetch.latencySeconds' must be a number >= 0"), and
// the laying of a file over the shipped values. The fields themselves are read with
// jsonin::FieldReader (platform/json), stopping at the first problem.

#include <nlohmann/json_fwd.hpp>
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

}  // namespace sdk
