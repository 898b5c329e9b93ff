#include "scenes/content/Layout.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/json/JsonInput.h"
#include "scenes/content/ContentFiles.h"

namespace content {

using json = nlohmann::json;

namespace {

// The layout files the game reads and the elements each one's builders place.
struct GameLayout {
  const char* file;
  const char* users;
  std::initializer_list<const char*> elements;
};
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
    "ClaimBtnValueText4x", "ClaimBtnValueText5x", "FlyingBoxShowImage", "GetShopItemShowImage"}},
    {"menu-chrome.json", "the main menu's header, footer and panels", {
    "Header", "CashIcon", "CashValueDisplay", "ExitBtn", "BackToLevelBtn", "SettingsBtn", "Footer", "FooterOld",
    "FooterNew", "LeftLockedBtn", "CharacterBtn", "PlayBtn", "WeaponBtn", "RightLockedBtn", "CharacterBtn_New",
    "PlayBtn_New", "WeaponBtn_New", "LeftLockedBtn_New", "RightLockedBtn_New", "CharacterAlert", "WeaponAlert",
    "ExitPanelBox", "ExitPanelTitle", "ExitYesBtn", "ExitNoBtn", "SettingsPanelBox", "SettingsTitle", "MusicLabel",
    "MusicSlider", "SoundLabel", "SfxSlider", "MoreGamesBtn", "PrivacyPolicyBtn", "SettingsCloseBtn"}},
};

// One place reads the fields of a layout file, so a common field reader can take it over
// whole: `j` is the parsed file, `rel` its name for the errors.
Layout ReadLayoutJson(const json& j, const std::string& rel, std::vector<ContentError>& errors) {
  Layout layout;
  layout.file = rel;
  auto error = [&](const std::string& field, const std::string& message) { errors.push_back({rel, field, message}); };
  if (!j.is_object()) {
    error("(file)", "must be an object holding \"elements\"");
    return layout;
  }
  // A key with no name is named as "" so that the error still names its field.
  auto named = [](const std::string& key) { return key.empty() ? std::string("\"\"") : key; };
  for (auto& [key, v] : j.items())
    if (key != "elements") error(named(key), "is not a field of a layout (it holds \"elements\")");
  auto all = j.find("elements");
  if (all == j.end() || !all->is_object()) {
    error("elements", all == j.end() ? "is required" : "must be an object of elements by name");
    return layout;
  }
  // Two numbers in a sane range of the reference canvas; sizes are not negative.
  auto pair = [&](const json& v, const std::string& field, double lo, const char* range, engine::Vector2& out) {
    double x = 0, y = 0;
    if (!v.is_array() || v.size() != 2 || jsonin::Real(v[0], lo, 100000, x) != jsonin::Fit::Ok ||
        jsonin::Real(v[1], lo, 100000, y) != jsonin::Fit::Ok) {
      error(field, std::string("must be two numbers [x, y] from ") + range + ", not " + jsonin::Shown(v));
      return false;
    }
    out = {float(x), float(y)};
    return true;
  };
  for (auto& [name, v] : all->items()) {
    std::string at = "elements." + named(name);
    if (!v.is_object()) {
      error(at, "must be an object with \"position\" and, where wanted, \"size\" and \"label\"");
      continue;
    }
    LayoutElement el;
    bool ok = true;
    for (auto& [key, f] : v.items()) {
      if (key == "position") ok = pair(f, at + ".position", -100000, "-100000 to 100000", el.position) && ok;
      else if (key == "size") ok = pair(f, at + ".size", 0, "0 to 100000", el.size.emplace()) && ok;
      else if (key == "label") {
        if (f.is_string()) el.label = f.get<std::string>();
        else {
          ok = false;
          error(at + ".label", "must be a text, not " + jsonin::Shown(f));
        }
      } else {
        ok = false;
        error(at + "." + named(key), "is not a field of an element (position, size, label)");
      }
    }
    if (!v.contains("position")) {
      ok = false;
      error(at + ".position", "is required");
    }
    if (ok) layout.elements.emplace(name, std::move(el));
  }
  return layout;
}

const GameLayout* GameLayoutOf(const std::string& file) {
  for (const GameLayout& g : kGameLayouts)
    if (file == g.file) return &g;
  return nullptr;
}

}  // namespace

const LayoutElement& Layout::At(std::string_view name) const {
  auto it = elements.find(name);
  if (it == elements.end())
    throw std::runtime_error(file + ": elements." + std::string(name) + ": is missing; the builder places it");
  return it->second;
}

namespace {

// A parsed layout file, with the elements its builders place checked against it.
Layout FromJson(const json& j, const std::string& rel, std::vector<ContentError>& errors) {
  Layout layout = ReadLayoutJson(j, rel, errors);
  const GameLayout* game = GameLayoutOf(rel.substr(rel.find('/') + 1));
  if (!game || !j.is_object() || !j.contains("elements") || !j["elements"].is_object()) return layout;
  // Every element the builders place is there, and nothing else: a misspelt name would
  // otherwise be read by no one.
  for (const char* name : game->elements)
    if (!j["elements"].contains(name))
      errors.push_back({rel, std::string("elements.") + name, std::string("is missing; the game places it on ") + game->users});
  for (auto& [name, v] : j["elements"].items()) {
    bool known = false;
    for (const char* n : game->elements) known = known || name == n;
    if (!known) errors.push_back({rel, "elements." + (name.empty() ? std::string("\"\"") : name), "is not an element the game places"});
  }
  return layout;
}

}  // namespace

Layout ReadLayout(const std::string& folder, const std::string& file, std::vector<ContentError>& errors) {
  const std::string rel = "layout/" + file;
  Layout none;
  none.file = rel;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::path(folder) / rel, ec)) {
    const GameLayout* game = GameLayoutOf(file);
    errors.push_back({rel, "(file)", std::string("is missing; the game reads it for ") + (game ? game->users : "a scene")});
    return none;
  }
  json j;
  if (!ReadContentJson(folder, rel, j, errors)) return none;
  return FromJson(j, rel, errors);
}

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

void LoadLayouts(const std::string& folder, std::vector<ContentError>& errors) {
  for (const GameLayout& g : kGameLayouts) ReadLayout(folder, g.file, errors);
}

const Layout& Layouts(const std::string& folder, const std::string& file) {
  static std::map<std::string, Layout> loaded;
  std::string key = folder + "/layout/" + file;
  auto it = loaded.find(key);
  if (it != loaded.end()) return it->second;
  std::vector<ContentError> errors;
  Layout layout = ReadLayout(folder, file, errors);
  if (!errors.empty()) throw std::runtime_error(errors.front().ToString());
  return loaded.emplace(key, std::move(layout)).first->second;
}

}  // namespace content
