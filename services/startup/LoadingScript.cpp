/*
 * Advances the fill each frame until it is full and copies it to the image; the first instance to
 * wake becomes the shared one.
 */
#include "services/startup/LoadingScript.h"

#include <algorithm>

#include "services/startup/SDKManager.h"

namespace BrivexMediation {

void LoadingScript::Awake() {
  if (!Instance) Instance = engine::Ref<LoadingScript>(this);
}

void LoadingScript::Start() {
  fillAmount = 0;
  if (LoadingFillImage) LoadingFillImage->SetFillAmount(0);
}

void LoadingScript::Update() {
  if (fillAmount >= 1) return;
  // Six seconds of waiting fill about 0.6, and the remaining 0.4 then takes 0.4 s.
  float step = SDKManager::AllSDKInitialized ? time().deltaTime : time().deltaTime / 10;
  fillAmount = std::min(1.0f, fillAmount + step);
  if (LoadingFillImage) LoadingFillImage->SetFillAmount(fillAmount);
}

}  // namespace BrivexMediation
