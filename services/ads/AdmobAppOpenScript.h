#pragma once
// AdMob app-open handler. An ad is offered only while it is younger than 4 hours and no other
// full-screen ad is on screen; a new one is loaded only after a show or a failed show.

#include <memory>
#include <optional>

#include "services/ads/AdmobAdScript.h"

namespace BrivexMediation {

class AdmobAppOpenScript : public AdmobAdScript {
 public:
  static constexpr double kMaxAgeSeconds = 4 * 3600;

  std::shared_ptr<sdk::FullScreenAd> request_appOpenAd;
  int appopenRetryAttempt = 0;
  double loadTime = 0;  // the engine clock's real seconds at the last load

  void Load();
  void Show();
  // In use and an ad exists (it may be too old to show).
  bool IsLoaded() const;
  bool IsAdAvailable() const;
  void Destroy();
  void OnDestroy() override { Destroy(); }

 private:
  void OnLoaded(std::shared_ptr<sdk::FullScreenAd> ad, std::optional<sdk::AdError> error);
  void OnGone();
  int generation_ = 0;
};

}  // namespace BrivexMediation
