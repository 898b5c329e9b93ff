#pragma once
// Per-screen banner layout: when the screen's object is switched on it asks for its banners
// (at once, or after a delay of game time), and when it is switched off for the layout of the
// screen underneath. Does nothing without CustomAdsScript.

#include "core/Enums.h"
#include "platform/engine/Engine.h"

namespace BrivexMediation {

class BannerHelperScript : public engine::Component {
 public:
  BannerType OnEnableBannerType = BannerType::NONE;
  BannerPosition OnEnablebannerPosition = BannerPosition::BottomCenter;
  BannerPosition OnEnableMrecbannerPosition = BannerPosition::TopCenter;
  float OnEnableBannerDelay = 0;
  BannerType OnDisableBannerType = BannerType::NONE;
  BannerPosition OnDisablebannerPosition = BannerPosition::BottomCenter;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowOnEnable();
  engine::Routine ShowLater();
};

}  // namespace BrivexMediation
