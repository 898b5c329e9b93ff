/*
 * Runs a spawner and a list of flights side by side. Awake fills the pool, OnEnable restarts the
 * spawn timer, and Update first advances the running flights through Step, then launches stars
 * that are due. A star goes back to the end of the pool as soon as it is launched, so the pool
 * always lists every star and the flights alone record which are moving. OnDisable drops the
 * flights and hides the stars, while the pool and the spawn angle carry over to the next enable.
 */
#include "ui/StarParticles.h"

#include <cmath>

#include "platform/engine/Random.h"
#include "ui/EffectsRandom.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void StarParticles::Awake() {
  if (isInitialized) return;
  if (!starTemplate || !giftImageTransform.get()) {
    engine().log().Error("StarParticles on '" + name() +
                         "': the star template or the gift picture's node is not assigned; the stars are off");
    SetEnabled(false);
    return;
  }
  for (int i = 0; i < poolSize; ++i) {
    engine::GameObject& star = engine().Instantiate(starTemplate, &transform());
    star.SetActive(false);
    starPool.emplace_back(&star);
  }
  // Room for the overlapping flights of a cycling pool, so a running effect does not allocate.
  flights_.reserve(size_t(poolSize) * 8 + 8);
  isInitialized = true;
}

void StarParticles::OnEnable() {
  // Without a filled pool running_ stays false, and Update launches nothing.
  if (!isInitialized) return;
  running_ = true;
  waitedFrame_ = false;
  untilNext_ = 0;
}

float StarParticles::Draw(engine::Vector2 range) {
  return effectsRandom.value().Range(range.x, range.y);
}

void StarParticles::Update() {
  float dt = time().deltaTime;
  // Flights first, so a star launched this frame takes its first step only once.
  for (size_t i = 0; i < flights_.size();) {
    // An ended flight is overwritten by the last one and i stays put, so the moved flight still
    // gets its step this frame. Order in the list does not matter.
    if (Step(flights_[i], dt)) {
      ++i;
    } else {
      flights_[i] = flights_.back();
      flights_.pop_back();
    }
  }
  if (!running_) return;
  // The first Update after enabling only sets this flag; the second launches a star at once,
  // because untilNext_ starts at 0.
  if (!waitedFrame_) {
    waitedFrame_ = true;
    return;
  }
  untilNext_ -= dt;
  // A long frame launches several stars to catch up: from 0, a dt of 0.25 with draws of 0.1 goes
  // -0.25, -0.15, -0.05, 0.05, which is three launches.
  while (untilNext_ <= 0) {
    if (!starPool.empty()) {
      engine::Ref<engine::GameObject> star = starPool.front();
      starPool.pop_front();
      Launch(star);
      starPool.push_back(star);
    }
    // The floor keeps the loop finite when the range yields zero or negative intervals.
    untilNext_ += std::max(Draw(spawnIntervalRange), 0.001f);
  }
}

void StarParticles::Launch(engine::Ref<engine::GameObject> star) {
  engine::GameObject* go = star.get();
  auto* gift = giftImageTransform.get();
  if (!go || !gift) return;
  go->SetActive(true);
  Flight f{star, Draw(lifetimeRange), Draw(baseSizeRange), Draw(rotationSpeedRange), 0, {}, {}};
  f.baseColor = starColors.Evaluate(effectsRandom.value().value());
  // Successive angles from 0 are 137.5, 275 and 52.5 (412.5 less 360), so neighbours in time land
  // far apart around the picture.
  currentSpawnAngle = std::fmod(currentSpawnAngle + 137.5f, 360.0f);
  float a = currentSpawnAngle * 3.14159265358979f / 180.0f;
  float radius = Draw({spawnRadiusMin, spawnRadiusMax});
  engine::Vector2 offset{radius * std::cos(a), radius * std::sin(a)};
  if (auto* rt = go->GetComponent<ui::RectTransform>()) {
    engine::Vector2 at = gift->anchoredPosition();
    rt->SetAnchoredPosition({at.x + offset.x, at.y + offset.y});
  }
  float len = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  // A zero radius has no direction; the star then stays in place instead of dividing by zero.
  f.direction = len > 0.00001f ? engine::Vector2{offset.x / len, offset.y / len} : engine::Vector2{0, 0};
  flights_.push_back(f);
  // Applies the flight's colour, size and first movement now, so the star is not shown for a frame
  // with the look of its earlier use.
  if (!Step(flights_.back(), time().deltaTime)) flights_.pop_back();
}

bool StarParticles::Step(Flight& f, float dt) {
  engine::GameObject* go = f.star.get();
  if (!go) return false;
  // Checked before time advances, so the last drawn step may have t slightly above 1, and the star
  // goes off on the following frame.
  if (f.elapsed >= f.lifetime) {
    go->SetActive(false);
    return false;
  }
  f.elapsed += dt;
  float t = f.lifetime > 0 ? f.elapsed / f.lifetime : 1;
  if (auto* img = go->GetComponent<ui::Image>()) {
    engine::Color c = f.baseColor;
    // Without a fade curve the alpha falls in a straight line, for example 0.75 at a quarter of
    // the lifetime; without a scale curve the size stays at baseSize.
    c.a = fadeCurve.length() ? fadeCurve.Evaluate(t) : 1 - t;
    img->color = c;
  }
  float s = f.baseSize * (scaleCurve.length() ? scaleCurve.Evaluate(t) : 1);
  go->transform().SetLocalScale({s, s, s});
  engine::Vector3 e = go->transform().localEulerAngles();
  go->transform().SetLocalEulerAngles({e.x, e.y, e.z + f.spin * dt});
  if (auto* rt = go->GetComponent<ui::RectTransform>()) {
    engine::Vector2 p = rt->anchoredPosition();
    rt->SetAnchoredPosition({p.x + f.direction.x * driftSpeed * dt, p.y + f.direction.y * driftSpeed * dt});
  }
  return true;
}

void StarParticles::OnDisable() {
  running_ = false;
  flights_.clear();
  for (auto& s : starPool)
    if (engine::GameObject* go = s.get(); go && go->activeSelf()) go->SetActive(false);
}
