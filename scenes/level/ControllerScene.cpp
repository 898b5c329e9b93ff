#include "scenes/level/ControllerScene.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "game/actors/AiBulletScript.h"
#include "game/actors/AutoDisablerOrDestroyer.h"
#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/EnemyTargetChecker.h"
#include "game/actors/LayerAndTagCheckerManager.h"
#include "game/actors/ShotAnnouncer.h"
#include "game/actors/VibrationManager.h"
#include "game/actors/VibrationSettings.h"
#include "game/actors/props/FlyingBoxScript.h"
#include "game/actors/props/PropPrefabs.h"
#include "game/flow/GameManager.h"
#include "game/flow/RewardsScrollerScript.h"
#include "game/flow/WinScreenRewardsScript.h"
#include "game/player/PlayerItemSelector.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitive.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UIShiny.h"
#include "scenes/AreaScene.h"
#include "scenes/GameContext.h"

#include "scenes/content/Content.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {


// The enemy's alert pose and hit flinch, the win screen's entrance (which starts the reward
// box), the multiplier needle's sweep with its segment events, the chest and the counters
// (animators/level.json of the game's content folder), loaded once per folder.
const anim::AnimationLibrary& LevelAnimators(engine::Engine& e) {
  return content::Animators(ContentFolderOf(e), "level.json");
}
anim::Animator& AddAnimator(GameObject& go, const char* controller) {
  return go.AddComponent<anim::Animator>(LevelAnimators(go.engine()).controller(controller));
}

struct LevelSounds {
  std::vector<audio::AudioClipPtr> hurt{audio::synth::Noise("Enemy Hurt 1", 0.35f, 0.6f, 8.0f),
                                        audio::synth::Sweep("Enemy Hurt 2", 320, 140, 0.3f, audio::synth::Wave::Saw, 0.4f)};
  std::vector<audio::AudioClipPtr> bodyshot{audio::synth::Chord("Body Shot", {392, 494}, 0.5f)};
  std::vector<audio::AudioClipPtr> headshot{audio::synth::Chord("Head Shot", {523, 659, 784}, 0.7f)};
  audio::AudioClipPtr slowMo = audio::synth::Sweep("Slow Motion", 220, 110, 2.0f, audio::synth::Wave::Sine, 0.3f);
  audio::AudioClipPtr fill = audio::synth::Tone("Box Fill", 880, 0.05f, audio::synth::Wave::Triangle, 0.2f);
  audio::AudioClipPtr tick = audio::synth::Tone("Multiplier Tick", 1320, 0.03f, audio::synth::Wave::Square, 0.2f);
};
const LevelSounds& Sounds() {
  static const LevelSounds sounds;
  return sounds;
}

GameObject& Node(engine::Engine& e, const std::string& name, Transform* parent, Vector3 local = {}) {
  GameObject& go = e.CreateGameObject(name, parent);
  go.transform().SetLocalPosition(local);
  return go;
}


// A short-lived effect: a small coloured shape that removes itself.
engine::Prefab EffectPrefab(const char* name, Color color, float seconds, Vector3 localPosition = {}) {
  return {name, [=](engine::Engine& e) -> GameObject& {
            GameObject& go = render::CreatePrimitive(e, name, nullptr, render::PrimitiveType::Sphere, localPosition, {0.15f, 0.15f, 0.15f}, color);
            auto& off = go.AddComponent<AutoDisablerOrDestroyer>();
            off.IsToDestroy = true;
            off.DelayToCheck = seconds;
            return go;
          }};
}

// The one-shot sound object: built switched off, so the caller sets its clip and removal
// delay before it plays.
engine::Prefab SoundObjectPrefab() {
  return {"EnemySound", [](engine::Engine& e) -> GameObject& {
            GameObject& go = e.CreateGameObject("EnemySound");
            go.SetActive(false);
            auto& src = go.AddComponent<audio::AudioSource>();
            src.playOnAwake = true;
            auto& off = go.AddComponent<AutoDisablerOrDestroyer>();
            off.IsToDestroy = true;
            return go;
          }};
}

