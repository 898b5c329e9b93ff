#pragma once
// The ad formats of AppLovin MAX, the mediation network: initialisation with the SDK key, ad
// units addressed by id, callbacks registered once per kind of ad, and banners and medium
// rectangles that are created once and then only shown, hidden and moved. Every callback
// arrives on the network's own thread, revenue callbacks included.

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/Max.h"
#include "platform/engine/EnumNames.h"

namespace sdk {

// MAX's own position numbers.
enum class MaxAdViewPosition : int {
  TopLeft = 0, TopCenter = 1, TopRight = 2, Centered = 3, CenterLeft = 4, CenterRight = 5,
  BottomLeft = 6, BottomCenter = 7, BottomRight = 8,
};
inline constexpr engine::EnumName<MaxAdViewPosition> kMaxAdViewPositionNames[] = {
    {MaxAdViewPosition::TopLeft, "TopLeft"},
    {MaxAdViewPosition::TopCenter, "TopCenter"},
    {MaxAdViewPosition::TopRight, "TopRight"},
    {MaxAdViewPosition::Centered, "Centered"},
    {MaxAdViewPosition::CenterLeft, "CenterLeft"},
    {MaxAdViewPosition::CenterRight, "CenterRight"},
    {MaxAdViewPosition::BottomLeft, "BottomLeft"},
    {MaxAdViewPosition::BottomCenter, "BottomCenter"},
    {MaxAdViewPosition::BottomRight, "BottomRight"},
};
const char* ToString(MaxAdViewPosition p);

enum class MaxErrorCode : int {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
  NetworkError = -1000,
  NoNetwork = -1009,
  FullscreenAdNotReady = -24,
};
inline constexpr engine::EnumName<MaxErrorCode> kMaxErrorCodeNames[] = {
    {MaxErrorCode::Unspecified, "Unspecified"},
    {MaxErrorCode::NoFill, "NoFill"},
    {MaxErrorCode::AdLoadFailed, "AdLoadFailed"},
    {MaxErrorCode::AdDisplayFailed, "AdDisplayFailed"},
    {MaxErrorCode::NetworkError, "NetworkError"},
    {MaxErrorCode::NoNetwork, "NoNetwork"},
    {MaxErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
};
const char* ToString(MaxErrorCode c);

struct MaxErrorInfo {
  MaxErrorCode Code = MaxErrorCode::Unspecified;
  std::string Message;
};

struct MaxReward {
  std::string Label;
  int Amount = 0;
};

enum class MaxAdKind { Banner, MRec, Interstitial, Rewarded };
inline constexpr engine::EnumName<MaxAdKind> kMaxAdKindNames[] = {
    {MaxAdKind::Banner, "Banner"},
    {MaxAdKind::MRec, "MRec"},
    {MaxAdKind::Interstitial, "Interstitial"},
    {MaxAdKind::Rewarded, "Rewarded"},
};
const char* ToString(MaxAdKind k);

// The events of one kind of ad; each carries the ad unit id.
struct MaxCallbacks {
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdLoadedEvent;
  std::function<void(const std::string&, const MaxErrorInfo&)> OnAdLoadFailedEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdDisplayedEvent;
  std::function<void(const std::string&, const MaxErrorInfo&, const MaxAdInfo&)> OnAdDisplayFailedEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdHiddenEvent;
  std::function<void(const std::string&, const MaxAdInfo&)> OnAdRevenuePaidEvent;
  std::function<void(const std::string&, const MaxReward&, const MaxAdInfo&)> OnAdReceivedRewardEvent;
};

class MaxAds {
 public:
  virtual ~MaxAds() = default;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) = 0;
  virtual void SetInvokeEventsOnMainThread(bool value) = 0;
  // Throws std::runtime_error when the kit cannot start (no or bad SDK key, a broken kit);
  // `onInitialized` comes later.
  virtual void InitializeSdk(std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ShowMediationDebugger() = 0;
  // Replaces the callbacks of one kind of ad. Main thread, before loading that kind.
  virtual void SetCallbacks(MaxAdKind kind, MaxCallbacks callbacks) = 0;

  // Interstitial and Rewarded.
  virtual void Load(MaxAdKind kind, const std::string& adUnitId) = 0;
  virtual bool IsReady(MaxAdKind kind, const std::string& adUnitId) const = 0;
  virtual void Show(MaxAdKind kind, const std::string& adUnitId, const std::string& placement) = 0;

  // Banner and MRec: the view starts loading (and refreshing) when created.
  virtual void CreateAdView(MaxAdKind kind, const std::string& adUnitId, MaxAdViewPosition position) = 0;
  virtual void SetBannerWidth(const std::string& adUnitId, float width) = 0;
  virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) = 0;
  virtual void ShowAdView(MaxAdKind kind, const std::string& adUnitId) = 0;
  virtual void HideAdView(MaxAdKind kind, const std::string& adUnitId) = 0;
  virtual void UpdateAdViewPosition(MaxAdKind kind, const std::string& adUnitId, MaxAdViewPosition position) = 0;
  virtual void UpdateAdViewPosition(MaxAdKind kind, const std::string& adUnitId, float x, float y) = 0;
  // What the player sees, for tests and tools.
  virtual bool AdViewVisible(MaxAdKind kind, const std::string& adUnitId) const = 0;
};

}  // namespace sdk
