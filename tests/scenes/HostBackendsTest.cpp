// The game host reaches every outside seam through the back-end its options pick: the game
// booted to its menu with relays in front of the simulated services and ad networks, and with
// doubles for the device's system calls and the haptics motor, makes its calls through them,
// and its event log is the one a host with the default back-ends writes, record for record.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "scenes/GameHost.h"
#include "tests/support/ProviderRelays.h"
#include "tests/support/TempDir.h"

namespace {

// Kept outside DeviceDouble because the host owns the double and destroys it. The test can still
// read the calls afterwards, and can switch refuseLinks while the host is running.
struct DeviceCalls {
  std::vector<std::string> calls;
  bool refuseLinks = false;
};

// Writes each call down as its name, followed by its main argument if it has one, so that one list
// shows both what was called and in which order.
class DeviceDouble final : public device::DevicePlatform {
 public:
  explicit DeviceDouble(DeviceCalls& c) : c_(c) {}
  std::string AdvertisingId() override {
    c_.calls.push_back("AdvertisingId");
    return "double-ad-id";
  }
  void ShowToast(const std::string& m) override { c_.calls.push_back("ShowToast " + m); }
  void ShowAlertDialog(const device::AlertDialog& d) override { c_.calls.push_back("ShowAlertDialog " + d.title); }
  void OpenWifiSettings() override { c_.calls.push_back("OpenWifiSettings"); }
  void OpenURL(const std::string& url) override {
    // Recorded before the throw, so a refused link still shows up among the calls.
    c_.calls.push_back("OpenURL " + url);
    if (c_.refuseLinks) throw std::runtime_error("no browser");
  }

 private:
  DeviceCalls& c_;
};

// Like DeviceDouble, it writes to a list owned by the test, which must outlive the host.
class MotorDouble final : public device::HapticsBackend {
 public:
  explicit MotorDouble(std::vector<device::HapticPattern>& played) : played_(played) {}
  void Play(device::HapticPattern p) override { played_.push_back(p); }

 private:
  std::vector<device::HapticPattern>& played_;
};

// 720 frames. Both runs must use the same number, or their event logs could not be compared record
// for record.
constexpr int kFrames = 60 * 12;  // start-up, consent, the ads' start and the main menu

std::vector<std::string> Lines(const sdk::EventLog& log) {
  std::vector<std::string> out;
  for (auto& r : log.All()) out.push_back(r.line);
  return out;
}
// Keeps just the service, operation and arguments of a record, where Lines keeps the whole line.
// This lets the host's log be matched with the relays' trail on the calls alone.
std::vector<std::string> Calls(const sdk::EventLog& log) {
  std::vector<std::string> out;
  for (auto& r : log.All()) out.push_back(r.service + "." + r.op + r.args);
  return out;
}

// The reference run with the default back-ends. It has its own data directory, so its save cannot
// affect the relayed run, and it returns copies of the lines because the host is gone on return.
std::vector<std::string> PlainRun(const std::filesystem::path& dir) {
  scenes::GameHost::Options o;
  o.dataDir = (dir / "plain").string();
  scenes::GameHost host(o, scenes::GameHost::LoadCheckedContent());
  host.engine().log().enabled = false;
  host.Boot();
  for (int i = 0; i < kFrames; ++i) host.engine().RunFrame();
  return Lines(host.services().events());
}

TEST(HostBackends, TheHostUsesTheBackEndsItsOptionsPick) {
  std::filesystem::path dir = testing_support::FreshTestDir("archery-host-backends");
  std::vector<std::string> plain = PlainRun(dir);

  // This log and the two lists below are captured by reference in the factories, so they are
  // declared before the host and outlive it.
  sdk::EventLog seen;  // both relays' trail
  DeviceCalls deviceCalls;
  std::vector<device::HapticPattern> played;
  scenes::GameHost::Options o;
  o.dataDir = (dir / "relayed").string();
  o.backends.services = [&](const sdk::ServicesConfig& c, storage::SettingsStore& prefs) {
    return std::make_unique<testing_support::ServicesRelay>(c, prefs, seen);
  };
  o.backends.adNetworks = [&](const sdk::AdNetworksConfig& c, const device::Device* d) {
    return std::make_unique<testing_support::AdsRelay>(c, d, seen);
  };
  o.backends.device = [&](const device::DeviceProfile&) { return std::make_unique<DeviceDouble>(deviceCalls); };
  o.backends.haptics = [&] { return std::make_unique<MotorDouble>(played); };
  {
    // The inner block destroys the host before the recorded calls are checked and the directory is
    // removed.
    scenes::GameHost host(o, scenes::GameHost::LoadCheckedContent());
    host.engine().log().enabled = false;
    host.Boot();
    for (int i = 0; i < kFrames; ++i) host.engine().RunFrame();
    ASSERT_TRUE(host.engine().IsSceneLoaded(1)) << "the game did not reach its main menu";
    EXPECT_EQ(host.engine().errorCount(), 0) << host.engine().lastError();

    // The first comparison shows that the relays leave the host's log unchanged, the second that
    // its calls passed through them in the same order.
    EXPECT_EQ(Lines(host.services().events()), plain) << "the log differs from the default back-ends' one";
    EXPECT_EQ(Calls(host.services().events()), Calls(seen)) << "a call bypassed the picked back-ends";
    // Two empty logs would also compare equal, so these counts make sure that each service was
    // really used.
    EXPECT_GT(seen.Count("firebase"), 0u);
    EXPECT_GT(seen.Count("consent", "Show"), 0u);
    EXPECT_GT(seen.Count("admob", "Initialize"), 0u);
    EXPECT_GT(seen.Count("max", "InitializeSdk"), 0u);

    host.device().ShowToast("Saved");
    deviceCalls.refuseLinks = true;
    EXPECT_THROW(host.device().OpenURL("https://example.test"), std::runtime_error);
    EXPECT_EQ(host.device().lastToast(), "Saved");
    // The device adds a link to openedUrls only if the system call returns, so the throw above
    // must leave the list empty.
    EXPECT_TRUE(host.device().openedUrls().empty()) << "a link the system refused was recorded as opened";
    auto* haptics = host.engine().Service<device::Haptics>();
    ASSERT_NE(haptics, nullptr);
    haptics->Play(device::HapticPattern::HeavyImpact);
  }
  // The mediation's start-up asks the system for the advertising identifier.
  EXPECT_EQ(deviceCalls.calls,
            (std::vector<std::string>{"AdvertisingId", "ShowToast Saved", "OpenURL https://example.test"}));
  // Exactly one pattern, so the start-up and menu played none of their own.
  EXPECT_EQ(played, (std::vector<device::HapticPattern>{device::HapticPattern::HeavyImpact}));
  std::filesystem::remove_all(dir);
}

}  // namespace
