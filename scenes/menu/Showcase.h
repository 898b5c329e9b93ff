#pragma once
// Builds the main menu's showcase: the character screen (its panel on the menu canvas, its
// camera and the character models, each an archer figure with a bow point and an arrow point
// and the held bow and arrow models) and the weapon screen's stage (the shop camera and the
// shop's objects: one bow and one arrow model per item on their two turntables, the bow's for
// the bow tab and the arrow's for the arrow tab), one model per item of the catalogue's lists,
// all handed to an InventoryDisplay, which it returns initialised from the saved selection.
// Both stages stand under a slowly turning ring of clouds. The character screen and the weapon
// stage start closed. The menu's assembly calls it and hands the weapon stage to the shop.

#include "platform/engine/Engine.h"

class InventoryDisplay;
class MainMenu;
class SpecialCharacterRotation;

namespace scenes {

struct GameContext;

struct Showcase {
  InventoryDisplay* display = nullptr;
  SpecialCharacterRotation* rotation = nullptr;
  // The weapon screen's camera, the root of its models, and the two turntables under it.
  engine::GameObject* shopCamera = nullptr;
  engine::GameObject* shopObjects = nullptr;
  engine::GameObject* bowShowObjectsBase = nullptr;
  engine::GameObject* arrowsShowObjectsBase = nullptr;
};

// `canvas` is the menu's canvas object, where the character screen's panel goes; `menu` may
// be null while the menu's controller is built elsewhere.
Showcase BuildShowcase(engine::Engine& e, GameContext& ctx, engine::GameObject& canvas, MainMenu* menu);

}  // namespace scenes
