/*
 * Builds the services object tree in one pass and returns pointers to its main parts. Settings are
 * looked up first, then the components are added to one root and pointed at each other, and
 * finally each ad network gets a child object whose manager holds one handler object per ad
 * format. The ads manager is filled in stages: its load settings come before the network managers
 * exist, and its pointers to them are set once each is built. All creation and wiring stays
 * between BeginConstruction and EndConstruction.
 */
#include "scenes/splash/ServicesPrefab.h"

#include "platform/sdk/AdNetworks.h"
#include "platform/sdk/Services.h"
#include "services/ads/AdMobManager.h"
#include "services/ads/AdmobAppOpenScript.h"
#include "services/ads/AdmobBannerScript.h"
#include "services/ads/AdmobIntersititialScript.h"
#include "services/ads/AdmobRewardedInterstitialScript.h"
#include "services/ads/AdmobRewardedVideoScript.h"
#include "services/ads/AdmobSqaureBannerScript.h"
#include "services/ads/AdsManager.h"
#include "services/ads/ApplicationPauseADScript.h"
#include "services/ads/CustomAdsScript.h"
#include "services/ads/MaxBannerScript.h"
#include "services/ads/MaxIntersititialScript.h"
#include "services/ads/MaxManager.h"
#include "services/ads/MaxRewardedVideoScript.h"
#include "services/ads/MaxSqaureBannerScript.h"
#include "services/ads/RandomAdsScript.h"
#include "services/startup/GDPRConsentHandler.h"
#include "services/startup/InternetChecker.h"
#include "services/startup/LowMemoryScript.h"
#include "services/startup/RateUsAPIScript.h"
#include "services/startup/RemoteValuesScript.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

namespace {
// Gives each ad format an object of its own under the network's object. The same name serves as
// object name and as the handler's name in diagnostic lines.
template <class T>
T& Handler(engine::Engine& e, engine::GameObject& parent, const char* name, std::string adid) {
  engine::GameObject& go = e.CreateGameObject(name, &parent.transform());
  T& h = go.AddComponent<T>();
  h.adName = name;
  h.ADID = std::move(adid);
  return h;
}
}  // namespace

