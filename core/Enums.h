/*
 * Fixes the numbers for the game's scenes, play states, shop items, rewards, clicks and ads, and
 * pairs most of these enumerations with a table of texts. ToString, declared after each table and
 * defined in core/Enums.cpp, turns a value into its text through that table. Enumerators and rows
 * are separate lists and nothing here checks one against the other, so a new enumerator needs its
 * row added by hand.
 */
#pragma once
// The shared enumerations of the game. Each is 32-bit and each value is its declared number;
// stored values and analytics depend on these numbers, so never renumber them.

#include <cstdint>

#include "platform/engine/EnumNames.h"

// The Map values run from 3 to 11, but not quite in the order of MissionLevelTypes. Subtracting 3
// turns MapPrison (5) into Prison (2), and works on up to MapChristmas (11) and Christmas (8), yet
// it turns MapFactory (3) into Jungle (0) and MapJungle (4) into Factory (1). Convert by name, not
// by offset.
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

// Zero is OnGoing, so a zero-initialised state reads as a mission still in play.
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

// A number cast to WinScreenRewardsType keeps its meaning only for Skin: 1 is Bow here and Arrow
// there, so convert case by case.
enum class ShopItemTypes : int32_t { Skin = 0, Bow = 1, Arrow = 2 };

// These are five separate cases, not flags to combine: CashAndRewardUnlock is 0 and has no bit to
// test, so compare with equality or a switch.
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

// How the level map draws a chapter: past the player's, the player's own, or still ahead.
enum class ChapterState : int32_t { Locked = 0, Current = 1, Completed = 2 };

// InterstitialType and AdsType hold the same names and numbers but stay distinct types: each has
// its own ToString overload, and passing one for the other does not compile without a cast.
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

// Both (3) has the bits of SimpleBanner (1) and SqaureBanner (2), but a scoped enumeration has no
// built-in & or |, so a plain comparison with SimpleBanner does not match Both.
enum class BannerType : int32_t { NONE = 0, SimpleBanner = 1, SqaureBanner = 2, Both = 3 };
enum class BannerPosition : int32_t { TopCenter = 0, BottomCenter = 1, TopLeft = 2, TopRight = 3, Center = 4 };

// Zero is Win, so a zero-initialised value reads as a win. The numbers do not follow
// GameplayState: its Won (1) would cast to lose, and its Lose (3) to a value with no enumerator
// here.
enum class MissionOverValue : int32_t { Win = 0, lose = 1 };

