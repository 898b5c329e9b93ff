#pragma once
// Builds the loading cover of the first scene: a canvas drawn above every other, holding the
// full-screen cover image, hidden, and the LoadingScreen component that shows and hides it.
// The splash scene's builder calls it once; the cover then lives across every scene load.

#include "platform/engine/Engine.h"

class LoadingScreen;

namespace scenes {

LoadingScreen& BuildLoadingScreen(engine::Engine& e);

}  // namespace scenes
