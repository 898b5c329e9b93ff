#include "services/ads/BannerHelperScript.h"

#include "services/ads/CustomAdsScript.h"

namespace BrivexMediation {

void BannerHelperScript::OnEnable() {
  if (!CustomAdsScript::Instance) return;
  if (OnEnableBannerDelay <= 0) ShowOnEnable();
  else StartCoroutine(ShowLater());
}

void BannerHelperScript::OnDisable() {
  if (CustomAdsScript* ads = CustomAdsScript::Instance.get())
    ads->ShowBanner(OnDisableBannerType, OnDisablebannerPosition, OnEnableMrecbannerPosition);
}

void BannerHelperScript::ShowOnEnable() {
  if (CustomAdsScript* ads = CustomAdsScript::Instance.get())
    ads->ShowBanner(OnEnableBannerType, OnEnablebannerPosition, OnEnableMrecbannerPosition);
}

engine::Routine BannerHelperScript::ShowLater() {
  co_await engine::WaitForSeconds{OnEnableBannerDelay};
  ShowOnEnable();
}

}  // namespace BrivexMediation
