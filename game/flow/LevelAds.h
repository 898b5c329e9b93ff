#pragma once
// The level's calls into the ads policy. While the ads manager runs they go to CustomAdsScript
// and the simulated (or real) networks; without it, or while held, no interstitial can show
// and each rewarded request waits here with its callback until the caller reports the video
// earned or closed (a level played on its own, as many tests do). Analytics reports go
// straight to CustomAdsScript's forwarding.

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
// Keeps requests here even while the ads manager runs, for tests that settle videos themselves.
void HoldRequests(bool hold);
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
// Forgets every held request and stops holding.
void Reset();

}  // namespace LevelAds
