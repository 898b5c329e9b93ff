/*
 * Keeps the banners in step with whichever screen was switched on last. OnEnable and OnDisable
 * maintain the shared list open_, and Update lets only its last entry repeat its request when the
 * banner state differs from the one remembered. Both the immediate and the delayed path end in
 * ShowOnEnable, which records that state.
 */
#include "services/ads/BannerHelperScript.h"

#include <algorithm>

#include "services/ads/AdsManager.h"
#include "services/ads/CustomAdsScript.h"

namespace BrivexMediation {

void BannerHelperScript::OnEnable() {
  asked_ = false;
  std::vector<engine::Ref<BannerHelperScript>>& open = open_;
  // Drops dead entries and this screen's own, so it is listed once and at the end: with A, B open,
  // enabling A again gives B, A.
  std::erase_if(open, [this](const engine::Ref<BannerHelperScript>& r) { return !r || r.get() == this; });
  open.emplace_back(this);
  if (!CustomAdsScript::Instance) return;
  if (OnEnableBannerDelay <= 0) ShowOnEnable();
  else StartCoroutine(ShowLater());
}

void BannerHelperScript::OnDisable() {
  asked_ = false;
  std::vector<engine::Ref<BannerHelperScript>>& open = open_;
  std::erase_if(open, [this](const engine::Ref<BannerHelperScript>& r) { return !r || r.get() == this; });
  if (CustomAdsScript* ads = CustomAdsScript::Instance.get())
    ads->ShowBanner(OnDisableBannerType, OnDisablebannerPosition, OnEnableMrecbannerPosition);
}

void BannerHelperScript::Update() {
  if (!asked_) return;
  const std::vector<engine::Ref<BannerHelperScript>>& open = open_;
  if (open.empty() || open.back().get() != this) return;
  if (BannersState() != seen_) ShowOnEnable();
}

void BannerHelperScript::ShowOnEnable() {
  CustomAdsScript* ads = CustomAdsScript::Instance.get();
  if (!ads) return;
  ads->ShowBanner(OnEnableBannerType, OnEnablebannerPosition, OnEnableMrecbannerPosition);
  asked_ = true;
  // Read after the request, so changes the request made at once don't trigger another.
  seen_ = BannersState();
}

unsigned BannerHelperScript::BannersState() {
  CustomAdsScript* ads = CustomAdsScript::Instance.get();
  AdsManager* m = ads ? ads->adsManager.get() : nullptr;
  return m ? m->BannersState() : 0;
}

engine::Routine BannerHelperScript::ShowLater() {
  co_await engine::WaitForSeconds{OnEnableBannerDelay};
  ShowOnEnable();
}

}  // namespace BrivexMediation
