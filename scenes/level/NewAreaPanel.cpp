#include "scenes/level/LevelParts.h"

#include "game/flow/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "scenes/kit/BuildKit.h"

namespace scenes::level {

using engine::GameObject;

void BuildNewAreaPanel(engine::Engine& e, GameObject& canvas, GameManager& gm) {
  GameObject& panel = kit::Panel(e, "NewAreaUnlockedBase", canvas, false, {0.1f, 0.2f, 0.1f, 0.95f});
  gm.NewAreaUnlockedBase = &panel;
  Label(e, "NewAreaTitle", panel);
  ui::Image& img = Image(e, "JungleImg", panel);
  img.sprite = "JungleSprite";
  gm.JungleImg = &img;
  gm.PrisonSprite = "PrisonSprite";
  gm.SnowSprite = "SnowSprite";
  gm.CastleSprite = "CastleSprite";
  gm.AncientSprite = "AncientSprite";
  gm.ArabSprite = "ArabSprite";
  gm.IndustrialSprite = "IndustrialSprite";
  gm.ChristmasSprite = "ChristmasSprite";
  gm.BtnNewAreaUnlockedNext = &Button(e, "BtnNewAreaUnlockedNext", panel);
}

}  // namespace scenes::level
