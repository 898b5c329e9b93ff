#pragma once
// AppLovin MAX, the mediation network: the privacy and logging switches the services
// start-up sets, and the ad info its revenue callbacks carry. The ads layer adds the
// initialisation and the ad formats.

#include <string>

namespace sdk {

struct MaxAdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;  // the kit's own format text, e.g. "INTER", "REWARDED", "BANNER"
  std::string NetworkName;
  std::string Placement;
  double Revenue = 0;  // USD
};

class MaxSdk {
 public:
  virtual ~MaxSdk() = default;
  virtual void SetHasUserConsent(bool value) = 0;
  virtual void SetDoNotSell(bool value) = 0;
  virtual void SetVerboseLogging(bool value) = 0;
};

}  // namespace sdk
