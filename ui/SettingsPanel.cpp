/*
 * Pairs each enable with a disable through the stored listener ids. The link handlers capture
 * nothing and look the ads script up at click time, so it need not exist when the panel is
 * enabled; without it a click does nothing.
 */
#include "ui/SettingsPanel.h"

#include "platform/ui/Button.h"
#include "services/ads/CustomAdsScript.h"

void SettingsPanel::OnEnable() {
  using BrivexMediation::CustomAdsScript;
  if (ui::Button* b = moreGamesBtn.get())
    moreGames_ = b->onClick.AddListener([] {
      if (CustomAdsScript* ads = CustomAdsScript::Instance.get()) ads->OpenLink_MoreGames();
    });
  if (ui::Button* b = privacyPolicyBtn.get())
    privacy_ = b->onClick.AddListener([] {
      if (CustomAdsScript* ads = CustomAdsScript::Instance.get()) ads->OpenLink_PrivacyPolicy();
    });
}

void SettingsPanel::OnDisable() {
  if (ui::Button* b = moreGamesBtn.get()) b->onClick.RemoveListener(moreGames_);
  if (ui::Button* b = privacyPolicyBtn.get()) b->onClick.RemoveListener(privacy_);
  // Forgets the removed ids, so a later disable cannot pass them on again.
  moreGames_ = privacy_ = -1;
}

void SettingsPanel::Show() {
  if (auto* p = panel.get()) p->SetActive(true);
}
void SettingsPanel::Hide() {
  if (auto* p = panel.get()) p->SetActive(false);
}
