/*
 * Turns the JSON of a layout file into a Layout and gathers what is wrong with it as a list of
 * ContentErrors. ReadLayout and ParseLayout differ in where the text comes from; both end in
 * FromJson, which has ReadLayoutJson read the fields and then compares the names found with the
 * kGameLayouts table. LoadLayouts runs that check over the whole table and drops the results,
 * while Layouts throws on the first error and otherwise keeps the layout in a cache for the life
 * of the process. Builders then look names up with Layout::At and Layout::BannersOf, which throw
 * on a name the layout lacks.
 */
#include "scenes/content/Layout.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/json/FieldReader.h"
#include "platform/json/JsonInput.h"
#include "scenes/content/ContentFiles.h"

namespace content {

using json = nlohmann::json;

namespace {

// The layout files the game reads and the elements each one's builders place.
struct GameLayout {
  // The bare file name, without "layout/": ReadLayout puts that prefix on, and FromJson takes it
  // off again before the lookup.
  const char* file;
  // Ends three error sentences, so it has to read well after "reads it for", "places it on" and
  // "shows that screen on".
  const char* users;
  // Holds in both directions: FromJson reports a name that stands here but not in the file, and
  // one in the file but not here. Adding or renaming an element therefore means changing both
  // together.
  std::initializer_list<const char*> elements;
  // The screens whose banners the layout sets ("banners"); none for most files.
  std::initializer_list<const char*> screens;
};
// Each row is checked against its own file, so a name may stand in two rows, as VibrationOnBtn
// does for level.json and menu-chrome.json. A file without a row is still read, but its names are
// not compared with anything.
const GameLayout kGameLayouts[] = {
    {"level.json", "the Controller scene's HUD, screens and panels", {
    "ControllerHudBase", "HealthBaseObject", "NumberOfArrowsBase", "NumberOfArrowsText",
    "NumberOfArrowsFill", "InfinteAmmoIcon", "PauseBtn", "LevelNumberText", "ArrowRewardedButton",
    "TutorialSet1", "TutorialSet2", "TutorialSet3", "ExplosiveShotShowObject", "TrapShotShowObject",
    "MoneyBoxShotObject", "TargetBonusShotObject", "ChickenBonusShotObject", "SkinEquippedShowObject",
    "ArrowEquippedShowObject", "BowEquippedShowObject", "TimerBaseObject", "TimerText", "BonusTextBase",
    "BonusText", "BonusTutorial_Target", "BonusTutorial_Chicken", "characterProfileImage",
    "characterProfileName", "HealthFill", "DamageFlash", "PauseScreenResumeBtn", "PauseScreenHomeBtn",
    "PauseScreenTestNextLevelBtn", "PauseScreenTestPrevLevelBtn", "PauseScreenTestNewLevelBtn",
    "PauseScreenCustomTestLevelInputField", "VibrationOnBtn", "VibrationOffBtn", "BoxFiller",
    "RewardsToShowImage", "RewardsToShowText", "ClaimRewardButton", "ClaimNoThanks", "MultiplierScroller",
    "Needle", "WinTitle", "TotalHeadShotsText", "TotalKillsRewardsText", "SpecialIconImage", "SpecialText",
    "ChestBox", "Lid", "CoinAnimation", "BtnWinNext", "BtnWinClaimNext", "YouDiedTextObj",
    "OutOfArrowsTextObj", "BtnLoseNext", "BtnLoseRevive_ad", "BtnLoseRevive_free", "NewAreaTitle",
    "JungleImg", "BtnNewAreaUnlockedNext", "FlyingBoxInfoText", "BtnFlyingBoxYes", "BtnFlyingBoxNo",
    "GetShopItemInfoText", "BtnGetShopItemYes", "BtnGetShopItemNo", "MultiValueText2x", "MultiValueText3x",
    "MultiValueText4x", "MultiValueText5x", "ClaimBtnValueText2x", "ClaimBtnValueText3x",
    "ClaimBtnValueText4x", "ClaimBtnValueText5x", "FlyingBoxShowImage", "GetShopItemShowImage"},
    {"PlayerHudCanves", "PauseScreen", "WinScreen", "LoseScreen"}},
    {"menu-map.json", "the main menu's level map", {
    "MapPanel", "MapContent", "ChapterNode", "ChapterNodeStep", "ChapterFade", "ChapterOutline", "ChapterImage",
    "ChapterIndex", "ChapterTitleBg", "ChapterTitle", "ChapterProgressBar", "ChapterProgressLabel", "MapLine",
    "MapLock", "MapTouchBlocker"}, {}},
    {"menu-showcase.json", "the main menu's free gifts", {
    "FreeCoinsButton", "LevelSelectionFreeCoinsButton", "FreeArrowsButton", "MainMenuCoinAnimation",
    "LevelSelectionCoinAnimation", "ArrowRewardAnimation"}, {}},
    {"menu-shop.json", "the main menu's shop screens", {
    "WeaponShopTitle", "BowPanalButton", "ArrowPanalButton", "BowScroller", "ArrowScroller",
    "weaponAssetName", "weaponAssetStat0", "weaponAssetStat1", "weaponAssetStat2", "weaponAssetStat0Caption",
    "weaponAssetStat1Caption", "weaponAssetStat2Caption", "WeaponBtnBuy",
    "WeaponBtnBuyText", "WeaponBtnEquip", "WeaponBtnRewardRewardUnlock", "WeaponBtnRewardTextRewardUnlock",
    "WeaponBtnRewardTry", "WeaponBtnRewardRewardUnlockOnly", "WeaponBtnRewardTextRewardUnlockOnly",
    "WeaponBtnLevelUnlockOnly", "CharacterShopTitle", "SkinScroller", "characterName", "characterStat0", "characterStat0Caption", "characterStat1Caption", "characterStat2Caption",
    "characterStat1", "characterStat2", "CharacterBtnBuy", "CharacterBtnBuyText", "CharacterBtnEquip",
    "CharacterBtnRewardRewardUnlock", "CharacterBtnRewardTextRewardUnlock", "CharacterBtnRewardTry",
    "CharacterBtnRewardRewardUnlockOnly", "CharacterBtnRewardTextRewardUnlockOnly",
    "CharacterBtnLevelUnlockOnly", "PlayTextImage", "HandObject", "ShopWeaponsBtn", "MiniHeaderObject", "CashLowText",
    "CashLowCloseBtn"}, {}},
    {"menu-chrome.json", "the main menu's header, footer and panels", {
    "Header", "CashIcon", "CashValueDisplay", "ExitBtn", "BackToLevelBtn", "SettingsBtn", "Footer", "FooterOld",
    "FooterNew", "LeftLockedBtn", "CharacterBtn", "PlayBtn", "WeaponBtn", "RightLockedBtn", "CharacterBtn_New",
    "PlayBtn_New", "WeaponBtn_New", "LeftLockedBtn_New", "RightLockedBtn_New", "CharacterAlert", "WeaponAlert",
    "ExitPanelBox", "ExitPanelTitle", "ExitYesBtn", "ExitNoBtn", "SettingsPanelBox", "SettingsTitle", "MusicLabel",
    "MusicSlider", "SoundLabel", "SfxSlider", "VibrationLabel", "VibrationOnBtn", "VibrationOffBtn", "AimLabel",
    "AimSensitivitySlider", "MoreGamesBtn", "PrivacyPolicyBtn", "SettingsCloseBtn"},
    {"MapPanel", "CharacterScreenPanel", "WeaponShopPanel"}},
};

// Two numbers [x, y] of the reference canvas, each from `lo` to 100000; false (after reporting
// it) when the value is anything else.
bool Pair(const jsonin::FieldReader& v, double lo, engine::Vector2& out) {
  // The shape is settled before At indexes the array, so a string or a list of three numbers gets
  // one message about the whole value.
  const json& j = v.value();
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
    v.Fail("must be two numbers [x, y], not " + jsonin::Shown(j));
    return false;
  }
  // A returned number does not tell whether it was in range, so the count of problems before and
  // after decides. Both numbers are read before the test, which lets one pass report both: with
  // `lo` 0, the size [-5, -5] gives two problems.
  size_t before = v.problems().all().size();
  float x = v.At(size_t(0)).AsFloat(0, float(lo), 100000);
  float y = v.At(size_t(1)).AsFloat(0, float(lo), 100000);
  if (v.problems().all().size() != before) return false;
  out = {x, y};
  return true;
}

// Takes the table by reference to an array, which is what lets N be deduced; a pointer to the
// first entry would not match.
template <class E, size_t N>
std::vector<std::string> NamesOf(const engine::EnumName<E> (&table)[N]) {
  std::vector<std::string> out;
  for (const auto& n : table) out.push_back(n.name);
  return out;
}

// An enumeration's value at `key` of `v`, by name; `fallback` when absent or unknown (reported).
template <class E, size_t N>
E NamedAt(const jsonin::FieldReader& v, std::string_view key, const engine::EnumName<E> (&table)[N], E fallback) {
  // OneOf works on names, so the fallback goes in as its name and the answer is turned back into
  // an enumerator below. `out` starts as the fallback, which covers a name that ParseName finds no
  // entry for.
  std::string name = v.OneOf(key, engine::NameOf(table, fallback, ""), NamesOf(table));
  E out = fallback;
  engine::ParseName(table, name, out);
  return out;
}

// "banners": screen name -> the banners it asks for.
void ReadBanners(const jsonin::FieldReader& all, Layout& layout) {
  if (!all.value().is_object()) {
    all.Fail("must be an object of screens by name");
    return;
  }
  for (auto& [name, v] : all.value().items()) {
    jsonin::FieldReader screen = all.At(name);
    if (!v.is_object()) {
      screen.Fail("must be an object with \"show\" and, where wanted, \"at\", \"squareAt\", \"delay\", "
                  "\"onHide\" and \"onHideAt\"");
      continue;
    }
    // `problems` is shared by the whole file, so the count is compared with its value at the start
    // of this screen and not with zero. A mistake in one screen then does not cost the others.
    size_t before = screen.problems().all().size();
    screen.Object({"show", "at", "squareAt", "delay", "onHide", "onHideAt"});
    // Reading goes on after this, so that mistakes in the screen's other fields are reported in
    // the same pass.
    if (!screen.Has("show")) screen.Fail("show", "is required");
    ScreenBanners b;
    // The defaults of ScreenBanners serve as the fallbacks here and below, so changing one there
    // changes what a left-out field means in the layout files.
    b.show = NamedAt(screen, "show", kBannerTypeNames, b.show);
    b.at = NamedAt(screen, "at", kBannerPositionNames, b.at);
    b.squareAt = NamedAt(screen, "squareAt", kBannerPositionNames, b.squareAt);
    b.delay = screen.Float("delay", 0, 0, 600);
    b.onHide = NamedAt(screen, "onHide", kBannerTypeNames, b.onHide);
    b.onHideAt = NamedAt(screen, "onHideAt", kBannerPositionNames, b.onHideAt);
    // A screen is kept whole or not at all: one bad field keeps it out of the map, and no
    // half-read settings reach a builder.
    if (screen.problems().all().size() == before) layout.banners.emplace(name, b);
  }
}

// The fields of a layout file: `j` is the parsed file, `rel` its name for the errors.
Layout ReadLayoutJson(const json& j, const std::string& rel, std::vector<ContentError>& errors) {
  Layout layout;
  layout.file = rel;
  // CollectAll lets the reading below run on after a problem, so a designer sees the file's
  // mistakes together.
  jsonin::Problems problems(rel, jsonin::Mode::CollectAll);
  jsonin::FieldReader top(j, problems);
  if (!j.is_object()) {
    problems.Add("(file)", "must be an object holding \"elements\"");
  } else {
    top.Object({"elements", "banners"});
    if (!top.Has("elements")) top.Fail("elements", "is required");
  }
  // Tested again because a file without "elements" has only been reported so far; its banners are
  // still read further down.
  if (j.is_object() && top.Has("elements")) {
    jsonin::FieldReader all = top.At("elements");
    if (!all.value().is_object()) all.Fail("must be an object of elements by name");
    else
      for (auto& [name, v] : all.value().items()) {
        jsonin::FieldReader el = all.At(name);
        if (!v.is_object()) {
          el.Fail("must be an object with \"position\" and, where wanted, \"size\" and \"label\"");
          continue;
        }
        size_t before = problems.all().size();
        el.Object({"position", "size", "label"});
        LayoutElement out;
        if (!el.Has("position")) el.Fail("position", "is required");
        else Pair(el.At("position"), -100000, out.position);
        // emplace() makes an empty size for Pair to fill, so an element without "size" keeps an
        // unset optional, which tells the builder to use its own. If Pair fails, the element is
        // dropped by the count below and the unfilled size goes with it. Sizes start at 0, whereas
        // positions may go down to -100000.
        if (el.Has("size")) Pair(el.At("size"), 0, out.size.emplace());
        out.label = el.String("label", "");
        if (problems.all().size() == before) layout.elements.emplace(name, std::move(out));
      }
  }
  if (j.is_object() && top.Has("banners")) ReadBanners(top.At("banners"), layout);
  // Copied before FromJson adds its name checks, so a field problem comes ahead of a missing name
  // in `errors`. Layouts shows just the first entry it gets.
  for (const jsonin::Problem& p : problems.all()) errors.push_back({rel, p.field.empty() ? "(file)" : p.field, p.message});
  return layout;
}

// Gives a pointer into the static table, valid for the whole run, or null for a file without a
// row. Both callers handle null.
const GameLayout* GameLayoutOf(const std::string& file) {
  for (const GameLayout& g : kGameLayouts)
    if (file == g.file) return &g;
  return nullptr;
}

}  // namespace

