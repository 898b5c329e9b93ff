#pragma once
// The two ad networks of a run: AdMob (MobileAds) and AppLovin MAX (MaxAds). Their kits come
// from an AdNetworkProvider that whoever builds the run picks (the simulated one unless told
// otherwise; a phone build's bindings to the vendors' kits), wrapped in the event log of
// sdk::Services, so every call they receive is one record whichever provider serves it. The
// simulated networks join the outside services: their settings and behaviour come from the
// "admob" and "max" sections of the services file, and each network has its own
// ServiceWorker that the frame loop advances with the others, so loads, shows and rewards
// complete at fixed engine times on the network's thread.
//
// Wiring, after the services:
//   sdk::AdNetworks ads(services, &device);   // reads services.config().otherSections
//   engine.Provide<sdk::AdNetworks>(&ads);
// `ads` must outlive the frames that run with it and go before `services`.
//
// Offline (the device not reachable) every load fails with the network's no-connection error.
//
// A full-screen ad (interstitial, rewarded, rewarded interstitial, app-open) covers the game as
// a trip to the background does: the networks report each one opening and closing to the
// screen-cover listener, from their own threads. PauseBehindFullScreenAds wires that to the
// engine's application pause and resume on its main thread, as a phone does; the game host
// and the test harness both use it. The ad itself runs on the networks' clock (real seconds),
// so it still reaches its close while the game stands still.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/sdk/AdMob.h"
#include "platform/sdk/MaxAds.h"
#include "platform/sdk/ServicesConfig.h"

namespace device {
class Device;
}
namespace engine {
class Engine;
}

namespace sdk {

class Services;
class ServiceWorker;

// How one ad format (or one ad unit) behaves.
struct AdFormatBehaviour {
  double loadLatencySeconds = 1.0;
  // Results of the next loads, in order ("loaded", "noFill" or "error"); then `fillRate`.
  std::vector<std::string> loadOutcomes;
  double fillRate = 1.0;            // share of the later loads that fill, drawn from the seed
  double showLatencySeconds = 0.1;  // from Show to the ad on screen
  std::string showError;            // non-empty: every show fails with it
  double durationSeconds = 5;       // a full-screen ad closes this long after it opened
  std::string reward = "earned";    // rewarded formats: "earned" or "closedEarly"
  double rewardAfterSeconds = 4;    // when the reward is earned, after opening
  // Formats without a reward: the viewer may close the ad this long after it opened. A
  // rewarded ad may be closed once its reward countdown (rewardAfterSeconds) has run out.
  double closableAfterSeconds = 3;
  double revenue = 0.002;           // USD paid per impression
  double refreshSeconds = 0;        // banners: reload this often while they exist; 0 = never
};

struct AdNetworkConfig {
  // Settings of the game: format name -> ad unit id. AdMob: appOpen, banner, squareBanner,
  // interstitial, splashInterstitial, rewarded, rewardedInterstitial; MAX: banner,
  // squareBanner, interstitial, rewarded.
  std::map<std::string, std::string> units;
  // AdMob's published test units, used in testing mode: appOpen, banner, interstitial,
  // rewarded, rewardedInterstitial.
  std::map<std::string, std::string> testUnits;
  std::string sdkKey;  // MAX only: 86 characters

  // Behaviour of the simulation.
  double initializeLatencySeconds = 0.5;
  std::string initializeError;  // non-empty: initialising throws it
  uint64_t seed = 1;
  std::map<std::string, AdFormatBehaviour> formats;  // by format name; absent = defaults

