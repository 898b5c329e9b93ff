#include "platform/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace render {

namespace {

// A well-mixed 32-bit hash, so neighbouring particles fly apart rather than in a fan.
std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

float Unit(std::uint32_t h) { return float(h & 0xFFFFFF) / float(0xFFFFFF); }

}  // namespace

void ParticleBurst::Update() {
  if (age < life) age += engine().time().deltaTime;
}

engine::Vector3 ParticleBurst::Position(int i) const {
  std::uint32_t h = Mix(seed * 0x9E3779B9U + std::uint32_t(i) * 0x85EBCA6BU);
  // A direction on the upper part of the sphere, and a speed between half and all of `speed`.
  float z = 1.0f - 1.6f * Unit(h);
  float angle = 6.2831853f * Unit(Mix(h));
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  engine::Vector3 dir{r * std::cos(angle), z, r * std::sin(angle)};
  float v = speed * (0.5f + 0.5f * Unit(Mix(h ^ 0xA511E9B3U)));
  float t = std::min(age, life);
  engine::Vector3 p = transform().position() + dir * (v * t);
  p.y += 0.5f * gravity * t * t;
  return p;
}

float ParticleBurst::Remaining() const { return life > 0 ? std::clamp(1.0f - age / life, 0.0f, 1.0f) : 0.0f; }

float ParticleBurst::HalfSize() const {
  float left = Remaining();
  // A bubble swells as it rises; everything else shrinks away.
  float scale = shape == Shape::Bubble ? 1.0f + 0.6f * (1.0f - left) : 0.4f + 0.6f * left;
  return 0.5f * size * scale;
}

float ParticleBurst::Spin(int i) const {
  if (shape != Shape::Star) return 0;
  std::uint32_t h = Mix(seed * 0x27D4EB2FU + std::uint32_t(i) * 0x165667B1U);
  float way = (h & 1) ? 1.0f : -1.0f;
  return 6.2831853f * Unit(h) + way * 4.0f * std::min(age, life);
}

}  // namespace render
