/*
 * Supplies the shared banner cycle with a size, a starting anchor, error prefixes and a showing
 * flag. AdmobBannerBase asks for them through the overrides, so a changed _bannersize takes effect
 * at the next Load.
 */
#pragma once
// AdMob simple banner: adaptive full-width or 320x50, anchored at the bottom when created.

#include "platform/engine/PerEngine.h"
#include "services/ads/AdmobBannerBase.h"
#include "services/ads/AdsEnums.h"

namespace BrivexMediation {

class AdmobBannerScript : public AdmobBannerBase {
 public:
  // Static, so AdsManager::BannersState can read it without a banner object.
  static inline engine::PerEngine<bool> SimpleBannerIsShowing{false};
  BannerSize _bannersize = BannerSize::Adaptive;

  void Awake() override { SimpleBannerIsShowing = false; }

 protected:
  Kind kind() const override {
    return {_bannersize == BannerSize::Simple_320x50 ? sdk::AdSize::Banner : sdk::AdSize::Adaptive,
            sdk::AdPosition::Bottom, "Error On ShowBanner: ", "Error On HideBanner: "};
  }
  bool& showing() override { return SimpleBannerIsShowing; }
  void Paid(const sdk::AdValue& value) override;
  // Tells whether a load has been answered, even by a failure.
  std::string ShownValue() const override { return callbackreceived ? "True" : "False"; }
};

}  // namespace BrivexMediation
