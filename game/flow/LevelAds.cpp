/*
 * Routes a level's ad requests to one of two receivers and forwards its analytics reports
 * whichever of them is in place. Each request asks Live() first, which gives null as soon as a
 * desk exists, so the desk wins even while the ads manager runs. With neither receiver the request
 * falls through both tests and is dropped, its reward callback never run.
 */
#include "game/flow/LevelAds.h"

#include "platform/engine/Engine.h"
#include "services/ads/AdsManager.h"
#include "services/ads/CustomAdsScript.h"

namespace LevelAds {

namespace {
// The running engine's desk, when it was given one.
Desk* GivenDesk() {
  // Looked up again on each call, so a desk belongs to the engine now running; with no engine
  // there is no desk.
  engine::Engine* e = engine::Engine::Current();
  return e ? e->Service<Desk>() : nullptr;
}
// The ads policy object when its ads manager runs and no desk takes the requests.
BrivexMediation::CustomAdsScript* Live() {
  if (GivenDesk()) return nullptr;
  BrivexMediation::CustomAdsScript* ads = BrivexMediation::CustomAdsScript::Instance.get();
  // An ads object without its manager counts as absent here, though Present() still answers true
  // for it.
  return ads && ads->adsManager ? ads : nullptr;
}
}  // namespace

bool Present() { return bool(BrivexMediation::CustomAdsScript::Instance); }

// Every level interstitial is a mediation one, on the cool-down timer, which it restarts.
void ShowIntersitial(const std::string& placement) {
  // Returning the void call ends the function, so one request never reaches both receivers.
  if (auto* ads = Live()) return ads->ShowIntersitial(placement, InterstitialType::Mediation, true, true);
  if (Desk* d = GivenDesk()) d->Interstitial(placement);
}
bool CanShowInterstitial() {
  auto* ads = Live();
  return ads && ads->CanShowInterstitial();
}
void ShowAdmobAds(const std::string& placement, bool WithTimer, bool ResetTimer) {
  if (auto* ads = Live()) return ads->ShowAdmobAds(placement, WithTimer, ResetTimer);
  // The desk gets the placement alone; both timer flags are dropped.
  if (Desk* d = GivenDesk()) d->Interstitial(placement);
}
void ShowRewardedVideo(const std::string& EventTextToSend, std::function<void()> RewardCallBack) {
  if (auto* ads = Live()) return ads->ShowRewardedVideo(EventTextToSend, std::move(RewardCallBack));
  if (Desk* d = GivenDesk()) d->Rewarded({EventTextToSend, std::move(RewardCallBack)});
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

}  // namespace LevelAds
