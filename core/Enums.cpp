#include "core/Enums.h"

const char* ToString(SceneNames v) {
  switch (v) {
    case SceneNames::Splash: return "Splash";
    case SceneNames::MainMenu: return "MainMenu";
    case SceneNames::Controller: return "Controller";
    case SceneNames::MapFactory: return "MapFactory";
    case SceneNames::MapJungle: return "MapJungle";
    case SceneNames::MapPrison: return "MapPrison";
    case SceneNames::MapSnow: return "MapSnow";
    case SceneNames::MapCastle: return "MapCastle";
    case SceneNames::MapAncient: return "MapAncient";
    case SceneNames::MapArab: return "MapArab";
    case SceneNames::MapIndustrial: return "MapIndustrial";
    case SceneNames::MapChristmas: return "MapChristmas";
  }
  return "?";
}

const char* ToString(GameplayState v) {
  switch (v) {
    case GameplayState::OnGoing: return "OnGoing";
    case GameplayState::Won: return "Won";
    case GameplayState::Revive: return "Revive";
    case GameplayState::Lose: return "Lose";
  }
  return "?";
}

const char* ToString(MissionLevelTypes v) {
  switch (v) {
    case MissionLevelTypes::Jungle: return "Jungle";
    case MissionLevelTypes::Factory: return "Factory";
    case MissionLevelTypes::Prison: return "Prison";
    case MissionLevelTypes::Snow: return "Snow";
    case MissionLevelTypes::Castle: return "Castle";
    case MissionLevelTypes::Ancient: return "Ancient";
    case MissionLevelTypes::Arab: return "Arab";
    case MissionLevelTypes::Industrial: return "Industrial";
    case MissionLevelTypes::Christmas: return "Christmas";
  }
  return "?";
}

const char* ToString(HitType v) {
  switch (v) {
    case HitType::arrowHit: return "arrowHit";
    case HitType::explosionHit: return "explosionHit";
    case HitType::trapHit: return "trapHit";
  }
  return "?";
}

const char* ToString(BonusItemType v) {
  switch (v) {
    case BonusItemType::Target: return "Target";
    case BonusItemType::Chicken: return "Chicken";
  }
  return "?";
}

const char* ToString(ShopItemTypes v) {
  switch (v) {
    case ShopItemTypes::Skin: return "Skin";
    case ShopItemTypes::Bow: return "Bow";
    case ShopItemTypes::Arrow: return "Arrow";
  }
  return "?";
}

const char* ToString(ShopItemBuyCase v) {
  switch (v) {
    case ShopItemBuyCase::CashAndRewardUnlock: return "CashAndRewardUnlock";
    case ShopItemBuyCase::CashAndTry: return "CashAndTry";
    case ShopItemBuyCase::RewardUnlock: return "RewardUnlock";
    case ShopItemBuyCase::IAPUnlock: return "IAPUnlock";
    case ShopItemBuyCase::NonUnlockable: return "NonUnlockable";
  }
  return "?";
}

const char* ToString(WinScreenRewardsType v) {
  switch (v) {
    case WinScreenRewardsType::Skin: return "Skin";
    case WinScreenRewardsType::Arrow: return "Arrow";
    case WinScreenRewardsType::Bow: return "Bow";
    case WinScreenRewardsType::Coins: return "Coins";
  }
  return "?";
}

const char* ToString(ClickType v) {
  switch (v) {
    case ClickType::BackBtn: return "BackBtn";
    case ClickType::PlayBtn: return "PlayBtn";
    case ClickType::ShopSelect: return "ShopSelect";
    case ClickType::ShopEquip: return "ShopEquip";
    case ClickType::ShopBuy_Video: return "ShopBuy_Video";
    case ClickType::Settings_Pause: return "Settings_Pause";
    case ClickType::FreeRewards: return "FreeRewards";
    case ClickType::ShopPanalChanger: return "ShopPanalChanger";
  }
  return "?";
}

const char* ToString(InterstitialType v) {
  switch (v) {
    case InterstitialType::Admob: return "Admob";
    case InterstitialType::Mediation: return "Mediation";
  }
  return "?";
}

const char* ToString(AdsType v) {
  switch (v) {
    case AdsType::Admob: return "Admob";
    case AdsType::Mediation: return "Mediation";
  }
  return "?";
}

const char* ToString(AdFormat v) {
  switch (v) {
    case AdFormat::AppOpen: return "AppOpen";
    case AdFormat::Banner: return "Banner";
    case AdFormat::SqaureBanner: return "SqaureBanner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::RewardedIntersititial: return "RewardedIntersititial";
  }
  return "?";
}

const char* ToString(BannerType v) {
  switch (v) {
    case BannerType::NONE: return "NONE";
    case BannerType::SimpleBanner: return "SimpleBanner";
    case BannerType::SqaureBanner: return "SqaureBanner";
    case BannerType::Both: return "Both";
  }
  return "?";
}

const char* ToString(BannerPosition v) {
  switch (v) {
    case BannerPosition::TopCenter: return "TopCenter";
    case BannerPosition::BottomCenter: return "BottomCenter";
    case BannerPosition::TopLeft: return "TopLeft";
    case BannerPosition::TopRight: return "TopRight";
    case BannerPosition::Center: return "Center";
  }
  return "?";
}

const char* ToString(MissionOverValue v) {
  switch (v) {
    case MissionOverValue::Win: return "Win";
    case MissionOverValue::lose: return "lose";
  }
  return "?";
}
