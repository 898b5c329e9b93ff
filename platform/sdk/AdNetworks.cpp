/*
 * Simulates two ad networks, AdMob and MAX, behind one provider, and wraps that provider for the
 * game. A load or show call decides its outcome from configured behaviour at once, then queues the
 * resulting events on that network's own worker, so callbacks run on that thread and not inside
 * the caller. Full-screen ads of both networks go through one shared cover object, which knows the
 * ad on screen and tells a listener when the game is covered. Banners are kept per network and
 * gathered on request into a list of what the player sees. State is guarded by mutexes that are
 * released before callbacks run.
 */
#include "platform/sdk/AdNetworks.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "platform/device/Device.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EnumNames.h"
#include "platform/sdk/LoggedServices.h"
#include "platform/sdk/Services.h"
#include "platform/sdk/ServiceWorker.h"

namespace sdk {

namespace {

// The result of one load, drawn from a format's behaviour: its list first, then the fill rate.
class OutcomeSource {
 public:
  // The added constant gives seed 0 a non-zero start, which the xorshift in Uniform needs because
  // a zero state stays zero. The same seed gives the same sequence.
  explicit OutcomeSource(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
  // Each format walks its own list by its own count. With loadOutcomes {noFill, loaded} and a
  // fillRate of 1, the first load gets noFill, the second loaded, and from the third on the rate
  // decides and gives loaded.
  std::string Next(const std::string& format, const AdFormatBehaviour& b) {
    std::lock_guard<std::mutex> l(m_);
    size_t n = counts_[format]++;
    if (n < b.loadOutcomes.size()) return b.loadOutcomes[n];
    // A full rate returns without drawing, so it does not advance the generator that the formats
    // share.
    if (b.fillRate >= 1) return "loaded";
    // Uniform stays below 1 and can be 0, so a rate of 0 gives noFill on every draw, and 0.25
    // fills about one load in four.
    return Uniform() < b.fillRate ? "loaded" : "noFill";
  }

 private:
  // Call with m_ held, since it changes state_.
  double Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly, so the quotient
    // lies in [0, 1) and cannot round up to 1.
    return double(state_ >> 11) / double(1ull << 53);
  }
  std::mutex m_;
  uint64_t state_;
  std::map<std::string, size_t> counts_;
};

// Without a device the networks count as online.
bool Offline(const device::Device* d) {
  return d && d->internetReachability() == device::NetworkReachability::NotReachable;
}

// The format name whose unit (or test unit) is `unit`; "" when the unit is unknown.
std::string FormatOfUnit(const AdNetworkConfig& c, const std::string& unit) {
  // An empty id must not match a format whose configured unit is empty.
  if (unit.empty()) return "";
  for (auto& [name, id] : c.units)
    if (id == unit) return name;
  for (auto& [name, id] : c.testUnits)
    if (id == unit) return name;
  return "";
}

// One show of a full-screen ad, from its opening to its close. The countdown runs on the
// network's clock; the close, whether the ad's own or the viewer's, happens once.
struct Showing {
  std::string network, format, placement, unit;
  bool rewarded = false;
  // Set when the show is requested, as now plus the show latency, so it can lie slightly ahead of
  // the clock until the ad opens.
  double openedAt = 0;   // on the network's clock
  double countdown = 0;  // seconds after opening when the viewer may close it
  // Not owned: the network that shows the ad owns it. A viewer's close is queued here so that it
  // runs on the right network's thread.
  ServiceWorker* worker = nullptr;
  std::function<void()> closeEvents;  // worker thread: what the kit raises on the close
  // Atomic because the game's thread reads them while the worker changes them. closing means the
  // viewer's close was accepted and is queued; closed means Finish has run. An ad that ends by
  // itself goes to closed without closing.
  std::atomic<bool> earned{false}, closing{false}, closed{false};

  // Opened at 10 with a countdown of 5, at time 12 it gives 3; from 15 on it stays at 0.
  double SecondsLeft() const { return std::max(0.0, openedAt + countdown - worker->now()); }
};

// Who is told that a full-screen ad covers the game, shared by both networks, and the ad on
// the screen.
class ScreenCover {
 public:
  // There is one slot for both networks, so a newer ad replaces the one held here.
  void Open(std::shared_ptr<Showing> s) {
    std::lock_guard<std::mutex> l(m_);
    current_ = std::move(s);
  }
  std::shared_ptr<Showing> Current() const {
    std::lock_guard<std::mutex> l(m_);
    return current_;
  }
  // Worker thread: the close of `s`, once, whichever way it came.
  void Finish(const std::shared_ptr<Showing>& s) {
    // The ad's own end and the viewer's close may both be queued for the same show. The exchange
    // lets the first through and turns the other into a no-op, so the close events are raised
    // once.
    if (s->closed.exchange(true)) return;
    {
      std::lock_guard<std::mutex> l(m_);
      // Clears the slot only if it still holds this show, so a late close does not remove an ad
      // opened after it.
      if (current_ == s) current_.reset();
    }
    // The listener hears that the cover is gone before the kit's own close event is raised.
    Report(false);
    if (s->closeEvents) s->closeEvents();
  }

  void Set(std::function<void(bool)> f) {
    std::lock_guard<std::mutex> l(m_);
    listener_ = std::move(f);
  }
  // The listener is copied under the lock and called outside it, so it may call back into this
  // object without deadlocking on the non-recursive mutex.
  void Report(bool covered) {
    std::function<void(bool)> f;
    {
      std::lock_guard<std::mutex> l(m_);
      f = listener_;
    }
    if (f) f(covered);
  }

