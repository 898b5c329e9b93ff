/*
 * Defines the ToString overloads that core/Enums.h declares, one for each enumeration that has a
 * name table there. The enum type of the argument picks the overload, which hands its own table to
 * engine::NameOf with "?" as the fallback text. The tables stay in the header, so a new row needs
 * no edit here, while a new enumeration with a ToString needs its definition added.
 */
#include "core/Enums.h"

const char* ToString(SceneNames v) { return engine::NameOf(kSceneNamesNames, v, "?"); }

const char* ToString(GameplayState v) { return engine::NameOf(kGameplayStateNames, v, "?"); }

const char* ToString(MissionLevelTypes v) { return engine::NameOf(kMissionLevelTypesNames, v, "?"); }

const char* ToString(HitType v) { return engine::NameOf(kHitTypeNames, v, "?"); }

const char* ToString(BonusItemType v) { return engine::NameOf(kBonusItemTypeNames, v, "?"); }

const char* ToString(ShopItemTypes v) { return engine::NameOf(kShopItemTypesNames, v, "?"); }

const char* ToString(ShopItemBuyCase v) { return engine::NameOf(kShopItemBuyCaseNames, v, "?"); }

const char* ToString(WinScreenRewardsType v) { return engine::NameOf(kWinScreenRewardsTypeNames, v, "?"); }

const char* ToString(ClickType v) { return engine::NameOf(kClickTypeNames, v, "?"); }

const char* ToString(InterstitialType v) { return engine::NameOf(kInterstitialTypeNames, v, "?"); }

const char* ToString(AdsType v) { return engine::NameOf(kAdsTypeNames, v, "?"); }

const char* ToString(AdFormat v) { return engine::NameOf(kAdFormatNames, v, "?"); }

const char* ToString(BannerType v) { return engine::NameOf(kBannerTypeNames, v, "?"); }

const char* ToString(BannerPosition v) { return engine::NameOf(kBannerPositionNames, v, "?"); }

// Gives "Win" or "lose" in that casing, where GameplayState gives "Won" and "Lose", so the two
// texts never compare equal.
const char* ToString(MissionOverValue v) { return engine::NameOf(kMissionOverValueNames, v, "?"); }
