/*
 * Gives the shared banner cycle a fixed kind and a showing flag separate from the simple banner's,
 * so both banners can be up at once.
 */
#pragma once
// AdMob square banner: a medium rectangle, anchored at the top when created.

#include "platform/engine/PerEngine.h"
#include "services/ads/AdmobBannerBase.h"

namespace BrivexMediation {

class AdmobSqaureBannerScript : public AdmobBannerBase {
 public:
  static inline engine::PerEngine<bool> SqaureBannerIsShowing{false};

  void Awake() override { SqaureBannerIsShowing = false; }
  void Detroy() { DestroyView(); }

 protected:
  Kind kind() const override {
    return {sdk::AdSize::MediumRectangle, sdk::AdPosition::Top, "Error On ShowSquareBanner: ", "Error On HideSquareBanner: "};
  }
  bool& showing() override { return SqaureBannerIsShowing; }
  void Paid(const sdk::AdValue& value) override;
  // True as soon as a view exists, even before a load has been answered.
  std::string ShownValue() const override { return view_ ? "True" : "False"; }
};

}  // namespace BrivexMediation