 private:
  mutable std::mutex m_;
  std::function<void(bool)> listener_;
  std::shared_ptr<Showing> current_;
};

// How long a viewer waits before the close button of a format's ad appears.
double Countdown(const AdFormatBehaviour& b, bool rewarded) {
  // A rewarded ad waits for its reward time. For the others the wait is capped by the ad's length:
  // closable after 5 of 30 seconds gives 5, while closable after 40 of 30 gives 30, when the ad
  // ends by itself anyway.
  return rewarded ? b.rewardAfterSeconds : std::min(b.closableAfterSeconds, b.durationSeconds);
}

// ---------------------------------------------------------------------------------------
class SimMobileAds;

// A loaded ad that is spent by its first Show, whether or not that show succeeds. Queued tasks
// hold a shared_ptr to it, so the caller may drop its own pointer during a show and the events
// still arrive; Destroy is what silences them. It refers to its network without owning it, so it
// must not be used once the network is gone.
class SimFullScreenAd final : public FullScreenAd, public std::enable_shared_from_this<SimFullScreenAd> {
 public:
  SimFullScreenAd(SimMobileAds& net, AdMobFormat f, std::string unit, std::string formatName)
      : net_(net), format_(f), unit_(std::move(unit)), formatName_(std::move(formatName)) {}
  AdMobFormat format() const override { return format_; }
  const std::string& adUnitId() const override { return unit_; }
  bool CanShowAd() const override {
    std::lock_guard<std::mutex> l(m_);
    return !shown_ && !destroyed_;
  }
  void SetEvents(FullScreenContentEvents events) override {
    std::lock_guard<std::mutex> l(m_);
    events_ = std::move(events);
  }
  void Show(std::function<void(const Reward&)> onEarned) override;
  void Destroy() override;

  // Worker thread: raise one event unless the ad was destroyed.
  template <class F>
  void Raise(F&& pick) {
    // The handlers are copied under the lock and run without it, so a handler may call Destroy or
    // SetEvents on the same ad. Handlers are read at the time of the event, so a later SetEvents
    // applies to events still queued.
    FullScreenContentEvents e;
    {
      std::lock_guard<std::mutex> l(m_);
      if (destroyed_) return;
      e = events_;
    }
    pick(e);
  }
  // Works like Raise, but for the callback given to Show: a destroyed ad pays no reward. The
  // reward has a fixed type and an amount of 1.
  void Earned() {
    std::function<void(const Reward&)> f;
    {
      std::lock_guard<std::mutex> l(m_);
      if (destroyed_) return;
      f = onEarned_;
    }
    if (f) f(Reward{"Reward", 1});
  }

 private:
  SimMobileAds& net_;
  AdMobFormat format_;
  std::string unit_, formatName_;
  mutable std::mutex m_;
  FullScreenContentEvents events_;
  std::function<void(const Reward&)> onEarned_;
  bool shown_ = false, destroyed_ = false;
};

// A banner that is seen only while shown, loaded and not destroyed. Loads and refreshes end in
// Finish on the worker thread, while the other calls may come from the game's thread, so the flags
// are guarded by m_. A method whose name ends in Locked expects m_ to be held.
class SimBannerView final : public BannerView, public std::enable_shared_from_this<SimBannerView> {
 public:
  SimBannerView(SimMobileAds& net, std::string unit, std::string formatName, AdSize size, AdPosition position)
      : net_(net), unit_(std::move(unit)), formatName_(std::move(formatName)), size_(size), position_(position) {}
  const std::string& adUnitId() const override { return unit_; }
  void SetEvents(BannerEvents events) override {
    std::lock_guard<std::mutex> l(m_);
    events_ = std::move(events);
  }
  void LoadAd() override;
  void Show() override;
  void Hide() override;
  void SetPosition(AdPosition position) override;
  void SetPosition(int x, int y) override;
  void Destroy() override;
  bool visible() const override {
    std::lock_guard<std::mutex> l(m_);
    return shown_ && loaded_ && !destroyed_;
  }
  // Worker thread: one load finished.
  void Finish(const std::optional<AdError>& error);
  // Adds the banner to `out` when the player sees it.
  void AddIfSeen(std::vector<BannerOnScreen>& out) const;

 private:
  // Does not call the paid handler itself but appends the call to `after`, which the caller runs
  // or queues once it has released m_.
  void PayIfSeenLocked(std::vector<std::function<void()>>& after);
  SimMobileAds& net_;
  std::string unit_, formatName_;
  mutable std::mutex m_;
  BannerEvents events_;
  AdSize size_;
  AdPosition position_;
  // True while x_ and y_ place the banner; false while position_ does.
  bool custom_ = false;
  int x_ = 0, y_ = 0;
  bool shown_ = true;  // the kit shows a banner as soon as it has an ad, until hidden
  // paid_ belongs to the current ad and is reset by each successful load. refreshing_ means a
  // refresh is already queued.
  bool loaded_ = false, paid_ = false, destroyed_ = false, refreshing_ = false;
};

// The AdMob side: it creates ads and banners and holds what they share, namely the configuration,
// the outcome source, the worker and the cover. The configuration, device and cover are held by
// reference or pointer and must outlive it.
class SimMobileAds final : public MobileAds {
 public:
  SimMobileAds(const AdNetworkConfig& c, const device::Device* d, ScreenCover& cover)
      : c_(c), device_(d), cover_(cover), outcomes_(c.seed), worker("admob") {}

