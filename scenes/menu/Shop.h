#pragma once
// Builds the menu's shop onto a canvas: the weapon screen (bow and arrow tabs, their two-column
// lists, the weapon's stats and action buttons), the character screen (the horizontal skin list,
// the skin's stats, its action buttons and its way to the weapon shop) and the "not enough
// coins" panel, all placed by layout/menu-shop.json, one item button per catalogue item. The
// new-item badges and the weapon stage are the menu's assembly's to hand in. Both screens
// start hidden; the menu's screens open them. Returns the shop, which loads its stored state
// when the scene wakes.

#include "platform/engine/Engine.h"

class GameDataScriptable;
class Inventory;
class MainMenu;
namespace content {
struct ItemCatalogue;
}

namespace scenes::menu {

// The character screen's root, for the menu that opens it (the weapon screen is the shop's
// `panel`).
inline constexpr const char* kCharacterShopPanel = "CharacterShopPanel";
// On the character screen: the button to the weapon shop and the small hint above it.
inline constexpr const char* kShopWeaponsBtn = "ShopWeaponsBtn";
inline constexpr const char* kMiniHeaderObject = "MiniHeaderObject";

// `menu`, when given, is what the equip button of the item in use starts the level with.
Inventory& BuildShop(engine::Engine& e, engine::GameObject& canvas, GameDataScriptable& data,
                     const content::ItemCatalogue& items, MainMenu* menu = nullptr);

}  // namespace scenes::menu