// The map's std::less<> lets find take the string_view without building a string. The reference
// points into this layout, so it must not outlive it.
const LayoutElement& Layout::At(std::string_view name) const {
  auto it = elements.find(name);
  if (it == elements.end())
    throw std::runtime_error(file + ": elements." + std::string(name) + ": is missing; the builder places it");
  return it->second;
}

// For a layout that came from Layouts, the screens in its kGameLayouts row are sure to be here. It
// throws there just for a name outside the row, such as MapPanel asked of level.json.
const ScreenBanners& Layout::BannersOf(std::string_view name) const {
  auto it = banners.find(name);
  if (it == banners.end())
    throw std::runtime_error(file + ": banners." + std::string(name) + ": is missing; the builder puts it on its screen");
  return it->second;
}

namespace {

// A parsed layout file, with the elements its builders place checked against it.
Layout FromJson(const json& j, const std::string& rel, std::vector<ContentError>& errors) {
  Layout layout = ReadLayoutJson(j, rel, errors);
  // "layout/level.json" gives "level.json". Without a slash, find returns npos, adding 1 wraps to
  // 0, and the whole name is used.
  const GameLayout* game = GameLayoutOf(rel.substr(rel.find('/') + 1));
  // A bad shape has been reported by ReadLayoutJson, and stopping here spares the reader an "is
  // missing" for every name of the row. The order of the tests matters: operator[] on a const json
  // requires the key to exist. The checks below look at the raw JSON and not at `layout`, so an
  // element dropped for a bad position is not reported as missing too.
  if (!game || !j.is_object() || !j.contains("elements") || !j["elements"].is_object()) return layout;
  // Every element the builders place is there, and nothing else: a misspelt name would
  // otherwise be read by no one.
  for (const char* name : game->elements)
    if (!j["elements"].contains(name))
      errors.push_back({rel, std::string("elements.") + name, std::string("is missing; the game places it on ") + game->users});
  for (auto& [name, v] : j["elements"].items()) {
    bool known = false;
    for (const char* n : game->elements) known = known || name == n;
    // An empty key is shown as two quotes, as the field would otherwise end in a bare dot.
    if (!known) errors.push_back({rel, "elements." + (name.empty() ? std::string("\"\"") : name), "is not an element the game places"});
  }
  // Every screen of the file has its banners, and no banners name a screen it does not show.
  const bool hasBanners = j.contains("banners") && j["banners"].is_object();
  // Without a usable "banners" object each screen of the row is reported. A row with no screens
  // passes without one.
  for (const char* name : game->screens)
    if (!hasBanners || !j["banners"].contains(name))
      errors.push_back({rel, std::string("banners.") + name, std::string("is missing; the game shows that screen on ") + game->users});
  if (hasBanners)
    for (auto& [name, v] : j["banners"].items()) {
      // Stays false for a row with no screens, so any entry under "banners" in menu-map.json is an
      // error.
      bool known = false;
      for (const char* n : game->screens) known = known || name == n;
      if (!known) errors.push_back({rel, "banners." + (name.empty() ? std::string("\"\"") : name), "is not a screen of this layout"});
    }
  // Comes back even when errors were added, so the caller has to look at `errors` before relying
  // on it.
  return layout;
}

}  // namespace

