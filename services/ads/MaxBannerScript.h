/*
 * Supplies the banner's format, start position, size and showing flag to the shared
 * MaxAdViewScript logic, whose Load calls Configure once, right after it creates the view.
 */
#pragma once
// MAX banner: created at the top centre, 320 wide for the 320x50 size.

#include "platform/engine/PerEngine.h"
#include "services/ads/AdsEnums.h"
#include "services/ads/MaxAdViewScript.h"

namespace BrivexMediation {

class MaxBannerScript : public MaxAdViewScript {
 public:
  static inline engine::PerEngine<bool> SimpleBannerIsShowing{false};
  BannerSize _bannersize = BannerSize::Adaptive;

  // The flag is static and outlives the component; left true, it would make Show return at once.
  void Awake() override { SimpleBannerIsShowing = false; }

 protected:
  Kind kind() const override {
    return {sdk::MaxAdKind::Banner, sdk::MaxAdViewPosition::TopCenter, " failed to load with error code: "};
  }
  bool& showing() override { return SimpleBannerIsShowing; }
  void Configure(sdk::MaxAds& kit) override;
  void Revenue(const sdk::MaxAdInfo& info) override;
};

}  // namespace BrivexMediation
