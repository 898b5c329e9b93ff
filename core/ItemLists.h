#pragma once
// The three item lists of the saved data. These texts are both the stems of the stored keys
// (Characters0, Bows_Selected, ...) and the names every caller passes with an item id.

namespace ItemLists {
inline constexpr const char* Characters = "Characters";  // skins
inline constexpr const char* Bows = "Bows";
inline constexpr const char* Arrows = "Arrows";
inline constexpr const char* All[] = {Characters, Bows, Arrows};
}  // namespace ItemLists
