#pragma once
// The player's progress: coins, the current level, the arrow count and, for each item list
// ("Characters", "Bows", "Arrows"), which items are owned and which one is selected. Every value
// lives in the settings store and is written at once; the fields below mirror the values read
// often. One object for the whole run, shared by every scene. Also answers the level map's
// chapter questions from the designer's table of chapter sizes.
//
// Values that belong together are committed together: the first run's starting values with the
// "already set up" flag, and a won level with the coins it owes ("CoinsOwed_"), which are paid
// when the player leaves the win screen or, after a kill on that screen, at the next start.
// Additions saturate at the ends of the 32-bit range instead of wrapping.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/storage/SettingsStore.h"

struct ShopItemsData {
  std::string nameOfItem;      // the list name and the stem of its stored keys
  int numberOfItemColors = 0;  // item ids 0 .. count - 1
  int selectedItemColor = 0;   // mirror of the stored selection
};

// a + b held to the 32-bit range.
inline int32_t SaturatingAdd(int32_t a, int64_t b) {
  int64_t sum = int64_t(a) + (b > INT32_MAX ? int64_t(INT32_MAX) : b < INT32_MIN ? int64_t(INT32_MIN) : b);
  return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int32_t(sum);
}

class GameDataScriptable {
 public:
  explicit GameDataScriptable(storage::SettingsStore& store) : store_(store) {}

  int StartingGold = 0;
  int CurrentGold = 0;
  int CurrentLevelNumber = -1;  // -1 until loaded
  int StartingArrows = 7;
  int CurrentArrows = 0;
  engine::Event<> SetCashTextValue;
  std::vector<ShopItemsData> ShopDatas;
  std::vector<int> chapterLevels;

  // Gold: act on the stored value, then refresh the mirror.
  void IniCurrencyValue();
  void AddGoldValue(int GoldValueX);
  void SubGoldValue(int GoldValueX);
  bool CheckAndSubGoldValue(int GoldValueX);
  int GetGoldValue();
  int LoadPlayerEarnings() { return GetGoldValue(); }
  void UpdateCashTextValues();

  // Level.
  void IniLevelData();
  void RetriveLevelData();
  int GetCurrentLevel() const { return CurrentLevelNumber; }
  void SetCurrentLevel(int LevelNumberX);
  void GotoNextLevel() { SetCurrentLevel(SaturatingAdd(CurrentLevelNumber, 1)); }
  void GotoPrevLevel();

  // Start-up (GameDataHandler). The first run: the starting gold, level 1, item 0 of each list
  // owned and selected, the starting arrows and "IniSystemsValues", all in one commit, so a
  // kill during the first launch leaves a whole first-run save or none.
  void IniFirstRun();
  // A later start: stores, in one commit, any starting value the save lacks (a first launch
  // killed part way by an older version) and returns the keys it restored.
  std::vector<std::string> RepairStartingValues();

  // Coins a won level owes until the player leaves its win screen.
  int GetCoinsOwed();
  // The win: the next level and the win's plain coins owed, in one commit.
  void GotoNextLevelOwing(int coins);
  // Leaving the win screen: pays `paid` (the plain or the multiplied amount) and settles the
  // `owed` plain coins, in one commit.
  void PayOwedCoins(int owed, int paid);
  // A start that finds coins still owed (the game was killed on a win screen) pays them;
  // returns how many.
  int PayCoinsStillOwed();

  // Items.
  void IniShopData();
  void RetriveShopData();
  int GetItemDataOf(std::string_view NameOfItem, int Index);
  void SetUnlockItemDataOf(std::string_view NameOfItem, int Index);
  int GetSelectedItemDataOf(std::string_view NameOfItem);
  void SetSelectItemDataOf(std::string_view NameOfItem, int SelectedIndex);

  // Arrows.
  void IniArrowsValue();
  void RetriveArrowData();
  int GetArrowValue() const { return CurrentArrows; }
  void AddArrowValue(int ArrowValueX);

  // Chapters of the level map.
  int GetChapterNumber() const;
  int GetLevelsInCurrentChapter(int chapterIndex) const;
  int GetLevelNumberInCurrentChapter() const;

  storage::SettingsStore& store() { return store_; }

 private:
  storage::SettingsStore& store_;
};
