#pragma once
// Brings the outside services up one after another when the game starts and decides when
// the game may leave its first screen. Lives on the persistent services object with the
// remote values, the consent handler, the connectivity checker and the ads layer. Keeps the
// launch count, testing mode and the connectivity-dialog switch in the settings store,
// sends the device-facts report once per launch, and holds the service switches that the
// remote values set. Started by CustomAdsScript::StartMediationPlugin.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"
#include "platform/sdk/Adjust.h"
#include "services/startup/AdsStartupSteps.h"

namespace BrivexMediation {

class GDPRConsentHandler;
class RemoteValuesScript;
class LowMemoryScript;

class SDKManager : public engine::Component {
 public:
  float startloadtime = 0;
  float finishloadtime = 0;

  // The launch's run flags; each engine keeps its own, cleared when it starts.
  static inline engine::PerEngine<bool> FirebaseInitialized{false};
  static inline engine::PerEngine<bool> AdmobIsInitialized{false};
  static inline engine::PerEngine<bool> MaxMediationIsInitialized{false};
  static inline engine::PerEngine<bool> GameAnalyticsInitialization{false};
  static inline engine::PerEngine<bool> AdjustInitialization{false};
  static inline engine::PerEngine<bool> AllSDKInitialized{false};
  static inline engine::PerEngine<bool> PluginConfigValuesSent{false};

  bool tempInTestingMode = false;

  // The ads layer's steps; null until it provides them.
  AdsStartupSteps* adsManager = nullptr;
  engine::Ref<GDPRConsentHandler> gDPRConsentHandler;
  engine::Ref<RemoteValuesScript> remotevaluesManager;
  engine::Ref<LowMemoryScript> lowMemoryScript;
  // The attribution service's settings: app token from the services file.
  sdk::AdjustConfig adjust;

  // Remote service values and their built-in defaults.
  bool REVIEW_BOOL = false;
  static inline engine::PerEngine<bool> SHOW_VERBOSE{false};
  double START_AD_TIME = -1;
  double AD_TIME = 20;
  double RANDOM_ADS_TIMER = -1;
  int64_t ADS_LOADING_STRATEGY = 0;
  bool AdmobInterOnStart = false;
  double RewardedInterTimer = -1;
  bool EnableMaxApplicationAds = false;

  // Links, from the services file.
  std::string rateus, moregames, privacypolicy;

  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void StartMediationPlugin();
  void InitializeStaticValues();

  static bool InTestingMode();
  static int SeassionNumber();
  bool ShowInternetDialogue() const;
  void SetShowInternetDialogue(bool value);

  void SetVerbose(bool value);
  void ShowToast(const std::string& message, bool videodialogue = false);
  void StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> callback);
  void CheckInternetPing(const std::string& name, std::function<void(bool)> callback);
  void PluginConfigsSendEvent();

  // True once the start-up ad step has finished (the ads manager's flag, or at once
  // without an ads layer after the sequence requested it).
  bool StartupAdStepFinished() const;
  bool sequenceStarted() const { return started_; }

 private:
  engine::Routine StartUpSequence();
  engine::Routine ProceedRoutine();
  bool splashRequested_ = false;
  mutable int showInternetDialogue_ = -1;  // -1: not read yet
  bool started_ = false;
};

}  // namespace BrivexMediation
