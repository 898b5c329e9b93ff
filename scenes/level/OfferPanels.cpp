#include "scenes/level/LevelParts.h"

#include <string>

#include "game/flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIShiny.h"
#include "scenes/kit/BuildKit.h"

namespace scenes::level {

using engine::GameObject;

namespace {

// The reward picture of an offer panel, with its idle bob and the shine a skin plays.
ui::Image& OfferPicture(engine::Engine& e, const std::string& name, GameObject& panel) {
  ui::Image& img = Image(e, name, panel);
  AddAnimator(img.gameObject(), "Pulse").SetEnabled(false);
  img.gameObject().AddComponent<ui::UIShiny>();
  return img;
}

// An offer panel: its picture, the text saying what it offers, and the take-it and no-thanks
// buttons, all named after the offer ("<offer>Panal", "<offer>ShowImage", "<offer>InfoText",
// "Btn<offer>Yes", "Btn<offer>No").
struct Offer {
  GameObject* panel = nullptr;
  ui::Image* picture = nullptr;
  ui::Text* info = nullptr;
  ui::Button* yes = nullptr;
  ui::Button* no = nullptr;
};
Offer BuildOffer(engine::Engine& e, GameObject& canvas, const std::string& offer, engine::Color color) {
  auto named = [&offer](const char* before, const char* after) {
    std::string name = before;
    name += offer;
    name += after;
    return name;
  };
  Offer o;
  o.panel = &kit::Panel(e, named("", "Panal"), canvas, false, color);
  o.picture = &OfferPicture(e, named("", "ShowImage"), *o.panel);
  o.info = &Label(e, named("", "InfoText"), *o.panel);
  o.yes = &Button(e, named("Btn", "Yes"), *o.panel);
  o.no = &Button(e, named("Btn", "No"), *o.panel);
  return o;
}

}  // namespace

// The flying box offer and the level-start item offer, with the reward lists they draw from.
void BuildOfferPanels(engine::Engine& e, GameObject& canvas, GameManager& gm) {
  using T = WinScreenRewardsType;
  Offer fly = BuildOffer(e, canvas, "FlyingBox", {0.05f, 0.1f, 0.2f, 0.9f});
  gm.FlyingBoxPanal = fly.panel;
  gm.FlyingBoxShowImage = fly.picture;
  gm.FlyingBoxInfoText = fly.info;
  gm.BtnFlyingBoxYes = fly.yes;
  gm.BtnFlyingBoxNo = fly.no;
  gm.AllFlyingBoxList = {{"Ranger", T::Skin, "Skin1", 1, 0},   {"Fire Arrow", T::Arrow, "Arrow1", 1, 0},
                         {"Hunter Bow", T::Bow, "Bow1", 1, 0}, {"Knight", T::Skin, "Skin3", 3, 0},
                         {"Ice Arrow", T::Arrow, "Arrow2", 2, 0}, {"Coins", T::Coins, "Coins", 0, 1000}};
  gm.ExtraFlyingBoxList = {{"Coins", T::Coins, "Coins", 0, 500}, {"Coins", T::Coins, "Coins", 0, 1000}};
  gm.AllBonusMissionRewardsList = {{"Scout", T::Skin, "Skin2", 2, 0},     {"Poison Arrow", T::Arrow, "Arrow3", 3, 0},
                                   {"Long Bow", T::Bow, "Bow2", 2, 0},    {"Coins", T::Coins, "Coins", 0, 750}};
  gm.ExtraBonusMissionRewardsList = {{"Coins", T::Coins, "Coins", 0, 500}, {"Coins", T::Coins, "Coins", 0, 750}};

  auto& p = gm.AllPopUpsUiRefrences;
  Offer get = BuildOffer(e, canvas, "GetShopItem", {0.15f, 0.1f, 0.05f, 0.9f});
  p.GetShopItemPanal = get.panel;
  p.GetShopItemShowImage = get.picture;
  p.GetShopItemInfoText = get.info;
  p.BtnGetShopItemYes = get.yes;
  p.BtnGetShopItemNo = get.no;
  p.GetShopItemInfoTextPrefix = "Watch a video and play this level with the ";
  p.GetShopItemInfoTextPostfix = "!";
  p.AllGetShopItemsList = {{"Ranger", T::Skin, "Skin1", 1, 0},      {"Scout", T::Skin, "Skin2", 2, 0},
                           {"Fire Arrow", T::Arrow, "Arrow1", 1, 0}, {"Hunter Bow", T::Bow, "Bow1", 1, 0},
                           {"Long Bow", T::Bow, "Bow2", 2, 0}};
}

}  // namespace scenes::level
