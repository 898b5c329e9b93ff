#pragma once
// One reward of the in-level offers and of the win screen's reward box: an item of a list (by
// id) or a stash of coins.

#include <cstdint>
#include <string>

#include "core/Enums.h"
#include "core/ItemLists.h"

struct WinScreenRewardsItemsData {
  std::string RewardsName;
  WinScreenRewardsType RewardTypeIs = WinScreenRewardsType::Coins;
  std::string RewardsImage;  // sprite name
  int32_t RewardsId = 0;
  int32_t RewardsIfCoinsAmmount = 0;
};

// The item list a reward type unlocks into; null for coins.
inline const char* RewardItemList(WinScreenRewardsType t) {
  switch (t) {
    case WinScreenRewardsType::Skin: return ItemLists::Characters;
    case WinScreenRewardsType::Arrow: return ItemLists::Arrows;
    case WinScreenRewardsType::Bow: return ItemLists::Bows;
    default: return nullptr;
  }
}
