#pragma once
// When the remote switch "ShowInternetDialogue" is on, watches the device's reachability
// after start-up and, whenever the device is offline, pauses the app behind a native alert
// whose only button opens the Wi-Fi settings. Works from its frame update.

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

namespace BrivexMediation {

class SDKManager;

class InternetChecker : public engine::Component {
 public:
  engine::Ref<SDKManager> sDKManager;
  float TimeCheckAterTime = 5;  // from the services file when there is one
  float LastCheckedTime = 0;
  bool DialogueIsOpened = false;
  static inline engine::PerEngine<bool> StartCheckingInternetConnection{false};

  void Awake() override;
  void Start() override;
  void Update() override;

  void ShowAndroidDialogue();
  void ShowDialog(std::function<void()> onOkClicked);
  void OnInternetOkButtonClicked();
  void OpenInternetSettings();
};

}  // namespace BrivexMediation
