#pragma once
// The packaged resource store: templates registered under paths such as "Levels/Level 3"
// and looked up by that exact path. Paths are names, never file-system paths: one that climbs
// ("..") or starts at the root never resolves.

#include <map>
#include <string>

#include "platform/engine/Engine.h"

namespace engine {

class Resources {
 public:
  void Register(const std::string& path, Prefab prefab) { prefabs_[path] = std::move(prefab); }
  const Prefab* Load(const std::string& path) const {
    if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos) return nullptr;
    auto it = prefabs_.find(path);
    return it == prefabs_.end() ? nullptr : &it->second;
  }
  size_t size() const { return prefabs_.size(); }

 private:
  std::map<std::string, Prefab> prefabs_;
};

}  // namespace engine