engine::Prefab ShotAnnouncerPrefab() {
  return {"ShotAnnouncer", [](engine::Engine& e) -> GameObject& {
            GameObject& go = e.CreateGameObject("ShotAnnouncer");
            auto& a = go.AddComponent<ShotAnnouncer>();
            a.audioSource = &go.AddComponent<audio::AudioSource>();
            GameObject& body = Node(e, "BodyShot", &go.transform(), {0, 2.4f, 0});
            body.SetActive(false);
            GameObject& head = Node(e, "HeadShot", &go.transform(), {0, 2.4f, 0});
            head.SetActive(false);
            a.bodyshotBase = &body;
            a.headshotBase = &head;
            a.bodyshotSounds = Sounds().bodyshot;
            a.headshotSounds = Sounds().headshot;
            auto& off = go.AddComponent<AutoDisablerOrDestroyer>();
            off.IsToDestroy = true;
            off.DelayToCheck = 1.5f;
            return go;
          }};
}

GameObject& Panel(engine::Engine& e, const char* name, GameObject& parent, bool active, Color color = {0, 0, 0, 0.6f}) {
  ui::Image& img = ui::CreateImage(e, name, parent, {}, {1920, 1080});
  img.color = color;
  img.gameObject().SetActive(active);
  return img.gameObject();
}

ui::Button& Btn(engine::Engine& e, const char* name, GameObject& parent, Vector2 at, const char* label) {
  ui::Button& b = ui::CreateButton(e, name, parent, at, {300, 90});
  ui::CreateText(e, std::string(name) + "Label", b.gameObject(), label, {}, {280, 60});
  return b;
}

ui::Text& Label(engine::Engine& e, const char* name, GameObject& parent, Vector2 at, std::string text = "") {
  return ui::CreateText(e, name, parent, std::move(text), at, {400, 60});
}

GameObject& Banner(engine::Engine& e, const char* name, GameObject& parent, Vector2 at, const char* text) {
  ui::Text& t = Label(e, name, parent, at, text);
  t.gameObject().SetActive(false);
  auto& off = t.gameObject().AddComponent<AutoDisablerOrDestroyer>();
  off.DelayToCheck = 1.5f;
  return t.gameObject();
}

// The win screen's reward box: chest fill, pop-up, and the rewards in the order they are given.
WinScreenRewardsScript& BuildRewardBox(engine::Engine& e, GameObject& win, GameManager& gm, GameDataScriptable* data) {
  auto& box = win.AddComponent<WinScreenRewardsScript>();
  box.gameManager = &gm;
  box.gameDataScriptable = data;
  ui::Image& filler = ui::CreateImage(e, "BoxFiller", win, {-650, -250}, {240, 40});
  filler.type = ui::Image::Type::Filled;
  filler.fillMethod = ui::Image::FillMethod::Horizontal;
  filler.SetFillAmount(0);
  box.BoxFiller = &filler;
  GameObject& pop = Panel(e, "RewardsPopUp", win, false, {0, 0, 0, 0.85f});
  box.RewardsPopUp = &pop;
  box.RewardsToShowImage = &ui::CreateImage(e, "RewardsToShowImage", pop, {0, 120}, {256, 256});
  box.RewardsToShowText = &Label(e, "RewardsToShowText", pop, {0, -60});
  box.ClaimRewardButton = &Btn(e, "ClaimRewardButton", pop, {-200, -250}, "CLAIM");
  box.ClaimNoThanks = &Btn(e, "ClaimNoThanks", pop, {200, -250}, "NO THANKS");
  box.audioSrc = &win.AddComponent<audio::AudioSource>();
  box.fillSfx = Sounds().fill;
  using T = WinScreenRewardsType;
  box.AllRewardsList = {{"Ranger", T::Skin, "Skin1", 1, 0},
                        {"Fire Arrow", T::Arrow, "Arrow1", 1, 0},
                        {"Hunter Bow", T::Bow, "Bow1", 1, 0},
                        {"Coins", T::Coins, "Coins", 0, 2500},
                        {"Knight", T::Skin, "Skin2", 2, 0},
                        {"Long Bow", T::Bow, "Bow2", 2, 0}};
  box.ExtraRewardsList = {{"Coins", T::Coins, "Coins", 0, 1500}, {"Coins", T::Coins, "Coins", 0, 3000}};
  return box;
}

