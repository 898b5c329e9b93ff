/*
 * Merges a JSON file into the default values in place, walking both trees together and building
 * the dotted path that is matched against `wholeMaps`.
 */
#include "platform/sdk/ConfigReader.h"

#include <nlohmann/json.hpp>

namespace sdk {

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
    // A key the defaults lack is added, not refused.
    if (d == defaults.end()) defaults[it.key()] = it.value();
    else MergeOverDefaults(*d, it.value(), wholeMaps, name);
  }
}

}  // namespace sdk
