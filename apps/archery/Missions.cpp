/*
 * Turns a mission reference into the content it names, and back into text. MissionOf does the
 * lookup that both ParseMission and AllMissions rest on, reading an area's own lists or, for areas
 * handled as Resources, building a resource path. ParseMission checks the form first, then the
 * area, then the number, and settles a bonus mission's kind last because that needs the mission
 * found. AllMissions gathers entries from the orders, the repeating list and the areas, merging
 * those with equal Key, so the order of these passes decides the order of the result.
 */
#include "apps/archery/Missions.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "apps/archery/Commands.h"
#include "core/Enums.h"

namespace app {

namespace {
// The cast matters: tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
std::string Lower(std::string s) {
  for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}
// Bounds the casts between int and MissionLevelTypes: values 0 to 8 are areas here.
constexpr int kAreas = 9;

// Bonus missions are told apart by their number and kind; ordinary ones by their number.
auto Key(const MissionDataSets& s) {
  // The kind is forced to 0 for an ordinary mission, so a leftover BonusMissionType cannot split
  // one mission into two entries. MissionName takes no part.
  return std::tuple(int(s.LevelIs), s.LevelMissionNumberIs, s.IsBounsMission,
                    s.IsBounsMission ? int(s.BonusMissionType) : 0);
}
// One chicken is enough to make it Chicken; a mission without chickens counts as Target even if it
// holds no targets either.
BonusItemType KindHeld(const content::MissionSpec& m) {
  return m.chickens.empty() ? BonusItemType::Target : BonusItemType::Chicken;
}
}  // namespace

const content::MissionSpec* MissionOf(const content::Content& c, const MissionDataSets& set) {
  if (int(set.LevelIs) < 0 || int(set.LevelIs) >= kAreas) return nullptr;
  const content::AreaSpec& area = c.Area(set.LevelIs);
  // The number goes into the path, so bonus mission 2 is looked up as "Levels/Bonus 2"; no list
  // size applies here.
  if (area.handler == content::HandlerKind::Resources)
    return c.Resource(std::string("Levels/") + (set.IsBounsMission ? "Bonus " : "Level ") +
                      std::to_string(set.LevelMissionNumberIs));
  const auto& list = set.IsBounsMission ? area.bonusMissions : area.missions;
  // The sign is tested before the cast, since a negative number would become a huge size_t.
  if (set.LevelMissionNumberIs < 0 || size_t(set.LevelMissionNumberIs) >= list.size()) return nullptr;
  return &list[size_t(set.LevelMissionNumberIs)];
}

MissionDataSets ParseMission(const std::string& option, const std::string& text, const content::Content& c) {
  auto fail = [&](const std::string& why) {
    return UsageError(option + " must read AREA:N or AREA:N:bonus (e.g. Jungle:3, Jungle:0:target); '" + text + "' " +
                      why);
  };
  // Splits at each colon and keeps empty parts: "Jungle:0:target" gives three, while "Jungle:3:"
  // also gives three, the last empty and refused below as a kind.
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    size_t at = text.find(':', from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  if (parts.size() < 2 || parts.size() > 3) throw fail("has " + std::to_string(parts.size()) + " parts");
  MissionDataSets set;
  bool areaFound = false;
  std::string areas;
  // Runs through all areas even after a match, so that the failure message can list every name.
  for (int i = 0; i < kAreas; ++i) {
    std::string name = ToString(MissionLevelTypes(i));
    areas += (i ? ", " : "") + name;
    if (Lower(name) == Lower(parts[0])) set.LevelIs = MissionLevelTypes(i), areaFound = true;
  }
  if (!areaFound) throw fail("names no area (the areas are " + areas + ")");
  set.LevelMissionNumberIs = int32_t(ParseWhole(option + "'s mission number", parts[1], 0, 1000000));
  if (parts.size() == 3) {
    std::string kind = Lower(parts[2]);
    set.IsBounsMission = true;
    if (kind == "target") set.BonusMissionType = BonusItemType::Target;
    else if (kind == "chicken") set.BonusMissionType = BonusItemType::Chicken;
    else if (kind != "bonus") throw fail("ends in '" + parts[2] + "', not target, chicken or bonus");
  }
  // The lookup ignores BonusMissionType, so it works while the kind is still unsettled.
  const content::MissionSpec* m = MissionOf(c, set);
  if (!m) {
    const content::AreaSpec& a = c.Area(set.LevelIs);
    std::string have = a.handler == content::HandlerKind::Resources
                           ? "its missions are the files of resources/Levels"
                           : "it has " + std::to_string(set.IsBounsMission ? a.bonusMissions.size() : a.missions.size()) +
                                 (set.IsBounsMission ? " bonus missions" : " missions");
    throw UsageError(option + " " + text + ": the content in " + c.folder + " has no such " +
                     (set.IsBounsMission ? "bonus mission" : "mission") + " (" + have + ")");
  }
  if (parts.size() == 3) {
    // A bonus mission is played as the kind of items it holds.
    BonusItemType holds = KindHeld(*m);
    // "bonus" accepts whatever the mission holds; an explicit kind must agree with it.
    if (Lower(parts[2]) == "bonus") set.BonusMissionType = holds;
    else if (set.BonusMissionType != holds)
      throw UsageError(option + " " + text + ": that bonus mission (\"" + m->name + "\") holds " +
                       (holds == BonusItemType::Chicken ? "chickens" : "targets") + "; write " + parts[0] + ":" + parts[1] +
                       ":" + (holds == BonusItemType::Chicken ? "chicken" : "target") + " or " + parts[0] + ":" + parts[1] +
                       ":bonus");
  }
  set.MissionName = m->name;
  return set;
}

std::string MissionLabel(const MissionDataSets& set) {
  std::string label = std::string(ToString(set.LevelIs)) + ":" + std::to_string(set.LevelMissionNumberIs);
  if (set.IsBounsMission) label += set.BonusMissionType == BonusItemType::Chicken ? ":chicken" : ":target";
  return label;
}

std::vector<MissionEntry> AllMissions(const content::Content& c) {
  std::vector<MissionEntry> all;
  // Merges a repeat into the entry already there: the first position and set stay, the new place
  // is appended, and tutorial stays true once any occurrence set it.
  auto add = [&](MissionDataSets set, bool tutorial, const std::string& where) {
    for (MissionEntry& e : all)
      if (Key(e.set) == Key(set)) {
        if (!where.empty()) e.where.push_back(where);
        e.tutorial = e.tutorial || tutorial;
        return;
      }
    MissionEntry e;
    const content::MissionSpec* m = MissionOf(c, set);
    // A listed mission the content lacks still gets an entry, under the name its list gave.
    e.name = m ? m->name : set.MissionName;
    set.MissionName = e.name;
    e.set = set;
    e.tutorial = tutorial;
    if (!where.empty()) e.where.push_back(where);
    all.push_back(std::move(e));
  };
  for (size_t o = 0; o < c.game.orders.size(); ++o) {
    const auto& order = c.game.orders[o].AllMissionsSet;
    for (size_t i = 0; i < order.size(); ++i)
      add(order[i], i == 0, "order " + std::to_string(o) + " level " + std::to_string(i + 1));
  }
  for (size_t i = 0; i < c.game.repeating.size(); ++i) add(c.game.repeating[i], false, "repeating " + std::to_string(i));
  // What the areas hold beyond the lists: a designer wants those played too.
  for (int a = 0; a < kAreas; ++a) {
    const content::AreaSpec& area = c.Area(MissionLevelTypes(a));
    auto each = [&](bool bonus, size_t count, auto&& spec) {
      for (size_t n = 0; n < count; ++n) {
        MissionDataSets set;
        set.LevelIs = MissionLevelTypes(a);
        set.LevelMissionNumberIs = int32_t(n);
        set.IsBounsMission = bonus;
        const content::MissionSpec* m = spec(n);
        if (!m) continue;
        // Must be set before add, because the kind is part of a bonus mission's Key.
        if (bonus) set.BonusMissionType = KindHeld(*m);
        // The empty place leaves an already listed mission unchanged and marks a new one as being
        // in no list.
        add(set, false, "");
      }
    };
    if (area.handler == content::HandlerKind::Resources) {
      if (!area.present) continue;
      for (bool bonus : {false, true}) {
        const std::string stem = std::string("Levels/") + (bonus ? "Bonus " : "Level ");
        // One past the highest number found, not a tally of files: with only 0 and 3 present it
        // becomes 4, and each skips numbers 1 and 2 when their lookup gives null.
        size_t count = 0;
        for (const auto& [path, mission] : c.resources) {
          if (path.rfind(stem, 0) != 0) continue;
          const std::string number = path.substr(stem.size());
          // Only plain digits pass, at most six of them, so stoul cannot throw and the number fits
          // int32_t.
          if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 6) continue;
          count = std::max(count, size_t(std::stoul(number)) + 1);
        }
        each(bonus, count, [&](size_t n) { return c.Resource(stem + std::to_string(n)); });
      }
    } else {
      each(false, area.missions.size(), [&](size_t n) { return &area.missions[n]; });
      each(true, area.bonusMissions.size(), [&](size_t n) { return &area.bonusMissions[n]; });
    }
  }
  return all;
}

}  // namespace app