RewardsScrollerScript& BuildScroller(engine::Engine& e, GameObject& win, GameManager& gm) {
  ui::RectTransform& bar = ui::CreateRect(e, "MultiplierScroller", win, {0, -120}, {800, 80});
  GameObject& sweep = bar.gameObject();
  auto& s = sweep.AddComponent<RewardsScrollerScript>();
  s.gameManager = &gm;
  ui::CreateImage(e, "Needle", sweep, {-300, 0}, {12, 90});
  s.ScrollerAnimator = &AddAnimator(sweep, "Multiplier Needle");
  engine::Ref<ui::Text>* labels[] = {&s.MultiValueText2x, &s.MultiValueText3x, &s.MultiValueText4x, &s.MultiValueText5x};
  engine::Ref<ui::Text>* amounts[] = {&s.ClaimBtnValueText2x, &s.ClaimBtnValueText3x, &s.ClaimBtnValueText4x,
                                      &s.ClaimBtnValueText5x};
  for (int i = 0; i < 4; ++i) {
    std::string n = std::to_string(i + 2);
    *labels[i] = &Label(e, ("MultiValueText" + n + "x").c_str(), sweep, {-300.0f + 200.0f * float(i), 60});
    *amounts[i] = &Label(e, ("ClaimBtnValueText" + n + "x").c_str(), sweep, {0, -220});
  }
  s.audioSrc = &sweep.AddComponent<audio::AudioSource>();
  s.tickSfx = Sounds().tick;
  return s;
}

void BuildWinScreen(engine::Engine& e, GameObject& canvas, GameManager& gm, ControllerSceneHandles& out,
                    GameDataScriptable* data) {
  auto& ui = gm.AllGameplayUiRefrences;
  GameObject& win = Panel(e, "WinScreen", canvas, false, {0.05f, 0.1f, 0.2f, 0.9f});
  AddAnimator(win, "Win Screen");
  ui.WinScreen = &win;
  Label(e, "WinTitle", win, {0, 400}, "LEVEL COMPLETE");
  ui.TotalHeadShotsText = &Label(e, "TotalHeadShotsText", win, {-200, 250});
  ui.TotalKillsRewardsText = &Label(e, "TotalKillsRewardsText", win, {200, 250});
  ui.SpecialIconImage = &ui::CreateImage(e, "SpecialIconImage", win, {-400, 250}, {96, 96});
  ui.SpecialText = &Label(e, "SpecialText", win, {-200, 320}, "HEADSHOTS");
  ui.BonusTargetSprite = "BonusTarget";
  ui.BonusChickenSprite = "BonusChicken";
  GameObject& chest = ui::CreateImage(e, "ChestBox", win, {650, -250}, {200, 160}).gameObject();
  ui::CreateImage(e, "Lid", chest, {0, 80}, {200, 40});
  ui.ChestBoxAnimator = &AddAnimator(chest, "Chest");
  GameObject& coins = ui::CreateImage(e, "CoinAnimation", win, {0, 100}, {200, 200}).gameObject();
  coins.SetActive(false);
  ui.CoinAnimation = &coins;
  ui.BtnWinNext = &Btn(e, "BtnWinNext", win, {-250, -400}, "NEXT");
  ui.BtnWinClaimNext = &Btn(e, "BtnWinClaimNext", win, {250, -400}, "CLAIM");
  out.scroller = &BuildScroller(e, win, gm);
  gm.rewardsScrollerScript = out.scroller;
  out.rewardBox = &BuildRewardBox(e, win, gm, data);
}

void BuildLoseScreen(engine::Engine& e, GameObject& canvas, GameManager& gm) {
  auto& ui = gm.AllGameplayUiRefrences;
  GameObject& lose = Panel(e, "LoseScreen", canvas, false, {0.25f, 0.02f, 0.02f, 0.9f});
  ui.LoseScreen = &lose;
  ui.YouDiedTextObj = &Label(e, "YouDiedTextObj", lose, {0, 300}, "YOU DIED").gameObject();
  ui.OutOfArrowsTextObj = &Label(e, "OutOfArrowsTextObj", lose, {0, 300}, "OUT OF ARROWS").gameObject();
  ui.BtnLoseNext = &Btn(e, "BtnLoseNext", lose, {-250, -300}, "NEXT");
  ui.BtnLoseRevive_ad = &Btn(e, "BtnLoseRevive_ad", lose, {250, -300}, "REVIVE");
  ui.BtnLoseRevive_free = &Btn(e, "BtnLoseRevive_free", lose, {0, -300}, "FREE REVIVE");
}

