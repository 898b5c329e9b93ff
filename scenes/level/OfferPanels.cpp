#include "scenes/level/LevelParts.h"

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
ui::Image& OfferPicture(engine::Engine& e, const char* name, GameObject& panel) {
  ui::Image& img = Image(e, name, panel);
  AddAnimator(img.gameObject(), "Pulse").SetEnabled(false);
  img.gameObject().AddComponent<ui::UIShiny>();
  return img;
}

}  // namespace

// The flying box offer and the level-start item offer, with the reward lists they draw from.
void BuildOfferPanels(engine::Engine& e, GameObject& canvas, GameManager& gm) {
  using T = WinScreenRewardsType;
  GameObject& fly = kit::Panel(e, "FlyingBoxPanal", canvas, false, {0.05f, 0.1f, 0.2f, 0.9f});
  gm.FlyingBoxPanal = &fly;
  gm.FlyingBoxShowImage = &OfferPicture(e, "FlyingBoxShowImage", fly);
  ui::Text& info = Label(e, "FlyingBoxInfoText", fly);
  gm.FlyingBoxInfoText = &info;
  gm.BtnFlyingBoxYes = &Button(e, "BtnFlyingBoxYes", fly);
  gm.BtnFlyingBoxNo = &Button(e, "BtnFlyingBoxNo", fly);
  gm.AllFlyingBoxList = {{"Ranger", T::Skin, "Skin1", 1, 0},   {"Fire Arrow", T::Arrow, "Arrow1", 1, 0},
                         {"Hunter Bow", T::Bow, "Bow1", 1, 0}, {"Knight", T::Skin, "Skin3", 3, 0},
                         {"Ice Arrow", T::Arrow, "Arrow2", 2, 0}, {"Coins", T::Coins, "Coins", 0, 1000}};
  gm.ExtraFlyingBoxList = {{"Coins", T::Coins, "Coins", 0, 500}, {"Coins", T::Coins, "Coins", 0, 1000}};
  gm.AllBonusMissionRewardsList = {{"Scout", T::Skin, "Skin2", 2, 0},     {"Poison Arrow", T::Arrow, "Arrow3", 3, 0},
                                   {"Long Bow", T::Bow, "Bow2", 2, 0},    {"Coins", T::Coins, "Coins", 0, 750}};
  gm.ExtraBonusMissionRewardsList = {{"Coins", T::Coins, "Coins", 0, 500}, {"Coins", T::Coins, "Coins", 0, 750}};

  auto& p = gm.AllPopUpsUiRefrences;
  GameObject& get = kit::Panel(e, "GetShopItemPanal", canvas, false, {0.15f, 0.1f, 0.05f, 0.9f});
  p.GetShopItemPanal = &get;
  p.GetShopItemShowImage = &OfferPicture(e, "GetShopItemShowImage", get);
  ui::Text& getInfo = Label(e, "GetShopItemInfoText", get);
  p.GetShopItemInfoText = &getInfo;
  p.BtnGetShopItemYes = &Button(e, "BtnGetShopItemYes", get);
  p.BtnGetShopItemNo = &Button(e, "BtnGetShopItemNo", get);
  p.GetShopItemInfoTextPrefix = "Watch a video and play this level with the ";
  p.GetShopItemInfoTextPostfix = "!";
  p.AllGetShopItemsList = {{"Ranger", T::Skin, "Skin1", 1, 0},      {"Scout", T::Skin, "Skin2", 2, 0},
                           {"Fire Arrow", T::Arrow, "Arrow1", 1, 0}, {"Hunter Bow", T::Bow, "Bow1", 1, 0},
                           {"Long Bow", T::Bow, "Bow2", 2, 0}};
}

}  // namespace scenes::level
