/*
 * Carries one launch's exchange through a chain of callbacks: dependency check, defaults, fetch,
 * activation, announcement. Each step is started from the answer to the one before, so a break in
 * the chain leaves SDKManager with its built-in values and FirebaseInitialized false.
 * RemoteConfigValues is shared by the whole chain: it supplies the defaults, then GetKey
 * overwrites its entries with what was read. Callbacks are queued through MainThreadDispatcher and
 * look the component up again, so an answer that arrives after it is gone does nothing.
 */
#include "services/startup/RemoteValuesScript.h"

#include "platform/sdk/EventLog.h"
#include "platform/sdk/Services.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/MainThreadDispatcher.h"
#include "services/startup/Print.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

std::string RemoteValuesScript::ValueText(const RemoteValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&v)) return sdk::JsonNumber(*d);
  return std::get<std::string>(v);
}

void RemoteValuesScript::AddRemotevalues(const std::vector<std::pair<std::string, RemoteValue>>& values) {
  for (auto& [key, value] : values) {
    bool present = false;
    // The scan includes entries added earlier in this same call, so a repeat inside one list is
    // refused as well.
    for (auto& e : RemoteConfigValues) present = present || e.first == key;
    if (present) {
      // Registering a key twice is a mistake of the caller; the first value stays.
      engine().log().Error("RemoteValuesScript: remote value '" + key + "' is registered twice; the second is ignored");
      continue;
    }
    RemoteConfigValues.emplace_back(key, value);
  }
}

void RemoteValuesScript::SetPluginsServerValues() {
  SDKManager* m = sDKManager.get();
  if (!m) return;
  // Takes the manager's values as they are now, which is why this runs before anything is fetched.
  // The key spellings must match those in GetPluginServerValues, or a read would miss its default.
  AddRemotevalues({
      {"Reviewbool", m->REVIEW_BOOL},
      {"ShowVerbose", SDKManager::SHOW_VERBOSE},
      {"StartAdTime", m->START_AD_TIME},
      {"AdTime", m->AD_TIME},
      {"RandomsAdsTimer", m->RANDOM_ADS_TIMER},
      {"AdsLoadingStrategy", m->ADS_LOADING_STRATEGY},
      {"AdmobInterOnStart", m->AdmobInterOnStart},
      {"RewardedInterTimer", m->RewardedInterTimer},
      {"ShowInternetDialogue", m->ShowInternetDialogue()},
      {"EnableMaxApplicationAds", m->EnableMaxApplicationAds},
  });
}

void RemoteValuesScript::GetPluginServerValues() {
  SDKManager* m = sDKManager.get();
  if (!m) return;
  m->REVIEW_BOOL = GetKey("Reviewbool").BooleanValue();
  SDKManager::SHOW_VERBOSE = GetKey("ShowVerbose").BooleanValue();
  m->START_AD_TIME = GetKey("StartAdTime").DoubleValue();
  m->AD_TIME = GetKey("AdTime").DoubleValue();
  m->RANDOM_ADS_TIMER = GetKey("RandomsAdsTimer").DoubleValue();
  m->ADS_LOADING_STRATEGY = GetKey("AdsLoadingStrategy").LongValue();
  m->AdmobInterOnStart = GetKey("AdmobInterOnStart").BooleanValue();
  m->RewardedInterTimer = GetKey("RewardedInterTimer").DoubleValue();
  m->SetShowInternetDialogue(GetKey("ShowInternetDialogue").BooleanValue());
  m->EnableMaxApplicationAds = GetKey("EnableMaxApplicationAds").BooleanValue();
}

// Returns the service's value and records it for printing. An existing entry is replaced in place,
// so the order stays; an unregistered key is appended. Without the services the value is an empty
// ConfigValue.
sdk::ConfigValue RemoteValuesScript::GetKey(const std::string& key) {
  auto* s = engine().Service<sdk::Services>();
  sdk::ConfigValue v = s ? s->remoteConfig().GetValue(key) : sdk::ConfigValue{};
  // An empty text is recorded as its boolean reading, anything else as the text itself, so a
  // default registered as the number 20 becomes the text "20" when that is what was read.
  RemoteValue shown = v.text.empty() ? RemoteValue(v.BooleanValue()) : RemoteValue(v.text);
  bool found = false;
  for (auto& e : RemoteConfigValues)
    if (e.first == key) {
      e.second = shown;
      found = true;
    }
  if (!found) RemoteConfigValues.emplace_back(key, shown);
  return v;
}