void BuildPauseScreen(engine::Engine& e, GameObject& canvas, GameManager& gm, ControllerSceneHandles& /*out*/) {
  auto& ui = gm.AllGameplayUiRefrences;
  GameObject& pause = Panel(e, "PauseScreen", canvas, false);
  ui.PauseScreen = &pause;
  ui.PauseScreenResumeBtn = &Btn(e, "PauseScreenResumeBtn", pause, {0, 150}, "RESUME");
  ui.PauseScreenHomeBtn = &Btn(e, "PauseScreenHomeBtn", pause, {0, 30}, "HOME");
  ui.PauseScreenTestNextLevelBtn = &Btn(e, "PauseScreenTestNextLevelBtn", pause, {-600, -350}, "NEXT LEVEL");
  ui.PauseScreenTestPrevLevelBtn = &Btn(e, "PauseScreenTestPrevLevelBtn", pause, {-250, -350}, "PREV LEVEL");
  ui.PauseScreenTestNewLevelBtn = &Btn(e, "PauseScreenTestNewLevelBtn", pause, {100, -350}, "LEVEL 72");
  auto& field = ui::CreateRect(e, "PauseScreenCustomTestLevelInputField", pause, {500, -350}, {300, 90})
                    .gameObject()
                    .AddComponent<ui::InputField>();
  ui.PauseScreenCustomTestLevelInputField = &field;
  // The haptics switch of the settings.
  auto& haptics = pause.AddComponent<VibrationSettings>();
  haptics.OnBtn = &Btn(e, "VibrationOnBtn", pause, {-200, -120}, "VIBRATION ON");
  haptics.OffBtn = &Btn(e, "VibrationOffBtn", pause, {200, -120}, "VIBRATION OFF");
}

void BuildHud(engine::Engine& e, GameObject& hud, GameManager& gm) {
  auto& ui = gm.AllGameplayUiRefrences;
  GameObject& health = ui::CreateRect(e, "HealthBaseObject", hud, {-700, 480}, {400, 40}).gameObject();
  gm.HealthBaseObject = &health;
  GameObject& arrows = ui::CreateRect(e, "NumberOfArrowsBase", hud, {700, 480}, {300, 60}).gameObject();
  arrows.SetActive(false);
  ui.NumberOfArrowsBase = &arrows;
  ui.NumberOfArrowsText = &Label(e, "NumberOfArrowsText", arrows, {0, 0});
  ui::Image& fill = ui::CreateImage(e, "NumberOfArrowsFill", arrows, {0, -40}, {300, 12});
  fill.type = ui::Image::Type::Filled;
  fill.fillMethod = ui::Image::FillMethod::Horizontal;
  fill.raycastTarget = false;
  ui.NumberOfArrowsFill = &fill;
  ui::Image& infinite = ui::CreateImage(e, "InfinteAmmoIcon", arrows, {0, 0}, {80, 60});
  infinite.raycastTarget = false;
  infinite.gameObject().SetActive(false);
  ui.InfinteAmmoIcon = &infinite.gameObject();
  ui::Button& pauseBtn = Btn(e, "PauseBtn", hud, {880, 300}, "||");
  pauseBtn.gameObject().SetActive(false);
  ui.PauseBtn = &pauseBtn;
  ui.LevelNumberText = &Label(e, "LevelNumberText", hud, {0, 500});
  ui::Button& arrowOffer = Btn(e, "ArrowRewardedButton", hud, {700, 380}, "+ARROWS");
  arrowOffer.gameObject().SetActive(false);
  gm.ArrowRewardedButton = &arrowOffer;
  ui.TutorialSet1 = &Label(e, "TutorialSet1", hud, {0, -300}, "TOUCH AND HOLD TO DRAW").gameObject();
  ui.TutorialSet2 = &Label(e, "TutorialSet2", hud, {0, -300}, "DRAG TO AIM").gameObject();
  ui.TutorialSet3 = &Label(e, "TutorialSet3", hud, {0, -300}, "RELEASE TO SHOOT").gameObject();
  for (auto* t : {&ui.TutorialSet1, &ui.TutorialSet2, &ui.TutorialSet3}) (*t)->SetActive(false);
  gm.ExplosiveShotShowObject = &Banner(e, "ExplosiveShotShowObject", hud, {0, 250}, "EXPLOSIVE SHOT");
  gm.TrapShotShowObject = &Banner(e, "TrapShotShowObject", hud, {0, 250}, "TRAP SHOT");
  gm.MoneyBoxShotObject = &Banner(e, "MoneyBoxShotObject", hud, {0, 250}, "MONEY BOX");
  gm.TargetBonusShotObject = &Banner(e, "TargetBonusShotObject", hud, {0, 250}, "TARGET HIT");
  gm.ChickenBonusShotObject = &Banner(e, "ChickenBonusShotObject", hud, {0, 250}, "CHICKEN HIT");
  gm.SkinEquippedShowObject = &Banner(e, "SkinEquippedShowObject", hud, {0, 200}, "SKIN EQUIPPED");
  gm.ArrowEquippedShowObject = &Banner(e, "ArrowEquippedShowObject", hud, {0, 200}, "ARROW EQUIPPED");
  gm.BowEquippedShowObject = &Banner(e, "BowEquippedShowObject", hud, {0, 200}, "BOW EQUIPPED");
  GameObject& timer = ui::CreateRect(e, "TimerBaseObject", hud, {0, 420}, {400, 60}).gameObject();
  timer.SetActive(false);
  gm.TimerBaseObject = &timer;
  gm.TimerText = &Label(e, "TimerText", timer, {});
  GameObject& bonus = ui::CreateRect(e, "BonusTextBase", hud, {-700, 400}, {400, 60}).gameObject();
  bonus.SetActive(false);
  gm.BonusTextBase = &bonus;
  gm.BonusText = &Label(e, "BonusText", bonus, {});
  gm.BonusTutorial_Target = &Label(e, "BonusTutorial_Target", hud, {0, -250}, "HIT AS MANY TARGETS AS YOU CAN").gameObject();
  gm.BonusTutorial_Chicken = &Label(e, "BonusTutorial_Chicken", hud, {0, -250}, "HIT EVERY CHICKEN").gameObject();
  gm.BonusTutorial_Target->SetActive(false);
  gm.BonusTutorial_Chicken->SetActive(false);
  ui.characterProfileImage = &ui::CreateImage(e, "characterProfileImage", hud, {-880, 480}, {80, 80});
  ui.characterProfileName = &Label(e, "characterProfileName", hud, {-880, 420});
}

