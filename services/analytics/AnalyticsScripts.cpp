// The four per-service event classes and the dispatcher's lookups.

#include <exception>

#include "platform/device/Device.h"
#include "platform/sdk/Services.h"
#include "platform/storage/SettingsStore.h"
#include "services/analytics/AdjustEventScript.h"
#include "services/analytics/AppmetricaEventScript.h"
#include "services/analytics/FirebaseAnalyticsEventsScript.h"
#include "services/analytics/GameAnalyticsEventScript.h"
#include "services/analytics/MainThreadDispatcher.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

// Asks for the running engine on each call instead of keeping a pointer, so the answer follows
// whichever engine is current. With no engine the result is null, as in prefs and phone below; the
// senders in this file therefore test services() and drop the event when it is null.
sdk::Services* MainThreadDispatcher::services() {
  engine::Engine* e = Current();
  return e ? e->Service<sdk::Services>() : nullptr;
}
storage::SettingsStore* MainThreadDispatcher::prefs() {
  engine::Engine* e = Current();
  return e ? e->Service<storage::SettingsStore>() : nullptr;
}
device::Device* MainThreadDispatcher::phone() {
  engine::Engine* e = Current();
  return e ? e->Service<device::Device>() : nullptr;
}

// --- AppMetrica ---------------------------------------------------------------------------

namespace {
// Appends to `out` without clearing it, so BuildJson can build one string piece by piece. The loop
// variable has to be unsigned: where plain char is signed, UTF-8 bytes from 0x80 up would be
// negative, pass the `< 0x20` test and index `hex` out of range. As it stands those bytes are
// copied through unchanged.
void AppendEscaped(std::string& out, const std::string& text) {
  static const char* hex = "0123456789abcdef";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += char(c);
        }
    }
  }
}
}  // namespace

std::string AppmetricaEventScript::BuildJson(const std::vector<std::string>& texts) {
  std::string out;
  // Must come first: back() on an empty vector is undefined, and size() - 1 would wrap round to a
  // huge brace count.
  if (texts.empty()) return out;
  // Handles the keys only; the last text is the innermost value. For normal, Level_5, Start this
  // pass leaves {"normal":{"Level_5": and the value follows below.
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    out += "{\"";
    AppendEscaped(out, texts[i]);
    out += "\":";
  }
  out += '"';
  AppendEscaped(out, texts.back());
  out += '"';
  // One closing brace for each key opened above: three texts opened two objects, so two braces. A
  // single text opened none and gives a bare JSON string.
  out.append(texts.size() - 1, '}');
  return out;
}

// ToString(type) is the event name and the nested JSON its body, so the first text is the
// top-level key of the report and not the name.
void AppmetricaEventScript::SendEvent(AnalyticsType type, const std::vector<std::string>& texts) {
  if (texts.empty()) return;
  if (auto* s = MainThreadDispatcher::services()) s->appMetrica().ReportEvent(ToString(type), BuildJson(texts));
}

void AppmetricaEventScript::ReportAdRevenue(const sdk::AppMetricaAdRevenue& revenue) {
  if (auto* s = MainThreadDispatcher::services()) s->appMetrica().ReportAdRevenue(revenue);
}

void AppmetricaEventScript::SendEventsBuffer() {
  if (auto* s = MainThreadDispatcher::services()) s->appMetrica().SendEventsBuffer();
}

// --- Firebase -----------------------------------------------------------------------------

bool FirebaseAnalyticsEventsScript::IsReady() { return SDKManager::FirebaseInitialized; }

// LevelFinished and AdImpression send through here and so share this readiness test. An event that
// arrives too early is dropped, not kept for later.
void FirebaseAnalyticsEventsScript::LogEvent(const std::string& name, const std::vector<sdk::Parameter>& parameters) {
  if (!IsReady()) return;
  if (auto* s = MainThreadDispatcher::services()) s->firebaseAnalytics().LogEvent(name, parameters);
}

void FirebaseAnalyticsEventsScript::LevelFinished(int level) {
  LogEvent("Level_Finished", {{"Complete", int64_t(level)}});
}

// One answer sets all four consent types together. It does not pass through LogEvent and so needs
// its own readiness test. A call made before Firebase is ready leaves no trace here, so the
// consent has to be set again once it is.
void FirebaseAnalyticsEventsScript::SetConsent(bool granted) {
  if (!IsReady()) return;
  auto st = granted ? sdk::ConsentStatus::Granted : sdk::ConsentStatus::Denied;
  if (auto* s = MainThreadDispatcher::services())
    s->firebaseAnalytics().SetConsent({{sdk::ConsentType::AnalyticsStorage, st},
                                       {sdk::ConsentType::AdStorage, st},
                                       {sdk::ConsentType::AdUserData, st},
                                       {sdk::ConsentType::AdPersonalization, st}});
}

