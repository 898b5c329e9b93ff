#pragma once
// An animation controller: named parameters, layers of states that play clips, and the
// transitions between them. Pure data, shared by every Animator that uses it; the playing
// state of one object lives in its Animator.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/EnumNames.h"

namespace anim {

enum class ParameterType { Float, Int, Bool, Trigger };
// The spellings of the controller files.
inline constexpr engine::EnumName<ParameterType> kParameterTypeNames[] = {
    {ParameterType::Float, "float"}, {ParameterType::Int, "int"}, {ParameterType::Bool, "bool"},
    {ParameterType::Trigger, "trigger"}};

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

// If / IfNot test a bool or a trigger; Greater, Less, Equals, NotEqual compare a float or an
// int with the threshold.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
inline constexpr engine::EnumName<ConditionMode> kConditionModeNames[] = {
    {ConditionMode::If, "if"},       {ConditionMode::IfNot, "ifNot"},   {ConditionMode::Greater, "greater"},
    {ConditionMode::Less, "less"},   {ConditionMode::Equals, "equals"}, {ConditionMode::NotEqual, "notEqual"}};

struct AnimatorCondition {
  int parameter = -1;  // index into AnimatorController::parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  // With an exit time the transition waits until the source state's normalised time reaches
  // exitTime (below 1 on a looping clip: the same point of every loop).
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;  // seconds of cross-fade; 0 switches at once
  bool canTransitionToSelf = false;  // only for any-state transitions
};

struct AnimatorState {
  std::string name;
  ClipPtr clip;  // may be empty: the state then lasts one second and animates nothing
  float speed = 1;
  std::vector<int> transitions;  // indices into the layer's transitions, in authored order
};

struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;  // checked before the current state's own

  int FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
      if (states[i].name == stateName) return int(i);
    return -1;
  }
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  int FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
      if (parameters[i].name == parameterName) return int(i);
    return -1;
  }
  int FindLayer(std::string_view layerName) const {
    for (size_t i = 0; i < layers.size(); ++i)
      if (layers[i].name == layerName) return int(i);
    return -1;
  }
  // Fills every state's transition list from the layers' transitions; call after building one
  // in code (the content loader does it).
  void Link() {
    for (AnimatorLayer& l : layers) {
      for (AnimatorState& s : l.states) s.transitions.clear();
      l.anyStateTransitions.clear();
      for (size_t i = 0; i < l.transitions.size(); ++i) {
        const AnimatorTransition& t = l.transitions[i];
        if (t.from == AnimatorTransition::kAnyState)
          l.anyStateTransitions.push_back(int(i));
        else if (t.from >= 0 && t.from < int(l.states.size()))
          l.states[size_t(t.from)].transitions.push_back(int(i));
      }
    }
  }
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace anim
