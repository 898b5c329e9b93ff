/*
 * Prepares review information at start, then on request shows the review flow with it or opens the
 * store page instead. The stored flag gates RequestReview, and both outcomes end in OnUserRated
 * after a delay. Answers from the review service are queued to the main thread, where they set
 * flags that the waiting coroutines poll.
 */
#include "services/startup/RateUsAPIScript.h"

#include <exception>

#include "core/StoredKeys.h"
#include "platform/device/Device.h"
#include "platform/sdk/Services.h"
#include "platform/storage/SettingsStore.h"
#include "services/analytics/MainThreadDispatcher.h"

namespace BrivexMediation {

bool RateUsAPIScript::UserRated() const {
  auto* p = engine().Service<storage::SettingsStore>();
  return p && p->GetInt(StoredKeys::RateUSAPI, 0) == 1;
}

void RateUsAPIScript::SetUserRated(bool value) {
  if (auto* p = engine().Service<storage::SettingsStore>()) p->SetInt(StoredKeys::RateUSAPI, value ? 1 : 0);
}

void RateUsAPIScript::Awake() {
  if (!Instance) {
    Instance = engine::Ref<RateUsAPIScript>(this);
    // Only a root object is marked to survive scene loads; a child shares its parent's lifetime.
    if (!gameObject().transform().parent()) engine().DontDestroyOnLoad(gameObject());
  }
}

void RateUsAPIScript::Start() { _coroutine = StartCoroutine(InitReview(false)); }

engine::Routine RateUsAPIScript::InitReview(bool) {
  if (!_reviewManager)
    if (auto* s = engine().Service<sdk::Services>()) _reviewManager = &s->reviewManager();
  if (!_reviewManager) co_return;
  // A new number makes earlier requests stale: if the start-up request is 1 and LaunchReview
  // prepares again as 2, a late answer to 1 changes nothing.
  int id = ++request_;
  prepared_ = false;
  engine::Ref<RateUsAPIScript> self(this);
  _reviewManager->RequestReviewFlow([self, id](std::shared_ptr<sdk::PlayReviewInfo> info, sdk::ReviewErrorCode code) {
    MainThreadDispatcher::Enqueue([self, id, info, code] {
      RateUsAPIScript* r = self.get();
      if (!r || r->request_ != id) return;  // an answer to a preparation that was replaced
      r->_playReviewInfo = code == sdk::ReviewErrorCode::NoError ? info : nullptr;
      // Set on failure too, so that the wait below ends; the info is then null.
      r->prepared_ = true;
    });
  });
  co_await engine::WaitUntil{[this] { return prepared_; }};
}

void RateUsAPIScript::RequestReview() {
  if (UserRated()) return;
  SetUserRated(true);  // before anything is shown: at most one attempt per installation
  StartCoroutine(LaunchReview());
}

engine::Routine RateUsAPIScript::LaunchReview() {
  if (!_playReviewInfo) {
    // Ends the start-up preparation if it is still waiting; a fresh one replaces it.
    if (_coroutine) StopCoroutine(_coroutine);
    co_await InitReview(false);
  }
  if (!_reviewManager) {
    DirectlyOpen();
    co_return;
  }
  // Cleared before the call so that an earlier launch cannot satisfy the wait.
  launched_ = false;
  engine::Ref<RateUsAPIScript> self(this);
  _reviewManager->LaunchReviewFlow(_playReviewInfo, [self](sdk::ReviewErrorCode code) {
    MainThreadDispatcher::Enqueue([self, code] {
      if (RateUsAPIScript* r = self.get()) {
        r->launchResult_ = code;
        r->launched_ = true;
      }
    });
  });
  co_await engine::WaitUntil{[this] { return launched_; }};
  // Used once: a later launch has to prepare new information.
  _playReviewInfo = nullptr;
  if (launchResult_ != sdk::ReviewErrorCode::NoError) {
    DirectlyOpen();
    co_return;
  }
  SetUserRated(true);
  PlayCallBack();
}

// A failure to open is logged and the callback still follows, so listeners are not left waiting.
void RateUsAPIScript::DirectlyOpen() {
  engine().log().Info("Opening Directly");
  try {
    auto* s = engine().Service<sdk::Services>();
    auto* d = engine().Service<device::Device>();
    if (s && d) d->OpenURL(s->config().reviewStoreAddress + s->config().applicationId);
  } catch (const std::exception& e) {
    engine().log().Warning(std::string("Opening Directly failed: ") + e.what());
  }
  SetUserRated(true);
  PlayCallBack();
}

void RateUsAPIScript::PlayCallBack() { Invoke(&RateUsAPIScript::InvokeCallBack, 1.0f); }

void RateUsAPIScript::InvokeCallBack() { OnUserRated.Invoke(); }

}  // namespace BrivexMediation
