/*
 * Moves a clip's clock forward, fires the events the step crossed, then writes the sampled pose to
 * the bound children. Play resets the clock and looks up a transform for each track; Advance does
 * the per-step work while a clip is playing. The component joins the AnimationSystem when enabled;
 * disabling takes it out and stops the clip. Events run before the pose, so a handler that stops
 * the clip or disables the object also cancels that step's pose.
 */
#include "platform/anim/Animation.h"

#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace anim {

Animation::~Animation() {
  if (system_) system_->Remove(this);
}

void Animation::AddClip(ClipPtr c) {
  if (!c) return;
  for (auto& k : clips_)
    if (k->name == c->name) {
      // A playing clip of that name carries on, since playing_ holds its own pointer; the
      // replacement is used from the next Play.
      k = std::move(c);
      return;
    }
  clips_.push_back(std::move(c));
}

ClipPtr Animation::GetClip(std::string_view name) const {
  for (auto& k : clips_)
    if (k->name == name) return k;
  if (clip && clip->name == name) return clip;
  return nullptr;
}

bool Animation::Play() { return StartClip(clip ? clip : (clips_.empty() ? nullptr : clips_.front())); }

bool Animation::Play(std::string_view clipName) {
  ClipPtr c = GetClip(clipName);
  if (!c) {
    engine().log().Warning("Animation on '" + gameObject().name + "': no clip named '" + std::string(clipName) + "'");
    return false;
  }
  return StartClip(std::move(c));
}

bool Animation::StartClip(ClipPtr c) {
  if (!c) return false;
  playing_ = std::move(c);
  time_ = 0;
  // Lets the first Advance include events at time 0, which the half-open step (t0, t1] would
  // otherwise skip.
  fresh_ = true;
  bones_.clear();
  engine::Transform& root = transform();
  for (const BoneTrack& tr : playing_->tracks) {
    engine::Transform* t = tr.path.empty() ? &root : root.Find(tr.path);
    if (!t) t = root.FindDeep(tr.path);
    // A child that was not found still takes a slot, because Apply pairs bones_ with tracks by
    // index.
    bones_.emplace_back(t);
  }
  return true;
}

void Animation::Stop() {
  playing_.reset();
  time_ = 0;
}

bool Animation::Looping() const {
  switch (wrapMode) {
    case WrapMode::Loop: return true;
    case WrapMode::Default: return playing_->loop;
    default: return false;
  }
}

void Animation::OnEnable() {
  system_ = &AnimationSystem::Install(engine());
  system_->Add(this);
  if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
  if (system_) system_->Remove(this);
  Stop();
}

void Animation::Advance(float deltaSeconds) {
  if (!playing_) return;
  ClipPtr keep = playing_;  // a handler may stop or replace the clip
  double t0 = time_;
  // A negative speed adds nothing, so time holds still rather than running back.
  double t1 = time_ + std::max(0.0f, deltaSeconds * speed);
  bool fresh = fresh_;
  fresh_ = false;
  time_ = t1;
  double L = keep->length;
  bool loops = Looping();
  if (wrapMode != WrapMode::PingPong) {
    bool go = true;
    keep->ForEachEvent(t0, loops ? t1 : std::min(t1, L), fresh, loops, [&](const AnimationEvent& e) {
      if (!AnimationSystem::SendEvent(gameObject(), e))
        engine().log().Warning("Animation on '" + gameObject().name + "': no component handles the event '" + e.function + "'");
      go = playing_ == keep && isActiveAndEnabled();
      return go;
    });
    if (!go) return;
  }
  if (wrapMode == WrapMode::PingPong && L > 0) {
    // Forward passes are the even ones.
    int64_t pass0 = int64_t(std::floor(t0 / L)), pass1 = int64_t(std::floor(t1 / L));
    for (int64_t p = pass0; p <= pass1 && p - pass0 < AnimationClip::kMaxPasses; ++p) {
      if (p % 2) continue;
      // With L = 2 and a step from 3.5 to 4.5, pass 1 is skipped and pass 2 is cut to 4..4.5,
      // which is 0..0.5 in clip time.
      double a = std::max(t0, double(p) * L), b = std::min(t1, double(p + 1) * L);
      bool go = true;
      keep->ForEachEvent(a - double(p) * L, b - double(p) * L, fresh && p == pass0, false, [&](const AnimationEvent& e) {
        AnimationSystem::SendEvent(gameObject(), e);
        go = playing_ == keep && isActiveAndEnabled();
        return go;
      });
      if (!go) return;
    }
  }
  Apply();
  // Cleared only after Apply, so the final pose at L is written before playback ends.
  if (!loops && wrapMode != WrapMode::PingPong && wrapMode != WrapMode::ClampForever && time_ >= L) playing_.reset();
}

void Animation::Apply() {
  float lt;
  double L = playing_->length;
  if (wrapMode == WrapMode::PingPong && L > 0) {
    // Folds the time into one round trip: with L = 2, time 3 gives m = 3 and samples at 1.
    double m = std::fmod(time_, 2 * L);
    lt = float(m <= L ? m : 2 * L - m);
  } else {
    lt = playing_->LocalTime(time_, Looping());
  }
  for (size_t i = 0; i < bones_.size() && i < playing_->tracks.size(); ++i) {
    engine::Transform* t = bones_[i].get();
    if (!t) continue;
    BonePose p{t->localPosition(), t->localRotation(), t->localScale()};
    uint8_t m = playing_->Sample(i, lt, p);
    if (m & kPosition) t->SetLocalPosition(p.position);
    if (m & kRotation) t->SetLocalRotation(p.rotation);
    if (m & kScale) t->SetLocalScale(p.scale);
  }
}

}  // namespace anim