ServicesPrefab ServicesPrefab::Build(engine::Engine& e, engine::GameObject* parent, GameDataScriptable* gameData) {
  // Default settings for the two references below to bind to when the ad networks service is
  // absent, so the later reads of unit ids and the SDK key need no null check. Being static, it
  // outlives those references.
  static const sdk::AdNetworksConfig none;
  const sdk::AdNetworks* networks = e.Service<sdk::AdNetworks>();
  const sdk::AdNetworkConfig& admob = networks ? networks->config().admob : none.admob;
  const sdk::AdNetworkConfig& max = networks ? networks->config().max : none.max;

  ServicesPrefab p;
  e.BeginConstruction();
  engine::GameObject& root = e.CreateGameObject("Services", parent ? &parent->transform() : nullptr);
  p.root = &root;
  p.sdkManager = &root.AddComponent<SDKManager>();
  p.remote = &root.AddComponent<RemoteValuesScript>();
  p.consent = &root.AddComponent<GDPRConsentHandler>();
  p.checker = &root.AddComponent<InternetChecker>();
  // Not among the returned pointers; it is reached through the SDKManager, which gets its address
  // below.
  auto& lowMemory = root.AddComponent<LowMemoryScript>();
  root.AddComponent<RateUsAPIScript>();
  p.ads = &root.AddComponent<CustomAdsScript>();
  p.adsManager = &root.AddComponent<AdsManager>();
  p.randomAds = &root.AddComponent<RandomAdsScript>();
  p.pauseAds = &root.AddComponent<ApplicationPauseADScript>();

  SDKManager* m = p.sdkManager;
  m->remotevaluesManager = p.remote;
  m->gDPRConsentHandler = p.consent;
  m->lowMemoryScript = &lowMemory;
  // Takes the address of the `startupSteps` member, not of the ads manager itself as the other
  // scripts do.
  m->adsManager = &p.adsManager->startupSteps;
  p.remote->sDKManager = m;
  p.checker->sDKManager = m;
  p.ads->sDKManager = m;
  p.ads->adsManager = p.adsManager;
  // The new-player grace of the level-end interstitials is a setting of the services file.
  const sdk::Services* services = e.Service<sdk::Services>();
  // Without the services object, the value comes from a default-constructed config, so the default
  // is kept in one place.
  p.ads->IsGameStartedFirstTime = services ? services->config().newPlayerAdGrace : sdk::ServicesConfig{}.newPlayerAdGrace;
  p.randomAds->sDKManager = m;
  p.pauseAds->sDKManager = m;
  p.pauseAds->adsManager = p.adsManager;
  p.pauseAds->gameDataScriptable = gameData;

  // The load order and time-out of the start-up loading: the full-screen formats first, as
  // the first break in play needs them, then the banners.
  AdsManager& a = *p.adsManager;
  a.sDKManager = m;
  a.randomAds = p.randomAds;
  // The app-open ad and the splash interstitial are left out on purpose of this list: AdMobManager
  // requests both itself as soon as the network has initialised.
  a.AdsLoadingOrder = {AdsLoadingOrder::AdmobInterstitial,       AdsLoadingOrder::AdmobRewardedVideo,
                       AdsLoadingOrder::MaxInterstitial,         AdsLoadingOrder::MaxRewardedVideo,
                       AdsLoadingOrder::AdmobBanner,             AdsLoadingOrder::MaxBanner,
                       AdsLoadingOrder::AdmobSqaureBanner,       AdsLoadingOrder::MaxSqaureBanner,
                       AdsLoadingOrder::AdmobRewardedInterstitial};
  a.AdRequestTimeOutValue = 5;
  // The standard 320 x 50 banner: it leaves both ends of the menu's header and of the level's
  // bottom edge free, where the buttons are; a full-width one would cover them.
  a.SimpleBannerSize = int(BannerSize::Simple_320x50);

  // Random-ad cover and the two return-ad panels, hidden until used.
  auto panel = [&](const char* name) {
    // Makes an empty, inactive object directly under the services root, whichever network or
    // script ends up holding it.
    engine::GameObject& go = e.CreateGameObject(name, &root.transform());
    go.SetActive(false);
    return &go;
  };
  p.randomAds->LoadingImage = panel("RandomAdLoading");
  p.pauseAds->BeforeRIPanel = panel("BeforeRIPanel");
  p.pauseAds->AfterRIPanel = panel("AfterRIPanel");

  engine::GameObject& admobRoot = e.CreateGameObject("AdMob", &root.transform());
  AdMobManager& am = admobRoot.AddComponent<AdMobManager>();
  am.appOpenScript = &Handler<AdmobAppOpenScript>(e, admobRoot, "AdmobAppOpen", admob.Unit("appOpen"));
  am.bannerScript = &Handler<AdmobBannerScript>(e, admobRoot, "AdmobBanner", admob.Unit("banner"));
  am.sqaureBannerScript = &Handler<AdmobSqaureBannerScript>(e, admobRoot, "AdmobSqaureBanner", admob.Unit("squareBanner"));
  am.intersititialScript = &Handler<AdmobIntersititialScript>(e, admobRoot, "AdmobInterstitial", admob.Unit("interstitial"));
  // The same handler class as the ordinary interstitial, but a separate object with its own unit
  // id, so each of the two keeps its own ad.
  am.splashInterstitialScript =
      &Handler<AdmobIntersititialScript>(e, admobRoot, "AdmobSplashInterstitial", admob.Unit("splashInterstitial"));
  am.rewardedVideoScript = &Handler<AdmobRewardedVideoScript>(e, admobRoot, "AdmobRewardedVideo", admob.Unit("rewarded"));
  am.rewardedInterstitialScript = &Handler<AdmobRewardedInterstitialScript>(e, admobRoot, "AdmobRewardedInterstitial",
                                                                           admob.Unit("rewardedInterstitial"));
  // Set in both places: the ads manager works through this pointer, and the returned struct
  // exposes it to the caller.
  a.AdmobManager = &am;
  p.admob = &am;

  engine::GameObject& maxRoot = e.CreateGameObject("Max", &root.transform());
  MaxManager& mm = maxRoot.AddComponent<MaxManager>();
  mm.MaxSdkKey = max.sdkKey;
  mm.maxBannerScript = &Handler<MaxBannerScript>(e, maxRoot, "MaxBanner", max.Unit("banner"));
  mm.maxSqaureBannerScript = &Handler<MaxSqaureBannerScript>(e, maxRoot, "MaxSqaureBanner", max.Unit("squareBanner"));
  mm.maxIntersititialScript = &Handler<MaxIntersititialScript>(e, maxRoot, "MaxInterstitial", max.Unit("interstitial"));
  mm.maxRewardedVideoScript = &Handler<MaxRewardedVideoScript>(e, maxRoot, "MaxRewardedVideo", max.Unit("rewarded"));
  // Uses the shared panel helper, so it hangs from the services root and not from the "Max"
  // object.
  mm.MaxDebuggerCanvas = panel("MaxDebuggerCanvas");
  a.maxAds = &mm;
  p.max = &mm;
  // Closes the group only after the last pointer is set; wiring added later belongs above this
  // line.
  e.EndConstruction();
  // The struct holds plain pointers to objects the engine created. Copying it copies no services,
  // and the pointers are valid only while those objects live.
  return p;
}

}  // namespace BrivexMediation
