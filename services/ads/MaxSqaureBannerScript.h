#pragma once
// MAX square banner: a medium rectangle created at the bottom centre.

#include "platform/engine/PerEngine.h"
#include "services/ads/MaxAdViewScript.h"

namespace BrivexMediation {

class MaxSqaureBannerScript : public MaxAdViewScript {
 public:
  static inline engine::PerEngine<bool> SqaureBannerIsShowing{false};

  void Awake() override { SqaureBannerIsShowing = false; }

 protected:
  Kind kind() const override {
    return {sdk::MaxAdKind::MRec, sdk::MaxAdViewPosition::BottomCenter, " failed to load with error code"};
  }
  bool& showing() override { return SqaureBannerIsShowing; }
  void Revenue(const sdk::MaxAdInfo& info) override;
};

}  // namespace BrivexMediation
