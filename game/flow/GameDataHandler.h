#pragma once
// In the first scene: loads the saved progress, or creates it on the very first run. A save
// that lacks a starting value is mended, and coins a won level still owes (the game was killed
// on its win screen) are paid, before anything reads them.

#include <string>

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
    // A save with a level but no flag is a damaged one, not a first run: it is mended, never reset.
    if (s.GetInt(StoredKeys::IniSystemsValues) == 0 && !s.HasKey(StoredKeys::Level)) {
      g.IniFirstRun();
    } else {
      std::vector<std::string> restored = g.RepairStartingValues();
      if (!restored.empty()) {
        std::string keys;
        for (const std::string& k : restored) keys += (keys.empty() ? "" : ", ") + k;
        engine().log().Warning("the save lacked its starting values for " + keys + "; they were restored");
      }
      g.RetriveLevelData();
      g.RetriveShopData();
      g.RetriveArrowData();
      if (int paid = g.PayCoinsStillOwed())
        engine().log().Info("paid " + std::to_string(paid) + " coins owed by a level won before the game was closed");
    }
    g.LoadPlayerEarnings();
  }
};
