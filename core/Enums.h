#pragma once
// The shared enumerations of the game. Each is 32-bit and each value is its declared number;
// stored values and analytics depend on these numbers, so never renumber them.

#include <cstdint>

enum class SceneNames : int32_t {
  Splash = 0,
  MainMenu = 1,
  Controller = 2,
  MapFactory = 3,
  MapJungle = 4,
  MapPrison = 5,
  MapSnow = 6,
  MapCastle = 7,
  MapAncient = 8,
  MapArab = 9,
  MapIndustrial = 10,
  MapChristmas = 11,
};

enum class GameplayState : int32_t { OnGoing = 0, Won = 1, Revive = 2, Lose = 3 };

enum class MissionLevelTypes : int32_t {
  Jungle = 0,
  Factory = 1,
  Prison = 2,
  Snow = 3,
  Castle = 4,
  Ancient = 5,
  Arab = 6,
  Industrial = 7,
  Christmas = 8,
};

enum class HitType : int32_t { arrowHit = 0, explosionHit = 1, trapHit = 2 };

enum class BonusItemType : int32_t { Target = 0, Chicken = 1 };

enum class ShopItemTypes : int32_t { Skin = 0, Bow = 1, Arrow = 2 };

enum class ShopItemBuyCase : int32_t {
  CashAndRewardUnlock = 0,
  CashAndTry = 1,
  RewardUnlock = 2,
  IAPUnlock = 3,
  NonUnlockable = 4,
};

// Arrow and Bow stand in the opposite order to ShopItemTypes.
enum class WinScreenRewardsType : int32_t { Skin = 0, Arrow = 1, Bow = 2, Coins = 3 };

enum class ClickType : int32_t {
  BackBtn = 0,
  PlayBtn = 1,
  ShopSelect = 2,
  ShopEquip = 3,
  ShopBuy_Video = 4,
  Settings_Pause = 5,
  FreeRewards = 6,
  ShopPanalChanger = 7,
};

enum class InterstitialType : int32_t { Admob = 0, Mediation = 1 };
enum class AdsType : int32_t { Admob = 0, Mediation = 1 };
enum class AdFormat : int32_t {
  AppOpen = 0,
  Banner = 1,
  SqaureBanner = 2,
  Interstitial = 3,
  Rewarded = 4,
  RewardedIntersititial = 5,
};

enum class BannerType : int32_t { NONE = 0, SimpleBanner = 1, SqaureBanner = 2, Both = 3 };
enum class BannerPosition : int32_t { TopCenter = 0, BottomCenter = 1, TopLeft = 2, TopRight = 3, Center = 4 };

enum class MissionOverValue : int32_t { Win = 0, lose = 1 };

// Names of the enumerators, for logs, analytics and tools.
const char* ToString(SceneNames v);
const char* ToString(GameplayState v);
const char* ToString(MissionLevelTypes v);
const char* ToString(HitType v);
const char* ToString(BonusItemType v);
const char* ToString(ShopItemTypes v);
const char* ToString(ShopItemBuyCase v);
const char* ToString(WinScreenRewardsType v);
const char* ToString(ClickType v);
const char* ToString(InterstitialType v);
const char* ToString(AdsType v);
const char* ToString(AdFormat v);
const char* ToString(BannerType v);
const char* ToString(BannerPosition v);
const char* ToString(MissionOverValue v);