  // The flag is ignored: events come on the worker thread whichever value is passed.
  void SetRaiseAdEventsOnMainThread(bool) override {}
  void Initialize(std::function<void()> onComplete) override {
    // A configured start-up failure is thrown to the caller at once, and onComplete is then not
    // queued.
    if (!c_.initializeError.empty()) throw std::runtime_error(c_.initializeError);
    worker.Schedule(c_.initializeLatencySeconds, std::move(onComplete));
  }
  void Load(AdMobFormat format, const std::string& adUnitId, FullScreenAdLoaded done) override {
    std::string name = FormatOfUnit(c_, adUnitId);
    const AdFormatBehaviour& b = c_.Behaviour(name);
    // The outcome is settled when the load is asked for and only delivered after the latency, so
    // losing the connection in between does not change it. `done` gets either an ad or an error,
    // not both.
    std::optional<AdError> error = Outcome(name, b);
    std::shared_ptr<SimFullScreenAd> ad;
    if (!error) ad = std::make_shared<SimFullScreenAd>(*this, format, adUnitId, name);
    worker.Schedule(b.loadLatencySeconds, [done = std::move(done), ad, error] { done(ad, error); });
  }
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override {
    auto view = std::make_shared<SimBannerView>(*this, adUnitId, FormatOfUnit(c_, adUnitId), size, position);
    std::lock_guard<std::mutex> l(bannersMutex_);
    // Views are held weakly so that this list does not keep them alive; entries whose view is gone
    // are dropped whenever a new banner is made.
    std::erase_if(banners_, [](const std::weak_ptr<SimBannerView>& w) { return w.expired(); });
    banners_.push_back(view);
    return view;
  }
  void AddBanners(std::vector<BannerOnScreen>& out) const {
    // Takes bannersMutex_ and then each view's own mutex. Code that holds a view's mutex must not
    // take bannersMutex_, or the two orders could deadlock.
    std::lock_guard<std::mutex> l(bannersMutex_);
    for (auto& w : banners_)
      if (auto b = w.lock()) b->AddIfSeen(out);
  }

  // The error of the next load of `name`, if it fails.
  std::optional<AdError> Outcome(const std::string& name, const AdFormatBehaviour& b) {
    // Atomic because loads count on the caller's thread and banner refreshes on the worker. The
    // number makes each response id distinct, starting with sim-1.
    int n = ++requests_;
    std::string response = "{ResponseId: sim-" + std::to_string(n) + ", MediationAdapterClassName: simulated}";
    // An unknown unit and a missing connection are ruled out before the draw, so such requests do
    // not use up an entry of the format's outcome list.
    if (name.empty()) return AdError{1, "Invalid ad unit id.", response};
    if (Offline(device_)) return AdError{2, "Network error.", response};
    std::string o = outcomes_.Next(name, b);
    if (o == "noFill") return AdError{3, "No fill.", response};
    if (o == "error") return AdError{0, "Internal error.", response};
    // Any outcome other than noFill and error counts as a successful load.
    return std::nullopt;
  }
  AdValue Paid(const std::string& name) const {
    // Converts revenue to millionths: 0.0125 becomes 12500. Rounding instead of truncating keeps a
    // product that lands just under a whole number from losing one unit.
    return AdValue{int64_t(std::llround(c_.Behaviour(name).revenue * 1e6)), "USD", 3};
  }

