// The no-connection dialog and the ping probe.

#include <gtest/gtest.h>

#include <ostream>

#include "core/StoredKeys.h"
#include "services/startup/InternetConnectivity.h"
#include "tests/services/ServicesWorld.h"

using namespace BrivexMediation;

namespace {

// Checks when the offline dialog appears and how a ping probe reports its result. The dialog needs
// three things together: the static start flag, the switch on the SDK manager and an unreachable
// network. Tests set these, let simulated time pass and count dialogs on the simulated device. The
// probe lives on a game object of its own, calls back with its verdict and then disappears.
class Connectivity : public ::testing::Test {
 protected:
  Connectivity() {
    w.h.RunFrames(1);  // the checker starts
    InternetChecker::StartCheckingInternetConnection = true;
  }
  services_test::ServicesWorld w;
};

TEST_F(Connectivity, WithTheSwitchOffTheDialogNeverShows) {
  w.h.device().SetReachability(device::NetworkReachability::NotReachable);
  w.h.RunSeconds(20);
  EXPECT_EQ(w.h.device().dialogsShown(), 0);
}

TEST_F(Connectivity, OfflineWithTheSwitchOnShowsOneDialogUntilOkThenAgainAfterTheWait) {
  w.sdkManager->SetShowInternetDialogue(true);
  w.h.RunSeconds(2);
  EXPECT_EQ(w.h.device().dialogsShown(), 0);  // online
  w.h.device().SetReachability(device::NetworkReachability::NotReachable);
  w.h.RunFrames(1);
  EXPECT_EQ(w.h.device().dialogsShown(), 0);  // the first attempt waits the check time after the start
  w.h.RunSeconds(3.1);
  ASSERT_EQ(w.h.device().dialogsShown(), 1);
  device::AlertDialog d = w.h.device().openDialog();
  EXPECT_EQ(d.title, "No Internet Connection");
  EXPECT_EQ(d.message, "No Internet Connection, Please Connect To Internet To Proceed");
  EXPECT_EQ(d.button, "OK");
  EXPECT_FALSE(d.cancellable);
  EXPECT_TRUE(w.h.engine().isPaused());
  // The checker keeps running while the engine is paused, so these 20 s would reveal a second
  // dialog if the open one did not block it.
  w.h.RunSeconds(20);
  EXPECT_EQ(w.h.device().dialogsShown(), 1);  // already open: no second one
  ASSERT_TRUE(w.h.device().PressDialogButton());
  w.h.RunFrames(1);
  EXPECT_EQ(w.h.device().wifiSettingsOpened(), 1);
  EXPECT_FALSE(w.checker->DialogueIsOpened);
  EXPECT_FALSE(w.h.engine().isPaused());
  // The wait counts from the press of OK. One second before its end there is still one dialog; the
  // next 1.1 s pass the end by 0.1 s and bring the second.
  w.h.RunSeconds(w.checker->TimeCheckAterTime - 1);
  EXPECT_EQ(w.h.device().dialogsShown(), 1);
  w.h.RunSeconds(1.1);
  EXPECT_EQ(w.h.device().dialogsShown(), 2);  // still offline when the player came back
}

TEST_F(Connectivity, TheWaitBetweenDialogsComesFromTheServicesFile) {
  EXPECT_EQ(w.checker->TimeCheckAterTime, float(sdk::ServicesConfig{}.internetCheckAfterSeconds));
}

TEST_F(Connectivity, NothingHappensBeforeStartUpHasFinished) {
  // The switch is on and the network is gone, so this flag alone holds the dialog back.
  InternetChecker::StartCheckingInternetConnection = false;
  w.sdkManager->SetShowInternetDialogue(true);
  w.h.device().SetReachability(device::NetworkReachability::NotReachable);
  w.h.RunSeconds(10);
  EXPECT_EQ(w.h.device().dialogsShown(), 0);
}

struct ProbeCase {
  int pingMs;  // < 0: no answer
  bool online;
  bool result;
  double minSeconds, maxSeconds;  // when the answer comes
  friend std::ostream& operator<<(std::ostream& o, const ProbeCase& c) {
    return o << c.pingMs << " ms " << (c.online ? "online" : "offline");
  }
};

class PingProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(PingProbe, AnswersOnceAndRemovesItself) {
  device::DeviceProfile p;
  p.pingMs = GetParam().pingMs;
  p.reachability = GetParam().online ? device::NetworkReachability::ReachableViaLocalAreaNetwork
                                     : device::NetworkReachability::NotReachable;
  services_test::ServicesWorld w({}, p);
  int calls = 0;
  // Starts as the opposite of the expected result, so the comparison cannot pass without the
  // callback. In the same way, -1 for the time fails the lower limit.
  bool result = !GetParam().result;
  double at = -1;
  w.sdkManager->CheckInternetPing("PingProbe", [&](bool ok) {
    ++calls;
    result = ok;
    at = w.h.time().unscaledTime;
  });
  ASSERT_NE(w.h.engine().Find("PingProbe"), nullptr);
  // A time-out of 1 needs 60 steps of 1/60, and 60 * 0.05 s = 3 s. Six seconds leave room for that
  // and for an unwanted second call.
  w.h.RunSeconds(6);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(result, GetParam().result);
  EXPECT_GE(at, GetParam().minSeconds);
  EXPECT_LE(at, GetParam().maxSeconds);
  EXPECT_EQ(w.h.engine().Find("PingProbe"), nullptr);
}

// One frame of 1/60 s is counted per 0.05 s step: a time-out of 1 takes about 3 s.
INSTANTIATE_TEST_SUITE_P(Cases, PingProbe,
                         ::testing::Values(ProbeCase{40, true, true, 0.03, 0.2}, ProbeCase{200, true, false, 0.19, 0.4},
                                           ProbeCase{-1, true, false, 2.9, 3.4},
                                           ProbeCase{40, false, false, 2.9, 3.4}));

TEST(PingProbe, ASecondCheckWhileBusyOnlyTakesTheNewLimits) {
  services_test::ServicesWorld w;
  engine::GameObject& go = w.h.engine().CreateGameObject("Probe");
  auto& probe = go.AddComponent<InternetConnectivity>();
  int first = 0, second = 0;
  probe.CheckInternetConnection(1, 120, [&](bool) { ++first; });
  // The running check goes on with the new time-out and ping limit, but this callback is dropped:
  // it is not called later either. A caller that waits for it would wait in vain.
  probe.CheckInternetConnection(2, 10, [&](bool) { ++second; });
  EXPECT_EQ(probe.timeOut, 2);
  EXPECT_EQ(probe.ping, 10);
  w.h.RunSeconds(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

}  // namespace
