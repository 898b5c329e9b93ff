#pragma once
// Per-renderer overrides of material properties: set on one renderer with SetPropertyBlock,
// they change what that renderer draws without touching the (shared) material.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view property, engine::Color c);
  // The override, or white when none is set (HasColor tells them apart).
  engine::Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  void SetFloat(std::string_view property, float v);
  float GetFloat(std::string_view property) const;
  bool HasFloat(std::string_view property) const;
  void SetTexture(std::string_view property, std::string textureName);
  std::string_view GetTexture(std::string_view property) const;
  bool HasTexture(std::string_view property) const;
  void Clear();
  bool isEmpty() const { return colors_.empty() && floats_.empty() && textures_.empty(); }

 private:
  std::vector<std::pair<std::string, engine::Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, std::string>> textures_;
};

}  // namespace render
