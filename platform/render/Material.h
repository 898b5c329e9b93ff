#pragma once
// A material: a shader name and named properties (colours such as "_Color" and
// "_EmissionColor", floats, texture names such as "_MainTex") and shader keywords such as
// "_EMISSION". Materials are shared between renderers through shared_ptr; a renderer's
// `material()` gives it a copy of its own first, so a tint on one object leaves the others.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name_, std::string shader_ = "Standard") : name(std::move(name_)), shader(std::move(shader_)) {}

  std::string name;
  std::string shader = "Standard";

  void SetColor(std::string_view property, engine::Color c);
  // White when the material has no such colour.
  engine::Color GetColor(std::string_view property) const;
  engine::Color color() const { return GetColor("_Color"); }

  void SetFloat(std::string_view property, float v);
  float GetFloat(std::string_view property) const;  // 0 when absent
  void SetTexture(std::string_view property, std::string textureName);
  std::string_view GetTexture(std::string_view property) const;  // empty when absent
  std::string_view mainTexture() const { return GetTexture("_MainTex"); }

  bool HasProperty(std::string_view property) const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }

 private:
  std::vector<std::pair<std::string, engine::Color>> colors_;
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, std::string>> textures_;
  std::vector<std::string> keywords_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace render