void RemoteValuesScript::ConfigFireBase() {
  if (started_) return;  // one exchange per launch
  started_ = true;
  // Stays false until the activated values are announced.
  SDKManager::FirebaseInitialized = false;
  SetPluginsServerValues();
  // Added before the request goes out, so the announcement finds the reader in place; the started_
  // test above keeps it from being added twice.
  OnServerFetchedValues.Add([this] { GetPluginServerValues(); });
  auto* s = engine().Service<sdk::Services>();
  if (!s) return;
  engine::Ref<RemoteValuesScript> self(this);
  try {
    s->firebaseApp().CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
      MainThreadDispatcher::Enqueue([self, status] {
        if (auto* r = self.get()) r->OnDependencies(status);
      });
    });
  } catch (const std::exception& e) {
    // Reached only by what the call itself throws; a failed check arrives as a status in
    // OnDependencies.
    AnalyticsManager::SendErrorsEvent(std::string("ConfigFireBase : ") + e.what());
  }
}

void RemoteValuesScript::OnDependencies(sdk::DependencyStatus status) {
  auto* s = engine().Service<sdk::Services>();
  if (!s) return;
  if (status != sdk::DependencyStatus::Available) {
    SDKManager::FirebaseInitialized = false;
    AnalyticsManager::SendErrorsEvent(std::string("ConfigFireBase : ") +
                                      "Could not resolve all Firebase dependencies: " + sdk::ToString(status));
    return;
  }
  app = &s->firebaseApp();
  s->firebaseAnalytics().SetAnalyticsCollectionEnabled(true);
  Print::Log({Print::firebase, "Default Values"});
  engine::Ref<RemoteValuesScript> self(this);
  // Defaults are set before the fetch, so a key the server does not define still reads as its
  // built-in value.
  s->remoteConfig().SetDefaultsAsync(RemoteConfigValues, [self] {
    MainThreadDispatcher::Enqueue([self] {
      if (auto* r = self.get()) r->OnDefaultsSet();
    });
  });
}

void RemoteValuesScript::PrintEntries() {
  for (auto& [k, v] : RemoteConfigValues) Print::Message({Print::firebase, k, ValueText(v)});
}

void RemoteValuesScript::OnDefaultsSet() {
  auto* s = engine().Service<sdk::Services>();
  if (!s) return;
  if (Print::IsEnabled()) {
    Print::Message({Print::firebase, "Default Values Are Set", std::to_string(RemoteConfigValues.size())});
    PrintEntries();
  }
  Print::Log({Print::firebase, "Fetching data"});
  engine::Ref<RemoteValuesScript> self(this);
  s->remoteConfig().FetchAsync(0, [self] {
    MainThreadDispatcher::Enqueue([self] {
      if (auto* r = self.get()) r->OnFetched();
    });
  });
}

void RemoteValuesScript::OnFetched() {
  auto* s = engine().Service<sdk::Services>();
  if (!s) return;
  sdk::ConfigInfo info = s->remoteConfig().Info();
  switch (info.lastFetchStatus) {
    case sdk::LastFetchStatus::Success: {
      engine::Ref<RemoteValuesScript> self(this);
      // Fetched values become readable only once activated, so the announcement waits for this
      // answer. Its bool is not examined: the announcement follows either way.
      s->remoteConfig().ActivateAsync([self](bool) {
        MainThreadDispatcher::Enqueue([self] {
          RemoteValuesScript* r = self.get();
          auto* sv = r ? r->engine().Service<sdk::Services>() : nullptr;
          if (!sv) return;
          Print::Log({Print::firebase, "Remote data loaded and ready in " + sdk::JsonNumber(sv->remoteConfig().Info().fetchTime)});
          r->InitializeFirebaseVariables();
        });
      });
      break;
    }
    case sdk::LastFetchStatus::Failure:
      SDKManager::FirebaseInitialized = false;
      if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
        Print::Log({Print::firebase, "Fetch throttled until " + sdk::JsonNumber(info.throttledEndTime)});
      else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
        Print::Log({Print::firebase, "Fetch failed for unknown reason"});
      break;
    case sdk::LastFetchStatus::Pending:
      // Nothing here asks again, so a fetch still pending leaves this launch on the built-in
      // values, as a failure does.
      SDKManager::FirebaseInitialized = false;
      Print::Log({Print::firebase, "Latest Fetch call still pending."});
      break;
  }
}

void RemoteValuesScript::InitializeFirebaseVariables() {
  // Set before the announcement so that its handlers already see Firebase as ready.
  SDKManager::FirebaseInitialized = true;
  OnServerFetchedValues.Invoke();
  if (Print::IsEnabled()) {
    Print::Message({Print::firebase, std::string(64, '-')});
    PrintEntries();
  }
  // Comes after the handlers because GetPluginServerValues has just replaced SHOW_VERBOSE, and the
  // fetched value is the one to pass on.
  if (SDKManager* m = sDKManager.get()) m->SetVerbose(SDKManager::SHOW_VERBOSE);
}

}  // namespace BrivexMediation
