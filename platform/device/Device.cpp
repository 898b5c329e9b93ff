/*
 * Gathers facts about the device from the Linux host, lets a JSON object override single fields,
 * and gives the game one place to make system calls and look up what was shown. A call such as
 * ShowToast goes to the platform first and is recorded only if that did not throw. The records,
 * the open dialog and the low-memory handlers share one mutex, which is not held while the
 * platform or a callback runs, so these may call back into Device. Reachability is kept apart in
 * an atomic that the schedule or a direct call sets.
 */
#include "platform/device/Device.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/json/FieldReader.h"
#include "platform/json/JsonInput.h"

namespace device {

using nlohmann::json;

const char* ToString(NetworkReachability r) { return engine::NameOf(kNetworkReachabilityNames, r, "?"); }

namespace {
bool ParseReachability(const std::string& s, NetworkReachability& out) {
  return engine::ParseName(kNetworkReachabilityNames, s, out);
}

// A file that cannot be opened gives an empty string, which FromHost tests for.
std::string ReadFirstLine(const char* path) {
  std::ifstream f(path);
  std::string line;
  std::getline(f, line);
  return line;
}

// Returns the value from the first matching line, so with several processors listed the first one
// speaks for all. "cpu MHz : 2400.000" gives "2400.000", and a field that is not there gives an
// empty string.
std::string CpuInfoField(const std::string& field) {
  std::ifstream f("/proc/cpuinfo");
  std::string line;
  while (std::getline(f, line)) {
    // This matches a prefix, so the name must be long enough to be distinct: "model" alone would
    // also match "model name".
    if (line.rfind(field, 0) == 0) {
      auto colon = line.find(':');
      if (colon != std::string::npos) {
        std::string v = line.substr(colon + 1);
        v.erase(0, v.find_first_not_of(' '));
        return v;
      }
    }
  }
  return {};
}

using jsonin::FieldReader;

NetworkReachability Reachability(const FieldReader& v, NetworkReachability fallback) {
  NetworkReachability r = fallback;
  // The type is tested first because get<std::string>() throws the JSON library's own error on
  // anything but a string, in place of the message below.
  if (!v.value().is_string() || !ParseReachability(v.value().get<std::string>(), r))
    v.Fail("must be NotReachable, ReachableViaCarrierDataNetwork or ReachableViaLocalAreaNetwork");
  return r;
}

// The fields a profile names replace the host's values.
void ReadProfile(const FieldReader& r, DeviceProfile& p) {
  // These are the same keys as the reads below; keep the two in step when adding a field.
  r.Object({"systemMemoryMB", "graphicsMemoryMB", "processorType", "processorFrequencyMHz", "processorCount",
            "deviceType", "deviceModel", "deviceUniqueIdentifier", "supportsASTC6x6", "installerName",
            "reachability", "reachabilitySchedule", "advertisingId", "pingMs", "failToast", "failDialog",
            "failWifiSettings", "failAdvertisingId", "failOpenUrl"});
  // Each read passes the present value as its default, which is how the host's fact stays when the
  // profile leaves the field out.
  p.systemMemoryMB = r.Int("systemMemoryMB", p.systemMemoryMB, 0, 1 << 24);
  p.graphicsMemoryMB = r.Int("graphicsMemoryMB", p.graphicsMemoryMB, 0, 1 << 24);
  p.processorType = r.String("processorType", p.processorType);
  p.processorFrequencyMHz = r.Int("processorFrequencyMHz", p.processorFrequencyMHz, 0, 100000);
  p.processorCount = r.Int("processorCount", p.processorCount, 1, 1024);
  p.deviceType = r.OneOf("deviceType", p.deviceType, {"Unknown", "Handheld", "Console", "Desktop"});
  p.deviceModel = r.String("deviceModel", p.deviceModel);
  p.deviceUniqueIdentifier = r.String("deviceUniqueIdentifier", p.deviceUniqueIdentifier);
  p.supportsASTC6x6 = r.Bool("supportsASTC6x6", p.supportsASTC6x6);
  p.installerName = r.String("installerName", p.installerName);
  if (r.Has("reachability")) p.reachability = Reachability(r.At("reachability"), p.reachability);
  if (r.Has("reachabilitySchedule")) {
    // A schedule in the profile replaces the earlier one as a whole; entries are not merged.
    p.reachabilitySchedule.clear();
    r.Each("reachabilitySchedule", [&](const FieldReader& e) {
      e.Object({"atSeconds", "reachability"});
      // The reachability here is only a placeholder until the entry's own value is read; both
      // fields of an entry are required.
      ReachabilityChange c{e.Number("atSeconds", 0, 0, 1e12, jsonin::Need::Required), NetworkReachability{}};
      if (!e.Has("reachability")) e.Fail("reachability", "is required");
      c.reachability = Reachability(e.At("reachability"), c.reachability);
      // ApplySchedule stops at the first entry that is still in the future, so an entry out of
      // order would be held up by a later one in front of it. Equal times are allowed, and the
      // last of them wins.
      if (!p.reachabilitySchedule.empty() && c.atSeconds < p.reachabilitySchedule.back().atSeconds)
        e.Fail("atSeconds", "must not be earlier than the change before it");
      p.reachabilitySchedule.push_back(c);
    });
  }
  p.advertisingId = r.String("advertisingId", p.advertisingId);
  p.pingMs = r.Int("pingMs", p.pingMs, -1, 600000);
  p.failToast = r.Bool("failToast", p.failToast);
  p.failDialog = r.Bool("failDialog", p.failDialog);
  p.failWifiSettings = r.Bool("failWifiSettings", p.failWifiSettings);
  p.failAdvertisingId = r.Bool("failAdvertisingId", p.failAdvertisingId);
  p.failOpenUrl = r.Bool("failOpenUrl", p.failOpenUrl);
}
}  // namespace

// What the host is not asked for, such as graphics memory, reachability and ping, keeps the
// defaults of the struct. Without a readable /proc/meminfo the memory size keeps its default too.
DeviceProfile DeviceProfile::FromHost() {
  DeviceProfile p;
  std::ifstream mem("/proc/meminfo");
  std::string key;
  long kb = 0;
  // Each pass reads a name and a number. "MemTotal: 16384256 kB" gives 16384256 / 1024 = 16000 MB,
  // the fraction being dropped.
  while (mem >> key >> kb) {
    if (key == "MemTotal:") {
      p.systemMemoryMB = int(kb / 1024);
      break;
    }
    // Skips the unit at the end of the line, which would otherwise be read as the next name.
    mem.ignore(256, '\n');
  }
  p.processorType = CpuInfoField("model name");
  try {
    // std::stod throws when the field is missing and the string is empty; the frequency is then 0,
    // for unknown.
    p.processorFrequencyMHz = int(std::stod(CpuInfoField("cpu MHz")));
  } catch (...) {
    p.processorFrequencyMHz = 0;
  }
  // hardware_concurrency may return 0 when the count is not known, while the profile promises at
  // least one processor.
  p.processorCount = std::max(1, int(std::thread::hardware_concurrency()));
  p.deviceType = "Desktop";
  p.deviceModel = "Linux host";
  p.deviceUniqueIdentifier = ReadFirstLine("/etc/machine-id");
  if (p.deviceUniqueIdentifier.empty()) p.deviceUniqueIdentifier = "0000000000000000";
  p.supportsASTC6x6 = false;
  // A stable advertising id derived from the machine id, shaped as the platform's are.
  std::string id = p.deviceUniqueIdentifier + "00000000000000000000000000000000";
  p.advertisingId = id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" + id.substr(16, 4) + "-" +
                    id.substr(20, 12);
  return p;
}

// Parse errors, a top level that is not an object and bad fields all leave as DeviceProfileError,
// so callers have one type to catch. The advertising id is derived from the host before the
// overrides are read, so a profile that changes deviceUniqueIdentifier must name advertisingId too
// if the two should agree.
DeviceProfile DeviceProfile::FromJson(const std::string& text, const std::string& source) {
  json j;
  jsonin::Problem problem;
  if (!jsonin::Parse(text, jsonin::kSettingsLimits, j, problem)) throw DeviceProfileError(problem.ToString(source));
  if (!j.is_object()) throw DeviceProfileError(source + ": the profile must be a JSON object");
  DeviceProfile p = FromHost();
  jsonin::Problems problems(source, jsonin::Mode::StopAtFirst);
  try {
    ReadProfile(jsonin::FieldReader(j, problems), p);
  } catch (const jsonin::Error& e) {
    throw DeviceProfileError(e.what());
  }
  return p;
}

// The path doubles as the source name, so errors found in the content also say which file they
// came from.
DeviceProfile DeviceProfile::Load(const std::string& path) {
  std::string text, problem;
  jsonin::FileRead read = jsonin::ReadFile(path, jsonin::kSettingsLimits.maxBytes, text, problem);
  if (read == jsonin::FileRead::CannotOpen) throw DeviceProfileError(path + ": cannot open the device profile");
  if (read != jsonin::FileRead::Ok) throw DeviceProfileError(path + ": " + problem);
  return FromJson(text, path);
}

std::string ProfileDevicePlatform::AdvertisingId() {
  if (profile_.failAdvertisingId) throw std::runtime_error("advertising id service is unavailable");
  return profile_.advertisingId;
}

void ProfileDevicePlatform::ShowToast(const std::string&) {
  if (profile_.failToast) throw std::runtime_error("toast could not be shown");
}

void ProfileDevicePlatform::ShowAlertDialog(const AlertDialog&) {
  if (profile_.failDialog) throw std::runtime_error("alert dialog could not be shown");
}

void ProfileDevicePlatform::OpenWifiSettings() {
  if (profile_.failWifiSettings) throw std::runtime_error("no activity handles android.settings.WIFI_SETTINGS");
}

void ProfileDevicePlatform::OpenURL(const std::string& url) {
  if (profile_.failOpenUrl) throw std::runtime_error("no application can open " + url);
}

Device::Device(DeviceProfile profile, std::unique_ptr<DevicePlatform> platform)
    : profile_(std::move(profile)),
      platform_(platform ? std::move(platform) : std::make_unique<ProfileDevicePlatform>(profile_)),
      reachability_(profile_.reachability) {}

// scheduleNext_ remembers how far the schedule has been played, so each change is applied once and
// a later SetReachability holds until the next entry is due. With changes at 10 and 60 s, a call
// at 5 does nothing, and one at 75 applies both in order and ends on the second.
void Device::ApplySchedule(double realSeconds) {
  auto& s = profile_.reachabilitySchedule;
  while (scheduleNext_ < s.size() && s[scheduleNext_].atSeconds <= realSeconds) {
    SetReachability(s[scheduleNext_].reachability);
    ++scheduleNext_;
  }
}

std::string Device::advertisingId() const { return platform_->AdvertisingId(); }

void Device::ShowToast(const std::string& message) {
  platform_->ShowToast(message);
  std::lock_guard<std::mutex> l(mutex_);
  toasts_.push_back(message);
}

// A dialog shown while another is open takes its place, and the earlier one's onButton is dropped
// without being run. The platform sees the dialog before it is moved into the record, as the move
// may empty it.
void Device::ShowAlertDialog(AlertDialog dialog) {
  platform_->ShowAlertDialog(dialog);
  std::lock_guard<std::mutex> l(mutex_);
  dialog_ = std::move(dialog);
  dialogOpen_ = true;
  ++dialogs_;
}

bool Device::dialogOpen() const {
  std::lock_guard<std::mutex> l(mutex_);
  return dialogOpen_;
}

AlertDialog Device::openDialog() const {
  std::lock_guard<std::mutex> l(mutex_);
  // The flag decides, not the text: dialog_ still holds the old title and message after the button
  // is pressed.
  return dialogOpen_ ? dialog_ : AlertDialog{};
}

// Returns false when no dialog is open, so a second press has no effect. The dialog is marked
// closed before its callback runs, which lets the callback show a new one that stays open.
bool Device::PressDialogButton() {
  std::function<void()> cb;
  {
    std::lock_guard<std::mutex> l(mutex_);
    if (!dialogOpen_) return false;
    dialogOpen_ = false;
    cb = std::move(dialog_.onButton);
  }
  // Runs outside the lock: a callback that shows a toast or dialog locks the same mutex, which
  // cannot be locked twice by one thread.
  if (cb) cb();
  return true;
}

void Device::OpenWifiSettings() {
  platform_->OpenWifiSettings();
  std::lock_guard<std::mutex> l(mutex_);
  ++wifi_;
}

void Device::OpenURL(const std::string& url) {
  platform_->OpenURL(url);
  std::lock_guard<std::mutex> l(mutex_);
  urls_.push_back(url);
}

// Returns a copy, so the caller can go through it without the lock while more toasts arrive.
std::vector<std::string> Device::toasts() const {
  std::lock_guard<std::mutex> l(mutex_);
  return toasts_;
}
// This and lastToast lock separately, so a toast may arrive between the two calls.
size_t Device::toastCount() const {
  std::lock_guard<std::mutex> l(mutex_);
  return toasts_.size();
}
std::string Device::lastToast() const {
  std::lock_guard<std::mutex> l(mutex_);
  return toasts_.empty() ? std::string() : toasts_.back();
}
std::vector<std::string> Device::openedUrls() const {
  std::lock_guard<std::mutex> l(mutex_);
  return urls_;
}
int Device::wifiSettingsOpened() const {
  std::lock_guard<std::mutex> l(mutex_);
  return wifi_;
}
int Device::dialogsShown() const {
  std::lock_guard<std::mutex> l(mutex_);
  return dialogs_;
}

// Ids start at 1 and count up, and a removed handler's id is not handed out again. Handlers run in
// the order they were added.
int Device::OnLowMemory(std::function<void()> handler) {
  std::lock_guard<std::mutex> l(mutex_);
  lowMemory_.emplace_back(nextHandler_, std::move(handler));
  return nextHandler_++;
}

// An id that is unknown or already removed changes nothing.
void Device::RemoveLowMemoryHandler(int id) {
  std::lock_guard<std::mutex> l(mutex_);
  std::erase_if(lowMemory_, [id](auto& p) { return p.first == id; });
}

// Works on a copy of the list, so handlers may add or remove handlers. Such changes count from the
// next call: one removed during this round still runs, and one added does not. An exception from a
// handler leaves the rest uncalled.
void Device::RaiseLowMemory() {
  std::vector<std::function<void()>> handlers;
  {
    std::lock_guard<std::mutex> l(mutex_);
    for (auto& [id, h] : lowMemory_) handlers.push_back(h);
  }
  for (auto& h : handlers) h();
}

}  // namespace device
