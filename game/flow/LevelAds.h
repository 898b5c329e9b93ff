#pragma once
// The level's calls into the ads policy, by the names the policy object will carry. Until the
// ads manager is part of the game these calls are held here: interstitial requests are
// recorded (none can show), and each rewarded request waits with its callback until the
// player's video is reported as earned or closed (by the tests and the simulator).
// Analytics reports go straight to CustomAdsScript's forwarding.

#include <functional>
#include <string>
#include <vector>

namespace LevelAds {

struct RewardedRequest {
  std::string text;
  std::function<void()> reward;  // runs only when the reward is earned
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

// What was asked for, oldest first.
const std::vector<std::string>& InterstitialRequests();
const std::vector<RewardedRequest>& PendingRewarded();
// The oldest pending video: earned (its callback runs) or closed without a reward. False when
// none is pending.
bool EarnReward();
bool CloseRewarded();
void Reset();

}  // namespace LevelAds
