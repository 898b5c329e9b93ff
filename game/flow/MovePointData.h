#pragma once
// On a route point: how many enemy deaths clear the point, the enemies its approach wakes,
// and whether arriving launches the flying box. The display values only draw the route in a
// level editor and have no effect in play.

#include <vector>

#include "platform/engine/Engine.h"

class MovePointData : public engine::Component {
 public:
  int NumberOfEnemies = 1;
  std::vector<engine::Ref<engine::GameObject>> Enemies;
  bool ShouldSpawnFlyingBox = false;
  engine::Ref<engine::Transform> NextPos;
  float ShowSize = 0.5f;
  float LineSize = 10;
  engine::Color ShowColorIn{0, 0, 1, 1};
  engine::Color ShowColorOut{1, 0, 1, 1};
  engine::Color LineColor{0, 1, 1, 1};

  // Switches on every enemy of the point; empty slots (and enemies already gone) are skipped.
  void ActivateEnemies() {
    for (auto& e : Enemies)
      if (engine::GameObject* g = e.get()) g->SetActive(true);
  }
};

class MovePointDataCustom final : public MovePointData {};

// Markers that only tag scene objects.
class MissionDataHandler final : public engine::Component {};
class LevelNavmeshBake final : public engine::Component {};
