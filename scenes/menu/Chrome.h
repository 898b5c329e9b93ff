#pragma once
// Builds the main menu's frame onto a canvas: the header (coins, exit, back to the map,
// settings), the footer in its two layouts, the exit confirmation (also opened by the back key
// on the map) and the settings panel with its two volume sliders, the haptics switch, the aim
// speed slider and the links; the menu's haptics manager, and the banners of the menu's three
// screens; and the audio manager with its channels and synthesised clips, which the level's
// Controller scene builds too. Positions, labels and banners come from content
// layout/menu-chrome.json.

#include "platform/engine/Engine.h"

class Audio_Manager;
class ExitPanel;
class Footer;
class Header;
class MainMenu;
class SettingsPanel;
class VolumeSettings;

namespace scenes {
class GameContext;
}
namespace content {
struct ScreenBanners;
}

namespace scenes::menu {

struct MenuChrome {
  Header* header = nullptr;
  Footer* footer = nullptr;
  ExitPanel* exitPanel = nullptr;
  SettingsPanel* settingsPanel = nullptr;
  VolumeSettings* volumeSettings = nullptr;
};

// The audio manager: channels "BtnClick" (effects) and "BackGround" (music, looping) on the
// game's mixer, the menu and level music and the eight click sounds.
Audio_Manager& BuildAudioManager(engine::Engine& e);

// Puts a banner layout (BannerHelperScript) on `screen`: the banners it asks for while shown
// and when hidden. The menu's screens and the level's screens take theirs from their layouts.
void AddScreenBanners(engine::GameObject& screen, const content::ScreenBanners& banners);

// The header and footer are initialised with `menu` here, and the map screen is shown as
// selected; the menu's screens call the footer's Set...Panel and the header's Show...Btn.
MenuChrome BuildMenuChrome(engine::Engine& e, GameContext& ctx, engine::GameObject& canvas, MainMenu& menu);

}  // namespace scenes::menu
