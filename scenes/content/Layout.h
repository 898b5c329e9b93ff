#pragma once
// The builders' own layout, read from layout/<scene>.json of the content folder: for each
// element a builder places by name, its position (anchored, in the 1920 x 1080 reference
// canvas), its size (the maker's own when left out) and its label (the text the builder shows
// on it; none when left out). A designer moves a button or renames its label without a build.
// Texts that the game's components set themselves stay theirs. The content loader checks every
// layout file the game reads (file, element and field named); the Controller scene's builders
// read theirs through Layouts() when they build.
//
// A layout may also say, under "banners", which ad banners each of its screens asks for while
// it is shown and when it is hidden (BannerHelperScript's settings, by the enumerations'
// names); the builders put those on the screens, so the banners and the buttons are laid out
// together and never meet.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "platform/engine/Math.h"
#include "scenes/content/Content.h"

namespace content {

struct LayoutElement {
  engine::Vector2 position;
  std::optional<engine::Vector2> size;
  std::string label;
};

// A screen's banners: "show" at "at" (the square banner at "squareAt") once it has been shown
// for "delay" seconds, "onHide" at "onHideAt" when it is hidden.
struct ScreenBanners {
  BannerType show = BannerType::NONE;
  BannerPosition at = BannerPosition::BottomCenter;
  BannerPosition squareAt = BannerPosition::TopCenter;
  float delay = 0;
  BannerType onHide = BannerType::NONE;
  BannerPosition onHideAt = BannerPosition::BottomCenter;
};

struct Layout {
  std::string file;  // relative to the content folder, e.g. layout/level.json
  std::map<std::string, LayoutElement, std::less<>> elements;
  std::map<std::string, ScreenBanners, std::less<>> banners;  // by screen name
  // The banners of screen `name`; throws std::runtime_error naming the file and the screen
  // when the layout has none for it.
  const ScreenBanners& BannersOf(std::string_view name) const;
  // The element `name`; throws std::runtime_error naming the file and the element when the
  // layout has none of that name.
  const LayoutElement& At(std::string_view name) const;
};

// Reads layout/<file> of `folder`; every problem becomes a ContentError, and what is sound is
// still read.
Layout ReadLayout(const files::FileSource& source, const std::string& file, std::vector<ContentError>& errors);
Layout ReadLayout(const std::string& folder, const std::string& file, std::vector<ContentError>& errors);
// The same for the text of layout file `rel` (such as "layout/level.json"), as the loader reads it.
Layout ParseLayout(const std::string& rel, std::string_view text, std::vector<ContentError>& errors);
// Checks every layout file the game reads, and that each holds the elements its builders place.
void LoadLayouts(const files::FileSource& source, std::vector<ContentError>& errors);
void LoadLayouts(const std::string& folder, std::vector<ContentError>& errors);
// The layout layout/<file> of a source, read once per source; throws std::runtime_error with
// the first problem ("<file>: <field>: <message>").
const Layout& Layouts(const files::FileSource& source, const std::string& file);
const Layout& Layouts(const std::string& folder, const std::string& file);

}  // namespace content
