// Once the services are up, an idle frame allocates nothing: the service workers are handed
// the time without a hand-off and the checkers test their switches. This binary counts
// every operator new.

#include <gtest/gtest.h>

#include "services/startup/LoadingScript.h"
#include "tests/services/ServicesWorld.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(ServicesIdleFrame, AllocatesNothingAfterStartUp) {
  services_test::ServicesWorld w;
  w.sdkManager->SetShowInternetDialogue(true);  // the checker watches reachability every frame
  w.root->AddComponent<BrivexMediation::LoadingScript>();
  w.Start();
  w.h.RunSeconds(12);  // start-up, consent form, report: every flow has finished
  ASSERT_TRUE(BrivexMediation::SDKManager::PluginConfigValuesSent);
  long before = testing_support::Allocations();
  w.h.RunFrames(600);
  EXPECT_EQ(testing_support::Allocations() - before, 0);
}

}  // namespace
