#include "game/flow/LevelAds.h"

#include "services/ads/AdsManager.h"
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
bool& Held() {
  static bool held = false;
  return held;
}
// The ads policy object when its ads manager runs and requests are not held here.
BrivexMediation::CustomAdsScript* Live() {
  if (Held()) return nullptr;
  BrivexMediation::CustomAdsScript* ads = BrivexMediation::CustomAdsScript::Instance.get();
  return ads && ads->adsManager ? ads : nullptr;
}
}  // namespace

bool Present() { return bool(BrivexMediation::CustomAdsScript::Instance); }

void HoldRequests(bool hold) { Held() = hold; }

// Every level interstitial is a mediation one, on the cool-down timer, which it restarts.
void ShowIntersitial(const std::string& placement) {
  if (auto* ads = Live()) return ads->ShowIntersitial(placement, InterstitialType::Mediation, true, true);
  Interstitials().push_back(placement);
}
bool CanShowInterstitial() {
  auto* ads = Live();
  return ads && ads->CanShowInterstitial();
}
void ShowAdmobAds(const std::string& placement, bool WithTimer, bool ResetTimer) {
  if (auto* ads = Live()) return ads->ShowAdmobAds(placement, WithTimer, ResetTimer);
  Interstitials().push_back(placement);
}
void ShowRewardedVideo(const std::string& EventTextToSend, std::function<void()> RewardCallBack) {
  if (auto* ads = Live()) return ads->ShowRewardedVideo(EventTextToSend, std::move(RewardCallBack));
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
  Held() = false;
}

}  // namespace LevelAds