void BuildNewAreaPanel(engine::Engine& e, GameObject& canvas, GameManager& gm) {
  GameObject& panel = Panel(e, "NewAreaUnlockedBase", canvas, false, {0.1f, 0.2f, 0.1f, 0.95f});
  gm.NewAreaUnlockedBase = &panel;
  Label(e, "NewAreaTitle", panel, {0, 350}, "NEW AREA UNLOCKED");
  ui::Image& img = ui::CreateImage(e, "JungleImg", panel, {0, 50}, {600, 340});
  img.sprite = "JungleSprite";
  gm.JungleImg = &img;
  gm.PrisonSprite = "PrisonSprite";
  gm.SnowSprite = "SnowSprite";
  gm.CastleSprite = "CastleSprite";
  gm.AncientSprite = "AncientSprite";
  gm.ArabSprite = "ArabSprite";
  gm.IndustrialSprite = "IndustrialSprite";
  gm.ChristmasSprite = "ChristmasSprite";
  gm.BtnNewAreaUnlockedNext = &Btn(e, "BtnNewAreaUnlockedNext", panel, {0, -350}, "NEXT");
}

// The reward picture of an offer panel, with its idle bob and the shine a skin plays.
ui::Image& OfferPicture(engine::Engine& e, const char* name, GameObject& panel) {
  ui::Image& img = ui::CreateImage(e, name, panel, {0, 120}, {256, 256});
  AddAnimator(img.gameObject(), "Pulse").SetEnabled(false);
  img.gameObject().AddComponent<ui::UIShiny>();
  return img;
}

