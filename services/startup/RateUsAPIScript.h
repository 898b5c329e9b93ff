#pragma once
// Asks the player once, ever, to rate the game through the in-app review, and opens the
// store page when the review cannot be shown. The stored flag is set before anything is
// shown, so the prompt is attempted at most once per installation.

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/PerEngine.h"
#include "platform/sdk/Review.h"

namespace BrivexMediation {

class RateUsAPIScript : public engine::Component {
 public:
  static inline engine::PerEngine<engine::Ref<RateUsAPIScript>> Instance;

  sdk::ReviewManager* _reviewManager = nullptr;
  std::shared_ptr<sdk::PlayReviewInfo> _playReviewInfo;
  engine::RoutineId _coroutine;
  engine::Event<> OnUserRated;

  bool UserRated() const;
  void SetUserRated(bool value);

  void Awake() override;
  void Start() override;

  void RequestReview();
  engine::Routine InitReview(bool force);
  engine::Routine LaunchReview();
  void DirectlyOpen();
  void InvokeCallBack();
  void PlayCallBack();

 private:
  int request_ = 0;  // the preparation whose answer counts
  bool prepared_ = false;
  bool launched_ = false;
  sdk::ReviewErrorCode launchResult_ = sdk::ReviewErrorCode::NoError;
};

}  // namespace BrivexMediation
