#pragma once
// Obtains the player's privacy consent through the consent SDK at start-up, reads what the
// form leaves in the IAB TCF keys of the platform's default preferences, reduces it to two
// facts (GDPR applies, ads may be personalised) and hands them to the analytics layer. Runs
// only with a network; every SDK callback is brought to the main thread first.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/sdk/Consent.h"

namespace BrivexMediation {

class GDPRConsentHandler : public engine::Component {
 public:
  bool initialized = false;
  std::shared_ptr<sdk::ConsentForm> _consentForm;
  std::array<char, 11> purposeConsentsDefault{'0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0'};
  char purposeOneString = '0';
  char ispersonlizd = '0';  // '1' personalised ads allowed

  void StartGDPRConsentInitialization();
  void GetGDPRStatus();
  void LoadConsentForm();
  void ResetConsentInformation();
  bool IsInitialized() const { return initialized; }

  // Reads the TCF keys and stores the two facts; an unusable consents text sends the error
  // event instead. Called when the form is dismissed.
  void EvaluateConsent();

 private:
  void OnConsentInfoUpdated(std::optional<sdk::FormError> error);
  void OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::FormError> error);
  void OnShowForm(std::optional<sdk::FormError> error);
};

}  // namespace BrivexMediation
