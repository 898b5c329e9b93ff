#pragma once
// What every AdMob format handler has: its ad unit id (a setting; testing mode swaps in the
// network's test unit), its in-use switch, its name in diagnostic lines, and the way to the
// kit. Loads do nothing until AdMob has reported initialised.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/sdk/AdMob.h"

namespace BrivexMediation {

class AdmobAdScript : public engine::Component {
 public:
  std::string ADID;
  bool IsUsing = true;
  std::string adName;

  // Clears AdsManager::IsAdShowing; full-screen handlers call it 1 s after their ad is gone.
  void DisableAdsShowingBool();

 protected:
  sdk::MobileAds* Kit() const;
  // In use, AdMob initialised, and a kit to ask.
  bool CanLoad() const;
};

}  // namespace BrivexMediation
