#pragma once
// The random interstitial: once armed (after start-up, and again after every expiry) it counts
// the remote "RandomsAdsTimer" down on the game clock and then, if an interstitial may show,
// covers the screen for 2 s of real time and requests one with placement "RandomAds". The
// value -1 disarms it. Lives on the persistent services object.

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

namespace BrivexMediation {

class SDKManager;

class RandomAdsScript : public engine::Component {
 public:
  engine::Ref<SDKManager> sDKManager;
  engine::Ref<engine::GameObject> LoadingImage;
  double ShowAdsAfter = -1;
  double tempTime = 0;
  bool StartTimer = false;
  static inline engine::PerEngine<bool> DontShowRandomAd{false};

  void Start() override { DontShowRandomAd = false; }
  void Update() override;
  void StartTimerFunction();

 private:
  engine::Routine ShowRandomAd();
};

}  // namespace BrivexMediation
