#pragma once
// Plays an AnimatorController on its object: holds the parameter values, the current state
// of every layer and the layer weights, moves between states on the controller's transitions,
// fires the clips' events on the object's components (Component::OnAnimationEvent) and writes
// the bone tracks into the named child transforms.
//
// The AnimationSystem advances every enabled Animator once a frame after Update and the
// routines, before LateUpdate, by the frame's scaled time (or real time with
// UpdateMode::UnscaledTime) times `speed`. A trigger set in Update therefore takes effect in
// the same frame, and LateUpdate sees this frame's pose.

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace anim {

class AnimationSystem;

struct AnimatorStateInfo {
  std::string_view name;     // empty when the layer has no state
  float normalizedTime = 0;  // passes through the clip; 2.5 is half-way through the third loop
  float length = 0;          // seconds of the clip
  float speed = 1;
  bool loop = false;
  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator final : public engine::Component {
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  Animator() = default;
  explicit Animator(ControllerPtr controller) { SetController(std::move(controller)); }
  ~Animator() override;

  // Resets the layers to their default states and the parameters to their defaults.
  void SetController(ControllerPtr controller);
  const ControllerPtr& runtimeAnimatorController() const { return controller_; }

  float speed = 1;
  UpdateMode updateMode = UpdateMode::Normal;
  // When false (the default) a re-enabled animator starts again from the default states.
  bool keepAnimatorStateOnDisable = false;

  // Parameters. A name the controller lacks (or of another type) is reported once in the
  // engine log and ignored; getters then return the type's zero.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Layers. Every layer, the base one included, is blended over the layers below by its weight.
  int layerCount() const { return int(layers_.size()); }
  int GetLayerIndex(std::string_view layerName) const;
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // States.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // during a cross-fade
  bool IsInTransition(int layer) const;
  bool IsInState(std::string_view stateName, int layer = 0) const;
  // Jumps to a state at once; an unknown name is reported and ignored.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  // Takes the current local poses of the animated children as their rest poses again.
  void Rebind() { bound_ = false; ++changes_; }

  // Advances by `deltaSeconds` of animator time (already multiplied by `speed`); the system
  // calls it, tools may call it directly.
  void Advance(float deltaSeconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct LayerRun {
    int state = -1;
    double time = 0;  // seconds into the state's clip, unwrapped over loops
    bool fresh = true;  // events at time 0 are still due
    int next = -1;
    double nextTime = 0;
    bool nextFresh = true;
    float elapsed = 0, duration = 0;
    float weight = 1;
  };
  struct Bone {
    engine::Ref<engine::Transform> transform;
    BonePose rest;
    uint8_t channels = 0;
  };
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
  };

  int Param(std::string_view name, ParameterType type);
  void Report(std::string_view what);
  void ResetStates();
  void Bind();
  bool AdvanceLayer(size_t li, double dt, uint32_t changes);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void StartTransition(LayerRun& r, const AnimatorTransition& t);
  int FindConditionTransition(const AnimatorLayer& L, const LayerRun& r) const;
  int FindExitTransition(const AnimatorLayer& L, const LayerRun& r, double newTime, double& cross) const;
  bool FireEvents(const AnimatorState& s, double t0, double t1, bool includeStart, uint32_t changes);
  void ApplyPose();
  AnimatorStateInfo Info(int layer, int state, double time) const;

  ControllerPtr controller_;
  std::vector<ParamValue> params_;
  std::vector<LayerRun> layers_;
  std::vector<Bone> bones_;
  std::vector<std::vector<std::vector<int>>> trackBones_;  // [layer][state][track] -> bone or -1
  std::vector<BonePose> accum_, layerPose_;
  std::vector<uint8_t> layerMask_;
  std::vector<uint32_t> curStamp_, nextStamp_;
  std::vector<int> touched_;
  uint32_t stamp_ = 0;
  bool bound_ = false;
  bool everEnabled_ = false;
  uint32_t changes_ = 0;  // bumped by Play, SetController and Rebind so that a frame in progress stops
  std::vector<std::string> reported_;
  AnimationSystem* system_ = nullptr;
  friend class AnimationSystem;
};

}  // namespace anim