// The flying box offer and the level-start item offer, with the reward lists they draw from.
void BuildOfferPanels(engine::Engine& e, GameObject& canvas, GameManager& gm) {
  using T = WinScreenRewardsType;
  GameObject& fly = Panel(e, "FlyingBoxPanal", canvas, false, {0.05f, 0.1f, 0.2f, 0.9f});
  gm.FlyingBoxPanal = &fly;
  gm.FlyingBoxShowImage = &OfferPicture(e, "FlyingBoxShowImage", fly);
  ui::Text& info = Label(e, "FlyingBoxInfoText", fly, {0, -60});
  info.rectTransform()->SetSizeDelta({1200, 120});
  gm.FlyingBoxInfoText = &info;
  gm.BtnFlyingBoxYes = &Btn(e, "BtnFlyingBoxYes", fly, {-200, -250}, "UNLOCK");
  gm.BtnFlyingBoxNo = &Btn(e, "BtnFlyingBoxNo", fly, {200, -250}, "NO THANKS");
  gm.AllFlyingBoxList = {{"Ranger", T::Skin, "Skin1", 1, 0},   {"Fire Arrow", T::Arrow, "Arrow1", 1, 0},
                         {"Hunter Bow", T::Bow, "Bow1", 1, 0}, {"Knight", T::Skin, "Skin3", 3, 0},
                         {"Ice Arrow", T::Arrow, "Arrow2", 2, 0}, {"Coins", T::Coins, "Coins", 0, 1000}};
  gm.ExtraFlyingBoxList = {{"Coins", T::Coins, "Coins", 0, 500}, {"Coins", T::Coins, "Coins", 0, 1000}};
  gm.AllBonusMissionRewardsList = {{"Scout", T::Skin, "Skin2", 2, 0},     {"Poison Arrow", T::Arrow, "Arrow3", 3, 0},
                                   {"Long Bow", T::Bow, "Bow2", 2, 0},    {"Coins", T::Coins, "Coins", 0, 750}};
  gm.ExtraBonusMissionRewardsList = {{"Coins", T::Coins, "Coins", 0, 500}, {"Coins", T::Coins, "Coins", 0, 750}};

  auto& p = gm.AllPopUpsUiRefrences;
  GameObject& get = Panel(e, "GetShopItemPanal", canvas, false, {0.15f, 0.1f, 0.05f, 0.9f});
  p.GetShopItemPanal = &get;
  p.GetShopItemShowImage = &OfferPicture(e, "GetShopItemShowImage", get);
  ui::Text& getInfo = Label(e, "GetShopItemInfoText", get, {0, -60});
  getInfo.rectTransform()->SetSizeDelta({1200, 120});
  p.GetShopItemInfoText = &getInfo;
  p.BtnGetShopItemYes = &Btn(e, "BtnGetShopItemYes", get, {-200, -250}, "GET IT");
  p.BtnGetShopItemNo = &Btn(e, "BtnGetShopItemNo", get, {200, -250}, "NO THANKS");
  p.GetShopItemInfoTextPrefix = "Watch a video and play this level with the ";
  p.GetShopItemInfoTextPostfix = "!";
  p.AllGetShopItemsList = {{"Ranger", T::Skin, "Skin1", 1, 0},      {"Scout", T::Skin, "Skin2", 2, 0},
                           {"Fire Arrow", T::Arrow, "Arrow1", 1, 0}, {"Hunter Bow", T::Bow, "Bow1", 1, 0},
                           {"Long Bow", T::Bow, "Bow2", 2, 0}};
}

LayerAndTagCheckerManager& BuildImpacts(engine::Engine& e, Transform* parent) {
  GameObject& go = Node(e, "LayerAndTagCheckerManager", parent);
  auto& m = go.AddComponent<LayerAndTagCheckerManager>();
  m.Impacts.DirtImpact = EffectPrefab("DirtImpact", {0.45f, 0.35f, 0.2f, 1}, 1.0f);
  m.Impacts.FeathersImpact = EffectPrefab("FeathersImpact", {1, 1, 1, 1}, 1.0f);
  m.Impacts.BloodImapct = EffectPrefab("BloodImapct", {0.6f, 0, 0, 1}, 1.0f);
  m.Impacts.BloodPool = {EffectPrefab("BloodPool", {0.4f, 0, 0, 1}, 5.0f, {0, 0.02f, 0}),
                         EffectPrefab("BloodPool", {0.35f, 0, 0, 1}, 5.0f, {0.2f, 0.02f, 0.1f})};
  return m;
}

