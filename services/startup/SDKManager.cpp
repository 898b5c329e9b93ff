/*
 * Runs the start-up of the services and holds the switches that other parts of the layer read.
 * StartMediationPlugin stores the session number and testing mode, then starts StartUpSequence,
 * which brings up one service after another with a fixed pause between them. When it ends,
 * AllSDKInitialized turns true and ProceedRoutine requests the splash ad, enables the connectivity
 * check and sends the configuration events. The steps are spaced by time, not by completion, so a
 * slow answer, such as the remote values, can arrive during a later step.
 */
#include "services/startup/SDKManager.h"

#include <exception>

#include "core/StoredKeys.h"
#include "core/YieldWaitSecondsScript.h"
#include "platform/device/Device.h"
#include "platform/sdk/Services.h"
#include "platform/storage/SettingsStore.h"
#include "services/ads/RequestTimeOut.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/AppmetricaEventScript.h"
#include "services/analytics/MainThreadDispatcher.h"
#include "services/startup/GDPRConsentHandler.h"
#include "services/startup/InternetChecker.h"
#include "services/startup/InternetConnectivity.h"
#include "services/startup/LoadingScript.h"
#include "services/startup/Print.h"
#include "services/startup/RemoteValuesScript.h"

namespace BrivexMediation {

namespace {
const char* B(bool v) { return AnalyticsManager::BoolText(v); }
}  // namespace

void SDKManager::Awake() {
  if (auto* s = engine().Service<sdk::Services>()) {
    const sdk::ServicesConfig& c = s->config();
    adjust.appToken = c.adjustAppToken;
    rateus = c.rateUsLink;
    moregames = c.moreGamesLink;
    privacypolicy = c.privacyPolicyLink;
  }
}

// Runs on pausing and on resuming, as the argument is ignored. The system may end a paused app
// without a quit call, so waiting for OnApplicationQuit alone could lose events.
void SDKManager::OnApplicationPause(bool) { AppmetricaEventScript::SendEventsBuffer(); }
void SDKManager::OnApplicationQuit() { AppmetricaEventScript::SendEventsBuffer(); }

bool SDKManager::InTestingMode() {
  auto* p = MainThreadDispatcher::prefs();
  return p && p->GetInt(StoredKeys::InTestingMode, 0) != 0;
}

int SDKManager::SeassionNumber() {
  auto* p = MainThreadDispatcher::prefs();
  return p ? p->GetInt(StoredKeys::SeasionNumber, 0) : 0;
}

// A negative mirror means not read yet. With no store the first call settles on off, and it stays
// so until SetShowInternetDialogue.
bool SDKManager::ShowInternetDialogue() const {
  // Read once and then mirrored: the connectivity checker asks every frame.
  if (showInternetDialogue_ < 0) {
    auto* p = engine().Service<storage::SettingsStore>();
    showInternetDialogue_ = p && p->GetInt(StoredKeys::InternetDialogueValue, 0) == 1 ? 1 : 0;
  }
  return showInternetDialogue_ == 1;
}

// Updates the mirror as well as the store; with the store alone the checker would keep seeing the
// old answer.
void SDKManager::SetShowInternetDialogue(bool value) {
  showInternetDialogue_ = value ? 1 : 0;
  if (auto* p = engine().Service<storage::SettingsStore>()) p->SetInt(StoredKeys::InternetDialogueValue, value ? 1 : 0);
}

void SDKManager::InitializeStaticValues() {
  if (auto* p = engine().Service<storage::SettingsStore>()) p->SetInt(StoredKeys::InTestingMode, tempInTestingMode ? 1 : 0);
}

void SDKManager::StartMediationPlugin() {
  // A stored 3 becomes 4, and a first launch counts as 1. This precedes the sequence because the
  // splash ad and the log read the current session's number.
  if (auto* p = engine().Service<storage::SettingsStore>()) p->SetInt(StoredKeys::SeasionNumber, SeassionNumber() + 1);
  // Stored first because Print::IsEnabled and the Adjust environment both read the mode during the
  // sequence.
  InitializeStaticValues();
  started_ = true;
  StartCoroutine(StartUpSequence());
  if (adsManager) adsManager->StartLoadingAds();
}

// With one-second pauses the steps fall at about 0 s for remote values, 1 s consent, 2 s AdMob, 3
// s GameAnalytics, 4 s MAX, 5 s Adjust, and the end at 6 s. Reordering them changes how long
// remote values and consent have to arrive before the ad networks start.
engine::Routine SDKManager::StartUpSequence() {
  startloadtime = float(time().time);
  AllSDKInitialized = false;
  Print::Log({Print::sdk, "Initializing......."});
  device::Device* phone = engine().Service<device::Device>();
  // Without a device this is 0, which fails both memory tests below, so neither ad network starts.
  int memory = phone ? phone->systemMemorySize() : 0;

  // Remote configuration.
  if (remotevaluesManager) remotevaluesManager->ConfigFireBase();
  co_await YieldWaitSecondsScript::waitForSeconds1;

  // Consent.
  if (gDPRConsentHandler) gDPRConsentHandler->StartGDPRConsentInitialization();
  co_await YieldWaitSecondsScript::waitForSeconds1;

  // AdMob, only on devices with more than 1 GB.
  if (memory > 1024 && adsManager) adsManager->InitializeAdmob();
  else AdmobIsInitialized = false;
  co_await YieldWaitSecondsScript::waitForSeconds1;

  // GameAnalytics.
  if (auto* s = engine().Service<sdk::Services>()) {
    try {
      s->gameAnalytics().Initialize();
      s->gameAnalytics().SubscribeMaxImpressions();
      GameAnalyticsInitialization = true;
    } catch (const std::exception& e) {
      AnalyticsManager::SendErrorsEvent(std::string("GameAnalytics Initialize : ") + e.what());
    }
  }
  co_await YieldWaitSecondsScript::waitForSeconds1;

  // AppLovin MAX, above 1 GB, and above 2 GB too unless the ads manager allows smaller devices.
  bool above2GB = !adsManager || !adsManager->DeviceAbove2GB() || memory > 2048;
  // With 1536 MB AdMob starts, but MAX only if DeviceAbove2GB is false; exactly 2048 still fails
  // the stricter test, and exactly 1024 fails both.
  if (memory > 1024 && above2GB && adsManager) adsManager->InitializeMaxMediation();
  else MaxMediationIsInitialized = false;
  co_await YieldWaitSecondsScript::waitForSeconds1;

  // Adjust.
  adjust.environment = InTestingMode() ? sdk::AdjustEnvironment::Sandbox : sdk::AdjustEnvironment::Production;
  Print::Log({Print::sdk, "Adjust Environment", sdk::ToString(adjust.environment)});
  if (auto* s = engine().Service<sdk::Services>()) {
    try {
      // The settings are passed whole, so the token, the environment and a log level set by
      // SetVerbose must be in place by now.
      s->adjust().InitSdk(adjust);
      AdjustInitialization = true;
    } catch (const std::exception& e) {
      AnalyticsManager::SendErrorsEvent(std::string("Adjust InitSdk : ") + e.what());
    }
  }
  co_await YieldWaitSecondsScript::waitForSeconds1;

  // Must come before ProceedRoutine, which tests it, and it lets the loading bar run at full
  // speed. It means the sequence has ended, not that each service came up.
  AllSDKInitialized = true;
  StartCoroutine(ProceedRoutine());
  if (phone) phone->CollectGarbage();
}

engine::Routine SDKManager::ProceedRoutine() {
  bool usingLoading = LoadingScript::Instance && LoadingScript::Instance->IsUsingLoading;
  // Gives the bar time to fill: if it started with the sequence, it stands near 0.6 after six
  // seconds and needs about 0.4 s more.
  if (usingLoading) co_await engine::WaitForSecondsRealtime{1};
  if (AllSDKInitialized) {
    if (adsManager) adsManager->ResetTimerOnStartAdTime();
    if (gDPRConsentHandler && gDPRConsentHandler->IsInitialized()) AnalyticsManager::ConsentCallBack();
    Print::Log({Print::sdk, "All Plugins", "True"});
    Print::Log({Print::sdk, "Session Number", std::to_string(SeassionNumber())});
    if (Print::IsEnabled()) AnalyticsManager::PrintGAConfigValues();
    co_await YieldWaitSecondsScript::waitForSeconds0_5;
    // AdmobInterOnStart is read here, not earlier, so a remote value that arrived during start-up
    // counts.
    if (adsManager) adsManager->ShowSplashAd(SeassionNumber(), AdmobInterOnStart);
    splashRequested_ = true;
    InternetChecker::StartCheckingInternetConnection = true;
    finishloadtime = float(time().time);
  }
  // Asked again because the loading object may have gone during the waits above.
  if (!(LoadingScript::Instance && LoadingScript::Instance->IsUsingLoading))
    co_await engine::WaitForSecondsRealtime{0.5f};
  if (adsManager) adsManager->ArmRandomAds();
  PluginConfigsSendEvent();
}

// With an ads manager its own answer decides; splashRequested_ stands in only when there is none.
bool SDKManager::StartupAdStepFinished() const {
  if (adsManager) return adsManager->IsSplashAdShown();
  return splashRequested_;
}

void SDKManager::SetVerbose(bool value) {
  engine().log().enabled = value;
  auto* s = engine().Service<sdk::Services>();
  if (!s) return;
  s->max().SetVerboseLogging(value);
  s->gameAnalytics().SetEnabledInfoLog(value);
  s->gameAnalytics().SetEnabledVerboseLog(value);
  // Kept in the settings as well as sent, so a call made before InitSdk still sets the level that
  // Adjust starts with.
  adjust.logLevel = value ? sdk::AdjustLogLevel::Verbose : sdk::AdjustLogLevel::Suppress;
  s->adjust().SetLogLevel(adjust.logLevel);
  s->firebaseApp().SetLogLevel(value ? sdk::FirebaseLogLevel::Verbose : sdk::FirebaseLogLevel::Error);
}

void SDKManager::ShowToast(const std::string& message, bool) {
  try {
    if (auto* d = engine().Service<device::Device>()) d->ShowToast(message);
  } catch (const std::exception& e) {
    Print::Log({Print::error, "Toast", e.what()});
  }
}

// Each timer gets its own object, kept across scene loads so that a scene change does not lose the
// time-out.
void SDKManager::StartRequestTimeOut(const std::string& timerName, int _time, std::function<void()> callback) {
  engine::GameObject& go = engine().CreateGameObject(timerName);
  engine().DontDestroyOnLoad(go);
  go.AddComponent<RequestTimeOut>().StartTimer(_time, std::move(callback));
}

// The limit is strict: an answer after 119 ms gives true, after 120 ms false, and a time-out
// false. Each call creates a new probe, so simultaneous checks do not block one another through
// its busy flag.
void SDKManager::CheckInternetPing(const std::string& name, std::function<void(bool)> callback) {
  engine::GameObject& go = engine().CreateGameObject(name);
  go.AddComponent<InternetConnectivity>().CheckInternetConnection(1, 120, std::move(callback));
}

void SDKManager::PluginConfigsSendEvent() {
  if (PluginConfigValuesSent) return;
  const std::string P = "PluginConfigurations";
  try {
    device::Device* d = engine().Service<device::Device>();
    if (!d) throw std::runtime_error("no device facts");
    auto send = [](std::vector<std::string> texts) {
      AppmetricaEventScript::SendEvent(AnalyticsType::PluginConfigurations, texts);
    };
    const std::string dc = "DeviceConfigs";
    // Whole division drops the fraction: 3900 MB is reported as 3GB, and 512 MB of graphics memory
    // as 0GB.
    int gb = d->systemMemorySize() / 1024;
    int ggb = d->graphicsMemorySize() / 1024;
    std::string processor = d->processorType();
    std::string installer = d->installerName();
    std::string reach = device::ToString(d->internetReachability());
    bool G = AnalyticsManager::ISGDPRAPPLIES(), Pz = AnalyticsManager::ISPERSONALIZEDADS();

    send({"ApplicationInsights", "InstallerName", installer});
    send({dc, "DeviceType", d->deviceType()});
    send({dc, "SupportTextureFormat", B(d->SupportsASTC6x6())});
    send({dc, "IsBelow2GBRam", B(gb <= 2)});
    send({dc, "Memory", std::to_string(gb) + "GB"});
    send({dc, "GraphicsMemory", std::to_string(ggb) + "GB"});
    send({dc, "Processor", processor});
    send({dc, "Processor", processor, "Stats", "Frequency", std::to_string(d->processorFrequency())});
    send({dc, "Processor", processor, "Stats", "Count", std::to_string(d->processorCount())});
    send({"InternetStatus", reach});
    send({"GDPRStatus", "ISGDPRAPPLIES", B(G)});
    send({"GDPRStatus", "ISPERSONALIZEDADS", B(Pz)});
    send({"PluginInitialization", "Admob", B(AdmobIsInitialized)});
    send({"PluginInitialization", "Max", B(MaxMediationIsInitialized)});
    send({"PluginInitialization", "Firebase", B(FirebaseInitialized)});
    send({"PluginInitialization", "Adjust", B(AdjustInitialization)});

    if (Print::IsEnabled()) {
      auto line = [](const std::string& text) { Print::Message({Print::sdk, text}); };
      line("ApplicationInsights => InstallerName => " + installer);
      line(dc + " => DeviceType => " + d->deviceType());
      line(dc + " => SupportTextureFormat => " + B(d->SupportsASTC6x6()));
      line(dc + " => IsBelow2GBRam => " + B(gb <= 2));
      line(dc + " => Memory => " + std::to_string(gb) + "GB");
      line(dc + " => GraphicsMemory => " + std::to_string(ggb) + "GB");
      line(dc + " => processor => " + processor + ", Frequency => " + std::to_string(d->processorFrequency()) +
           ", Count => " + std::to_string(d->processorCount()) + " ");
      line("InternetStatus => " + reach);
      line(std::string("GDPRStatus => ISGDPRAPPLIES => ") + B(G));
      line(std::string("GDPRStatus => ISPERSONALIZEDADS => ") + B(Pz));
      line(std::string("PluginInitialization =>Admob =>") + B(AdmobIsInitialized));
      line(std::string("PluginInitialization =>Max => ") + B(MaxMediationIsInitialized));
      line(std::string("PluginInitialization =>Firebase => ") + B(FirebaseInitialized));
      line(std::string("PluginInitialization =>Adjust =>") + B(AdjustInitialization));
    }
  } catch (const std::exception& e) {
    AnalyticsManager::SendErrorsEvent(std::string("Erron_In_PluginConfigsSendEvent_") + e.what());
  }
  // Set after a failure too, so the events are tried once and not repeated.
  PluginConfigValuesSent = true;
}

}  // namespace BrivexMediation
