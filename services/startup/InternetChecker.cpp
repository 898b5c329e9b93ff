/*
 * Polls for a lost connection and, when there is none, pauses the application behind a dialog that
 * only its button closes. Pressing the button is brought to the main thread, where it opens the
 * Wi-Fi settings and resumes the application. `DialogueIsOpened` keeps a second dialog from being
 * stacked on the first.
 */
#include "services/startup/InternetChecker.h"

#include <exception>

#include "platform/device/Device.h"
#include "platform/sdk/Services.h"
#include "services/analytics/MainThreadDispatcher.h"
#include "services/startup/Print.h"
#include "services/startup/SDKManager.h"

namespace BrivexMediation {

void InternetChecker::Awake() {
  if (auto* s = engine().Service<sdk::Services>()) TimeCheckAterTime = float(s->config().internetCheckAfterSeconds);
}

void InternetChecker::Start() {
  StartCheckingInternetConnection = false;
  LastCheckedTime = float(time().time);
}

void InternetChecker::Update() {
  if (!StartCheckingInternetConnection || !sDKManager || !sDKManager->ShowInternetDialogue()) return;
  auto* d = engine().Service<device::Device>();
  if (!d || d->internetReachability() != device::NetworkReachability::NotReachable) return;
  float now = float(time().time);
  // Start stores the current time, so the first dialog also waits a full interval unless that time
  // was 0. With an interval of 10 and a last check at 50, nothing happens before 60.
  if (LastCheckedTime != 0 && now - LastCheckedTime < TimeCheckAterTime) return;
  // The time below moves on even while a dialog is open, so after OK the next one waits for the
  // running interval to end.
  if (!DialogueIsOpened) ShowAndroidDialogue();
  LastCheckedTime = now;
}

void InternetChecker::ShowAndroidDialogue() {
  engine::Ref<InternetChecker> self(this);
  ShowDialog([self] {
    // The button is pressed on the platform's UI thread.
    MainThreadDispatcher::Enqueue([self] {
      if (auto* c = self.get()) c->OnInternetOkButtonClicked();
    });
  });
}

void InternetChecker::ShowDialog(std::function<void()> onOkClicked) {
  try {
    auto* d = engine().Service<device::Device>();
    if (!d) return;
    engine().SetApplicationPause(true);
    device::AlertDialog dialog;
    dialog.title = "No Internet Connection";
    dialog.message = "No Internet Connection, Please Connect To Internet To Proceed";
    dialog.button = "OK";
    dialog.cancellable = false;
    dialog.onButton = std::move(onOkClicked);
    d->ShowAlertDialog(std::move(dialog));
    DialogueIsOpened = true;
  } catch (const std::exception& e) {
    Print::Log({Print::error, "Show Internet Dialogue", e.what()});
  }
}

void InternetChecker::OnInternetOkButtonClicked() {
  // Catches its own exceptions, so a failure to open the settings still lets the flag clear and
  // the application resume.
  OpenInternetSettings();
  DialogueIsOpened = false;
  engine().SetApplicationPause(false);
}

void InternetChecker::OpenInternetSettings() {
  try {
    if (auto* d = engine().Service<device::Device>()) d->OpenWifiSettings();
  } catch (const std::exception& e) {
    Print::Log({Print::error, "OpenInternetSettings", e.what()});
  }
}

}  // namespace BrivexMediation