  const AdNetworkConfig& c_;
  const device::Device* device_;
  ScreenCover& cover_;
  OutcomeSource outcomes_;
  std::atomic<int> requests_{0};
  mutable std::mutex bannersMutex_;
  std::vector<std::weak_ptr<SimBannerView>> banners_;
  ServiceWorker worker;  // last: its thread stops before the rest goes
};

void SimFullScreenAd::Show(std::function<void(const Reward&)> onEarned) {
  const AdFormatBehaviour& b = net_.c_.Behaviour(formatName_);
  auto self = shared_from_this();
  bool showable;
  {
    std::lock_guard<std::mutex> l(m_);
    showable = !shown_ && !destroyed_;
    // Marked in the same locked step as the test, so of two simultaneous calls only one can find
    // the ad showable. It is set before the configured show error is looked at, so a failed show
    // spends the ad too.
    shown_ = true;
    onEarned_ = std::move(onEarned);
  }
  if (!showable) {
    // Even an immediate refusal goes through the worker, so the failure event is not raised inside
    // the caller's Show.
    net_.worker.Schedule(0, [self] {
      self->Raise([](auto& e) {
        if (e.OnAdFullScreenContentFailed) e.OnAdFullScreenContentFailed(AdError{4, "The ad has already been shown.", ""});
      });
    });
    return;
  }
  if (!b.showError.empty()) {
    net_.worker.Schedule(b.showLatencySeconds, [self, msg = b.showError] {
      self->Raise([&](auto& e) {
        if (e.OnAdFullScreenContentFailed) e.OnAdFullScreenContentFailed(AdError{5, msg, ""});
      });
    });
    return;
  }
  AdValue paid = net_.Paid(formatName_);
  bool rewarded = format_ == AdMobFormat::Rewarded || format_ == AdMobFormat::RewardedInterstitial;
  auto show = std::make_shared<Showing>();
  show->network = "AdMob";
  show->format = ToString(format_);
  show->unit = unit_;
  show->rewarded = rewarded;
  // Uses the same delay as the opening task below. With a latency of 0.5, a reward after 5 and a
  // duration of 30, the ad opens 0.5 seconds after this call, pays at 5.5 and ends at 30.5.
  show->openedAt = net_.worker.now() + b.showLatencySeconds;
  show->countdown = Countdown(b, rewarded);
  show->worker = &net_.worker;
  // Holds the ad through `self`. The ad keeps no pointer to the Showing, so there is no ownership
  // cycle.
  show->closeEvents = [self] {
    self->Raise([](auto& e) {
      if (e.OnAdFullScreenContentClosed) e.OnAdFullScreenContentClosed();
    });
  };
  // The ad covers the game from its opening to its close, whatever happens to the ad object.
  net_.worker.Schedule(b.showLatencySeconds, [self, paid, show] {
    // The ad is put in the slot before the listener is told, so a listener that asks for the
    // screen state finds it there.
    self->net_.cover_.Open(show);
    self->net_.cover_.Report(true);
    self->Raise([](auto& e) {
      if (e.OnAdFullScreenContentOpened) e.OnAdFullScreenContentOpened();
    });
    // A separate Raise checks again for destruction, so an ad destroyed by its Opened handler
    // raises no paid event.
    self->Raise([&](auto& e) {
      if (e.OnAdPaid) e.OnAdPaid(paid);
    });
  });
  // The reward is paid when its countdown ends, and only to an ad still on the screen.
  if (rewarded && b.reward == "earned")
    net_.worker.Schedule(b.showLatencySeconds + b.rewardAfterSeconds, [self, show] {
      if (show->closing.load() || show->closed.load()) return;
      show->earned.store(true);
      self->Earned();
    });
  // Queued for every show that opens; if the viewer closed the ad earlier, Finish does nothing
  // here.
  net_.worker.Schedule(b.showLatencySeconds + b.durationSeconds, [self, show] { self->net_.cover_.Finish(show); });
}

void SimFullScreenAd::Destroy() {
  std::lock_guard<std::mutex> l(m_);
  destroyed_ = true;
}

void SimBannerView::LoadAd() {
  const AdFormatBehaviour& b = net_.c_.Behaviour(formatName_);
  // As for full-screen ads, the outcome is drawn now and delivered after the load latency.
  std::optional<AdError> error = net_.Outcome(formatName_, b);
  auto self = shared_from_this();
  net_.worker.Schedule(b.loadLatencySeconds, [self, error] { self->Finish(error); });
}

void SimBannerView::Finish(const std::optional<AdError>& error) {
  std::vector<std::function<void()>> after;
  BannerEvents e;
  double refresh = net_.c_.Behaviour(formatName_).refreshSeconds;
  bool scheduleRefresh = false;
  {
    std::lock_guard<std::mutex> l(m_);
    // Returning here also ends the refresh chain, since the next refresh is queued further down.
    if (destroyed_) return;
    e = events_;
    if (!error) {
      loaded_ = true;
      // A new ad can earn again, so a banner that stays visible pays once per successful load.
      paid_ = false;
      PayIfSeenLocked(after);
    } else {
      // A failed refresh also takes away the ad that was showing; the banner is unseen until a
      // later load succeeds.
      loaded_ = false;
    }
    // Failed loads queue a refresh too, which serves as the retry. The flag keeps a single chain
    // however often LoadAd is called.
    if (refresh > 0 && !refreshing_) scheduleRefresh = refreshing_ = true;
  }
  if (error) {
    if (e.OnBannerAdLoadFailed) e.OnBannerAdLoadFailed(*error);
  } else if (e.OnBannerAdLoaded) {
    e.OnBannerAdLoaded();
  }
  // Payment follows the loaded event, so a handler hears of the ad before its revenue.
  for (auto& f : after) f();
  if (scheduleRefresh) {
    auto self = shared_from_this();
    // The queued task owns the view, so a refreshing banner lives on after its caller drops it,
    // until Destroy ends the chain.
    net_.worker.Schedule(refresh, [self] {
      {
        std::lock_guard<std::mutex> l(self->m_);
        self->refreshing_ = false;
      }
      // A refresh finishes straight away without the load latency: with a latency of 1 and a
      // period of 30, results come at 1, 31 and 61 seconds.
      self->Finish(self->net_.Outcome(self->formatName_, self->net_.c_.Behaviour(self->formatName_)));
    });
  }
}

void SimBannerView::PayIfSeenLocked(std::vector<std::function<void()>>& after) {
  // An ad pays once it is both loaded and shown, whichever happens last: Finish calls this for a
  // banner already shown, Show for one loaded while hidden.
  if (!shown_ || !loaded_ || paid_ || destroyed_) return;
  paid_ = true;
  auto paid = events_.OnAdPaid;
  AdValue v = net_.Paid(formatName_);
  if (paid) after.push_back([paid, v] { paid(v); });
}

void SimBannerView::Show() {
  std::vector<std::function<void()>> after;
  {
    std::lock_guard<std::mutex> l(m_);
    // Show and Hide throw on a destroyed view, while SetPosition and LoadAd do not.
    if (destroyed_) throw std::runtime_error("the banner view was destroyed");
    shown_ = true;
    PayIfSeenLocked(after);
  }
  // The paid event comes from the network's thread, as every other event.
  for (auto& f : after) net_.worker.Schedule(0, std::move(f));
}

void SimBannerView::Hide() {
  std::lock_guard<std::mutex> l(m_);
  if (destroyed_) throw std::runtime_error("the banner view was destroyed");
  shown_ = false;
}

void SimBannerView::SetPosition(AdPosition position) {
  std::lock_guard<std::mutex> l(m_);
  position_ = position;
  // Returning to an anchor leaves x_ and y_ as they were; they are ignored until custom_ is set
  // again.
  custom_ = false;
}

void SimBannerView::SetPosition(int x, int y) {
  std::lock_guard<std::mutex> l(m_);
  custom_ = true;
  x_ = x;
  y_ = y;
}

void SimBannerView::AddIfSeen(std::vector<BannerOnScreen>& out) const {
  std::lock_guard<std::mutex> l(m_);
  if (!shown_ || !loaded_ || destroyed_) return;
  BannerOnScreen b;
  b.network = "AdMob";
  b.adUnitId = unit_;
  // The plain Banner size sets neither flag and keeps the default width and height of
  // BannerOnScreen.
  b.square = size_ == AdSize::MediumRectangle;
  b.fullWidth = size_ == AdSize::Adaptive;
  if (b.square) b.width = 300, b.height = 250;
  // Anchors are fractions of the free space left and above the banner: 0 is left or top, 1 is
  // right or bottom. ScreenRectOf turns them into pixels.
  static constexpr struct {
    AdPosition p;
    float x, y;
  } kAnchors[] = {{AdPosition::Top, 0.5f, 0},       {AdPosition::Bottom, 0.5f, 1}, {AdPosition::TopLeft, 0, 0},
                  {AdPosition::TopRight, 1, 0},        {AdPosition::BottomLeft, 0, 1}, {AdPosition::BottomRight, 1, 1},
                  {AdPosition::Center, 0.5f, 0.5f}};
  for (auto& a : kAnchors)
    if (a.p == position_) b.anchorX = a.x, b.anchorY = a.y;
  b.custom = custom_;
  b.offsetX = float(x_);
  b.offsetY = float(y_);
  out.push_back(std::move(b));
}

void SimBannerView::Destroy() {
  std::lock_guard<std::mutex> l(m_);
  destroyed_ = true;
}

// ---------------------------------------------------------------------------------------
class SimMaxAds final : public MaxAds {
 public:
  // The MAX side has no ad objects: state is kept per unit id and callbacks per ad kind. Tasks
  // capture this object by plain pointer, which holds because the worker is destroyed before the
  // other members.
  SimMaxAds(const AdNetworkConfig& c, const device::Device* d, ScreenCover& cover)
      : c_(c), device_(d), cover_(cover), outcomes_(c.seed), worker("max") {}