// Names of the enumerators, for logs, analytics and tools.
inline constexpr engine::EnumName<SceneNames> kSceneNamesNames[] = {
    {SceneNames::Splash, "Splash"},
    {SceneNames::MainMenu, "MainMenu"},
    {SceneNames::Controller, "Controller"},
    {SceneNames::MapFactory, "MapFactory"},
    {SceneNames::MapJungle, "MapJungle"},
    {SceneNames::MapPrison, "MapPrison"},
    {SceneNames::MapSnow, "MapSnow"},
    {SceneNames::MapCastle, "MapCastle"},
    {SceneNames::MapAncient, "MapAncient"},
    {SceneNames::MapArab, "MapArab"},
    {SceneNames::MapIndustrial, "MapIndustrial"},
    {SceneNames::MapChristmas, "MapChristmas"},
};
const char* ToString(SceneNames v);
// As inline constexpr variables, the tables can be included by many source files and still be one
// object each in the program.
inline constexpr engine::EnumName<GameplayState> kGameplayStateNames[] = {
    {GameplayState::OnGoing, "OnGoing"},
    {GameplayState::Won, "Won"},
    {GameplayState::Revive, "Revive"},
    {GameplayState::Lose, "Lose"},
};
const char* ToString(GameplayState v);
inline constexpr engine::EnumName<MissionLevelTypes> kMissionLevelTypesNames[] = {
    {MissionLevelTypes::Jungle, "Jungle"},
    {MissionLevelTypes::Factory, "Factory"},
    {MissionLevelTypes::Prison, "Prison"},
    {MissionLevelTypes::Snow, "Snow"},
    {MissionLevelTypes::Castle, "Castle"},
    {MissionLevelTypes::Ancient, "Ancient"},
    {MissionLevelTypes::Arab, "Arab"},
    {MissionLevelTypes::Industrial, "Industrial"},
    {MissionLevelTypes::Christmas, "Christmas"},
};
const char* ToString(MissionLevelTypes v);
// The texts repeat the enumerators letter for letter, small first letter included. Renaming an
// enumerator does not change its quoted text, so logged names change only when the string is
// edited.
inline constexpr engine::EnumName<HitType> kHitTypeNames[] = {
    {HitType::arrowHit, "arrowHit"},
    {HitType::explosionHit, "explosionHit"},
    {HitType::trapHit, "trapHit"},
};
const char* ToString(HitType v);
inline constexpr engine::EnumName<BonusItemType> kBonusItemTypeNames[] = {
    {BonusItemType::Target, "Target"},
    {BonusItemType::Chicken, "Chicken"},
};
const char* ToString(BonusItemType v);
inline constexpr engine::EnumName<ShopItemTypes> kShopItemTypesNames[] = {
    {ShopItemTypes::Skin, "Skin"},
    {ShopItemTypes::Bow, "Bow"},
    {ShopItemTypes::Arrow, "Arrow"},
};
const char* ToString(ShopItemTypes v);
inline constexpr engine::EnumName<ShopItemBuyCase> kShopItemBuyCaseNames[] = {
    {ShopItemBuyCase::CashAndRewardUnlock, "CashAndRewardUnlock"},
    {ShopItemBuyCase::CashAndTry, "CashAndTry"},
    {ShopItemBuyCase::RewardUnlock, "RewardUnlock"},
    {ShopItemBuyCase::IAPUnlock, "IAPUnlock"},
    {ShopItemBuyCase::NonUnlockable, "NonUnlockable"},
};
const char* ToString(ShopItemBuyCase v);
// Each row carries its enumerator beside the text, so the pairing does not rest on the order of
// the rows or on the order used by ShopItemTypes.
inline constexpr engine::EnumName<WinScreenRewardsType> kWinScreenRewardsTypeNames[] = {
    {WinScreenRewardsType::Skin, "Skin"},
    {WinScreenRewardsType::Arrow, "Arrow"},
    {WinScreenRewardsType::Bow, "Bow"},
    {WinScreenRewardsType::Coins, "Coins"},
};
const char* ToString(WinScreenRewardsType v);
inline constexpr engine::EnumName<ClickType> kClickTypeNames[] = {
    {ClickType::BackBtn, "BackBtn"},
    {ClickType::PlayBtn, "PlayBtn"},
    {ClickType::ShopSelect, "ShopSelect"},
    {ClickType::ShopEquip, "ShopEquip"},
    {ClickType::ShopBuy_Video, "ShopBuy_Video"},
    {ClickType::Settings_Pause, "Settings_Pause"},
    {ClickType::FreeRewards, "FreeRewards"},
    {ClickType::ShopPanalChanger, "ShopPanalChanger"},
};
const char* ToString(ClickType v);
inline constexpr engine::EnumName<InterstitialType> kInterstitialTypeNames[] = {
    {InterstitialType::Admob, "Admob"},
    {InterstitialType::Mediation, "Mediation"},
};
const char* ToString(InterstitialType v);
inline constexpr engine::EnumName<AdsType> kAdsTypeNames[] = {
    {AdsType::Admob, "Admob"},
    {AdsType::Mediation, "Mediation"},
};
const char* ToString(AdsType v);
inline constexpr engine::EnumName<AdFormat> kAdFormatNames[] = {
    {AdFormat::AppOpen, "AppOpen"},
    {AdFormat::Banner, "Banner"},
    {AdFormat::SqaureBanner, "SqaureBanner"},
    {AdFormat::Interstitial, "Interstitial"},
    {AdFormat::Rewarded, "Rewarded"},
    {AdFormat::RewardedIntersititial, "RewardedIntersititial"},
};
const char* ToString(AdFormat v);
inline constexpr engine::EnumName<BannerType> kBannerTypeNames[] = {
    {BannerType::NONE, "NONE"},
    {BannerType::SimpleBanner, "SimpleBanner"},
    {BannerType::SqaureBanner, "SqaureBanner"},
    {BannerType::Both, "Both"},
};
// AdFormat has a SqaureBanner row with the same text, so the text alone does not tell which of the
// two enumerations it came from.
const char* ToString(BannerType v);
inline constexpr engine::EnumName<BannerPosition> kBannerPositionNames[] = {
    {BannerPosition::TopCenter, "TopCenter"},
    {BannerPosition::BottomCenter, "BottomCenter"},
    {BannerPosition::TopLeft, "TopLeft"},
    {BannerPosition::TopRight, "TopRight"},
    {BannerPosition::Center, "Center"},
};
const char* ToString(BannerPosition v);
inline constexpr engine::EnumName<MissionOverValue> kMissionOverValueNames[] = {
    {MissionOverValue::Win, "Win"},
    {MissionOverValue::lose, "lose"},
};
const char* ToString(MissionOverValue v);
