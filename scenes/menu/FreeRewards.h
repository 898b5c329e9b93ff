#pragma once
// Builds the main menu's free gifts: the free-coins buttons of the main screen and of the
// level map, the free-arrows button, the two coin showers and the arrow-gift picture, all
// handed to a RewardsAndIapCallings that it returns, with each button bound to its request.
// Each button has gold rings swelling out of it and a flashing light on its corner; each
// celebration picture sparkles with stars while it shows.
// Places and labels come from layout/menu-showcase.json. The menu's assembly calls it.

#include <functional>

#include "platform/engine/Engine.h"

class RewardsAndIapCallings;

namespace scenes {

struct GameContext;

// `mainScreen` and `levelMap` are the canvas objects of the two screens that offer coins (the
// same object while the menu has one screen); the arrow gift sits on `mainScreen`.
// `refreshCoins` is the header's coin-counter refresh; it may be empty.
RewardsAndIapCallings& BuildFreeRewards(engine::Engine& e, GameContext& ctx, engine::GameObject& mainScreen,
                                        engine::GameObject& levelMap, std::function<void()> refreshCoins = {});

}  // namespace scenes
