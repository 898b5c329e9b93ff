#pragma once
// Missions as the command line names them ("Jungle:3", "Factory:0:target") and the list of
// every mission a content folder holds, for `sim --mission`, `sim --all-missions` and
// `content plan`.

#include <string>
#include <vector>

#include "game/flow/MissionDataSets.h"
#include "scenes/content/Content.h"

namespace app {

// The mission a level order's entry names, or null.
const content::MissionSpec* MissionOf(const content::Content& c, const MissionDataSets& set);

// AREA:N or AREA:N:bonus (bonus being "target", "chicken" or "bonus": the kind its items say),
// the area named in any case. Throws UsageError naming what is wrong: the form, an unknown area
// (listing the areas), a mission the content does not hold (saying how many it has).
// `option` names the option in the messages ("--mission").
MissionDataSets ParseMission(const std::string& option, const std::string& text, const content::Content& c);

// The name ParseMission reads back: "Jungle:3", "Jungle:0:target".
std::string MissionLabel(const MissionDataSets& set);

// One mission of the content and where the player meets it.
struct MissionEntry {
  MissionDataSets set;
  std::string name;                // the mission's name in the content
  bool tutorial = false;           // first of a level order: played as level 1, the tutorial
  std::vector<std::string> where;  // "order 0 level 3", "repeating 2"; empty: in no list
};
// Every mission once: those of each level order in its order, then the repeating list's, then
// the missions of the areas that no list names (area by area, ordinary before bonus).
std::vector<MissionEntry> AllMissions(const content::Content& c);

}  // namespace app