  void SetSdkKey(const std::string& key) override {
    std::lock_guard<std::mutex> l(m_);
    key_ = key;
  }
  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>&) override {}
  void SetInvokeEventsOnMainThread(bool) override {}
  void InitializeSdk(std::function<void()> onInitialized) override {
    {
      std::lock_guard<std::mutex> l(m_);
      // The key must be set before this call. Its absence is reported ahead of a configured
      // start-up error.
      if (key_.empty()) throw std::runtime_error("no SDK key was set");
    }
    if (!c_.initializeError.empty()) throw std::runtime_error(c_.initializeError);
    worker.Schedule(c_.initializeLatencySeconds, [this, done = std::move(onInitialized)] {
      // Set before the callback, so the callback itself can start loading ads.
      initialized_.store(true);
      if (done) done();
    });
  }
  bool IsInitialized() const override { return initialized_.load(); }
  void ShowMediationDebugger() override {}
  void SetCallbacks(MaxAdKind kind, MaxCallbacks callbacks) override {
    std::lock_guard<std::mutex> l(m_);
    // Replaces the whole set for that kind. Events look callbacks up when they are raised, so a
    // result already queued goes to the newest set.
    callbacks_[int(kind)] = std::move(callbacks);
  }

  void Load(MaxAdKind kind, const std::string& id) override {
    std::string name = FormatOfUnit(c_, id);
    const AdFormatBehaviour& b = c_.Behaviour(name);
    {
      std::lock_guard<std::mutex> l(m_);
      Unit& u = units_[id];
      // An ignored call raises no event, so a caller must not wait for one. Setting `loading`
      // under the same lock stops two threads from both starting a load.
      if (u.loading || u.ready) return;  // the kit ignores a second load of a unit
      u.loading = true;
    }
    std::optional<MaxErrorInfo> error = Outcome(name, b);
    worker.Schedule(b.loadLatencySeconds, [this, kind, id, name, error] {
      {
        std::lock_guard<std::mutex> l(m_);
        Unit& u = units_[id];
        // Cleared before the callbacks run, so a load-failed handler can start the next load at
        // once.
        u.loading = false;
        u.ready = !error;
      }
      MaxCallbacks cb = Callbacks(kind);
      if (error) {
        if (cb.OnAdLoadFailedEvent) cb.OnAdLoadFailedEvent(id, *error);
      } else if (cb.OnAdLoadedEvent) {
        cb.OnAdLoadedEvent(id, Info(kind, id, name, ""));
      }
    });
  }
  bool IsReady(MaxAdKind, const std::string& id) const override {
    std::lock_guard<std::mutex> l(m_);
    // Looks the unit up without creating an entry, unlike the calls that use operator[].
    auto it = units_.find(id);
    return it != units_.end() && it->second.ready;
  }
  void Show(MaxAdKind kind, const std::string& id, const std::string& placement) override {
    std::string name = FormatOfUnit(c_, id);
    const AdFormatBehaviour& b = c_.Behaviour(name);
    bool ready;
    {
      std::lock_guard<std::mutex> l(m_);
      Unit& u = units_[id];
      ready = u.ready;
      // The ad is taken here, before it opens or fails. A second Show finds nothing ready, and the
      // unit may be loaded again while this ad is still on screen.
      u.ready = false;
    }
    MaxAdInfo info = Info(kind, id, name, placement);
    if (!ready || !b.showError.empty()) {
      MaxErrorInfo err = ready ? MaxErrorInfo{MaxErrorCode::AdDisplayFailed, b.showError}
                               : MaxErrorInfo{MaxErrorCode::FullscreenAdNotReady, "The ad is not ready."};
      // A unit that was not ready fails without delay; a configured display error comes after the
      // show latency.
      worker.Schedule(ready ? b.showLatencySeconds : 0, [this, kind, id, err, info] {
        MaxCallbacks cb = Callbacks(kind);
        if (cb.OnAdDisplayFailedEvent) cb.OnAdDisplayFailedEvent(id, err, info);
      });
      return;
    }
    bool rewarded = kind == MaxAdKind::Rewarded;
    auto show = std::make_shared<Showing>();
    show->network = "MAX";
    show->format = ToString(kind);
    show->placement = placement;
    show->unit = id;
    show->rewarded = rewarded;
    show->openedAt = worker.now() + b.showLatencySeconds;
    show->countdown = Countdown(b, rewarded);
    show->worker = &worker;
    // The info is captured with the show, so the hidden event carries the same placement as the
    // displayed one.
    show->closeEvents = [this, kind, id, info] {
      MaxCallbacks cb = Callbacks(kind);
      if (cb.OnAdHiddenEvent) cb.OnAdHiddenEvent(id, info);
    };
    worker.Schedule(b.showLatencySeconds, [this, kind, id, info, show] {
      cover_.Open(show);
      cover_.Report(true);
      MaxCallbacks cb = Callbacks(kind);
      if (cb.OnAdDisplayedEvent) cb.OnAdDisplayedEvent(id, info);
      if (cb.OnAdRevenuePaidEvent) cb.OnAdRevenuePaidEvent(id, info);
    });
    if (rewarded && b.reward == "earned")
      worker.Schedule(b.showLatencySeconds + b.rewardAfterSeconds, [this, kind, id, info, show] {
        if (show->closing.load() || show->closed.load()) return;
        show->earned.store(true);
        MaxCallbacks cb = Callbacks(kind);
        if (cb.OnAdReceivedRewardEvent) cb.OnAdReceivedRewardEvent(id, MaxReward{"Reward", 1}, info);
      });
    worker.Schedule(b.showLatencySeconds + b.durationSeconds, [this, show] { cover_.Finish(show); });
  }

