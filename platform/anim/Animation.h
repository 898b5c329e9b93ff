#pragma once
// Plays authored clips directly on its object, without a controller: coin showers, button
// shakes, reward pictures. Bone tracks are written to the named children and the clip's events
// go to the object's components, as with an Animator. Advanced by the AnimationSystem in
// scaled time.

#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace anim {

class AnimationSystem;

// Default follows the clip's own loop flag. Once stops at the end and holds the last pose;
// ClampForever holds the last pose and keeps playing; PingPong plays back and forth (its
// events fire on the forward passes only).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

class Animation final : public engine::Component {
 public:
  Animation() = default;
  explicit Animation(ClipPtr c) : clip(std::move(c)) {}
  ~Animation() override;

  ClipPtr clip;  // the default clip
  bool playAutomatically = true;  // plays `clip` each time the object is switched on
  WrapMode wrapMode = WrapMode::Default;
  float speed = 1;

  void AddClip(ClipPtr c);
  ClipPtr GetClip(std::string_view name) const;
  int GetClipCount() const { return int(clips_.size()); }

  // Plays the default clip, or the named one, from its start. False when there is none.
  bool Play();
  bool Play(std::string_view clipName);
  void Stop();
  bool isPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view clipName) const { return playing_ && playing_->name == clipName; }
  float time() const { return float(time_); }
  void SetTime(float t) { time_ = t < 0 ? 0 : t; }

  void Advance(float deltaSeconds);
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool StartClip(ClipPtr c);  // not Start: that name is the component's first-frame call
  void Apply();
  bool Looping() const;

  std::vector<ClipPtr> clips_;
  ClipPtr playing_;
  double time_ = 0;
  bool fresh_ = false;
  std::vector<engine::Ref<engine::Transform>> bones_;  // per track of the playing clip
  AnimationSystem* system_ = nullptr;
};

}  // namespace anim
