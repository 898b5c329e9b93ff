#include "platform/device/Device.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/json/JsonInput.h"

namespace device {

using nlohmann::json;

const char* ToString(NetworkReachability r) { return engine::NameOf(kNetworkReachabilityNames, r, "?"); }

namespace {
bool ParseReachability(const std::string& s, NetworkReachability& out) {
  return engine::ParseName(kNetworkReachabilityNames, s, out);
}

std::string ReadFirstLine(const char* path) {
  std::ifstream f(path);
  std::string line;
  std::getline(f, line);
  return line;
}

std::string CpuInfoField(const std::string& field) {
  std::ifstream f("/proc/cpuinfo");
  std::string line;
  while (std::getline(f, line)) {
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
}  // namespace

DeviceProfile DeviceProfile::FromHost() {
  DeviceProfile p;
  std::ifstream mem("/proc/meminfo");
  std::string key;
  long kb = 0;
  while (mem >> key >> kb) {
    if (key == "MemTotal:") {
      p.systemMemoryMB = int(kb / 1024);
      break;
    }
    mem.ignore(256, '\n');
  }
  p.processorType = CpuInfoField("model name");
  try {
    p.processorFrequencyMHz = int(std::stod(CpuInfoField("cpu MHz")));
  } catch (...) {
    p.processorFrequencyMHz = 0;
  }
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

DeviceProfile DeviceProfile::FromJson(const std::string& text, const std::string& source) {
  json j;
  jsonin::Problem problem;
  if (!jsonin::Parse(text, jsonin::kSettingsLimits, j, problem)) throw DeviceProfileError(problem.ToString(source));
  if (!j.is_object()) throw DeviceProfileError(source + ": the profile must be a JSON object");
  DeviceProfile p = FromHost();
  auto fail = [&](const std::string& field, const std::string& why) {
    throw DeviceProfileError(source + ": field '" + field + "' " + why);
  };
  auto getInt = [&](const json& v, const std::string& field, int lo, int hi) {
    long long n = 0;
    jsonin::Fit fit = jsonin::Whole(v, lo, hi, n);
    if (fit == jsonin::Fit::NotANumber) fail(field, "must be an integer");
    if (fit == jsonin::Fit::NotWhole) fail(field, "must be an integer, not " + jsonin::Shown(v));
    if (fit == jsonin::Fit::OutOfRange)
      fail(field, "is out of range (" + std::to_string(lo) + ".." + std::to_string(hi) + "): " + jsonin::Shown(v));
    return int(n);
  };
  auto getString = [&](const json& v, const std::string& field) {
    if (!v.is_string()) fail(field, "must be a string");
    return v.get<std::string>();
  };
  auto getBool = [&](const json& v, const std::string& field) {
    if (!v.is_boolean()) fail(field, "must be true or false");
    return v.get<bool>();
  };
  auto getReach = [&](const json& v, const std::string& field) {
    NetworkReachability r{};
    if (!v.is_string() || !ParseReachability(v.get<std::string>(), r))
      fail(field, "must be NotReachable, ReachableViaCarrierDataNetwork or ReachableViaLocalAreaNetwork");
    return r;
  };
  for (auto& [k, v] : j.items()) {
    if (k == "systemMemoryMB") p.systemMemoryMB = getInt(v, k, 0, 1 << 24);
    else if (k == "graphicsMemoryMB") p.graphicsMemoryMB = getInt(v, k, 0, 1 << 24);
    else if (k == "processorType") p.processorType = getString(v, k);
    else if (k == "processorFrequencyMHz") p.processorFrequencyMHz = getInt(v, k, 0, 100000);
    else if (k == "processorCount") p.processorCount = getInt(v, k, 1, 1024);
    else if (k == "deviceType") {
      p.deviceType = getString(v, k);
      if (p.deviceType != "Unknown" && p.deviceType != "Handheld" && p.deviceType != "Console" &&
          p.deviceType != "Desktop")
        fail(k, "must be Unknown, Handheld, Console or Desktop");
    } else if (k == "deviceModel") p.deviceModel = getString(v, k);
    else if (k == "deviceUniqueIdentifier") p.deviceUniqueIdentifier = getString(v, k);
    else if (k == "supportsASTC6x6") p.supportsASTC6x6 = getBool(v, k);
    else if (k == "installerName") p.installerName = getString(v, k);
    else if (k == "reachability") p.reachability = getReach(v, k);
    else if (k == "reachabilitySchedule") {
      if (!v.is_array()) fail(k, "must be an array of {\"atSeconds\", \"reachability\"}");
      p.reachabilitySchedule.clear();
      for (size_t i = 0; i < v.size(); ++i) {
        std::string f = k + "[" + std::to_string(i) + "]";
        const json& e = v[i];
        if (!e.is_object() || !e.contains("atSeconds") || !e.contains("reachability") || e.size() != 2)
          fail(f, "must be an object with exactly \"atSeconds\" and \"reachability\"");
        double at = 0;
        if (jsonin::Real(e["atSeconds"], 0, 1e12, at) != jsonin::Fit::Ok)
          fail(f + ".atSeconds", "must be a number of seconds >= 0");
        ReachabilityChange c{at, getReach(e["reachability"], f + ".reachability")};
        if (!p.reachabilitySchedule.empty() && c.atSeconds < p.reachabilitySchedule.back().atSeconds)
          fail(f + ".atSeconds", "must not be earlier than the change before it");
        p.reachabilitySchedule.push_back(c);
      }
    } else if (k == "advertisingId") p.advertisingId = getString(v, k);
    else if (k == "pingMs") p.pingMs = getInt(v, k, -1, 600000);
    else if (k == "failToast") p.failToast = getBool(v, k);
    else if (k == "failDialog") p.failDialog = getBool(v, k);
    else if (k == "failWifiSettings") p.failWifiSettings = getBool(v, k);
    else if (k == "failAdvertisingId") p.failAdvertisingId = getBool(v, k);
    else if (k == "failOpenUrl") p.failOpenUrl = getBool(v, k);
    else fail(k, "is not a device profile field");
  }
  return p;
}

DeviceProfile DeviceProfile::Load(const std::string& path) {
  std::string text, problem;
  jsonin::FileRead read = jsonin::ReadFile(path, jsonin::kSettingsLimits.maxBytes, text, problem);
  if (read == jsonin::FileRead::CannotOpen) throw DeviceProfileError(path + ": cannot open the device profile");
  if (read != jsonin::FileRead::Ok) throw DeviceProfileError(path + ": " + problem);
  return FromJson(text, path);
}

Device::Device(DeviceProfile profile) : profile_(std::move(profile)), reachability_(profile_.reachability) {}

void Device::ApplySchedule(double realSeconds) {
  auto& s = profile_.reachabilitySchedule;
  while (scheduleNext_ < s.size() && s[scheduleNext_].atSeconds <= realSeconds) {
    SetReachability(s[scheduleNext_].reachability);
    ++scheduleNext_;
  }
}

std::string Device::advertisingId() const {
  if (profile_.failAdvertisingId) throw std::runtime_error("advertising id service is unavailable");
  return profile_.advertisingId;
}

void Device::ShowToast(const std::string& message) {
  if (profile_.failToast) throw std::runtime_error("toast could not be shown");
  std::lock_guard<std::mutex> l(mutex_);
  toasts_.push_back(message);
}

void Device::ShowAlertDialog(AlertDialog dialog) {
  if (profile_.failDialog) throw std::runtime_error("alert dialog could not be shown");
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
  return dialogOpen_ ? dialog_ : AlertDialog{};
}

bool Device::PressDialogButton() {
  std::function<void()> cb;
  {
    std::lock_guard<std::mutex> l(mutex_);
    if (!dialogOpen_) return false;
    dialogOpen_ = false;
    cb = std::move(dialog_.onButton);
  }
  if (cb) cb();
  return true;
}

void Device::OpenWifiSettings() {
  if (profile_.failWifiSettings) throw std::runtime_error("no activity handles android.settings.WIFI_SETTINGS");
  std::lock_guard<std::mutex> l(mutex_);
  ++wifi_;
}

void Device::OpenURL(const std::string& url) {
  if (profile_.failOpenUrl) throw std::runtime_error("no application can open " + url);
  std::lock_guard<std::mutex> l(mutex_);
  urls_.push_back(url);
}

std::vector<std::string> Device::toasts() const {
  std::lock_guard<std::mutex> l(mutex_);
  return toasts_;
}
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

int Device::OnLowMemory(std::function<void()> handler) {
  std::lock_guard<std::mutex> l(mutex_);
  lowMemory_.emplace_back(nextHandler_, std::move(handler));
  return nextHandler_++;
}

void Device::RemoveLowMemoryHandler(int id) {
  std::lock_guard<std::mutex> l(mutex_);
  std::erase_if(lowMemory_, [id](auto& p) { return p.first == id; });
}

void Device::RaiseLowMemory() {
  std::vector<std::function<void()>> handlers;
  {
    std::lock_guard<std::mutex> l(mutex_);
    for (auto& [id, h] : lowMemory_) handlers.push_back(h);
  }
  for (auto& h : handlers) h();
}

}  // namespace device