  void CreateAdView(MaxAdKind kind, const std::string& id, MaxAdViewPosition position) override {
    {
      std::lock_guard<std::mutex> l(m_);
      Unit& u = units_[id];
      // Repeated creation is ignored, including its new position, which keeps one refresh chain
      // per unit.
      if (u.created) return;
      u.created = true;
      u.kind = kind;
      u.position = position;
    }
    LoadView(kind, id);
  }
  void SetBannerWidth(const std::string& id, float width) override {
    std::lock_guard<std::mutex> l(m_);
    // Works before CreateAdView as well: the entry is made here and creation leaves the width
    // alone.
    units_[id].width = width;
  }
  void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
  void ShowAdView(MaxAdKind kind, const std::string& id) override {
    bool pay;
    {
      std::lock_guard<std::mutex> l(m_);
      Unit& u = units_[id];
      // Views start hidden, unlike the AdMob banner, so one that loaded before its first show
      // earns its payment here.
      u.visible = true;
      pay = PayLocked(u);
    }
    if (pay) worker.Schedule(0, [this, kind, id] { PayView(kind, id); });
  }
  void HideAdView(MaxAdKind, const std::string& id) override {
    std::lock_guard<std::mutex> l(m_);
    units_[id].visible = false;
  }
  void UpdateAdViewPosition(MaxAdKind, const std::string& id, MaxAdViewPosition position) override {
    std::lock_guard<std::mutex> l(m_);
    Unit& u = units_[id];
    u.position = position;
    u.custom = false;
  }
  void UpdateAdViewPosition(MaxAdKind, const std::string& id, float x, float y) override {
    std::lock_guard<std::mutex> l(m_);
    Unit& u = units_[id];
    u.custom = true;
    u.x = x;
    u.y = y;
  }
  void AddBanners(std::vector<BannerOnScreen>& out) const {
    static constexpr struct {
      MaxAdViewPosition p;
      float x, y;
    } kAnchors[] = {{MaxAdViewPosition::TopLeft, 0, 0},       {MaxAdViewPosition::TopCenter, 0.5f, 0},
                    {MaxAdViewPosition::TopRight, 1, 0},      {MaxAdViewPosition::Centered, 0.5f, 0.5f},
                    {MaxAdViewPosition::CenterLeft, 0, 0.5f}, {MaxAdViewPosition::CenterRight, 1, 0.5f},
                    {MaxAdViewPosition::BottomLeft, 0, 1},    {MaxAdViewPosition::BottomCenter, 0.5f, 1},
                    {MaxAdViewPosition::BottomRight, 1, 1}};
    std::lock_guard<std::mutex> l(m_);
    for (auto& [id, u] : units_) {
      if (!u.created || !u.visible || !u.viewLoaded) continue;
      BannerOnScreen b;
      b.network = "MAX";
      b.adUnitId = id;
      b.square = u.kind == MaxAdKind::MRec;
      // The medium rectangle ignores a set width. Another view uses its width when that is above 0
      // and otherwise spans the screen.
      if (b.square) {
        b.width = 300, b.height = 250;
      } else if (u.width > 0) {
        b.width = u.width;
      } else {
        b.fullWidth = true;
      }
      for (auto& a : kAnchors)
        if (a.p == u.position) b.anchorX = a.x, b.anchorY = a.y;
      b.custom = u.custom;
      b.offsetX = u.x;
      b.offsetY = u.y;
      out.push_back(std::move(b));
    }
  }
  bool AdViewVisible(MaxAdKind, const std::string& id) const override {
    std::lock_guard<std::mutex> l(m_);
    auto it = units_.find(id);
    return it != units_.end() && it->second.visible && it->second.viewLoaded;
  }

