// Device profiles and the platform's small services.

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "tests/support/Harness.h"

using namespace device;

namespace {

// Feeds JSON text to DeviceProfile::FromJson, then drives a Device built from such a profile or
// from defaults. Parsing is checked both ways: fields named in the text replace the host's values,
// and broken text throws an error that leads back to its cause. Dialogs, failing calls and
// low-memory handlers are exercised on a bare Device. The schedule test instead puts a
// DeviceSystem into a Harness engine, so that simulated frames move the reachability.
TEST(Device, ProfileOverridesHostFactsFieldByField) {
  DeviceProfile p = DeviceProfile::FromJson(
      R"({"systemMemoryMB": 1024, "deviceType": "Handheld", "supportsASTC6x6": true,
          "reachability": "ReachableViaCarrierDataNetwork", "installerName": "com.android.vending"})",
      "phone.json");
  EXPECT_EQ(p.systemMemoryMB, 1024);
  EXPECT_EQ(p.deviceType, "Handheld");
  EXPECT_EQ(p.reachability, NetworkReachability::ReachableViaCarrierDataNetwork);
  EXPECT_EQ(p.processorCount, DeviceProfile::FromHost().processorCount) << "unnamed fields come from the host";
}

// One broken input. The text in field must appear in the error message; for the first two rows it
// is a phrase about the whole document, since no single field is at fault.
struct BadProfile {
  const char* name;
  const char* json;
  const char* field;
};
class BadProfiles : public ::testing::TestWithParam<BadProfile> {};

TEST_P(BadProfiles, ErrorNamesTheFileAndTheField) {
  try {
    DeviceProfile::FromJson(GetParam().json, "phones/low-end.json");
    // Reached only when FromJson returns. An exception of another type is not caught here, and
    // gtest reports it as a failure of the row.
    FAIL() << "accepted a broken profile";
  } catch (const DeviceProfileError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("phones/low-end.json"), std::string::npos) << what;
    EXPECT_NE(what.find(GetParam().field), std::string::npos) << what;
  }
}

// The last row steps back from 5 to 2 seconds, so the error must point at index 1, the later
// entry.
INSTANTIATE_TEST_SUITE_P(
    Device, BadProfiles,
    ::testing::Values(BadProfile{"NotJson", "{memory: 1}", "not valid JSON"},
                      BadProfile{"NotAnObject", "[1, 2]", "JSON object"},
                      BadProfile{"WrongType", R"({"systemMemoryMB": "1GB"})", "systemMemoryMB"},
                      BadProfile{"Negative", R"({"graphicsMemoryMB": -5})", "graphicsMemoryMB"},
                      BadProfile{"UnknownField", R"({"systemMemory": 1024})", "systemMemory"},
                      BadProfile{"BadReachability", R"({"reachability": "Wifi"})", "reachability"},
                      BadProfile{"BadDeviceType", R"({"deviceType": "Phone"})", "deviceType"},
                      BadProfile{"ScheduleOutOfOrder",
                                 R"({"reachabilitySchedule": [{"atSeconds": 5, "reachability": "NotReachable"},
                                                               {"atSeconds": 2, "reachability": "NotReachable"}]})",
                                 "reachabilitySchedule[1].atSeconds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Device, OneGigabytePhoneGoesOfflineOnSchedule) {
  testing_support::Harness h;
  DeviceProfile p = DeviceProfile::FromJson(
      R"({"systemMemoryMB": 1024, "reachabilitySchedule": [
            {"atSeconds": 2, "reachability": "NotReachable"},
            {"atSeconds": 4, "reachability": "ReachableViaLocalAreaNetwork"}]})",
      "test");
  Device phone(p);
  h.engine().AddSystem<DeviceSystem>(h.engine(), phone);
  EXPECT_EQ(phone.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  // Ends just past the entry at 2 seconds; the second run ends near 4.1, just past the entry at 4.
  h.RunSeconds(2.05);
  EXPECT_EQ(phone.internetReachability(), NetworkReachability::NotReachable);
  h.RunSeconds(2.05);
  EXPECT_EQ(phone.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(Device, DialogButtonRunsItsCallbackOnceAndFailingCallsThrow) {
  Device d;
  int pressed = 0;
  d.ShowAlertDialog({"No Internet Connection", "Please connect", "OK", false, [&] { ++pressed; }});
  EXPECT_TRUE(d.dialogOpen());
  EXPECT_EQ(d.openDialog().title, "No Internet Connection");
  EXPECT_TRUE(d.PressDialogButton());
  // The first press uses the dialog up, so the second returns false and pressed stays at 1.
  EXPECT_FALSE(d.PressDialogButton());
  EXPECT_EQ(pressed, 1);

  DeviceProfile broken;
  // Each flag makes one service throw, and a toast that failed must not be recorded either.
  broken.failToast = broken.failDialog = broken.failWifiSettings = broken.failAdvertisingId = true;
  Device b(broken);
  EXPECT_THROW(b.ShowToast("hi"), std::runtime_error);
  EXPECT_THROW(b.ShowAlertDialog({}), std::runtime_error);
  EXPECT_THROW(b.OpenWifiSettings(), std::runtime_error);
  EXPECT_THROW(b.advertisingId(), std::runtime_error);
  EXPECT_TRUE(b.toasts().empty());
}

TEST(Device, LowMemoryReachesEveryHandlerUntilRemoved) {
  Device d;
  int a = 0, b = 0;
  int ida = d.OnLowMemory([&] { ++a; });
  d.OnLowMemory([&] { ++b; });
  d.RaiseLowMemory();
  d.RemoveLowMemoryHandler(ida);
  d.RaiseLowMemory();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

}  // namespace
