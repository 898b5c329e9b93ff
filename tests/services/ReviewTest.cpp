// The review prompt: at most one attempt per installation, the store page as the fallback.

#include <gtest/gtest.h>

#include <ostream>

#include "core/StoredKeys.h"
#include "services/startup/RateUsAPIScript.h"
#include "tests/services/ServicesWorld.h"

using namespace BrivexMediation;

namespace {

// Drives the review component through its request and launch steps with chosen error codes, then
// checks what the player would see. A review is requested when the component starts;
// RequestReview() stores that the attempt was made, launches the flow, opens the store page if
// that fails, and raises OnUserRated after a second. The component must therefore have run for a
// while before RequestReview() is called, and results are read only after more simulated time.
struct ReviewCase {
  const char* request;
  const char* launch;
  bool storePage;
  size_t requests;  // review flows asked for
  size_t launches;
  friend std::ostream& operator<<(std::ostream& o, const ReviewCase& c) { return o << c.request << " " << c.launch; }
};

class ReviewPrompt : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(ReviewPrompt, IsAttemptedOnceAndAlwaysRaisesTheEventASecondLater) {
  sdk::ServicesConfig c;
  c.reviewRequestError = GetParam().request;
  c.reviewLaunchError = GetParam().launch;
  services_test::ServicesWorld w(c);
  engine::GameObject& go = w.h.engine().CreateGameObject("RateUs");
  auto& rate = go.AddComponent<RateUsAPIScript>();
  int rated = 0;
  rate.OnUserRated.Add([&] { ++rated; });
  w.h.RunSeconds(1);  // prepared (or failed to) at start
  rate.RequestReview();
  // No frame has run since the call, so the key is written inside RequestReview() itself. An
  // attempt cut short by closing the game still counts.
  EXPECT_EQ(w.h.prefs().GetInt(StoredKeys::RateUSAPI, 0), 1);  // before anything is shown
  ASSERT_TRUE(w.h.RunUntil([&] { return rated > 0; }, 10));
  bool opened = !w.h.device().openedUrls().empty();
  EXPECT_EQ(opened, GetParam().storePage);
  if (opened) {
    EXPECT_EQ(w.h.device().openedUrls()[0], c.reviewStoreAddress + c.applicationId);
    EXPECT_TRUE(w.h.LogContains("Opening Directly"));
  }
  EXPECT_EQ(w.events().Count("review", "RequestReviewFlow"), GetParam().requests);
  EXPECT_EQ(w.events().Count("review", "LaunchReviewFlow"), GetParam().launches);
  // A second win at the rating level does nothing.
  rate.RequestReview();
  // Five seconds are enough for another flow and its one-second wait, so a second event would show
  // up in the count.
  w.h.RunSeconds(5);
  EXPECT_EQ(rated, 1);
  EXPECT_EQ(w.events().Count("review", "LaunchReviewFlow"), GetParam().launches);
  EXPECT_EQ(w.h.device().openedUrls().size(), GetParam().storePage ? 1u : 0u);
}

// Two requests mean one at start and one more inside RequestReview(). The launch is still recorded
// once after both fail, and the store page follows.
INSTANTIATE_TEST_SUITE_P(Cases, ReviewPrompt,
                         ::testing::Values(ReviewCase{"NoError", "NoError", false, 1, 1},
                                           ReviewCase{"NoError", "ErrorLaunchingFlow", true, 1, 1},
                                           // no prepared review: it is asked for once more before the launch
                                           ReviewCase{"PlayStoreNotFound", "NoError", true, 2, 1},
                                           ReviewCase{"ErrorRequestingFlow", "NoError", true, 2, 1}));

TEST(ReviewPrompt, TheEventComesOneSecondOfGameTimeAfterTheStorePage) {
  sdk::ServicesConfig c;
  c.reviewRequestError = "PlayStoreNotFound";
  c.reviewRequestLatencySeconds = 0.25;
  c.reviewLaunchLatencySeconds = 0.25;
  services_test::ServicesWorld w(c);
  auto& rate = w.h.engine().CreateGameObject("RateUs").AddComponent<RateUsAPIScript>();
  // Minus one stands for "not raised yet", since game time starts at zero or later.
  double raisedAt = -1;
  rate.OnUserRated.Add([&] { raisedAt = w.h.time().time; });
  // One second covers the 0.25 second request, so the failed preparation is over before the review
  // is asked for.
  w.h.RunSeconds(1);
  rate.RequestReview();
  ASSERT_TRUE(w.h.RunUntil([&] { return !w.h.device().openedUrls().empty(); }, 5));
  double openedAt = w.h.time().time;
  ASSERT_TRUE(w.h.RunUntil([&] { return raisedAt >= 0; }, 5));
  // The tolerance leaves room for both moments being noticed on whole frames.
  EXPECT_NEAR(raisedAt - openedAt, 1.0, 0.05);
}

TEST(ReviewPrompt, ARatedInstallationIsNeverAskedAgain) {
  services_test::ServicesWorld w;
  // The key is stored before the component exists, as after an earlier launch. Only launches are
  // counted; a request made at start is left open.
  w.h.prefs().SetInt(StoredKeys::RateUSAPI, 1);
  auto& rate = w.h.engine().CreateGameObject("RateUs").AddComponent<RateUsAPIScript>();
  w.h.RunSeconds(1);
  rate.RequestReview();
  w.h.RunSeconds(5);
  EXPECT_EQ(w.events().Count("review", "LaunchReviewFlow"), 0u);
}

TEST(ReviewPrompt, TheFirstObjectKeepsTheInstanceAndSurvivesSceneLoads) {
  services_test::ServicesWorld w;
  auto& first = w.h.engine().CreateGameObject("A").AddComponent<RateUsAPIScript>();
  w.h.engine().CreateGameObject("B").AddComponent<RateUsAPIScript>();
  // Creating the second component must not take the instance over from the first.
  EXPECT_EQ(RateUsAPIScript::Instance.get(), &first);
  EXPECT_EQ(first.gameObject().sceneHandle(), engine::Engine::kPersistentScene);
}

}  // namespace
