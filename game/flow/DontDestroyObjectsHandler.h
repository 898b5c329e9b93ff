#pragma once
// Marker for objects that live for the whole run: when its object starts, the object (with
// its whole hierarchy) is moved to the scene that no scene load replaces. The Splash scene puts
// the services and the other long-lived objects under such markers.

#include "platform/engine/Engine.h"

class DontDestroyObjectsHandler final : public engine::Component {
 public:
  void Start() override { engine().DontDestroyOnLoad(gameObject()); }
};
