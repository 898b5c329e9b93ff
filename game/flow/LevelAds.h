#pragma once
// The level's calls into the ads policy. While the ads manager runs they go to CustomAdsScript
// and the simulated (or real) networks. An engine may be given a Desk instead (a build
// without ads, or a test that settles every video itself): then every request goes there and
// no interstitial can show. Without either, an interstitial is not shown and a rewarded video
// never pays. Analytics reports go straight to CustomAdsScript's forwarding.

#include <functional>
#include <string>
#include <vector>

namespace LevelAds {

struct RewardedRequest {
  std::string text;
  std::function<void()> reward;  // runs only when the reward is earned
};

// Takes the level's requests in place of the ads manager, when provided to the engine.
class Desk {
 public:
  virtual ~Desk() = default;
  virtual void Interstitial(const std::string& placement) = 0;
  virtual void Rewarded(RewardedRequest request) = 0;
};

// Whether the ads policy object is alive.
bool Present();
void ShowIntersitial(const std::string& placement);
bool CanShowInterstitial();
void ShowAdmobAds(const std::string& placement, bool WithTimer, bool ResetTimer);
void ShowRewardedVideo(const std::string& EventTextToSend, std::function<void()> RewardCallBack);

// Analytics forwarding.
void SendLevel_Start(int levelno, const std::string& LevelType);
void SendLevel_EndWin(const std::string& LevelType);
void SendLevel_EndLose(const std::string& LevelType);
void SendLevelActions(const std::string& mode, const std::string& levelno, const std::vector<std::string>& actions);
void SendActions(const std::vector<std::string>& actions);

}  // namespace LevelAds
