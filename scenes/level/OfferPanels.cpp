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
#include "scenes/GameContext.h"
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
  Offer fly = BuildOffer(e, canvas, "FlyingBox", {0.05f, 0.1f, 0.2f, 0.9f});
  gm.FlyingBoxPanal = fly.panel;
  gm.FlyingBoxShowImage = fly.picture;
  gm.FlyingBoxInfoText = fly.info;
  gm.BtnFlyingBoxYes = fly.yes;
  gm.BtnFlyingBoxNo = fly.no;
  gm.AllFlyingBoxList = ContentOf(e).rewards.flyingBox;
  gm.ExtraFlyingBoxList = ContentOf(e).rewards.flyingBoxExtra;
  gm.AllBonusMissionRewardsList = ContentOf(e).rewards.bonusMission;
  gm.ExtraBonusMissionRewardsList = ContentOf(e).rewards.bonusMissionExtra;

  auto& p = gm.AllPopUpsUiRefrences;
  Offer get = BuildOffer(e, canvas, "GetShopItem", {0.15f, 0.1f, 0.05f, 0.9f});
  p.GetShopItemPanal = get.panel;
  p.GetShopItemShowImage = get.picture;
  p.GetShopItemInfoText = get.info;
  p.BtnGetShopItemYes = get.yes;
  p.BtnGetShopItemNo = get.no;
  p.GetShopItemInfoTextPrefix = "Watch a video and play this level with the ";
  p.GetShopItemInfoTextPostfix = "!";
  p.AllGetShopItemsList = ContentOf(e).rewards.levelStartOffer;
}

}  // namespace scenes::level
