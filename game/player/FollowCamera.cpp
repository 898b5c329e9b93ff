/*
 * Glides this transform towards the player's position plus the offset once the updates are done,
 * and stays put without a player.
 */
#include "game/player/FollowCamera.h"

#include <cmath>

void FollowCamera::LateUpdate() {
  engine::Transform* p = player.get();
  if (!p) return;
  engine::Vector3 from = transform().position(), to = p->position() + offset;
  // Spherical easing of the position vectors by a fixed factor per frame.
  float t = engine::Mathf::Clamp01(smoothspeed);
  float la = from.magnitude(), lb = to.magnitude();
  // The straight blend stands when a vector has no length or both point the same or opposite ways,
  // where the arc formula would divide by nearly zero.
  engine::Vector3 next = engine::Vector3::Lerp(from, to, t);
  if (la > 1e-6f && lb > 1e-6f) {
    engine::Vector3 da = from / la, db = to / lb;
    float d = engine::Mathf::Clamp(engine::Vector3::Dot(da, db), -1.0f, 1.0f);
    float th = std::acos(d), s = std::sin(th);
    if (s > 1e-6f)
      next = (da * (std::sin((1 - t) * th) / s) + db * (std::sin(t * th) / s)).normalized() * (la + (lb - la) * t);
  }
  transform().SetPosition(next);
  // Aimed after the move, so the view fits the new position.
  transform().LookAt(*p);
}
