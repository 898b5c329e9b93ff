/*
 * Puts a cover panel on its own top-most canvas and gives the script a pointer to it.
 */
#include "scenes/splash/LoadingScreenBuilder.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"
#include "scenes/kit/BuildKit.h"
#include "ui/LoadingScreen.h"

namespace scenes {

LoadingScreen& BuildLoadingScreen(engine::Engine& e) {
  // Drawn above every other canvas of the game.
  ui::Canvas& canvas = ui::CreateCanvas(e, "LoadingScreen", 1000);
  engine::GameObject& cover = kit::Panel(e, "LoadScreenObject", canvas.gameObject(), false, {0.05f, 0.05f, 0.08f, 1});
  // Sits on the canvas, not on the cover, so hiding the cover leaves the script's object active.
  LoadingScreen& s = canvas.gameObject().AddComponent<LoadingScreen>();
  s.LoadScreenObject = &cover;
  return s;
}

}  // namespace scenes
