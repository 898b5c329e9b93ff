#pragma once
// The AdMob ads kit (Google Mobile Ads): initialisation, full-screen ads (app-open,
// interstitial, rewarded, rewarded interstitial) loaded as ad objects, and banner views.
// Every completion and every ad event arrives on the network's own thread, as with the real
// kit once it is told not to raise them on the main thread; callers move them to the main
// thread before touching game state.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AdTypes.h"
#include "platform/engine/EnumNames.h"

namespace sdk {

// AdMob's own anchor numbers.
enum class AdPosition : int { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
inline constexpr engine::EnumName<AdPosition> kAdPositionNames[] = {
    {AdPosition::Top, "Top"},
    {AdPosition::Bottom, "Bottom"},
    {AdPosition::TopLeft, "TopLeft"},
    {AdPosition::TopRight, "TopRight"},
    {AdPosition::BottomLeft, "BottomLeft"},
    {AdPosition::BottomRight, "BottomRight"},
    {AdPosition::Center, "Center"},
};
const char* ToString(AdPosition p);

enum class AdMobFormat { AppOpen, Interstitial, Rewarded, RewardedInterstitial };
inline constexpr engine::EnumName<AdMobFormat> kAdMobFormatNames[] = {
    {AdMobFormat::AppOpen, "AppOpen"},
    {AdMobFormat::Interstitial, "Interstitial"},
    {AdMobFormat::Rewarded, "Rewarded"},
    {AdMobFormat::RewardedInterstitial, "RewardedInterstitial"},
};
const char* ToString(AdMobFormat f);

// Adaptive: the anchored adaptive banner of the full screen width; Banner: 320x50;
// MediumRectangle: 300x250.
enum class AdSize { Adaptive, Banner, MediumRectangle };
inline constexpr engine::EnumName<AdSize> kAdSizeNames[] = {
    {AdSize::Adaptive, "Adaptive"},
    {AdSize::Banner, "Banner"},
    {AdSize::MediumRectangle, "MediumRectangle"},
};
const char* ToString(AdSize s);

struct AdError {
  int Code = 0;
  std::string Message;
  std::string ResponseInfo;
};

struct Reward {
  std::string Type;
  double Amount = 0;
};

// What a full-screen ad raises while it is shown. Set before Show.
struct FullScreenContentEvents {
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const AdError&)> OnAdFullScreenContentFailed;
  std::function<void(const AdValue&)> OnAdPaid;
};

// One loaded full-screen ad. It can be shown once.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual AdMobFormat format() const = 0;
  virtual const std::string& adUnitId() const = 0;
  virtual bool CanShowAd() const = 0;
  virtual void SetEvents(FullScreenContentEvents events) = 0;
  // `onEarned` is used by the rewarded formats only. Throws std::runtime_error when the kit
  // refuses the call.
  virtual void Show(std::function<void(const Reward&)> onEarned = nullptr) = 0;
  virtual void Destroy() = 0;
};

struct BannerEvents {
  std::function<void()> OnBannerAdLoaded;
  std::function<void(const AdError&)> OnBannerAdLoadFailed;
  std::function<void(const AdValue&)> OnAdPaid;
};

// A banner view. Created hidden-or-shown as the kit does (shown); the caller hides it.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual const std::string& adUnitId() const = 0;
  virtual void SetEvents(BannerEvents events) = 0;
  virtual void LoadAd() = 0;
  // Throw std::runtime_error when the kit refuses the call.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void SetPosition(AdPosition position) = 0;
  virtual void SetPosition(int x, int y) = 0;
  virtual void Destroy() = 0;
  // What the player sees, for tests and tools.
  virtual bool visible() const = 0;
};

using FullScreenAdLoaded = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

class MobileAds {
 public:
  virtual ~MobileAds() = default;
  virtual void SetRaiseAdEventsOnMainThread(bool value) = 0;
  // Throws std::runtime_error when the kit cannot start; `onComplete` comes later.
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // A new ad request for `adUnitId`; `done` gets the ad or the load error.
  virtual void Load(AdMobFormat format, const std::string& adUnitId, FullScreenAdLoaded done) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
};

}  // namespace sdk
