#pragma once
// The cycle shared by AdMob's two banners: a new banner view per load, kept hidden; every
// loaded event (the first and each refresh) hides it again until the game shows it; a failed
// load retries after 2, 4, ... 64 s. Show places it at an anchor or a fixed point.

#include <memory>
#include <optional>
#include <string>

#include "services/ads/AdmobAdScript.h"

namespace BrivexMediation {

class AdmobBannerBase : public AdmobAdScript {
 public:
  bool callbackreceived = false;
  int retryAttempts = 0;
  int lastPosition = int(sdk::AdPosition::Bottom);

  void Load();
  void Show(int adPosition, bool usefixedposition, float x, float y);
  void Hide();
  // In use and a banner view exists.
  bool IsLoaded() const;
  void DestroyView();
  void OnDestroy() override { DestroyView(); }
  sdk::BannerView* view() const { return view_.get(); }

 protected:
  struct Kind {
    sdk::AdSize size;
    sdk::AdPosition anchor;
    const char* showError;  // prefixes of the error events
    const char* hideError;
  };
  virtual Kind kind() const = 0;
  virtual bool& showing() = 0;
  // The value the show line reports.
  virtual std::string ShownValue() const = 0;
  virtual void Paid(const sdk::AdValue& value) = 0;

  std::shared_ptr<sdk::BannerView> view_;

 private:
  void OnLoaded(int generation);
  void OnFailed(int generation, const sdk::AdError& e);
  void HideView(const char* errorPrefix);
  int generation_ = 0;
};

}  // namespace BrivexMediation
