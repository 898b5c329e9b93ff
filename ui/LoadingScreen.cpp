/*
 * The static SetActive passes each request through Invoke to the first screen that registered
 * itself in Awake.
 */
#include "ui/LoadingScreen.h"

void LoadingScreen::Awake() {
  if (instance) return;
  instance = engine::Ref<LoadingScreen>(this);
  engine().DontDestroyOnLoad(gameObject());
}

void LoadingScreen::SetActive(bool Value, float Delay) {
  LoadingScreen* s = instance.get();
  if (!s) return;
  // Nothing here cancels an earlier request, so a pending hide can still follow a newer show.
  if (Value) s->Invoke(&LoadingScreen::TurnOnLoadScreen, Delay);
  else s->Invoke(&LoadingScreen::TurnOffLoadScreen, Delay);
}

void LoadingScreen::TurnOnLoadScreen() {
  if (auto* o = LoadScreenObject.get()) o->SetActive(true);
}

void LoadingScreen::TurnOffLoadScreen() {
  if (auto* o = LoadScreenObject.get()) o->SetActive(false);
}
