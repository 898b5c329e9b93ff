// The consent strings: the IAB TCF keys as the consent form leaves them in the platform's
// default preferences, with any stored type and value. Reading them gives the two facts or an
// std::out_of_range naming the key; nothing else may escape, and the verdict is '0' or '1'.
#include <cstdlib>
#include <stdexcept>

#include "StoreEntries.h"
#include "core/StoredKeys.h"
#include "services/startup/ConsentStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  storage::MemorySettingsStore prefs;
  prefs.onProblem = [](const std::string&) {};
  const std::vector<std::string> keys = {StoredKeys::IABTCF_PurposeConsents, StoredKeys::IABTCF_gdprApplies};
  int n = in.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < n; ++i) prefs.Write(FuzzedEntry(in, keys));
  // Most of the input goes to the consents text itself, the part a form writes.
  if (in.ConsumeBool()) prefs.SetString(StoredKeys::IABTCF_PurposeConsents, in.ConsumeRemainingBytesAsString());

  BrivexMediation::ConsentKeys k = BrivexMediation::ReadConsentKeys(prefs);
  std::array<char, 11> digits;
  digits.fill('0');
  char personalised = '0', purposeOne = '0';
  try {
    BrivexMediation::ReadPurposeConsents(k.purposeConsents, digits, personalised, purposeOne);
  } catch (const std::out_of_range& e) {
    if (std::string(e.what()).rfind("IABTCF_PurposeConsents", 0) != 0) std::abort();
  }
  if (personalised != '0' && personalised != '1') std::abort();
  return 0;
}
