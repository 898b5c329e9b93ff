#pragma once
// Google's consent SDK (User Messaging Platform): the consent information update, the
// consent form, and the status. The form leaves its result in the platform's default
// preferences under the IAB TCF keys. Callbacks arrive on the service's own thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/EnumNames.h"

namespace sdk {

enum class UmpConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
inline constexpr engine::EnumName<UmpConsentStatus> kUmpConsentStatusNames[] = {
    {UmpConsentStatus::Unknown, "Unknown"},
    {UmpConsentStatus::NotRequired, "NotRequired"},
    {UmpConsentStatus::Required, "Required"},
    {UmpConsentStatus::Obtained, "Obtained"},
};
const char* ToString(UmpConsentStatus s);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  std::optional<ConsentDebugSettings> debugSettings;
};

struct FormError {
  int errorCode = 0;
  std::string message;
};

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // `dismissed` runs once the player has answered (or the form failed).
  virtual void Show(std::function<void(std::optional<FormError>)> dismissed) = 0;
};

class ConsentInformation {
 public:
  virtual ~ConsentInformation() = default;
  virtual void Update(const ConsentRequestParameters& request, std::function<void(std::optional<FormError>)> done) = 0;
  virtual UmpConsentStatus ConsentStatus() const = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual void Reset() = 0;
  virtual void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) = 0;
};

}  // namespace sdk
