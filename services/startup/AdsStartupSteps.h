#pragma once
// The ad steps of the start-up sequence, which the ads layer provides (the ads manager and
// the two networks' managers). Without them the sequence still runs its one-second steps:
// no ad network starts and the start-up ad step counts as done at once.

namespace BrivexMediation {

class AdsStartupSteps {
 public:
  virtual ~AdsStartupSteps() = default;
  // Use MAX only on devices with more than 2048 MB.
  virtual bool DeviceAbove2GB() const = 0;
  virtual void InitializeAdmob() = 0;
  virtual void InitializeMaxMediation() = 0;
  // Starts the ads manager's loading routine on its own component.
  virtual void StartLoadingAds() = 0;
  virtual void ResetTimerOnStartAdTime() = 0;
  virtual void ShowSplashAd(int sessionnumber, bool serverValue) = 0;
  virtual bool IsSplashAdShown() const = 0;
  // Arms the random-interstitial timer from the remote "RandomsAdsTimer".
  virtual void ArmRandomAds() = 0;
};

}  // namespace BrivexMediation
