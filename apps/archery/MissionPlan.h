#pragma once
// A top-down drawing of one mission as an SVG document, for a designer to look at while editing
// its content: the area's ground and scenery, the mission's scenery, the route from the player's
// start through each numbered point with an arrow along its facing, the enemies by kind (each
// joined to the point that wakes it), explosives, traps, money boxes, parkour triggers, bonus
// targets and chickens, the flying box's path and the hostage, with a legend and a scale bar.
// North (+Z) is up, +X to the right. `archery content plan` writes it.

#include <string>

#include "game/flow/MissionDataSets.h"
#include "scenes/content/Content.h"

namespace app {

// The SVG text of `mission`, played in `set`'s area of content `c`.
std::string MissionPlanSvg(const content::Content& c, const MissionDataSets& set, const content::MissionSpec& mission);

}  // namespace app
