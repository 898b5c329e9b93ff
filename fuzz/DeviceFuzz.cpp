// The device profile: any text either loads or stops with a DeviceProfileError naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/device/Device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    device::DeviceProfile p = device::DeviceProfile::FromJson(text, "device.json");
    device::Device d(p);
    (void)d.systemMemorySize();
  } catch (const device::DeviceProfileError& e) {
    if (std::string(e.what()).rfind("device.json", 0) != 0) std::abort();
  }
  return 0;
}
