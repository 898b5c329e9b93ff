/*
 * Fetches the two stored TCF values, then reduces the purpose digits to a personalised-ads answer.
 * The second step works on plain text and writes its results through references, so the caller's
 * earlier values matter wherever nothing is assigned.
 */
#include "services/startup/ConsentStrings.h"

#include <stdexcept>

#include "core/StoredKeys.h"

namespace BrivexMediation {

ConsentKeys ReadConsentKeys(storage::SettingsStore& platform) {
  ConsentKeys k;
  k.purposeConsents = platform.GetString(StoredKeys::IABTCF_PurposeConsents, "");
  k.gdprApplies = platform.GetInt(StoredKeys::IABTCF_gdprApplies, 0);
  return k;
}

void ReadPurposeConsents(const std::string& consents, std::array<char, 11>& digits, char& ispersonlizd,
                         char& purposeOne, const std::function<void(size_t, char)>& onDigit) {
  if (consents.empty()) {
    ispersonlizd = '1';
    return;
  }
  if (consents.size() > digits.size())
    throw std::out_of_range("IABTCF_PurposeConsents has " + std::to_string(consents.size()) +
                            " digits, more than the " + std::to_string(digits.size()) + " kept");
  for (size_t i = 0; i < consents.size(); ++i) {
    digits[i] = consents[i];
    if (onDigit) onDigit(i, consents[i]);
  }
  auto digit = [&](size_t i) {
    if (i >= consents.size())
      throw std::out_of_range("IABTCF_PurposeConsents has " + std::to_string(consents.size()) +
                              " digits, too few for purpose " + std::to_string(i + 1));
    return consents[i] == '1';
  };
  // Evaluation stops at the first refused purpose, so a short text throws only if a missing digit
  // is reached: "0" changes nothing, while "11" throws at purpose 3. "1100001011" fails the first
  // test at purpose 3, passes the second and gives '0'.
  if (digit(0) && digit(1) && digit(2) && digit(3) && digit(6) && digit(8) && digit(9)) ispersonlizd = '1';
  else if (digit(0) && digit(1) && digit(6) && digit(8) && digit(9)) ispersonlizd = '0';
  purposeOne = consents[0];
}

}  // namespace BrivexMediation
