#pragma once
// Sparkling stars around a reward picture: a pool of stars made once, launched one at a time
// at random intervals, each at the golden angle (137.5 degrees) from the last, drifting
// outwards, spinning, fading and scaling by their curves over a random lifetime. The pool is
// used in turn, so a star whose turn comes again is relaunched while its earlier flight may
// still run; that flight runs on and switches the star off when it ends. No star is made or
// removed while the effect runs.

#include <deque>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Gradient.h"

namespace ui {
class RectTransform;
}

class StarParticles final : public engine::Component {
 public:
  engine::Prefab starTemplate;
  engine::Ref<ui::RectTransform> giftImageTransform;
  int poolSize = 25;
  engine::Vector2 spawnIntervalRange{0.05f, 0.2f};
  float spawnRadiusMin = 150, spawnRadiusMax = 300;
  engine::Gradient starColors;
  engine::Vector2 lifetimeRange{2.5f, 4.5f};
  engine::Vector2 baseSizeRange{0.5f, 1.2f};
  float driftSpeed = 15;
  engine::Vector2 rotationSpeedRange{-45, 45};
  engine::AnimationCurve fadeCurve, scaleCurve;
  std::deque<engine::Ref<engine::GameObject>> starPool;
  float currentSpawnAngle = 0;
  bool isInitialized = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // Flights running now (several may move one star).
  int runningFlights() const { return int(flights_.size()); }

 private:
  struct Flight {
    engine::Ref<engine::GameObject> star;
    float lifetime, baseSize, spin, elapsed;
    engine::Color baseColor;
    engine::Vector2 direction;
  };
  void Launch(engine::Ref<engine::GameObject> star);
  // One frame of a flight; false once it has ended (and switched its star off).
  bool Step(Flight& f, float dt);
  float Draw(engine::Vector2 range);
  std::vector<Flight> flights_;
  bool running_ = false, waitedFrame_ = false;
  float untilNext_ = 0;
};