 private:
  // One entry serves either kind of use: the first row of flags belongs to full-screen ads, the
  // second to ad views. `paid` covers the current view load only.
  struct Unit {
    bool loading = false, ready = false;                             // full-screen
    bool created = false, visible = false, viewLoaded = false, paid = false;  // ad views
    MaxAdKind kind = MaxAdKind::Banner;
    MaxAdViewPosition position = MaxAdViewPosition::BottomCenter;
    bool custom = false;
    float x = 0, y = 0, width = 0;
  };
  static std::string ViewOp(const char* verb, MaxAdKind kind) {
    return std::string(verb) + (kind == MaxAdKind::MRec ? "MRec" : "Banner");
  }
  // The kit's own spelling of the ad format in the ad info it hands out.
  static const char* KitFormat(MaxAdKind k) {
    static constexpr engine::EnumName<MaxAdKind> kFormats[] = {
        {MaxAdKind::Banner, "BANNER"}, {MaxAdKind::MRec, "MREC"}, {MaxAdKind::Interstitial, "INTER"},
        {MaxAdKind::Rewarded, "REWARDED"}};
    // INTER is also the fallback for a kind missing from the table.
    return engine::NameOf(kFormats, k, "INTER");
  }
  MaxAdInfo Info(MaxAdKind kind, const std::string& id, const std::string& name, const std::string& placement) const {
    return MaxAdInfo{id, KitFormat(kind), "AppLovin", placement, c_.Behaviour(name).revenue};
  }
  MaxCallbacks Callbacks(MaxAdKind kind) const {
    std::lock_guard<std::mutex> l(m_);
    auto it = callbacks_.find(int(kind));
    return it == callbacks_.end() ? MaxCallbacks{} : it->second;
  }
  std::optional<MaxErrorInfo> Outcome(const std::string& name, const AdFormatBehaviour& b) {
    // A load before initialisation has finished is reported through the failure callback, not
    // thrown, and draws no outcome.
    if (!initialized_.load()) return MaxErrorInfo{MaxErrorCode::Unspecified, "The SDK is not initialized."};
    if (name.empty()) return MaxErrorInfo{MaxErrorCode::AdLoadFailed, "Unknown ad unit id."};
    if (Offline(device_)) return MaxErrorInfo{MaxErrorCode::NoNetwork, "No network connection."};
    std::string o = outcomes_.Next(name, b);
    if (o == "noFill") return MaxErrorInfo{MaxErrorCode::NoFill, "No fill."};
    if (o == "error") return MaxErrorInfo{MaxErrorCode::AdLoadFailed, "The ad failed to load."};
    return std::nullopt;
  }
  // Call with m_ held. Testing and setting `paid` in one locked step keeps ShowAdView and a
  // finishing load from both paying for the same ad; the caller raises the event after unlocking.
  bool PayLocked(Unit& u) {
    if (!u.visible || !u.viewLoaded || u.paid) return false;
    u.paid = true;
    return true;
  }
  void PayView(MaxAdKind kind, const std::string& id) {
    MaxCallbacks cb = Callbacks(kind);
    if (cb.OnAdRevenuePaidEvent) cb.OnAdRevenuePaidEvent(id, Info(kind, id, FormatOfUnit(c_, id), ""));
  }
  // A view loads when created and then again every refresh period.
  void LoadView(MaxAdKind kind, const std::string& id) {
    std::string name = FormatOfUnit(c_, id);
    const AdFormatBehaviour& b = c_.Behaviour(name);
    std::optional<MaxErrorInfo> error = Outcome(name, b);
    worker.Schedule(b.loadLatencySeconds, [this, kind, id, name, error, refresh = b.refreshSeconds] {
      bool pay;
      {
        std::lock_guard<std::mutex> l(m_);
        Unit& u = units_[id];
        u.viewLoaded = !error;
        // Each load may pay again; after a failed one PayLocked still refuses because viewLoaded
        // is false.
        u.paid = false;
        pay = PayLocked(u);
      }
      MaxCallbacks cb = Callbacks(kind);
      if (error) {
        if (cb.OnAdLoadFailedEvent) cb.OnAdLoadFailedEvent(id, *error);
      } else if (cb.OnAdLoadedEvent) {
        cb.OnAdLoadedEvent(id, Info(kind, id, name, ""));
      }
      if (pay) PayView(kind, id);
      // Hidden and failed views keep refreshing too, so a view created before initialisation can
      // recover. The period starts after the load ends: with a latency of 1 and a period of 30,
      // results come at 1, 32 and 63 seconds.
      if (refresh > 0) worker.Schedule(refresh, [this, kind, id] { LoadView(kind, id); });
    });
  }

  const AdNetworkConfig& c_;
  const device::Device* device_;
  ScreenCover& cover_;
  OutcomeSource outcomes_;
  mutable std::mutex m_;
  std::string key_;
  std::atomic<bool> initialized_{false};
  std::map<int, MaxCallbacks> callbacks_;
  std::map<std::string, Unit> units_;

