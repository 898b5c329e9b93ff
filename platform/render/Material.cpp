/*
 * Stores named colours, floats and textures for materials and for property blocks, both through
 * the same Find and Put helpers. Each kind of value has its own list, so one name can hold a
 * colour and a float at once. Getters fall back to white, 0 or an empty view for a name that was
 * not set. Materials also carry a set of keywords.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include "platform/render/MaterialPropertyBlock.h"

namespace render {

namespace {
// A linear search that compares without building a string. The pointer refers into the list, so it
// holds only until an entry is added or the list is cleared.
template <class V>
V* Find(std::vector<std::pair<std::string, V>>& list, std::string_view key) {
  for (auto& p : list)
    if (p.first == key) return &p.second;
  return nullptr;
}
template <class V>
const V* Find(const std::vector<std::pair<std::string, V>>& list, std::string_view key) {
  for (auto& p : list)
    if (p.first == key) return &p.second;
  return nullptr;
}
// Overwrites in place or appends, which keeps names unique within a list; Find relies on that when
// it stops at the first match.
template <class V>
void Put(std::vector<std::pair<std::string, V>>& list, std::string_view key, V v) {
  if (V* x = Find(list, key))
    *x = std::move(v);
  else
    list.emplace_back(std::string(key), std::move(v));
}
}  // namespace

void Material::SetColor(std::string_view p, engine::Color c) { Put(colors_, p, c); }
engine::Color Material::GetColor(std::string_view p) const {
  const engine::Color* c = Find(colors_, p);
  return c ? *c : engine::Color::white();
}
void Material::SetFloat(std::string_view p, float v) { Put(floats_, p, v); }
float Material::GetFloat(std::string_view p) const {
  const float* f = Find(floats_, p);
  return f ? *f : 0.0f;
}
void Material::SetTexture(std::string_view p, std::string t) { Put(textures_, p, std::move(t)); }
// The view points into the stored string: copy it before setting textures again, since both a new
// value and a growing list can invalidate it.
std::string_view Material::GetTexture(std::string_view p) const {
  const std::string* t = Find(textures_, p);
  return t ? std::string_view(*t) : std::string_view();
}
bool Material::HasProperty(std::string_view p) const { return Find(colors_, p) || Find(floats_, p) || Find(textures_, p); }

void Material::EnableKeyword(std::string_view k) {
  // The check keeps each keyword in the list once, however often it is enabled.
  if (!IsKeywordEnabled(k)) keywords_.emplace_back(k);
}
void Material::DisableKeyword(std::string_view k) {
  keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), k), keywords_.end());
}
bool Material::IsKeywordEnabled(std::string_view k) const {
  return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

void MaterialPropertyBlock::SetColor(std::string_view p, engine::Color c) { Put(colors_, p, c); }
engine::Color MaterialPropertyBlock::GetColor(std::string_view p) const {
  const engine::Color* c = Find(colors_, p);
  return c ? *c : engine::Color::white();
}
// Tells a colour set to white from one that was not set, which GetColor alone cannot.
bool MaterialPropertyBlock::HasColor(std::string_view p) const { return Find(colors_, p) != nullptr; }
void MaterialPropertyBlock::SetFloat(std::string_view p, float v) { Put(floats_, p, v); }
float MaterialPropertyBlock::GetFloat(std::string_view p) const {
  const float* f = Find(floats_, p);
  return f ? *f : 0.0f;
}
bool MaterialPropertyBlock::HasFloat(std::string_view p) const { return Find(floats_, p) != nullptr; }
void MaterialPropertyBlock::SetTexture(std::string_view p, std::string t) { Put(textures_, p, std::move(t)); }
std::string_view MaterialPropertyBlock::GetTexture(std::string_view p) const {
  const std::string* t = Find(textures_, p);
  return t ? std::string_view(*t) : std::string_view();
}
bool MaterialPropertyBlock::HasTexture(std::string_view p) const { return Find(textures_, p) != nullptr; }
// Empties the lists but keeps their capacity, so a block refilled repeatedly can reuse it. Views
// from GetTexture end here.
void MaterialPropertyBlock::Clear() {
  colors_.clear();
  floats_.clear();
  textures_.clear();
}

}  // namespace render