EnemyTargetChecker& BuildTargetChecker(engine::Engine& e, Transform* parent) {
  GameObject& go = Node(e, "EnemyTargetChecker", parent);
  auto& c = go.AddComponent<EnemyTargetChecker>();
  c.inaccuracy = 0;
  c.range = 200;
  c.mask = kAimRayMask;
  GameObject& audio = Node(e, "SlowMoAudio", &go.transform());
  auto& src = audio.AddComponent<audio::AudioSource>();
  src.SetClip(Sounds().slowMo);
  src.playOnAwake = true;
  audio.SetActive(false);
  c.SlowMoAudioObject = &audio;
  return c;
}

// A body part that takes hits: a unit shape scaled to `size`, a kinematic body until the
// enemy dies, and its hit box.
GameObject& HitPart(engine::Engine& e, const char* name, Transform* parent, Vector3 local, bool head, Vector3 size,
                    Color color, EnemyAi& ai) {
  GameObject& part = render::CreatePrimitive(e, name, parent, head ? render::PrimitiveType::Sphere : render::PrimitiveType::Cube, local,
                          size, color);
  part.SetLayer(Layer::Enemy);
  if (head) part.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
  else part.AddComponent<engine::BoxCollider>().SetSize(Vector3::one());
  auto& body = part.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetMass(head ? 5.0f : 20.0f);
  auto& box = part.AddComponent<EnemyHitBox>();
  box.IsHead = head;
  ai.myBodyParts.emplace_back(&body);
  ai.myBodyPartsHitBoxs.emplace_back(&box);
  return part;
}

}  // namespace

engine::Prefab EnemyBulletPrefab() {
  return {"EnemyBullet", [](engine::Engine& e) -> GameObject& {
            GameObject& go = render::CreatePrimitive(e, "EnemyBullet", nullptr, render::PrimitiveType::Sphere, {}, {0.05f, 0.05f, 0.05f},
                                  {1, 0.9f, 0.3f, 1});
            go.AddComponent<AiBulletScript>();
            return go;
          }};
}

EnemyAi& DressEnemy(engine::Engine& e, EnemyPlacement& placement) {
  GameObject& root = placement.gameObject();
  Transform* t = &root.transform();
  auto& ai = root.AddComponent<EnemyAi>();
  bool heavy = placement.kind == "heavy";
  ai.CanSlowTime = placement.canSlowTime;
  ai.Is2HitEnemy = heavy;
  Color cloth = heavy ? Color{0.25f, 0.25f, 0.3f, 1} : Color{0.35f, 0.4f, 0.2f, 1};
  GameObject& torso = HitPart(e, "Torso", t, {0, 1.15f, 0}, false, {0.6f, 0.8f, 0.35f}, cloth, ai);
  GameObject& head = HitPart(e, "Head", t, {0, 1.75f, 0}, true, {0.34f, 0.34f, 0.34f}, {0.9f, 0.75f, 0.6f, 1}, ai);
  GameObject& legs = HitPart(e, "Legs", t, {0, 0.4f, 0}, false, {0.5f, 0.75f, 0.3f}, {0.2f, 0.2f, 0.25f, 1}, ai);
  legs.GetComponent<render::MeshRenderer>()->blobShadow = true;  // the window draws a soft shadow below
  auto* torsoBody = torso.GetComponent<engine::Rigidbody>();
  for (GameObject* limb : {&head, &legs}) {
    auto& joint = limb->AddComponent<engine::CharacterJoint>();
    joint.connectedBody = torsoBody;
    joint.anchor = limb == &head ? Vector3{0, -0.5f, 0} : Vector3{0, 0.5f, 0};
  }

  GameObject& gun = render::CreatePrimitive(e, "Gun", t, render::PrimitiveType::Cube, {0.3f, 1.3f, 0.35f}, {0.08f, 0.1f, 0.5f},
                         {0.1f, 0.1f, 0.1f, 1});
  GameObject& muzzle = Node(e, "BulletSpwanPoint", &gun.transform(), {0, 0, 0.6f});
  GameObject& flash = render::CreatePrimitive(e, "MuzzleFlashPoint", &gun.transform(), render::PrimitiveType::Sphere, {0, 0, 0.7f},
                           {1.5f, 1.5f, 0.5f}, {1, 0.8f, 0.2f, 1});
  auto& flashOff = flash.AddComponent<AutoDisablerOrDestroyer>();
  flashOff.DelayToCheck = 0.1f;
  flash.SetActive(false);

  EnemyGunData& g = ai.EnemyGunSettings;
  g.BulletToSpwan = EnemyBulletPrefab();
  g.BulletSpwanPoint = &muzzle;
  g.MuzzleFlashPoint = &flash;
  g.RandomShootDelayCheck = true;
  g.MinShootDelay = heavy ? 1.2f : 1.5f;
  g.MaxShootDelay = heavy ? 2.2f : 3.0f;
  g.ShootDelay = g.MinShootDelay;

  ai.myAnimator = &AddAnimator(root, "Enemy");
  ai.HighlighterEffectScript = &root.AddComponent<render::Outline>();
  ai.shotAnnouncer = ShotAnnouncerPrefab();
  ai.SoundObjectTemplate = SoundObjectPrefab();
  ai.HurtSounds = Sounds().hurt;
  return ai;
}

