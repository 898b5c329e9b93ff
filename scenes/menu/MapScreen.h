#pragma once
// The level map screen of the menu: a panel holding the map's moving content (one chapter node
// per chapter of the saved data's chapter list, the link lines and locks between them), the
// focus markers, and the LevelsDisplay and MapController that drive it. Laid out by
// layout/menu-map.json of the game's content folder. Called by the menu scene's assembly.

#include "platform/engine/Engine.h"

class ChapterNodeConfig;
class LevelsDisplay;
class MainMenu;

namespace scenes::menu {

// Builds the map onto `canvas`; the nodes share `look`, which must outlive the scene.
LevelsDisplay& BuildMapScreen(engine::Engine& e, engine::GameObject& canvas, MainMenu& menu, int chapters,
                              const ChapterNodeConfig& look);

// The look every chapter node of the shipped game shares.
const ChapterNodeConfig& ShippedChapterLook();

}  // namespace scenes::menu
