/*
 * Mirrors the saved coins into the counter: Initialize picks the data, subscribes to its change
 * event and paints the first value, and each later event repaints it through SetCashTextValues.
 */
#include "ui/Header.h"

#include <string>

#include "game/flow/GameDataScriptable.h"
#include "platform/ui/Text.h"
#include "ui/MainMenu.h"

namespace {
void Switch(const engine::Ref<engine::GameObject>& o, bool on) {
  if (engine::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void Header::Initialize(MainMenu* menu, GameDataScriptable* data) {
  manager = engine::Ref<MainMenu>(menu);
  if (!data && menu) data = menu->gameDataScriptable;
  // Unsubscribes from the old data before data_ changes, so a repeated Initialize leaves one live
  // subscription.
  if (data_ && subscription_) data_->SetCashTextValue.Remove(subscription_);
  data_ = data;
  subscription_ = 0;
  if (data_) {
    engine::Ref<Header> self(this);
    subscription_ = data_->SetCashTextValue.Add([self] {
      if (Header* h = self.get()) h->SetCashTextValues();
    });
  }
  // The event reports only later changes, so the starting amount is written here.
  SetCashTextValues();
}

void Header::OnDisable() {
  if (data_ && subscription_) data_->SetCashTextValue.Remove(subscription_);
  subscription_ = 0;
}

void Header::SetCashTextValues() {
  if (!data_) return;
  if (ui::Text* t = cashValueDisplay.get()) t->SetText(std::to_string(data_->GetGoldValue()));
}

void Header::Show() { Switch(panel, true); }
void Header::Hide() { Switch(panel, false); }

void Header::ShowExitBtn() {
  Switch(exitBtn, true);
  Switch(backToLevelBtn, false);
}

void Header::ShowBackToLevelBtn() {
  Switch(exitBtn, false);
  Switch(backToLevelBtn, true);
}