ControllerSceneHandles BuildControllerScene(engine::Engine& e, GameContext* ctx) {
  // The level counts, pays and saves through the saved data, so there is no level without it.
  if (!ctx) throw std::runtime_error("Controller scene: no game context, so no saved data (gameDataScriptable) for its GameManager");
  ControllerSceneHandles out;
  GameDataScriptable* data = &ctx->gameData;
  GameObject& root = e.CreateGameObject("Controller");
  Transform* r = &root.transform();

  GameObject& managers = Node(e, "GameManager", r);
  auto& gm = managers.AddComponent<GameManager>();
  gm.gameDataScriptable = data;
  gm.missionDataScriptable = &ctx->missions;
  out.gameManager = &gm;
  out.vibration = &Node(e, "VibrationManager", r).AddComponent<VibrationManager>();
  out.impacts = &BuildImpacts(e, r);
  out.targetChecker = &BuildTargetChecker(e, r);

  // Touch controls below, heads-up display above them, then the full-screen panels.
  GameObject& controls = ui::CreateCanvas(e, "ControllerCanves", 0).gameObject();
  controls.transform().SetParent(r, false);
  GameObject& hud = ui::CreateCanvas(e, "PlayerHudCanves", 1).gameObject();
  hud.transform().SetParent(r, false);
  GameObject& panels = ui::CreateCanvas(e, "PanelsCanves", 2).gameObject();
  panels.transform().SetParent(r, false);
  gm.ControllerCanves = &controls;
  gm.PlayerHudCanves = &hud;
  GameObject& controllerHud = ui::CreateRect(e, "ControllerHudBase", controls, {}, {1920, 1080}).gameObject();
  controllerHud.SetActive(false);

  BuildHud(e, hud, gm);
  ui::Image& healthFill = ui::CreateImage(e, "HealthFill", *gm.HealthBaseObject, {}, {400, 40});
  healthFill.type = ui::Image::Type::Filled;
  healthFill.fillMethod = ui::Image::FillMethod::Horizontal;
  healthFill.color = {0.8f, 0.1f, 0.1f, 1};
  healthFill.raycastTarget = false;
  ui::Image& damage = ui::CreateImage(e, "DamageFlash", hud, {}, {1920, 1080});
  damage.color = {1, 0, 0, 0};
  damage.raycastTarget = false;
  auto& damageAnim = AddAnimator(damage.gameObject(), "Damage Flash");

  BuildPauseScreen(e, panels, gm, out);
  BuildWinScreen(e, panels, gm, out, data);
  BuildLoseScreen(e, panels, gm);
  BuildNewAreaPanel(e, panels, gm);
  BuildOfferPanels(e, panels, gm);
  out.flyingBox = &props::BuildFlyingBox(e, r);
  gm.FlyingBoxScriptObject = out.flyingBox;

  PlayerRigSettings rs;
  rs.gameManager = &gm;
  rs.gameData = data;
  rs.hud = &controls;
  rs.controllerHudBase = &controllerHud;
  rs.healthFill = &healthFill;
  rs.damageAnim = &damageAnim;
  rs.alertLayerMask = Mask(Layer::Enemy);
  out.rig = BuildPlayerRig(e, r, rs);
  gm.playerItemSelectorScript = out.rig.selector;

  // The placed enemies of every mission of the area scene under this one.
  std::vector<EnemyPlacement*> placements;
  e.FindObjectsOfType<EnemyPlacement>(placements, true);
  for (EnemyPlacement* p : placements)
    if (!p->GetComponent<EnemyAi>()) DressEnemy(e, *p);
  return out;
}

}  // namespace scenes
