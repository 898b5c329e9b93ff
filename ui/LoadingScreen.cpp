#include "ui/LoadingScreen.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

void LoadingScreen::Awake() {
  if (instance) return;
  instance = engine::Ref<LoadingScreen>(this);
  engine().DontDestroyOnLoad(gameObject());
}

void LoadingScreen::SetActive(bool Value, float Delay) {
  LoadingScreen* s = instance.get();
  if (!s) return;
  if (Value) s->Invoke(&LoadingScreen::TurnOnLoadScreen, Delay);
  else s->Invoke(&LoadingScreen::TurnOffLoadScreen, Delay);
}

void LoadingScreen::TurnOnLoadScreen() {
  if (auto* o = LoadScreenObject.get()) o->SetActive(true);
}

void LoadingScreen::TurnOffLoadScreen() {
  if (auto* o = LoadScreenObject.get()) o->SetActive(false);
}

LoadingScreen& LoadingScreen::Create(engine::Engine& engine) {
  // Drawn above every other canvas of the game.
  ui::Canvas& canvas = ui::CreateCanvas(engine, "LoadingScreen", 1000);
  ui::Image& cover = ui::CreateImage(engine, "LoadScreenObject", canvas.gameObject(), {}, {1920, 1080});
  cover.color = engine::Color{0.05f, 0.05f, 0.08f, 1};
  cover.gameObject().SetActive(false);
  LoadingScreen& s = canvas.gameObject().AddComponent<LoadingScreen>();
  s.LoadScreenObject = &cover.gameObject();
  return s;
}
