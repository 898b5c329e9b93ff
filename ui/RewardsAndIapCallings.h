#pragma once
// The main menu's two free gifts, each paid for by one rewarded video: 200 coins and 3 extra
// arrows. Its request operations are bound to the menu's gift buttons by the free-rewards
// builder; nothing else calls them. A granted reward adds the gift to the saved data, reports
// it to analytics, refreshes the coin counter and plays a short celebration.

#include "platform/engine/Engine.h"

#include <functional>

class GameDataScriptable;
namespace anim {
class Animation;
}

class RewardsAndIapCallings final : public engine::Component {
 public:
  static constexpr int FreeCoinsAmount = 200;
  static constexpr int FreeArrowsAmount = 3;
  static constexpr float ArrowAnimationSeconds = 1.4f;  // game time

  // The header's SetCashTextValues: refreshes the menu's coin counter. Skipped when unset.
  std::function<void()> header;
  GameDataScriptable* gameDataScriptable = nullptr;

  // Coin showers; each may carry an authored Animation that plays when it is shown.
  engine::Ref<engine::GameObject> MainMenuCoinAnimation;
  engine::Ref<engine::GameObject> LevelSelectionCoinAnimation;
  engine::Ref<anim::Animation> ArrowRewardAnimation;
  bool IsMainMenu = false;

  void OnFreeCoinsRewads(bool ismenu);
  void OnFreeArrowsRewards();
  void FreeCoinsReward();
  void FreeExtraArrowReward();
  void FreeCoinsRewads_Give();
  void FreeArrowsRewards_Give();
  void TurnOffArrowRewardAnimation();
};
