#pragma once
// In the level: switches on the stored character and hands it the stored bow, arrow and the
// aim line, so the level plays with the equipped items. Called by ControllerManager when the
// archer is set up, and again by the in-level offers when they give an item.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"

class PlayerAnimatorEventsHandler;
class BowStringScript;
class ArrowLazerScript;
class GameDataScriptable;
namespace anim {
class Animator;
}

class PlayerItemSelector final : public engine::Component {
 public:
  int32_t SelectedCharacterIndex = 0;
  std::vector<engine::Ref<PlayerAnimatorEventsHandler>> playerCharacters;
  std::vector<engine::Ref<BowStringScript>> AllBowsInHand;
  std::vector<engine::Ref<anim::Animator>> AllBowsRiggsInHand;
  int32_t SelectedBowIndex = 0;
  std::vector<engine::Prefab> AllArrowTemplates;
  std::vector<engine::Ref<engine::GameObject>> AllArrowsInHand;
  int32_t SelectedArrowIndex = 0;
  engine::Ref<ArrowLazerScript> lazerScript;
  GameDataScriptable* gameDataScriptable = nullptr;

  PlayerAnimatorEventsHandler* SelectedCharacter() const;

  void Awake() override;

  // Does nothing on a selector that found itself without the saved data.
  void InitializePlayerItems();
  void SelectCharacterById(int Index);
  void SelectBowById(int Index);
  void SelectArrowById(int Index);
  void SetupLazerAndAim();
  int RetriveSelectedDataOf(std::string_view nameOf) const;

  void TestNextSkin();
  void TestNextBow();
  void TestNextArrow();

 private:
  int Checked(int Index, size_t count, const char* list) const;
};
