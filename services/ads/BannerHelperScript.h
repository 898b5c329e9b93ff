#pragma once
// Per-screen banner layout: when the screen's object is switched on it asks for its banners
// (at once, or after a delay of game time), and when it is switched off for the layout of the
// screen underneath. While it is the screen switched on last, it asks again whenever the
// banners change under it (one finishes loading after the screen opened, or a network's
// refresh hides the one shown), so a banner that is ready is on the screen. Does nothing
// without CustomAdsScript. Put on the screens by their scene builders, from their layouts.

#include <vector>

#include "core/Enums.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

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
  void Update() override;

 private:
  void ShowOnEnable();
  engine::Routine ShowLater();
  static unsigned BannersState();

  bool asked_ = false;  // the switched-on layout has been asked for
  unsigned seen_ = 0;   // the banners' state right after asking
  // The screens switched on, oldest first; the last one keeps its banners up.
  static inline engine::PerEngine<std::vector<engine::Ref<BannerHelperScript>>> open_;
};

}  // namespace BrivexMediation