// Revenue is sent as MAX reports it, labelled USD with no conversion. It goes through LogEvent, so
// impressions before Firebase is ready are not reported.
void FirebaseAnalyticsEventsScript::AdImpression(const sdk::MaxAdInfo& info) {
  LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                             {"ad_source", info.NetworkName},
                             {"ad_unit_name", info.AdUnitIdentifier},
                             {"ad_format", info.AdFormat},
                             {"value", info.Revenue},
                             {"currency", std::string("USD")}});
}

// Calls the kit directly because LogEvent would drop the event while IsReady() is false. Only a
// null services() stops it.
void FirebaseAnalyticsEventsScript::CustomAdImpression(double value) {
  // Sent whether or not the remote values were fetched.
  if (auto* s = MainThreadDispatcher::services())
    s->firebaseAnalytics().LogEvent("custom_ad_impression", {{"value", value}, {"currency", std::string("USD")}});
}

// --- GameAnalytics ------------------------------------------------------------------------

bool GameAnalyticsEventScript::IsReady() { return SDKManager::GameAnalyticsInitialization; }

// The flag is read again on each call, here and in the three senders below, so events start to
// flow as soon as GameAnalytics is up. Those sent earlier are lost, since nothing in this class
// queues them.
void GameAnalyticsEventScript::DesignEvent(const std::string& eventId) {
  if (!IsReady()) return;
  if (auto* s = MainThreadDispatcher::services()) s->gameAnalytics().NewDesignEvent(eventId);
}

void GameAnalyticsEventScript::ProgressionEvent(sdk::GAProgressionStatus status, const std::string& progression) {
  if (!IsReady()) return;
  if (auto* s = MainThreadDispatcher::services()) s->gameAnalytics().NewProgressionEvent(status, progression);
}

void GameAnalyticsEventScript::AdEvent(sdk::GAAdAction action, sdk::GAAdType type, const std::string& sdkName,
                                       const std::string& placement) {
  if (!IsReady()) return;
  if (auto* s = MainThreadDispatcher::services()) s->gameAnalytics().NewAdEvent(action, type, sdkName, placement);
}

void GameAnalyticsEventScript::ErrorEvent(sdk::GAErrorSeverity severity, const std::string& message) {
  if (!IsReady()) return;
  if (auto* s = MainThreadDispatcher::services()) s->gameAnalytics().NewErrorEvent(severity, message);
}

// --- Adjust -------------------------------------------------------------------------------

void AdjustEventScript::TrackEvent(const std::string& token,
                                   const std::vector<std::pair<std::string, std::string>>& parameters) {
  // Adjust calls have no readiness flag, unlike Firebase and GameAnalytics above; they are passed
  // on whenever the services exist.
  if (auto* s = MainThreadDispatcher::services()) s->adjust().TrackEvent({token, parameters});
}

// The amount is passed on unscaled and labelled USD, so a caller holding AdMob micros must divide
// by 1,000,000 first: 2,500 micros is 0.0025. The two empty texts fill the places where
// MaxAdRevenue gives the network and the ad unit.
void AdjustEventScript::AdmobAdRevenue(double revenue) {
  if (auto* s = MainThreadDispatcher::services()) s->adjust().TrackAdRevenue({"admob_sdk", revenue, "USD", "", ""});
}

// The format name comes from the caller, not from info.AdFormat, and is joined to the unit: format
// Banner with unit abc is reported as Banner_abc.
void AdjustEventScript::MaxAdRevenue(const sdk::MaxAdInfo& info, const std::string& formatName) {
  if (auto* s = MainThreadDispatcher::services())
    s->adjust().TrackAdRevenue(
        {"applovin_max_sdk", info.Revenue, "USD", info.NetworkName, formatName + "_" + info.AdUnitIdentifier});
}

// The personalised-ads answer fills two options and the GDPR answer one. With GDPR applying and
// personalisation refused, eea is 1 while ad_personalization and ad_user_data are 0.
void AdjustEventScript::ConsentSharing(bool gdprApplies, bool personalized) {
  sdk::AdjustThirdPartySharing sharing;  // neither on nor off overall
  sharing.granularOptions = {{"google_dma", "eea", gdprApplies ? "1" : "0"},
                             {"google_dma", "ad_personalization", personalized ? "1" : "0"},
                             {"google_dma", "ad_user_data", personalized ? "1" : "0"}};
  if (auto* s = MainThreadDispatcher::services()) s->adjust().TrackThirdPartySharing(sharing);
}

}  // namespace BrivexMediation