  const AdFormatBehaviour& Behaviour(const std::string& format) const;
  std::string Unit(const std::string& format) const;
  std::string TestUnit(const std::string& format) const;
};

struct AdNetworksConfig {
  AdNetworkConfig admob;
  AdNetworkConfig max;
  // The "admob" and "max" sections of a services file; ServicesConfigError names the field.
  static AdNetworksConfig FromServices(const ServicesConfig& services);
};

// What the networks have on the screen, for the window that draws the phone's own screens.
// A full-screen ad: its network ("AdMob" or "MAX"), the kit's format name, the placement (MAX;
// empty for AdMob), its countdown and whether the viewer may close it now.
struct FullScreenAdOnScreen {
  std::string network, format, placement, adUnitId;
  bool rewarded = false;
  bool rewardEarned = false;
  double secondsLeft = 0;  // of the countdown: to the reward, or to the close button
  bool closable = false;
};
// A banner or a square banner (medium rectangle) with an ad in it, shown. `anchor` is the
// position's corner or edge as fractions of the screen (x from the left, y from the top);
// `custom` banners sit at `offset` (density-independent pixels from the top left) instead.
struct BannerOnScreen {
  std::string network, adUnitId;
  bool square = false;
  bool fullWidth = false;  // the adaptive banner spans the screen's width
  float width = 320, height = 50;  // density-independent pixels
  float anchorX = 0.5f, anchorY = 1;
  bool custom = false;
  float offsetX = 0, offsetY = 0;
};
// Where `banner` covers a screen of width x height pixels (origin bottom-left, as the engine's
// screen and the interface's rectangles): density-independent pixels count as the screen's
// short side / 360, as on a phone. The window draws banners there; a layout keeps its buttons out.
engine::Rect ScreenRectOf(const BannerOnScreen& banner, float width, float height);

struct AdScreens {
  bool fullScreen = false;
  FullScreenAdOnScreen ad;
  std::vector<BannerOnScreen> banners;
};

// The kits of both ad networks as one back-end.
class AdNetworkProvider {
 public:
  virtual ~AdNetworkProvider() = default;
  virtual MobileAds& admob() = 0;
  virtual MaxAds& max() = 0;
  // Told true when a full-screen ad opens and false when it closes, from any thread.
  virtual void SetScreenCoverListener(std::function<void(bool covered)> listener) = 0;
  // The screens the networks draw themselves on a phone; a simulation lists them so the
  // window can draw them. Nothing by default.
  virtual AdScreens screens() const { return {}; }
  // The viewer's press on the close button the window draws (see AdNetworks).
  virtual bool CloseFullScreenAd() { return false; }
  // The threads that follow the engine's clock (a simulation's); real kits keep their own time.
  virtual std::vector<ServiceWorker*> workers() { return {}; }
};

// Makes the ad back-end of a run from the networks' settings and the device (whose
// reachability the simulation reads). An empty factory picks the simulated networks.
using AdNetworkProviderFactory =
    std::function<std::unique_ptr<AdNetworkProvider>(const AdNetworksConfig&, const device::Device*)>;
// The simulated networks: they behave as `config` says. `config` must outlive them.
std::unique_ptr<AdNetworkProvider> MakeSimulatedAdNetworks(const AdNetworksConfig& config,
                                                           const device::Device* device);

class AdNetworks {
 public:
  AdNetworks(Services& services, const device::Device* device);
  AdNetworks(Services& services, const device::Device* device, AdNetworksConfig config,
             const AdNetworkProviderFactory& backend = {});
  ~AdNetworks();
  AdNetworks(const AdNetworks&) = delete;
  AdNetworks& operator=(const AdNetworks&) = delete;

  const AdNetworksConfig& config() const { return config_; }
  MobileAds& admob();
  MaxAds& max();
  // The kits as the provider serves them, without the event log in between.
  AdNetworkProvider& backend() { return *backend_; }
  // Called with true when a full-screen ad opens and false when it closes, on a network's
  // thread. One listener; an empty one stops the reports.
  void SetScreenCoverListener(std::function<void(bool covered)> listener);

  // What is on the screen now (any thread).
  AdScreens screens() const;
  // The viewer's press on the close button of the full-screen ad on screen: once the ad may
  // be closed, it closes at once (its close events come from its network's thread at the next
  // frame) and true; before that, or with no ad showing, false and nothing changes. A closed
  // rewarded ad pays nothing it had not earned yet.
  bool CloseFullScreenAd();

 private:
  Services& services_;
  AdNetworksConfig config_;
  std::unique_ptr<AdNetworkProvider> logged_;
  // Last, so it goes first: its threads stop before the log their callbacks may still reach.
  std::unique_ptr<AdNetworkProvider> backend_;
};

// The engine gets OnApplicationPause(true) when a full-screen ad of `ads` opens and (false)
// when it closes, through its main-thread action queue and the app's lifecycle (an ad that
// closes while the app is away leaves the game paused until the app is back). Undo with SetScreenCoverListener({})
// before the engine goes.
void PauseBehindFullScreenAds(engine::Engine& engine, AdNetworks& ads);

}  // namespace sdk
