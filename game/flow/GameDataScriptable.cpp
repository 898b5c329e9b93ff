/*
 * Keeps the player's progress in the settings store, with the Current fields as copies refreshed
 * alongside the writes. Gold, arrow and owed-coin sums start from the stored number, while level
 * steps start from CurrentLevelNumber, so the level must be loaded before it is moved. Values that
 * must not part go through WriteAll as one list. A win's coins pass from GotoNextLevelOwing, which
 * records the debt, to PayOwedCoins, which turns it into gold. The chapter methods only do
 * arithmetic on chapterLevels and the current level.
 */
#include "game/flow/GameDataScriptable.h"

#include "core/StoredKeys.h"

void GameDataScriptable::IniCurrencyValue() {
  store_.SetInt(StoredKeys::Gold, StartingGold);
  CurrentGold = store_.GetInt(StoredKeys::Gold);
}

void GameDataScriptable::AddGoldValue(int GoldValueX) {
  store_.SetInt(StoredKeys::Gold, SaturatingAdd(store_.GetInt(StoredKeys::Gold), GoldValueX));
  CurrentGold = store_.GetInt(StoredKeys::Gold);
}

void GameDataScriptable::SubGoldValue(int GoldValueX) {
  // Widening before the minus lets even the lowest int be negated. Nothing stops the balance at
  // zero here; CheckAndSubGoldValue is the call that refuses a price the player can't meet.
  store_.SetInt(StoredKeys::Gold, SaturatingAdd(store_.GetInt(StoredKeys::Gold), -int64_t(GoldValueX)));
  CurrentGold = store_.GetInt(StoredKeys::Gold);
}

bool GameDataScriptable::CheckAndSubGoldValue(int GoldValueX) {
  // With 100 gold a price of 100 passes and leaves 0, while 101 returns false and writes nothing.
  if (int64_t(store_.GetInt(StoredKeys::Gold)) - GoldValueX < 0) return false;
  SubGoldValue(GoldValueX);
  return true;
}

int GameDataScriptable::GetGoldValue() {
  CurrentGold = store_.GetInt(StoredKeys::Gold);
  return CurrentGold;
}

void GameDataScriptable::UpdateCashTextValues() {
  if (SetCashTextValue.HasListeners()) SetCashTextValue.Invoke();
}

void GameDataScriptable::IniLevelData() {
  CurrentLevelNumber = 1;
  store_.SetInt(StoredKeys::Level, 1);
}

void GameDataScriptable::RetriveLevelData() { CurrentLevelNumber = store_.GetInt(StoredKeys::Level); }

void GameDataScriptable::SetCurrentLevel(int LevelNumberX) {
  CurrentLevelNumber = LevelNumberX;
  store_.SetInt(StoredKeys::Level, LevelNumberX);
}

void GameDataScriptable::GotoPrevLevel() {
  if (CurrentLevelNumber > 1) SetCurrentLevel(CurrentLevelNumber - 1);
}

void GameDataScriptable::IniFirstRun() {
  using storage::Entry;
  std::vector<Entry> first;
  first.push_back(Entry::Int(StoredKeys::Gold, StartingGold));
  first.push_back(Entry::Int(StoredKeys::Level, 1));
  for (const ShopItemsData& d : ShopDatas) {
    for (int id = 0; id < d.numberOfItemColors; ++id) first.push_back(Entry::Int(StoredKeys::Item(d.nameOfItem, id), 0));
    // The loop has already queued 0 for this key, so owning item 0 relies on the later entry of
    // the list winning.
    first.push_back(Entry::Int(StoredKeys::Item(d.nameOfItem, 0), 1));
    first.push_back(Entry::Int(StoredKeys::Selected(d.nameOfItem), 0));
  }
  first.push_back(Entry::Int(StoredKeys::Arrows, StartingArrows));
  // Last in the list, though the commit makes the order moot: the flag never stands alone.
  first.push_back(Entry::Int(StoredKeys::IniSystemsValues, 1));
  store_.WriteAll(first);
  CurrentGold = store_.GetInt(StoredKeys::Gold);
  CurrentLevelNumber = 1;
  for (ShopItemsData& d : ShopDatas) d.selectedItemColor = 0;
  CurrentArrows = store_.GetInt(StoredKeys::Arrows);
}

std::vector<std::string> GameDataScriptable::RepairStartingValues() {
  using storage::Entry;
  std::vector<Entry> missing;
  auto need = [&](std::string key, int value) {
    // Only absence counts: a stored balance of 0 stays 0 and is not raised to StartingGold.
    if (!store_.HasKey(key)) missing.push_back(Entry::Int(std::move(key), value));
  };
  need(StoredKeys::IniSystemsValues, 1);
  need(StoredKeys::Gold, StartingGold);
  need(StoredKeys::Level, 1);
  for (const ShopItemsData& d : ShopDatas) {
    need(StoredKeys::Item(d.nameOfItem, 0), 1);
    need(StoredKeys::Selected(d.nameOfItem), 0);
  }
  need(StoredKeys::Arrows, StartingArrows);
  store_.WriteAll(missing);
  std::vector<std::string> keys;
  for (const Entry& e : missing) keys.push_back(e.key);
  return keys;
}

int GameDataScriptable::GetCoinsOwed() { return store_.GetInt(StoredKeys::CoinsOwed); }

