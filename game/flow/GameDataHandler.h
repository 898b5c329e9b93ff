#pragma once
// In the first scene: loads the saved progress, or creates it on the very first run.

#include "core/StoredKeys.h"
#include "game/flow/GameDataScriptable.h"
#include "platform/engine/Engine.h"

class GameDataHandler final : public engine::Component {
 public:
  GameDataScriptable* gameDataScriptable = nullptr;

  void Start() override {
    if (!gameDataScriptable) return;
    GameDataScriptable& g = *gameDataScriptable;
    storage::SettingsStore& s = g.store();
    if (s.GetInt(StoredKeys::IniSystemsValues) == 0) {
      s.SetInt(StoredKeys::IniSystemsValues, 1);
      g.IniCurrencyValue();
      g.IniLevelData();
      g.IniShopData();
      g.IniArrowsValue();
    } else {
      g.RetriveLevelData();
      g.RetriveShopData();
      g.RetriveArrowData();
    }
    g.LoadPlayerEarnings();
  }
};
