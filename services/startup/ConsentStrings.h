#pragma once
// Reading the IAB TCF keys that the consent form leaves in the platform's default preferences,
// apart from the consent flow so that odd stored values can be tried on their own. A key stored
// with the wrong type reads as its default (the store reports it); a purpose-consents text too
// long to keep or too short to decide throws std::out_of_range with a message naming the key.
// Called by GDPRConsentHandler when the form is dismissed.

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/storage/SettingsStore.h"

namespace BrivexMediation {

struct ConsentKeys {
  std::string purposeConsents;  // IABTCF_PurposeConsents, "" when absent
  int gdprApplies = 0;          // IABTCF_gdprApplies, 0 when absent
};
ConsentKeys ReadConsentKeys(storage::SettingsStore& platform);

// Copies the digits of `consents` into `digits` (the rest stay as they are) and decides
// `ispersonlizd`: '1' when purposes 1-4, 7, 9 and 10 are given, '0' when 1, 2, 7, 9 and 10 are,
// unchanged otherwise; `purposeOne` gets the first digit. An empty text allows personalised ads.
// `onDigit` hears each digit as it is kept.
void ReadPurposeConsents(const std::string& consents, std::array<char, 11>& digits, char& ispersonlizd,
                         char& purposeOne, const std::function<void(size_t, char)>& onDigit = {});

}  // namespace BrivexMediation
