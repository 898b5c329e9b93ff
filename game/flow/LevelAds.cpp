#include "game/flow/LevelAds.h"

#include "services/ads/CustomAdsScript.h"

namespace LevelAds {

namespace {
std::vector<std::string>& Interstitials() {
  static std::vector<std::string> v;
  return v;
}
std::vector<RewardedRequest>& Rewarded() {
  static std::vector<RewardedRequest> v;
  return v;
}
}  // namespace

bool Present() { return bool(BrivexMediation::CustomAdsScript::Instance); }

void ShowIntersitial(const std::string& placement) { Interstitials().push_back(placement); }
bool CanShowInterstitial() { return false; }
void ShowAdmobAds(const std::string& placement, bool, bool) { Interstitials().push_back(placement); }
void ShowRewardedVideo(const std::string& EventTextToSend, std::function<void()> RewardCallBack) {
  Rewarded().push_back({EventTextToSend, std::move(RewardCallBack)});
}

void SendLevel_Start(int levelno, const std::string& LevelType) {
  BrivexMediation::CustomAdsScript::SendLevel_Start(levelno, LevelType);
}
void SendLevel_EndWin(const std::string& LevelType) { BrivexMediation::CustomAdsScript::SendLevel_EndWin(LevelType); }
void SendLevel_EndLose(const std::string& LevelType) { BrivexMediation::CustomAdsScript::SendLevel_EndLose(LevelType); }
void SendLevelActions(const std::string& mode, const std::string& levelno, const std::vector<std::string>& actions) {
  BrivexMediation::CustomAdsScript::SendLevelActions(mode, levelno, actions);
}
void SendActions(const std::vector<std::string>& actions) { BrivexMediation::CustomAdsScript::SendActions(actions); }

const std::vector<std::string>& InterstitialRequests() { return Interstitials(); }
const std::vector<RewardedRequest>& PendingRewarded() { return Rewarded(); }

bool EarnReward() {
  auto& v = Rewarded();
  if (v.empty()) return false;
  RewardedRequest r = std::move(v.front());
  v.erase(v.begin());
  if (r.reward) r.reward();
  return true;
}

bool CloseRewarded() {
  auto& v = Rewarded();
  if (v.empty()) return false;
  v.erase(v.begin());
  return true;
}

void Reset() {
  Interstitials().clear();
  Rewarded().clear();
}

}  // namespace LevelAds
