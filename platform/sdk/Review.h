#pragma once
// Google Play's in-app review: ask for a review flow, then launch it. Callbacks arrive on
// the service's own thread.

#include <functional>
#include <memory>

#include "platform/engine/EnumNames.h"

namespace sdk {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };
inline constexpr engine::EnumName<ReviewErrorCode> kReviewErrorCodeNames[] = {
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
    {ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
    {ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
};
const char* ToString(ReviewErrorCode c);

// A prepared review flow.
struct PlayReviewInfo {
  int id = 0;
};

class ReviewManager {
 public:
  virtual ~ReviewManager() = default;
  virtual void RequestReviewFlow(std::function<void(std::shared_ptr<PlayReviewInfo>, ReviewErrorCode)> done) = 0;
  virtual void LaunchReviewFlow(std::shared_ptr<PlayReviewInfo> info, std::function<void(ReviewErrorCode)> done) = 0;
};

}  // namespace sdk
