/*
 * Runs a controller's state machine for one object and writes the resulting pose to its
 * transforms. Each layer keeps a LayerRun with the current state, the state being faded in, if
 * there is one, and their times in seconds. Advance binds clip tracks to transforms on first use,
 * moves the layers on while firing events and taking transitions, and lets ApplyPose blend the
 * layers from the lowest up. Event handlers can change this object in the middle of that, so
 * SetController and Play raise changes_, which makes the running frame stop.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace anim {

namespace {
constexpr int kMaxStepsPerFrame = 8;  // transitions taken in one frame, so zero-length chains end

// A state without a clip, or with one of almost no length, counts as 1 second long. This keeps
// divisions by the length valid and gives exit times a meaning there: 0.5 is due after 0.5 seconds
// at speed 1.
double EffectiveLength(const AnimatorState& s) {
  return s.clip && s.clip->length > 1e-6f ? double(s.clip->length) : 1.0;
}
bool Loops(const AnimatorState& s) { return s.clip && s.clip->loop && s.clip->length > 1e-6f; }

// Moves a towards b: 0 and 10 with t 0.25 give 2.5. From 1 upwards b is copied exactly.
void Blend(BonePose& a, const BonePose& b, float t) {
  if (t >= 1) {
    a = b;
    return;
  }
  a.position = engine::Vector3::LerpUnclamped(a.position, b.position, t);
  a.rotation = engine::Quaternion::Slerp(a.rotation, b.rotation, t);
  a.scale = engine::Vector3::LerpUnclamped(a.scale, b.scale, t);
}
}  // namespace

Animator::~Animator() {
  if (system_) system_->Remove(this);
}

// Fills params_ in the controller's own order, so one index serves both lists. A null controller
// leaves everything empty, and Advance then does nothing.
void Animator::SetController(ControllerPtr controller) {
  controller_ = std::move(controller);
  params_.clear();
  layers_.clear();
  // The bone map belongs to the old controller's clips, so the next Advance must bind again.
  bound_ = false;
  ++changes_;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) {
    ParamValue v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    params_.push_back(v);
  }
  layers_.resize(controller_->layers.size());
  // Set before ResetStates, which carries the weights over.
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i].weight = controller_->layers[i].defaultWeight;
  ResetStates();
}

// Puts each layer back into its default state at time 0 and drops a running fade. Layer weights
// and parameter values stay.
void Animator::ResetStates() {
  if (!controller_) return;
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& L = controller_->layers[i];
    LayerRun& r = layers_[i];
    float w = r.weight;
    r = LayerRun{};
    r.weight = w;
    // A layer without states gets -1, which AdvanceLayer and ApplyPose skip.
    r.state = L.states.empty() ? -1 : std::clamp(L.defaultState, 0, int(L.states.size()) - 1);
  }
}

void Animator::OnEnable() {
  // The first enable does not reset, so a Play call made before it keeps its effect.
  if (everEnabled_ && !keepAnimatorStateOnDisable) ResetStates();
  everEnabled_ = true;
  system_ = &AnimationSystem::Install(engine());
  system_->Add(this);
}

void Animator::OnDisable() {
  if (system_) system_->Remove(this);
}

// ------------------------------------------------------------------ parameters

void Animator::Report(std::string_view what) {
  // Each distinct message is logged once per animator, so a wrong name used every frame gives a
  // single line.
  for (const std::string& r : reported_)
    if (r == what) return;
  reported_.emplace_back(what);
  engine().log().Warning("Animator on '" + gameObject().name + "': " + std::string(what));
}

// Returns the parameter's index, or -1 after a report. The type must match exactly: SetFloat on an
// int parameter changes nothing.
int Animator::Param(std::string_view name, ParameterType type) {
  if (!controller_) {
    Report("has no controller; parameter '" + std::string(name) + "' ignored");
    return -1;
  }
  int i = controller_->FindParameter(name);
  if (i < 0) {
    Report("parameter '" + std::string(name) + "' does not exist in controller '" + controller_->name + "'");
    return -1;
  }
  if (controller_->parameters[size_t(i)].type != type) {
    Report("parameter '" + std::string(name) + "' of controller '" + controller_->name + "' has another type");
    return -1;
  }
  return i;
}

void Animator::SetTrigger(std::string_view name) {
  // The trigger stays set until a transition uses it up or ResetTrigger clears it.
  if (int i = Param(name, ParameterType::Trigger); i >= 0) params_[size_t(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, ParameterType::Trigger); i >= 0) params_[size_t(i)].b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, ParameterType::Bool); i >= 0) params_[size_t(i)].b = value;
}
bool Animator::GetBool(std::string_view name) {
  int i = Param(name, ParameterType::Bool);
  return i >= 0 && params_[size_t(i)].b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, ParameterType::Float); i >= 0) params_[size_t(i)].f = value;
}
float Animator::GetFloat(std::string_view name) {
  int i = Param(name, ParameterType::Float);
  return i >= 0 ? params_[size_t(i)].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Param(name, ParameterType::Int); i >= 0) params_[size_t(i)].i = value;
}
int Animator::GetInteger(std::string_view name) {
  int i = Param(name, ParameterType::Int);
  return i >= 0 ? params_[size_t(i)].i : 0;
}
// Asks without a report and accepts every type, so it suits parameters that may be absent.
bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// ------------------------------------------------------------------ layers and states

int Animator::GetLayerIndex(std::string_view layerName) const {
  return controller_ ? controller_->FindLayer(layerName) : -1;
}
void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= int(layers_.size())) {
    Report("layer " + std::to_string(layer) + " does not exist");
    return;
  }
  // 1.5 becomes 1 and -1 becomes 0, but NaN and both infinities become 0.
  layers_[size_t(layer)].weight = std::isfinite(weight) ? engine::Mathf::Clamp01(weight) : 0.0f;
}
float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < int(layers_.size()) ? layers_[size_t(layer)].weight : 0.0f;
}

// The caller has checked the layer. A negative state, such as next outside a transition, gives an
// empty info.
AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
  AnimatorStateInfo info;
  if (!controller_ || state < 0) return info;
  const AnimatorState& s = controller_->layers[size_t(layer)].states[size_t(state)];
  info.name = s.name;
  info.length = s.clip ? s.clip->length : 0;
  info.speed = s.speed;
  info.loop = Loops(s);
  // Not wrapped at the clip's end: 2.5 seconds into a 2 second loop gives 1.25.
  info.normalizedTime = float(time / EffectiveLength(s));
  return info;
}
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= int(layers_.size())) return {};
  return Info(layer, layers_[size_t(layer)].state, layers_[size_t(layer)].time);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= int(layers_.size())) return {};
  return Info(layer, layers_[size_t(layer)].next, layers_[size_t(layer)].nextTime);
}
bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < int(layers_.size()) && layers_[size_t(layer)].next >= 0;
}
// During a cross-fade the current state is still the one being left.
bool Animator::IsInState(std::string_view stateName, int layer) const {
  return GetCurrentAnimatorStateInfo(layer).IsName(stateName);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!controller_ || layer < 0 || layer >= int(layers_.size())) {
    Report("Play: layer " + std::to_string(layer) + " does not exist");
    return;
  }
  const AnimatorLayer& L = controller_->layers[size_t(layer)];
  int s = L.FindState(stateName);
  if (s < 0) {
    Report("Play: state '" + std::string(stateName) + "' does not exist in layer '" + L.name + "'");
    return;
  }
  LayerRun& r = layers_[size_t(layer)];
  r.state = s;
  // Converts to seconds: 0.5 in a 2 second clip starts at 1 second. Negative input starts at 0.
  r.time = std::max(0.0f, normalizedTime) * EffectiveLength(L.states[size_t(s)]);
  // Marks the state as just entered, so an event exactly at the start time fires too.
  r.fresh = true;
  r.next = -1;
  // If an event handler made this call, the running frame stops and does not overwrite the new
  // state.
  ++changes_;
}

// ------------------------------------------------------------------ binding

void Animator::Bind() {
  // Builds bones_ with one entry per distinct transform, and trackBones_[layer][state][track] with
  // the index into it.
  bones_.clear();
  trackBones_.clear();
  bound_ = true;
  if (!controller_) return;
  engine::Transform& root = transform();
  trackBones_.resize(controller_->layers.size());
  for (size_t li = 0; li < controller_->layers.size(); ++li) {
    const AnimatorLayer& L = controller_->layers[li];
    trackBones_[li].resize(L.states.size());
    for (size_t si = 0; si < L.states.size(); ++si) {
      const ClipPtr& clip = L.states[si].clip;
      if (!clip) continue;
      std::vector<int>& map = trackBones_[li][si];
      // Tracks whose transform is not found keep -1, and ApplyPose passes over them.
      map.assign(clip->tracks.size(), -1);
      for (size_t ti = 0; ti < clip->tracks.size(); ++ti) {
        const BoneTrack& tr = clip->tracks[ti];
        engine::Transform* t = tr.path.empty() ? &root : root.Find(tr.path);
        if (!t) t = root.FindDeep(tr.path);
        if (!t) {
          Report("clip '" + clip->name + "' animates '" + tr.path + "', which is not below this object");
          continue;
        }
        int b = -1;
        // Tracks from different clips and layers that reach the same transform share one bone,
        // which is what lets layers blend over each other.
        for (size_t k = 0; k < bones_.size(); ++k)
          if (bones_[k].transform.get() == t) b = int(k);
        if (b < 0) {
          Bone bone;
          bone.transform = t;
          // The rest pose is whatever the transform holds at binding time. Each frame's blending
          // starts from it.
          bone.rest = {t->localPosition(), t->localRotation(), t->localScale()};
          bones_.push_back(bone);
          b = int(bones_.size()) - 1;
        }
        Bone& bone = bones_[size_t(b)];
        // Collects the channels over all clips of the controller. ApplyPose writes no others, so a
        // bone that is just rotated keeps its position free for other code.
        if (!tr.position.empty()) bone.channels |= kPosition;
        if (!tr.rotation.empty()) bone.channels |= kRotation;
        if (!tr.scale.empty()) bone.channels |= kScale;
        map[ti] = b;
      }
    }
  }
  size_t n = bones_.size();
  accum_.assign(n, BonePose{});
  layerPose_.assign(n, BonePose{});
  layerMask_.assign(n, 0);
  curStamp_.assign(n, 0);
  nextStamp_.assign(n, 0);
  touched_.clear();
  touched_.reserve(n);
}

// ------------------------------------------------------------------ evaluation

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // Every condition must hold. An empty list holds as well, which lets a transition with just an
  // exit time fire.
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameter < 0 || c.parameter >= int(params_.size())) return false;
    const AnimatorParameter& p = controller_->parameters[size_t(c.parameter)];
    const ParamValue& v = params_[size_t(c.parameter)];
    // Ints are compared as floats. If and IfNot read v.b and ignore this value.
    float x = p.type == ParameterType::Int ? float(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v.b; break;
      case ConditionMode::IfNot: ok = !v.b; break;
      case ConditionMode::Greater: ok = x > c.threshold; break;
      case ConditionMode::Less: ok = x < c.threshold; break;
      case ConditionMode::Equals: ok = x == c.threshold; break;
      case ConditionMode::NotEqual: ok = x != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clearing the trigger lets one SetTrigger start one transition. The values are shared by all
// layers, which run from the lowest up, so a trigger used by a lower layer is already gone for
// those above.
void Animator::StartTransition(LayerRun& r, const AnimatorTransition& t) {
  // The triggers that fired the transition are used up.
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters[size_t(c.parameter)].type == ParameterType::Trigger) params_[size_t(c.parameter)].b = false;
  // Without a duration the layer switches at once. Otherwise the current state stays in place and
  // the target runs beside it from time 0 until the fade is over.
  if (t.duration <= 0) {
    r.state = t.to;
    r.time = 0;
    r.fresh = true;
    r.next = -1;
  } else {
    r.next = t.to;
    r.nextTime = 0;
    r.nextFresh = true;
    r.elapsed = 0;
    r.duration = t.duration;
  }
}

// Any-state transitions come before the state's own, and within each list the first that holds
// wins.
int Animator::FindConditionTransition(const AnimatorLayer& L, const LayerRun& r) const {
  for (int ti : L.anyStateTransitions) {
    const AnimatorTransition& t = L.transitions[size_t(ti)];
    // Without this, a bool that stays true would restart its target state every frame.
    if (t.to == r.state && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t)) return ti;
  }
  for (int ti : L.states[size_t(r.state)].transitions) {
    const AnimatorTransition& t = L.transitions[size_t(ti)];
    if (!t.hasExitTime && ConditionsHold(t)) return ti;
  }
  return -1;
}

// Finds the earliest exit point up to and including newTime and returns its time through cross,
// which has no meaning when the result is -1.
int Animator::FindExitTransition(const AnimatorLayer& L, const LayerRun& r, double newTime, double& cross) const {
  const AnimatorState& s = L.states[size_t(r.state)];
  double len = EffectiveLength(s);
  int best = -1;
  for (int ti : s.transitions) {
    const AnimatorTransition& t = L.transitions[size_t(ti)];
    if (!t.hasExitTime || !ConditionsHold(t)) continue;
    double e = double(t.exitTime) * len;
    double p;
    if (t.exitTime >= 1 || !Loops(s)) {
      p = std::max(e, r.time);  // once reached, it stays due
    } else {
      // The same point of every loop: the first one not yet passed.
      double k = std::floor((r.time - e) / len) + 1;
      // With length 2 and exit time 0.25, e is 0.5. At time 2.6 the floor of 1.05 is 1, so k is 2
      // and the next point is 4.5.
      p = e + k * len;
      // The formula gives points strictly after r.time. A state just entered exactly on its exit
      // point must still count it, for example with exit time 0.
      if (r.fresh && std::fabs(r.time - e) < 1e-9) p = r.time;
    }
    // On a tie the transition listed first stays.
    if (p <= newTime && (best < 0 || p < cross)) {
      best = ti;
      cross = p;
    }
  }
  return best;
}

// Fires the clip's events between two state times. False means that a handler changed or stopped
// this animator and the caller must leave the frame at once.
bool Animator::FireEvents(const AnimatorState& s, double t0, double t1, bool includeStart, uint32_t changes) {
  if (!s.clip) return true;
  bool go = true;
  s.clip->ForEachEvent(t0, t1, includeStart, [&](const AnimationEvent& e) {
    if (!AnimationSystem::SendEvent(gameObject(), e)) Report("no component handles the event '" + e.function + "'");
    // A handler may switch this animator off or jump it to another state: stop this frame.
    go = changes == changes_ && isActiveAndEnabled() && !destroyRequested();
    return go;
  });
  return go;
}

// Moves one layer on by dt and returns false when the frame has to be dropped. After SetController
// in a handler, r no longer refers to a live entry, so nothing may touch it once FireEvents has
// returned false.
bool Animator::AdvanceLayer(size_t li, double dt, uint32_t changes) {
  const AnimatorLayer& L = controller_->layers[li];
  LayerRun& r = layers_[li];
  if (r.state < 0) return true;
  // Events of an upper layer fire only while it counts.
  bool events = li == 0 || r.weight > 0;
  double remaining = std::max(0.0, dt);
  // Each pass takes at most one exit transition and gives the time left over to the next pass.
  // After the last pass, time still left is dropped.
  for (int step = 0; step < kMaxStepsPerFrame; ++step) {
    // A running fade is not interrupted: no new transition is looked for until it ends.
    if (r.next < 0) {
      int ti = FindConditionTransition(L, r);
      if (ti >= 0) StartTransition(r, L.transitions[size_t(ti)]);
    }
    const AnimatorState& cs = L.states[size_t(r.state)];
    // Speed scales the clip time, not the length of a fade. Negative speed holds the state still.
    double sp = std::max(0.0f, cs.speed);
    double newTime = r.time + remaining * sp;
    if (r.next < 0) {
      double cross = 0;
      int ti = FindExitTransition(L, r, newTime, cross);
      if (ti >= 0) {
        if (events && !FireEvents(cs, r.time, cross, r.fresh, changes)) return false;
        r.fresh = false;
        // Turns state time back into frame time. From 0.9 to an exit at 1.0 with speed 2 takes
        // 0.05 seconds, so a frame of 0.1 leaves 0.05 for what follows. At speed 0 an overdue exit
        // uses no time.
        double used = sp > 0 ? (cross - r.time) / sp : 0.0;
        remaining = std::max(0.0, remaining - used);
        r.time = cross;
        StartTransition(r, L.transitions[size_t(ti)]);
        continue;
      }
    }
    bool fresh = r.fresh;
    double t0 = r.time;
    // The new time is stored before events fire, because a handler may call Play and its values
    // must stay.
    r.fresh = false;
    r.time = newTime;
    if (events && !FireEvents(cs, t0, newTime, fresh, changes)) return false;
    if (r.next >= 0) {
      const AnimatorState& ns = L.states[size_t(r.next)];
      // Both states advance by the same frame time, each at its own speed.
      double nt = r.nextTime + remaining * std::max(0.0f, ns.speed);
      bool nf = r.nextFresh;
      double n0 = r.nextTime;
      r.nextFresh = false;
      r.nextTime = nt;
      if (events && !FireEvents(ns, n0, nt, nf, changes)) return false;
      r.elapsed += float(remaining);
      // The target becomes the current state and keeps its time, so after a 0.3 second fade at
      // speed 1 it goes on from at least 0.3. It is no longer fresh, as its start has already been
      // passed.
      if (r.elapsed >= r.duration) {
        r.state = r.next;
        r.time = r.nextTime;
        r.fresh = false;
        r.next = -1;
      }
    }
    // Reached once the frame's whole time has been spent.
    break;
  }
  return true;
}

void Animator::Advance(float deltaSeconds) {
  if (!controller_) return;
  if (!bound_) Bind();
  ControllerPtr keep = controller_;  // a handler may replace the controller mid-frame
  // Compared after each event. If a handler stops the frame, the remaining layers and the pose are
  // skipped and the transforms keep their last values.
  uint32_t changes = changes_;
  for (size_t li = 0; li < layers_.size(); ++li)
    if (!AdvanceLayer(li, deltaSeconds, changes)) return;
  ApplyPose();
}

void Animator::ApplyPose() {
  if (bones_.empty()) return;
  // Starting from the rest pose each frame keeps the result independent of what was written last
  // time.
  for (size_t b = 0; b < bones_.size(); ++b) accum_[b] = bones_[b].rest;
  for (size_t li = 0; li < layers_.size(); ++li) {
    const LayerRun& r = layers_[li];
    if (r.state < 0 || r.weight <= 0) continue;
    const AnimatorLayer& L = controller_->layers[li];
    // A new stamp makes all bones untouched for this layer without clearing the stamp arrays.
    ++stamp_;
    touched_.clear();
    // The layer's own pose: the current state, cross-faded into the next one.
    const AnimatorState& cs = L.states[size_t(r.state)];
    if (cs.clip) {
      const std::vector<int>& map = trackBones_[li][size_t(r.state)];
      float lt = cs.clip->LocalTime(r.time);
      for (size_t ti = 0; ti < map.size(); ++ti) {
        int b = map[ti];
        if (b < 0) continue;
        if (curStamp_[size_t(b)] != stamp_) {
          curStamp_[size_t(b)] = stamp_;
          // The first track on a bone starts from the result of the layers below, so parts the
          // clip does not set keep that value.
          layerPose_[size_t(b)] = accum_[size_t(b)];
          touched_.push_back(b);
        }
        cs.clip->Sample(ti, lt, layerPose_[size_t(b)]);
      }
    }
    if (r.next >= 0) {
      // 0.1 seconds into a 0.4 second fade gives 0.25.
      float blend = r.duration > 0 ? engine::Mathf::Clamp01(r.elapsed / r.duration) : 1.0f;
      const AnimatorState& ns = L.states[size_t(r.next)];
      if (ns.clip) {
        const std::vector<int>& map = trackBones_[li][size_t(r.next)];
        float lt = ns.clip->LocalTime(r.nextTime);
        for (size_t ti = 0; ti < map.size(); ++ti) {
          int b = map[ti];
          if (b < 0) continue;
          if (curStamp_[size_t(b)] != stamp_) {
            curStamp_[size_t(b)] = stamp_;
            // A bone that just the next state animates fades in from the layers below.
            layerPose_[size_t(b)] = accum_[size_t(b)];
            touched_.push_back(b);
          }
          BonePose np = accum_[size_t(b)];
          ns.clip->Sample(ti, lt, np);
          Blend(layerPose_[size_t(b)], np, blend);
          // Remembers that the next state covers this bone, so the loop below does not fade it
          // out.
          nextStamp_[size_t(b)] = stamp_;
        }
      }
      // Bones that only the state being left animates fade back to what lies below.
      for (int b : touched_)
        if (nextStamp_[size_t(b)] != stamp_) Blend(layerPose_[size_t(b)], accum_[size_t(b)], blend);
    }
    // The layer's weight applies here: 0 below and 10 in this layer give 5 at weight 0.5.
    // Untouched bones pass through unchanged.
    for (int b : touched_) Blend(accum_[size_t(b)], layerPose_[size_t(b)], r.weight);
  }
  for (size_t b = 0; b < bones_.size(); ++b) {
    engine::Transform* t = bones_[b].transform.get();
    // The transform may have gone since binding, and its bone is then skipped.
    if (!t) continue;
    uint8_t ch = bones_[b].channels;
    if (ch & kPosition) t->SetLocalPosition(accum_[b].position);
    if (ch & kRotation) t->SetLocalRotation(accum_[b].rotation);
    if (ch & kScale) t->SetLocalScale(accum_[b].scale);
  }
}

}  // namespace anim