Layout ReadLayout(const files::FileSource& source, const std::string& file, std::vector<ContentError>& errors) {
  const std::string rel = "layout/" + file;
  Layout none;
  // Even the empty layout carries its file name, since At and BannersOf put it in their messages.
  none.file = rel;
  // Asked first so that a missing file gets a message saying what the game needs it for.
  if (!source.Exists(rel)) {
    const GameLayout* game = GameLayoutOf(file);
    errors.push_back({rel, "(file)", std::string("is missing; the game reads it for ") + (game ? game->users : "a scene")});
    return none;
  }
  json j;
  // ReadContentJson has already added its problem to `errors`, so nothing is added here.
  if (!ReadContentJson(source, rel, j, errors)) return none;
  return FromJson(j, rel, errors);
}

Layout ReadLayout(const std::string& folder, const std::string& file, std::vector<ContentError>& errors) {
  return ReadLayout(FolderOf(folder), file, errors);
}

// Opens no file: `rel` serves for the messages and for finding the row in kGameLayouts.
Layout ParseLayout(const std::string& rel, std::string_view text, std::vector<ContentError>& errors) {
  json j;
  jsonin::Problem problem;
  if (!jsonin::Parse(text, jsonin::kContentLimits, j, problem)) {
    errors.push_back({rel, problem.field.empty() ? "(file)" : problem.field, problem.message});
    Layout none;
    none.file = rel;
    return none;
  }
  return FromJson(j, rel, errors);
}

