#pragma once
// The full-screen loading cover shown while scenes change. The first one created becomes
// `instance` and keeps its object across every later scene load. The start-up, the main menu
// and the level call SetActive to show or hide it after a delay of game time. Its object is
// built by scenes/splash/LoadingScreenBuilder.

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

class LoadingScreen final : public engine::Component {
 public:
  static inline engine::PerEngine<engine::Ref<LoadingScreen>> instance;

  engine::Ref<engine::GameObject> LoadScreenObject;

  void Awake() override;
  // Does nothing without an instance.
  static void SetActive(bool Value, float Delay);
  void TurnOnLoadScreen();
  void TurnOffLoadScreen();
};
