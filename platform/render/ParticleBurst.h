#pragma once
// A one-shot spray of small camera-facing squares: an arrow's impact, a muzzle flash, stars,
// bubbles. It keeps only what the spray is (count, colour, size, speed, life) and how long ago it
// went off; the window's renderer draws its particles where Position puts them, all bursts in
// one batch. Turning the object on sets it off again, so a pooled effect replays. No GL here.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderSystem.h"

namespace render {

class ParticleBurst final : public engine::Component {
 public:
  // What one particle looks like: a flat square (dust, chips), a soft round dot (sparks,
  // embers), a five-pointed star that spins, or a bubble (a clear ring with a glint) that grows
  // as it rises instead of shrinking.
  enum class Shape { Square, Round, Star, Bubble };
  Shape shape = Shape::Square;
  int count = 12;
  engine::Color color{1, 1, 1, 1};
  float size = 0.12f;    // the side of one particle at birth, in metres
  float speed = 2.0f;    // metres a second, outwards from the object
  float life = 0.5f;     // seconds until the last particle is gone
  float gravity = -4.0f; // metres a second squared along world y (bubbles rise: positive)
  std::uint32_t seed = 1;  // picks the directions; equal seeds spray alike

  float age = 0;  // seconds since it went off (scaled time, so slow motion slows it too)

  // What a spray is, set in one go where an effect is made.
  struct Spray {
    Shape shape = Shape::Square;
    int count = 12;
    engine::Color color{1, 1, 1, 1};
    float size = 0.12f, speed = 2.0f, life = 0.5f, gravity = -4.0f;
  };
  ParticleBurst& Set(const Spray& s) {
    shape = s.shape;
    count = s.count;
    color = s.color;
    size = s.size;
    speed = s.speed;
    life = s.life;
    gravity = s.gravity;
    return *this;
  }

  ~ParticleBurst() override { registration_.Off(this); }
  void OnEnable() override {
    age = 0;
    registration_.On(this, engine());
  }
  void OnDisable() override { registration_.Off(this); }
  void Update() override;

  bool Alive() const { return age < life && count > 0; }
  // Where particle `i` is now, in world space.
  engine::Vector3 Position(int i) const;
  // From 1 at birth to 0 at the end of its life: the particles shrink and fade with it.
  float Remaining() const;
  // Half the side of one particle now, in metres.
  float HalfSize() const;
  // The turn of particle `i` in the view, in radians (stars spin, each its own way).
  float Spin(int i) const;

 private:
  Registration<ParticleBurst> registration_;
};

}  // namespace render
