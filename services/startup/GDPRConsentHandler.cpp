/*
 * Walks through the consent SDK's asynchronous steps: refresh the consent state, load the form,
 * show it if consent is required, then evaluate the stored answer. Each step starts the next from
 * its completion, and an error ends the chain with `initialized` still false. Completions hold an
 * engine::Ref instead of a bare pointer, so one that runs after the component is gone does
 * nothing. `initialized` turns true when no form is available, when the form need not be shown, or
 * when it is dismissed without error.
 */
#include "services/startup/GDPRConsentHandler.h"

#include <cctype>
#include <stdexcept>

#include "core/StoredKeys.h"
#include "platform/device/Device.h"
#include "platform/sdk/Services.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/analytics/MainThreadDispatcher.h"
#include "services/startup/ConsentStrings.h"
#include "services/startup/Print.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

void GDPRConsentHandler::StartGDPRConsentInitialization() {
  auto* d = engine().Service<device::Device>();
  // Offline, the flow never begins and `initialized` stays false; nothing in this class tries
  // again, so the caller has to.
  if (!d || d->internetReachability() == device::NetworkReachability::NotReachable) return;
  GetGDPRStatus();
}

void GDPRConsentHandler::GetGDPRStatus() {
  auto* s = engine().Service<sdk::Services>();
  if (!s) return;
  Print::Log({Print::gdpr, "Getting Status..."});
  sdk::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  if (SDKManager::InTestingMode()) {
    std::string id;
    if (auto* d = engine().Service<device::Device>()) id = d->deviceUniqueIdentifier();
    // toupper is undefined for negative values, hence the cast to unsigned char before each call.
    for (char& c : id) c = char(std::toupper(static_cast<unsigned char>(c)));
    request.debugSettings = sdk::ConsentDebugSettings{sdk::DebugGeography::EEA, {id}};
    Print::Log({Print::gdpr, "ID", id});
  }
  engine::Ref<GDPRConsentHandler> self(this);
  s->consentInformation().Update(request, [self](std::optional<sdk::FormError> error) {
    MainThreadDispatcher::Enqueue([self, error] {
      // The reference is resolved here, inside the queued action, because the component can still
      // be destroyed between the SDK's callback and the moment the queue is drained.
      if (auto* h = self.get()) h->OnConsentInfoUpdated(error);
    });
  });
  if (!request.debugSettings) Print::Log({Print::gdpr, "Update"});
}

void GDPRConsentHandler::OnConsentInfoUpdated(std::optional<sdk::FormError> error) {
  Print::Log({Print::gdpr, "OnConsentInfoUpdated"});
  if (error) {
    Print::Log({Print::gdpr, error->message});
    return;
  }
  auto* s = engine().Service<sdk::Services>();
  if (!s) return;
  if (s->consentInformation().IsConsentFormAvailable()) {
    Print::Log({Print::gdpr, "Consent Form Is Available"});
    LoadConsentForm();
  } else {
    Print::Log({Print::gdpr, "Consent Form Is Not Available"});
    initialized = true;
  }
}

void GDPRConsentHandler::LoadConsentForm() {
  auto* s = engine().Service<sdk::Services>();
  if (!s) return;
  Print::Log({Print::gdpr, "LoadConsentForm"});
  engine::Ref<GDPRConsentHandler> self(this);
  s->consentInformation().LoadForm([self](std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
    MainThreadDispatcher::Enqueue([self, form, error] {
      if (auto* h = self.get()) h->OnLoadConsentForm(form, error);
    });
  });
}

void GDPRConsentHandler::OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error) {
  Print::Log({Print::gdpr, "OnLoadConsentForm"});
  if (error) {
    Print::Log({Print::gdpr, error->message});
    return;
  }
  auto* s = engine().Service<sdk::Services>();
  if (!s) return;
  // Kept in a member so that the form outlives this call; Show returns before the player has
  // answered.
  _consentForm = form;
  sdk::UmpConsentStatus status = s->consentInformation().ConsentStatus();
  if (status == sdk::UmpConsentStatus::Required && _consentForm) {
    Print::Log({Print::gdpr, "Show"});
    engine::Ref<GDPRConsentHandler> self(this);
    _consentForm->Show([self](std::optional<sdk::FormError> e) {
      MainThreadDispatcher::Enqueue([self, e] {
        if (auto* h = self.get()) h->OnShowForm(e);
      });
    });
    return;
  }
  // Consent already settled: the values stored earlier stand.
  Print::Log({Print::gdpr, "Consent Status", sdk::ToString(status)});
  // Skipped while the SDKs are still starting, since the callback would have nothing ready to
  // inform. No TCF keys are read on this path.
  if (SDKManager::AllSDKInitialized) AnalyticsManager::ConsentCallBack();
  initialized = true;
}

void GDPRConsentHandler::OnShowForm(std::optional<sdk::FormError> error) {
  if (error) {
    Print::Log({Print::gdpr, error->message});
    return;
  }
  // Set before the evaluation, so `initialized` turns true even when the stored text turns out to
  // be unusable.
  initialized = true;
  if (auto* s = engine().Service<sdk::Services>())
    Print::Log({Print::gdpr, "Consent Status", sdk::ToString(s->consentInformation().ConsentStatus())});
  EvaluateConsent();
}

void GDPRConsentHandler::EvaluateConsent() {
  auto* s = engine().Service<sdk::Services>();
  if (!s) return;
  storage::SettingsStore& platform = s->defaultPreferences();
  try {
    ConsentKeys keys = ReadConsentKeys(platform);
    const std::string& consents = keys.purposeConsents;
    int applies = keys.gdprApplies;
    // ReadPurposeConsents overwrites only as many places as the text has digits, so after a
    // ten-digit text the eleventh would still hold an earlier run's value. `ispersonlizd` is not
    // reset: if neither purpose pattern matches, the previous answer is the one handed on.
    purposeConsentsDefault.fill('0');
    ReadPurposeConsents(consents, purposeConsentsDefault, ispersonlizd, purposeOneString, [](size_t i, char d) {
      Print::Log({Print::gdpr, "purposeConsents values", std::to_string(i), std::string(1, d)});
    });
    // Only a stored 1 counts as GDPR applying; an absent key reads as 0 and does not. This comes
    // before ConsentCallBack, which takes no arguments and so cannot be given the new answers
    // itself.
    AnalyticsManager::SetConsentParameters(applies == 1, ispersonlizd == '1');
    if (SDKManager::AllSDKInitialized) AnalyticsManager::ConsentCallBack();
    Print::Log({Print::gdpr, "GdprApplies", std::to_string(applies), "purposeConsents", consents, "ispersonalized ads",
                std::string(1, ispersonlizd)});
  } catch (const std::exception& e) {
    // A text that is too long or too short throws before SetConsentParameters is reached, so the
    // consent stored earlier stays in force and only the error is reported.
    AnalyticsManager::SendErrorsEvent(std::string("On OnShowForm : ") + e.what());
  }
}

void GDPRConsentHandler::ResetConsentInformation() {
  if (auto* s = engine().Service<sdk::Services>()) s->consentInformation().Reset();
}

}  // namespace BrivexMediation