void LoadLayouts(const files::FileSource& source, std::vector<ContentError>& errors) {
  // The layouts are dropped and the cache of Layouts is not filled, so the first use of a file
  // reads it again.
  for (const GameLayout& g : kGameLayouts) ReadLayout(source, g.file, errors);
}

void LoadLayouts(const std::string& folder, std::vector<ContentError>& errors) { LoadLayouts(FolderOf(folder), errors); }

const Layout& Layouts(const files::FileSource& source, const std::string& file) {
  // Entries are not removed, so a file edited while the game runs keeps its old layout. A std::map
  // leaves its entries in place as others are added, which keeps the references already handed out
  // valid.
  static std::map<std::string, Layout> loaded;
  // The source's key is part of it, so the same file name in two sources with different keys gives
  // two entries.
  std::string key = source.Key() + "\nlayout/" + file;
  auto it = loaded.find(key);
  if (it != loaded.end()) return it->second;
  std::vector<ContentError> errors;
  Layout layout = ReadLayout(source, file, errors);
  // Thrown before anything is stored, so a failed file is read afresh on the next call.
  if (!errors.empty()) throw std::runtime_error(errors.front().ToString());
  return loaded.emplace(key, std::move(layout)).first->second;
}

const Layout& Layouts(const std::string& folder, const std::string& file) { return Layouts(FolderOf(folder), file); }

}  // namespace content
