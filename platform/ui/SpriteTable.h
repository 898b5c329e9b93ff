#pragma once
// The pixel sizes of the sprites the layouts name, for Image::SetNativeSize. Filled by the
// content loader and provided to the engine as a service.

#include <string>
#include <unordered_map>

#include "platform/engine/Math.h"

namespace ui {

class SpriteTable {
 public:
  void Set(const std::string& sprite, engine::Vector2 size) { sizes_[sprite] = size; }
  bool Find(const std::string& sprite, engine::Vector2& size) const {
    auto it = sizes_.find(sprite);
    if (it == sizes_.end()) return false;
    size = it->second;
    return true;
  }

 private:
  std::unordered_map<std::string, engine::Vector2> sizes_;
};

}  // namespace ui
