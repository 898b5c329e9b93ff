/*
 * Switches the menu between its two views by turning objects on and off in matching sets. A
 * reference that yields null is skipped, so the remaining objects still switch.
 */
#include "ui/MainMenuHandler.h"

#include "game/shop/Inventory.h"
#include "ui/InventoryDisplay.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& r, bool on) {
  if (engine::GameObject* g = r.get()) g->SetActive(on);
}
}  // namespace

void MainMenuHandler::OnEnable() {
  SetActive(SkinCamera, true);
  SetActive(ShopCamera, false);
  SetActive(ShopObjcets, false);
  if (InventoryDisplay* d = playerItemSelector.get()) d->Show();
}

void MainMenuHandler::OnShopBtn() {
  SetActive(MiniHeaderObject, false);
  SetActive(ShopCamera, true);
  SetActive(ShopObjcets, true);
  SetActive(SkinCamera, false);
  if (Inventory* inv = inventory.get()) inv->OnBtnCloseClick(false);
  if (InventoryDisplay* d = playerItemSelector.get()) d->Hide();
}
