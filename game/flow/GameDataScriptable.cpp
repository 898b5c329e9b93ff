#include "game/flow/GameDataScriptable.h"

#include "core/StoredKeys.h"

void GameDataScriptable::IniCurrencyValue() {
  store_.SetInt(StoredKeys::Gold, StartingGold);
  CurrentGold = store_.GetInt(StoredKeys::Gold);
}

void GameDataScriptable::AddGoldValue(int GoldValueX) {
  store_.SetInt(StoredKeys::Gold, store_.GetInt(StoredKeys::Gold) + GoldValueX);
  CurrentGold = store_.GetInt(StoredKeys::Gold);
}

void GameDataScriptable::SubGoldValue(int GoldValueX) {
  store_.SetInt(StoredKeys::Gold, store_.GetInt(StoredKeys::Gold) - GoldValueX);
  CurrentGold = store_.GetInt(StoredKeys::Gold);
}

bool GameDataScriptable::CheckAndSubGoldValue(int GoldValueX) {
  if (store_.GetInt(StoredKeys::Gold) - GoldValueX < 0) return false;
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

void GameDataScriptable::IniShopData() {
  for (size_t i = 0; i < ShopDatas.size(); ++i) {
    std::string name = ShopDatas[i].nameOfItem;  // copy: SetSelectItemDataOf writes the entries
    for (int id = 0; id < ShopDatas[i].numberOfItemColors; ++id) store_.SetInt(StoredKeys::Item(name, id), 0);
    SetUnlockItemDataOf(name, 0);
    SetSelectItemDataOf(name, 0);
  }
}

void GameDataScriptable::RetriveShopData() {
  for (auto& d : ShopDatas) {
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
  store_.SetInt(StoredKeys::Arrows, store_.GetInt(StoredKeys::Arrows) + ArrowValueX);
  CurrentArrows = store_.GetInt(StoredKeys::Arrows);
}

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
  for (int i = 0; i < chapter; ++i) before += chapterLevels[size_t(i)];
  return CurrentLevelNumber - before;
}