void GameDataScriptable::GotoNextLevelOwing(int coins) {
  int next = SaturatingAdd(CurrentLevelNumber, 1);
  // Adds to any debt already stored, so an earlier unpaid win is not lost: 400 owed and 1200 won
  // record 1600. A negative award counts as 0.
  int owed = SaturatingAdd(GetCoinsOwed(), coins > 0 ? coins : 0);
  store_.WriteAll({storage::Entry::Int(StoredKeys::Level, next), storage::Entry::Int(StoredKeys::CoinsOwed, owed)});
  CurrentLevelNumber = next;
}

void GameDataScriptable::PayOwedCoins(int owed, int paid) {
  // The debt falls by the plain amount, not by what is paid: with 1200 owed and 3600 paid, gold
  // rises by 3600 and the debt drops to 0.
  int left = SaturatingAdd(GetCoinsOwed(), -int64_t(owed > 0 ? owed : 0));
  if (left < 0) left = 0;
  int gold = SaturatingAdd(store_.GetInt(StoredKeys::Gold), paid);
  store_.WriteAll({storage::Entry::Int(StoredKeys::Gold, gold), storage::Entry::Int(StoredKeys::CoinsOwed, left)});
  CurrentGold = store_.GetInt(StoredKeys::Gold);
}

int GameDataScriptable::PayCoinsStillOwed() {
  int owed = GetCoinsOwed();
  if (owed <= 0) return 0;  // nothing owed (a negative figure is an edited save, not a debt)
  PayOwedCoins(owed, owed);
  return owed;
}

void GameDataScriptable::IniShopData() {
  for (size_t i = 0; i < ShopDatas.size(); ++i) {
    std::string name = ShopDatas[i].nameOfItem;  // copy: SetSelectItemDataOf writes the entries
    // Locking comes first; done after the two calls below, it would lock item 0 again.
    for (int id = 0; id < ShopDatas[i].numberOfItemColors; ++id) store_.SetInt(StoredKeys::Item(name, id), 0);
    SetUnlockItemDataOf(name, 0);
    SetSelectItemDataOf(name, 0);
  }
}

void GameDataScriptable::RetriveShopData() {
  for (auto& d : ShopDatas) {
    // A selection past the end of the list falls back to item 0: with 5 colours a stored 5 is
    // replaced and 4 is kept.
    if (GetSelectedItemDataOf(d.nameOfItem) >= d.numberOfItemColors) SetSelectItemDataOf(d.nameOfItem, 0);
    d.selectedItemColor = GetSelectedItemDataOf(d.nameOfItem);
  }
}

int GameDataScriptable::GetItemDataOf(std::string_view NameOfItem, int Index) {
  return store_.GetInt(StoredKeys::Item(NameOfItem, Index));
}

void GameDataScriptable::SetUnlockItemDataOf(std::string_view NameOfItem, int Index) {
  store_.SetInt(StoredKeys::Item(NameOfItem, Index), 1);
}

int GameDataScriptable::GetSelectedItemDataOf(std::string_view NameOfItem) {
  return store_.GetInt(StoredKeys::Selected(NameOfItem));
}

void GameDataScriptable::SetSelectItemDataOf(std::string_view NameOfItem, int SelectedIndex) {
  store_.SetInt(StoredKeys::Selected(NameOfItem), SelectedIndex);
  for (auto& d : ShopDatas)
    if (d.nameOfItem == NameOfItem) d.selectedItemColor = SelectedIndex;
}

void GameDataScriptable::IniArrowsValue() {
  store_.SetInt(StoredKeys::Arrows, StartingArrows);
  CurrentArrows = store_.GetInt(StoredKeys::Arrows);
}

void GameDataScriptable::RetriveArrowData() { CurrentArrows = store_.GetInt(StoredKeys::Arrows); }

void GameDataScriptable::AddArrowValue(int ArrowValueX) {
  store_.SetInt(StoredKeys::Arrows, SaturatingAdd(store_.GetInt(StoredKeys::Arrows), ArrowValueX));
  CurrentArrows = store_.GetInt(StoredKeys::Arrows);
}

// Adds up chapter sizes until the total reaches the level. With sizes 10, 12 and 8, level 10 gives
// index 0 and level 11 gives 1. Level 31 lies past the table and stays in the last chapter, index
// 2; an empty table gives -1.
int GameDataScriptable::GetChapterNumber() const {
  if (chapterLevels.empty()) return -1;
  int sum = 0;
  for (size_t i = 0; i < chapterLevels.size(); ++i) {
    sum += chapterLevels[i];
    if (sum >= CurrentLevelNumber) return int(i);
  }
  return int(chapterLevels.size()) - 1;
}

int GameDataScriptable::GetLevelsInCurrentChapter(int chapterIndex) const {
  if (chapterIndex < 0 || size_t(chapterIndex) >= chapterLevels.size()) return 0;
  return chapterLevels[size_t(chapterIndex)];
}

int GameDataScriptable::GetLevelNumberInCurrentChapter() const {
  int chapter = GetChapterNumber();
  if (chapter < 0) return CurrentLevelNumber;
  int before = 0;
  // With the same sizes level 11 becomes 1, and level 31 becomes 9, as the last chapter counts on
  // past its own size.
  for (int i = 0; i < chapter; ++i) before += chapterLevels[size_t(i)];
  return CurrentLevelNumber - before;
}
