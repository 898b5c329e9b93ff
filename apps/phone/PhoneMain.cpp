// The game as a phone runs it. SDL's Android activity loads this library (libmain.so) and
// calls SDL_main on the thread it keeps for the game; the activity's lifecycle reaches the
// engine as SDL_APP_* events through the window (engine::AppLifecycle), the back button as the
// Escape key. The content is read from the app package's assets (assets/content, with the
// index the build writes), the save lives in the app's internal storage, and the clock is the
// wall clock. No command line, tools, tests or benchmarks are part of this library.
//
// The outside services, ad networks, device calls and haptics are the game host's defaults
// (the simulated kits) until the vendors' bindings are written; docs/android.md says where
// each one plugs in (scenes::GameHost::Options::backends).

#include <SDL.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/GameWindow.h"
#include "platform/frontend/SdlFileSource.h"
#include "platform/frontend/WindowParts.h"
#include "platform/frontend/WindowSystem.h"
#include "scenes/GameHost.h"

namespace {

// The app's own writable folder: internal storage on Android, the user's data folder elsewhere.
std::string DataFolder() {
#ifdef __ANDROID__
  if (const char* p = SDL_AndroidGetInternalStoragePath()) return std::string(p) + "/archery";
#endif
  char* p = SDL_GetPrefPath("Brivex", "Archery");
  if (!p) throw std::runtime_error(std::string("no folder for the save: ") + SDL_GetError());
  std::string out = p;
  SDL_free(p);
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

int RunGame() {
  auto assets = std::make_shared<frontend::SdlFileSource>("content", "index.txt");
  std::vector<content::ContentError> errors;
  content::Content c = content::Load(assets, errors);
  content::Validate(c, errors);
  if (!errors.empty()) {
    for (auto& e : errors) SDL_Log("archery: content: %s", e.ToString().c_str());
    return 1;
  }
  scenes::GameHost::Options options;
  options.dataDir = DataFolder();
  options.virtualClock = false;
  scenes::GameHost game(options, std::move(c));
  engine::Engine& engine = game.engine();
  frontend::WindowOptions windowOptions;
  windowOptions.fullScreen = true;
  frontend::GameWindow window(windowOptions);
  {
    frontend::WindowParts parts(window, engine, scenes::ContentFilesOf(engine), "fonts/DejaVuSans.ttf",
                                /*playerInput=*/true, /*realSound=*/true);
    engine.AddSystem<frontend::WindowSystem>(engine, window);
    window.PumpEvents(engine);
    game.Boot();
    while (!engine.quitRequested() && !game.device().quitRequested()) engine.RunFrame();
    engine.Quit();
  }
  if (engine.errorCount() > 0) SDL_Log("archery: %d errors, the last: %s", engine.errorCount(), engine.lastError().c_str());
  if (game.storeFailed()) {
    SDL_Log("archery: %s", game.storeError().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

extern "C" int SDL_main(int /*argc*/, char* /*argv*/[]) {
  try {
    return RunGame();
  } catch (const std::exception& e) {
    SDL_Log("archery: %s", e.what());
    return 1;
  }
}
