#pragma once
// Builds the main menu's showcase: the character screen (its panel on the menu canvas, its
// camera and the character models, each with a bow point and an arrow point and the held bow
// and arrow models) and the weapon screen's bow and arrow models, one model per item of the
// catalogue's lists, all handed to an InventoryDisplay, which it returns initialised from the
// saved selection. The character screen starts closed. The menu's assembly calls it.

#include "platform/engine/Engine.h"

class InventoryDisplay;
class MainMenu;
class SpecialCharacterRotation;

namespace scenes {

struct GameContext;

struct Showcase {
  InventoryDisplay* display = nullptr;
  SpecialCharacterRotation* rotation = nullptr;
};

// `canvas` is the menu's canvas object, where the character screen's panel goes; `menu` may
// be null while the menu's controller is built elsewhere.
Showcase BuildShowcase(engine::Engine& e, GameContext& ctx, engine::GameObject& canvas, MainMenu* menu);

}  // namespace scenes
