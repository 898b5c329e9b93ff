#include "scenes/level/ControllerScene.h"

#include <stdexcept>

#include "core/PhysicsLayers.h"
#include "game/actors/VibrationManager.h"
#include "game/actors/props/FlyingBoxScript.h"
#include "game/flow/GameManager.h"
#include "game/player/PlayerItemSelector.h"
#include "game/player/WeaponsCameraRotation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "scenes/GameContext.h"
#include "scenes/content/Layout.h"
#include "scenes/kit/BuildKit.h"
#include "scenes/level/LevelParts.h"
#include "scenes/menu/Chrome.h"
#include "ui/AimSensitivitySettings.h"
#include "ui/Audio_Manager.h"
#include "scenes/props/PropPrefabs.h"

namespace scenes {

using engine::GameObject;
using engine::Transform;

ControllerSceneHandles BuildControllerScene(engine::Engine& e, GameContext* ctx) {
  // The level counts, pays and saves through the saved data, so there is no level without it.
  if (!ctx) throw std::runtime_error("Controller scene: no game context, so no saved data (gameDataScriptable) for its GameManager");
  ControllerSceneHandles out;
  GameDataScriptable* data = &ctx->gameData;
  GameObject& root = e.CreateGameObject("Controller");
  Transform* r = &root.transform();

  GameObject& managers = kit::Node(e, "GameManager", r);
  auto& gm = managers.AddComponent<GameManager>();
  gm.gameDataScriptable = data;
  gm.missionDataScriptable = &ctx->missions;
  out.gameManager = &gm;
  out.vibration = &kit::Node(e, "VibrationManager", r).AddComponent<VibrationManager>();
  menu::BuildAudioManager(e).transform().SetParent(r, false);
  out.impacts = &level::BuildImpacts(e, r);
  out.targetChecker = &level::BuildTargetChecker(e, r);

  // Touch controls below, heads-up display above them, then the full-screen panels.
  GameObject& controls = ui::CreateCanvas(e, "ControllerCanves", 0).gameObject();
  controls.transform().SetParent(r, false);
  GameObject& hud = ui::CreateCanvas(e, "PlayerHudCanves", 1).gameObject();
  hud.transform().SetParent(r, false);
  GameObject& panels = ui::CreateCanvas(e, "PanelsCanves", 2).gameObject();
  panels.transform().SetParent(r, false);
  gm.ControllerCanves = &controls;
  gm.PlayerHudCanves = &hud;
  GameObject& controllerHud = level::Rect(e, "ControllerHudBase", controls).gameObject();
  controllerHud.SetActive(false);

  level::HudParts hudParts = level::BuildHud(e, hud, gm);
  level::BuildPauseScreen(e, panels, gm);
  level::BuildWinScreen(e, panels, gm, out, data);
  level::BuildLoseScreen(e, panels, gm);
  level::BuildNewAreaPanel(e, panels, gm, &ctx->content);
  level::BuildOfferPanels(e, panels, gm);
  // Each screen's banners, from the layout that leaves them room.
  const content::Layout& layout = content::Layouts(ContentFilesOf(e), "level.json");
  const auto& screens = gm.AllGameplayUiRefrences;
  for (GameObject* s : {&hud, screens.PauseScreen.get(), screens.WinScreen.get(), screens.LoseScreen.get()})
    if (s) menu::AddScreenBanners(*s, layout.BannersOf(s->name));
  out.flyingBox = &props::BuildFlyingBox(e, r);
  gm.FlyingBoxScriptObject = out.flyingBox;

  PlayerRigSettings rs;
  rs.gameManager = &gm;
  rs.gameData = data;
  rs.characters = ctx->content.items.Count(ItemLists::Characters);
  rs.bows = ctx->content.items.Count(ItemLists::Bows);
  rs.arrows = ctx->content.items.Count(ItemLists::Arrows);
  rs.hud = &controls;
  rs.controllerHudBase = &controllerHud;
  rs.healthFill = hudParts.healthFill;
  rs.damageAnim = hudParts.damageAnim;
  rs.alertLayerMask = Mask(Layer::Enemy);
  out.rig = BuildPlayerRig(e, r, rs);
  gm.playerItemSelectorScript = out.rig.selector;
  // The player's aim speed from the settings panel, for both axes.
  if (out.rig.weaponCamera) out.rig.weaponCamera->SetRotationSensities(AimSensitivitySettings::Stored(e));
  // The enemies come whole with their missions (the area scene builds them from the enemy
  // template), so nothing here reaches into the area scene.
  return out;
}

}  // namespace scenes
