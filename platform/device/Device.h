#pragma once
// Facts about the phone the game runs on, and the platform's small services: toasts, the
// native alert dialog, the Wi-Fi settings screen, links, the advertising identifier, the
// low-memory notification, garbage collection and quitting.
//
// The facts come from a device profile: by default read from the host, or from a JSON file
// so a test or the simulator can play, say, a 1 GB phone that goes offline after a minute (a
// phone build fills the profile from its system at start). Reachability may change while the
// game runs: SetReachability (a phone's connectivity callback), or the profile's schedule
// applied by DeviceSystem on the engine's real time. The system's own calls (toast, dialog,
// Wi-Fi settings, links, advertising identifier) go to a DevicePlatform that the game host
// picks; Device keeps what the player was shown, whichever platform showed it, and the
// low-memory handlers that a phone's trim-memory callback (or a test) raises.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/EnumNames.h"

namespace device {

enum class NetworkReachability : int { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
inline constexpr engine::EnumName<NetworkReachability> kNetworkReachabilityNames[] = {
    {NetworkReachability::NotReachable, "NotReachable"},
    {NetworkReachability::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
    {NetworkReachability::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
};
const char* ToString(NetworkReachability r);

// A profile file that cannot be used; `what()` names the file and the field.
class DeviceProfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReachabilityChange {
  double atSeconds = 0;  // real seconds since start
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

struct DeviceProfile {
  int systemMemoryMB = 4096;
  int graphicsMemoryMB = 1024;
  std::string processorType;
  int processorFrequencyMHz = 0;
  int processorCount = 1;
  std::string deviceType = "Handheld";  // Unknown, Handheld, Console or Desktop
  std::string deviceModel;
  std::string deviceUniqueIdentifier;
  bool supportsASTC6x6 = true;
  std::string installerName;  // the installing store's package name; empty when none
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::vector<ReachabilityChange> reachabilitySchedule;
  std::string advertisingId;
  int pingMs = 40;  // round trip of a ping; < 0: no answer
  // Platform calls that fail, to exercise the callers' error paths.
  bool failToast = false;
  bool failDialog = false;
  bool failWifiSettings = false;
  bool failAdvertisingId = false;
  bool failOpenUrl = false;

  // The machine this runs on: memory, processor and identifiers from /proc and /etc.
  static DeviceProfile FromHost();
  // Host facts overridden by the fields of a JSON object. `source` names the file in errors.
  static DeviceProfile FromJson(const std::string& text, const std::string& source);
  static DeviceProfile Load(const std::string& path);
};

struct AlertDialog {
  std::string title;
  std::string message;
  std::string button;
  bool cancellable = true;
  std::function<void()> onButton;
};

// The system calls of the phone: an Android build's activity reached over JNI; on the
// desktop the profile's stand-in. Each throws std::runtime_error when the system refuses.
// Called on the main thread.
class DevicePlatform {
 public:
  virtual ~DevicePlatform() = default;
  virtual std::string AdvertisingId() = 0;
  virtual void ShowToast(const std::string& message) = 0;
  // The player's press comes back through Device::PressDialogButton.
  virtual void ShowAlertDialog(const AlertDialog& dialog) = 0;
  virtual void OpenWifiSettings() = 0;
  virtual void OpenURL(const std::string& url) = 0;
};

// The desktop's stand-in: the window draws the toast and the dialog from Device's record, links
// and the settings screen are only recorded, and each call fails when the profile says so.
class ProfileDevicePlatform final : public DevicePlatform {
 public:
  explicit ProfileDevicePlatform(const DeviceProfile& profile) : profile_(profile) {}
  std::string AdvertisingId() override;
  void ShowToast(const std::string& message) override;
  void ShowAlertDialog(const AlertDialog& dialog) override;
  void OpenWifiSettings() override;
  void OpenURL(const std::string& url) override;

 private:
  const DeviceProfile& profile_;
};

class Device {
 public:
  // `platform`: the system's calls; null picks the profile's stand-in.
  explicit Device(DeviceProfile profile = DeviceProfile::FromHost(), std::unique_ptr<DevicePlatform> platform = nullptr);
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  const DeviceProfile& profile() const { return profile_; }
  int systemMemorySize() const { return profile_.systemMemoryMB; }
  int graphicsMemorySize() const { return profile_.graphicsMemoryMB; }
  const std::string& processorType() const { return profile_.processorType; }
  int processorFrequency() const { return profile_.processorFrequencyMHz; }
  int processorCount() const { return profile_.processorCount; }
  const std::string& deviceType() const { return profile_.deviceType; }
  const std::string& deviceUniqueIdentifier() const { return profile_.deviceUniqueIdentifier; }
  bool SupportsASTC6x6() const { return profile_.supportsASTC6x6; }
  const std::string& installerName() const { return profile_.installerName; }

  // Safe from any thread.
  NetworkReachability internetReachability() const { return reachability_.load(); }
  void SetReachability(NetworkReachability r) { reachability_.store(r); }
  // Applies the profile's schedule up to `realSeconds`.
  void ApplySchedule(double realSeconds);

  // Throws std::runtime_error when the platform call fails; nothing is recorded then.
  std::string advertisingId() const;
  void ShowToast(const std::string& message);
  void ShowAlertDialog(AlertDialog dialog);
  void OpenWifiSettings();
  void OpenURL(const std::string& url);

  // The dialog on screen, if any, and the player's press of its only button.
  bool dialogOpen() const;
  AlertDialog openDialog() const;
  bool PressDialogButton();

  // What the player has seen, for tests and the simulator's log.
  std::vector<std::string> toasts() const;
  // How many toasts were shown so far, and the latest ("" before the first): the window
  // shows each new one for a moment.
  size_t toastCount() const;
  std::string lastToast() const;
  std::vector<std::string> openedUrls() const;
  int wifiSettingsOpened() const;
  int dialogsShown() const;

  int OnLowMemory(std::function<void()> handler);
  void RemoveLowMemoryHandler(int id);
  void RaiseLowMemory();
  void CollectGarbage() { gcCount_.fetch_add(1); }
  int gcCount() const { return gcCount_.load(); }

  // Asks the app to close; the app's owner (window or simulator) stops its loop.
  void Quit() { quit_.store(true); }
  bool quitRequested() const { return quit_.load(); }

 private:
  DeviceProfile profile_;
  std::unique_ptr<DevicePlatform> platform_;
  std::atomic<NetworkReachability> reachability_;
  size_t scheduleNext_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> toasts_, urls_;
  int wifi_ = 0, dialogs_ = 0;
  bool dialogOpen_ = false;
  AlertDialog dialog_;
  std::vector<std::pair<int, std::function<void()>>> lowMemory_;
  int nextHandler_ = 1;
  std::atomic<int> gcCount_{0};
  std::atomic<bool> quit_{false};
};

// Applies the device's reachability schedule at the start of each frame.
class DeviceSystem final : public engine::EngineSystem {
 public:
  DeviceSystem(engine::Engine& e, Device& d) : engine_(e), device_(d) {}
  void OnFrameBegin() override { device_.ApplySchedule(engine_.time().unscaledTime); }

 private:
  engine::Engine& engine_;
  Device& device_;
};

}  // namespace device
