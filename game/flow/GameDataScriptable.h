#pragma once
// The player's progress: coins, the current level, the arrow count and, for each item list
// ("Characters", "Bows", "Arrows"), which items are owned and which one is selected. Every value
// lives in the settings store and is written at once; the fields below mirror the values read
// often. One object for the whole run, shared by every scene. Also answers the level map's
// chapter questions from the designer's table of chapter sizes.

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
  void GotoNextLevel() { SetCurrentLevel(CurrentLevelNumber + 1); }
  void GotoPrevLevel();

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