 public:
  ServiceWorker worker;  // last: its thread stops before the rest goes
};

// Joins both networks to one ScreenCover, so that the screen state and the viewer's close work the
// same whichever network shows the ad.
class SimulatedAdNetworks final : public AdNetworkProvider {
 public:
  SimulatedAdNetworks(const AdNetworksConfig& c, const device::Device* d)
      : admob_(c.admob, d, cover_), max_(c.max, d, cover_) {}
  MobileAds& admob() override { return admob_; }
  MaxAds& max() override { return max_; }
  void SetScreenCoverListener(std::function<void(bool)> listener) override { cover_.Set(std::move(listener)); }
  std::vector<ServiceWorker*> workers() override { return {&admob_.worker, &max_.worker}; }

  AdScreens screens() const override {
    AdScreens out;
    // An ad whose close was accepted disappears from this state at once, even if the worker has
    // not yet raised its close events.
    if (auto s = cover_.Current(); s && !s->closing.load()) {
      out.fullScreen = true;
      FullScreenAdOnScreen& a = out.ad;
      a.network = s->network;
      a.format = s->format;
      a.placement = s->placement;
      a.adUnitId = s->unit;
      a.rewarded = s->rewarded;
      a.rewardEarned = s->earned.load();
      a.secondsLeft = s->SecondsLeft();
      a.closable = a.secondsLeft <= 0;
    }
    admob_.AddBanners(out.banners);
    max_.AddBanners(out.banners);
    return out;
  }

  bool CloseFullScreenAd() override {
    std::shared_ptr<Showing> s = cover_.Current();
    // The order of the tests matters: closing is set only after the countdown has run out, so a
    // press that comes too early changes nothing. Of several presses in time, the first returns
    // true and the others false.
    if (!s || s->SecondsLeft() > 0 || s->closing.exchange(true)) return false;
    ScreenCover& cover = cover_;
    // The close runs on the worker of the network that showed the ad, where its other events are
    // raised.
    s->worker->Schedule(0, [&cover, s] { cover.Finish(s); });
    return true;
  }

 private:
  ScreenCover cover_;  // first: the networks' threads report to it until they stop
  SimMobileAds admob_;
  SimMaxAds max_;
};

}  // namespace

std::unique_ptr<AdNetworkProvider> MakeSimulatedAdNetworks(const AdNetworksConfig& config,
                                                           const device::Device* device) {
  return std::make_unique<SimulatedAdNetworks>(config, device);
}

AdNetworks::AdNetworks(Services& services, const device::Device* device)
    : AdNetworks(services, device, AdNetworksConfig::FromServices(services.config())) {}

AdNetworks::AdNetworks(Services& services, const device::Device* device, AdNetworksConfig config,
                       const AdNetworkProviderFactory& backend)
    : services_(services), config_(std::move(config)) {
  // An empty factory selects the simulated networks; a factory that returns null is rejected
  // below.
  backend_ = backend ? backend(config_, device) : MakeSimulatedAdNetworks(config_, device);
  if (!backend_) throw std::invalid_argument("the ad networks provider made no back-end");
  // Calls to the two kits go through this logging wrapper, while the screen state, the cover
  // listener and the viewer's close go to the back-end directly.
  logged_ = MakeLoggedAdNetworks(*backend_, services.events());
  for (ServiceWorker* w : backend_->workers()) services_.AddWorker(*w);
}

AdNetworks::~AdNetworks() {
  // The workers belong to the back-end, so they are unregistered first; otherwise the services
  // would be left with pointers to destroyed workers.
  for (ServiceWorker* w : backend_->workers()) services_.RemoveWorker(*w);
  // Done explicitly so that the network threads stop while the other members, such as the
  // configuration they read, still exist.
  backend_.reset();
}

MobileAds& AdNetworks::admob() { return logged_->admob(); }
MaxAds& AdNetworks::max() { return logged_->max(); }
void AdNetworks::SetScreenCoverListener(std::function<void(bool)> listener) {
  backend_->SetScreenCoverListener(std::move(listener));
}
AdScreens AdNetworks::screens() const { return backend_->screens(); }
bool AdNetworks::CloseFullScreenAd() { return backend_->CloseFullScreenAd(); }

void PauseBehindFullScreenAds(engine::Engine& engine, AdNetworks& ads) {
  ads.SetScreenCoverListener([&engine](bool covered) {
    // The listener runs on a network thread, so the change is pushed to the engine's main thread.
    // The engine is captured by reference and must outlive the listener. There is one listener, so
    // this replaces one set earlier.
    engine.mainThread().Push([&engine, covered] { engine::AppLifecycle::Of(engine).Cover(covered); });
  });
}

engine::Rect ScreenRectOf(const BannerOnScreen& b, float W, float H) {
  // Banner sizes are in units of 1/360 of the shorter screen side: a 1080x1920 screen gives 3
  // pixels per unit. The floor of 0.5 applies when that side is under 180 pixels.
  const float u = std::max(0.5f, std::min(W, H) / 360.0f);
  float bw = b.fullWidth ? W : std::min(W, b.width * u), bh = std::min(H, b.height * u);
  float left, top;  // from the top-left corner
  if (b.custom) {
    // Custom offsets use the same units and are not clamped, so a banner can reach past the screen
    // edge.
    left = b.offsetX * u;
    top = b.offsetY * u;
  } else {
    // Scaling the free space keeps an anchored banner on screen. A 300x250 banner on 1080x1920 is
    // 900x750 pixels, and the anchor 0.5, 0 gives left 90 and top 0.
    left = b.anchorX * (W - bw);
    top = b.anchorY * (H - bh);
  }
  // Flips to a rectangle measured from the bottom edge: in that example y is 1920 - 0 - 750 =
  // 1170, and a banner anchored at the bottom gets 0.
  return {left, H - top - bh, bw, bh};
}

}  // namespace sdk
