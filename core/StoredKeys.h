#pragma once
// Every key the game writes to the settings store, by owner. Item keys are built from an item
// list name (ItemLists) and an id: the list name followed directly by the id in decimal.

#include <string>
#include <string_view>

namespace StoredKeys {
// Saved progress.
inline constexpr const char* IniSystemsValues = "IniSystemsValues";
inline constexpr const char* Gold = "Gold_";
inline constexpr const char* Level = "_Level";
inline constexpr const char* Arrows = "Arrows_";
inline constexpr const char* SelectedSuffix = "_Selected";
// Coins of a won level not yet paid: recorded with the level advance, settled when the player
// leaves the win screen, or paid by the next start after a kill on that screen.
inline constexpr const char* CoinsOwed = "CoinsOwed_";
// Revive.
inline constexpr const char* FreeFirstLose = "^_FreeFirstLose";
// Win-screen reward box.
inline constexpr const char* FillUpValue = "_$FillUpValue";
inline constexpr const char* RewardsListValue = "_$RewardsListValue";
// Shop bookkeeping.
inline constexpr const char* ValueSet = "#_ValueSet";
inline constexpr const char* ActiveTryGive = "#_Active_Try_Give_";
inline constexpr const char* HasRewardUnlockValueSuffix = "#_HasRewardUnlockValue_";
// Audio.
inline constexpr const char* IniAudioPref = "_IniAudioPref";
inline constexpr const char* Sound = "_Sound";
inline constexpr const char* Music = "_Music";
// Haptics.
inline constexpr const char* CanVibrate = "_$CanVibrate";
// Aim (float): degrees the weapon camera turns per unit of drag, set by the settings panel's
// slider and applied when a level starts; absent, of another type or out of the slider's range
// (AimSensitivitySettings), the level uses the default.
inline constexpr const char* AimSensitivity = "_$AimSensitivity";
// Services start-up.
inline constexpr const char* InTestingMode = "InTestingMode";
inline constexpr const char* SeasionNumber = "SeasionNumber";
inline constexpr const char* InternetDialogueValue = "InternetDialogueValue";
// Review prompt.
inline constexpr const char* RateUSAPI = "BrivexMediation.RateUSAPI";
// Consent and revenue, as the analytics layer keeps them.
inline constexpr const char* ISGDPRAPPLIES = "BrivexISGDPRAPPLIES";
inline constexpr const char* ISPERSONALIZEDADS = "BrivexISPERSONALIZEDADS";
inline constexpr const char* RevenueAdd = "revenue_add";

// Written by the consent form into the platform's default preferences (IAB TCF).
inline constexpr const char* IABTCF_PurposeConsents = "IABTCF_PurposeConsents";
inline constexpr const char* IABTCF_gdprApplies = "IABTCF_gdprApplies";

// "Characters" + 3 -> "Characters3"
inline std::string Item(std::string_view list, int id) { return std::string(list) + std::to_string(id); }
// "Bows" -> "Bows_Selected"
inline std::string Selected(std::string_view list) { return std::string(list) + SelectedSuffix; }
// "Arrows" -> "Arrows#_Active_Try_Give_"
inline std::string ListActiveTryGive(std::string_view list) { return std::string(list) + ActiveTryGive; }
// "Bows", 2 -> "Bows2#_HasRewardUnlockValue_"
inline std::string HasRewardUnlock(std::string_view list, int id) {
  return Item(list, id) + HasRewardUnlockValueSuffix;
}
}  // namespace StoredKeys
