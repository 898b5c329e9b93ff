/*
 * Builds the free-gift buttons and the pictures that celebrate a granted gift, and connects both
 * to one RewardsAndIapCallings component. A press goes through a listener to that component, which
 * holds the pictures it needs to show. The decorations are made first, then the buttons over them,
 * then the celebrations, so that later objects are drawn above earlier ones. Stars, rings and
 * lights are set up here as data on components that animate them.
 */
#include "scenes/menu/FreeRewards.h"

#include <memory>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "scenes/GameContext.h"
#include "scenes/content/Layout.h"
#include "scenes/kit/BuildKit.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Gradient.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/BubbleFadeOutFX.h"
#include "ui/CelebrationHider.h"
#include "ui/FrameAnimator.h"
#include "ui/StarParticles.h"
#include "ui/RewardsAndIapCallings.h"

namespace scenes {

namespace {
using engine::GameObject;

// Returns a reference into the loaded layout, which has to stay loaded while the builders use it.
const content::LayoutElement& Placed(engine::Engine& e, std::string_view name) {
  return content::Layouts(ContentFilesOf(e), "menu-showcase.json").At(name);
}

// Declared ahead because Button adds the light and stands before the definition.
void CornerLight(engine::Engine& e, const std::string& name, GameObject& button, engine::Vector2 buttonSize);

// Creates the button and its corner light together. The size is settled once, with the default as
// fallback, because the light's place is worked out from it.
ui::Button& Button(engine::Engine& e, const std::string& name, GameObject& parent) {
  const content::LayoutElement& at = Placed(e, name);
  engine::Vector2 size = at.size.value_or(kit::kButtonSize);
  ui::Button& b = kit::Button(e, name, parent, at.position, at.label, size);
  CornerLight(e, name, b.gameObject(), size);
  return b;
}

// The celebration's clip: its text pops up and settles; a coin shower then ends itself.
anim::ClipPtr CelebrationClip(const std::string& name, float length, bool endsItself) {
  auto clip = std::make_shared<anim::AnimationClip>();
  clip->name = name;
  clip->length = length;
  anim::BoneTrack pop;
  // The track finds its target by name, so this has to match the label that Celebration creates as
  // the picture's child.
  pop.path = name + "Label";
  // The text grows from 0.4 to 1.2 in the first quarter second, settles at 1 by 0.45 s and holds
  // until the end. `length` has to be above 0.45 to keep the keys in order; the celebrations pass
  // 1.4.
  pop.scale = {{0, {0.4f, 0.4f, 1}}, {0.25f, {1.2f, 1.2f, 1}}, {0.45f, {1, 1, 1}}, {length, {1, 1, 1}}};
  clip->tracks.push_back(std::move(pop));
  // The event fires at the clip's last moment and needs a CelebrationHider on the same object,
  // which Celebration adds under the same condition.
  if (endsItself) clip->events.push_back({length, CelebrationHider::Event, ""});
  return clip;
}

// Gold sparkles spreading from the middle of a celebration picture while it shows: the pool is
// made with the picture and switched off with it.
void Sparkles(engine::Engine& e, GameObject& picture, ui::RectTransform& centre) {
  // Being a child of the picture, the holder is active only while the picture is.
  GameObject& holder = ui::CreateRect(e, picture.name + "Stars", picture).gameObject();
  auto& stars = holder.AddComponent<StarParticles>();
  stars.starTemplate = {"Star", [](engine::Engine& en) -> GameObject& {
                          GameObject& star = en.CreateGameObject("Star");
                          star.AddComponent<ui::RectTransform>().SetSizeDelta({26, 26});
                          star.AddComponent<ui::Image>().raycastTarget = false;
                          return star;
                        }};
  stars.giftImageTransform = &centre;
  stars.poolSize = 25;
  stars.spawnRadiusMin = 110;
  stars.spawnRadiusMax = 240;
  stars.lifetimeRange = {0.6f, 1.2f};
  stars.driftSpeed = 90;
  stars.rotationSpeedRange = {-180, 180};
  // The single opacity key keeps the gradient fully opaque, so fading is left to the curve below.
  stars.starColors = engine::Gradient({{{1, 0.95f, 0.6f, 1}, 0}, {{1, 0.75f, 0.15f, 1}, 0.6f}, {{1, 1, 1, 1}, 1}}, {{1, 0}});
  // Opacity is 0 at both ends, rises by 0.15 and starts to fall at 0.6, so a star neither pops in
  // nor vanishes abruptly.
  stars.fadeCurve = engine::AnimationCurve({{0, 0}, {0.15f, 1}, {0.6f, 1}, {1, 0}});
  stars.scaleCurve = engine::AnimationCurve({{0, 0.3f}, {0.3f, 1}, {1, 0.6f}});
}

// Gold rings that keep swelling out of a free-gift button and fading, and a light on its corner
// that flashes between two colours: the gifts call for a tap. The rings go behind the button,
// so this comes before the button itself.
void Invitation(engine::Engine& e, const std::string& button, GameObject& parent) {
  // The rings read the button's own entry, so moving or resizing the button in the layout moves
  // them with it.
  const content::LayoutElement& at = Placed(e, button);
  engine::Vector2 size = at.size.value_or(kit::kButtonSize);
  GameObject& holder = ui::CreateRect(e, button + "Bubbles", parent, at.position, size).gameObject();
  auto& fx = holder.AddComponent<BubbleFadeOutFX>();
  for (int k = 0; k < 3; ++k) {
    ui::Image& ring = ui::CreateImage(e, button + "Bubble" + std::to_string(k), holder, {}, size);
    ring.color = {1, 0.88f, 0.45f, 1};
    // The rings grow past the button's edge; without this they could take touches meant for what
    // lies around it.
    ring.raycastTarget = false;
    fx.bubbles.emplace_back(&ring);
  }
  // Height grows more than width, 0.9 to 1.35 against 0.95 to 1.12, which keeps the rim visible
  // above and below a wide button.
  fx.bubbleStartSize = {0.95f, 0.9f};
  fx.bubbleEndSize = {1.12f, 1.35f};
  fx.bubbleLifeTime = 1.8f;
  fx.fadeBubbleFrom = 0;
  fx.easeType = tween::Ease::OutQuad;
}

void CornerLight(engine::Engine& e, const std::string& name, GameObject& button, engine::Vector2 buttonSize) {
  // The light's centre lies 8 units in from the top right corner: on a 300 by 100 button that is
  // (142, 42). At 30 units wide it reaches 7 units past both edges.
  ui::Image& light = ui::CreateImage(e, name + "Light", button, {buttonSize.x / 2 - 8, buttonSize.y / 2 - 8}, {30, 30});
  light.raycastTarget = false;
  auto& flip = light.gameObject().AddComponent<FrameAnimator>();
  flip.targetImage = &light;
  flip.frames = {"CoinLight", "HeadshotLight"};
  // Three frames a second over two pictures shows each for a third of a second.
  flip.fps = 3;
}

// A celebration picture with its animation, hidden until its gift is granted; it does not
// take touches.
anim::Animation& Celebration(engine::Engine& e, const std::string& name, GameObject& parent, engine::Color color,
                             bool endsItself) {
  const content::LayoutElement& at = Placed(e, name);
  ui::Image& image = ui::CreateImage(e, name, parent, at.position, at.size.value_or(engine::Vector2{200, 200}));
  image.color = color;
  image.raycastTarget = false;
  // The label fills the picture's size and sits at its middle, which also makes it the point the
  // stars spread from.
  ui::Text& label = kit::Label(e, name + "Label", image.gameObject(), {}, at.label, at.size.value_or(kit::kLabelSize));
  Sparkles(e, image.gameObject(), *label.GetComponent<ui::RectTransform>());
  auto& animation = image.gameObject().AddComponent<anim::Animation>(CelebrationClip(name, 1.4f, endsItself));
  animation.wrapMode = anim::WrapMode::Once;
  if (endsItself) image.gameObject().AddComponent<CelebrationHider>();
  // Hiding comes last, after the label, stars and animation are attached.
  image.gameObject().SetActive(false);
  return animation;
}
}  // namespace

RewardsAndIapCallings& BuildFreeRewards(engine::Engine& e, GameContext& ctx, GameObject& mainScreen, GameObject& levelMap,
                                        std::function<void()> refreshCoins) {
  // The component lives on an object without a parent, apart from the two screens, so hiding a
  // screen does not deactivate it.
  GameObject& root = kit::Node(e, "RewardsAndIapCallings", nullptr);
  auto& rewards = root.AddComponent<RewardsAndIapCallings>();
  // A pointer into the context is kept, so the context has to outlive this component.
  rewards.gameDataScriptable = &ctx.gameData;
  rewards.header = std::move(refreshCoins);

  // The listeners copy this reference and test it on each press, so a button that outlasts the
  // component does nothing.
  engine::Ref<RewardsAndIapCallings> self = &rewards;
  Invitation(e, "FreeCoinsButton", mainScreen);
  Invitation(e, "LevelSelectionFreeCoinsButton", levelMap);
  Invitation(e, "FreeArrowsButton", mainScreen);
  Button(e, "FreeCoinsButton", mainScreen).onClick.AddListener([self] {
    // The flag tells the two coin buttons apart: true from the main screen, false from the level
    // map.
    if (RewardsAndIapCallings* r = self.get()) r->OnFreeCoinsRewads(true);
  });
  Button(e, "LevelSelectionFreeCoinsButton", levelMap).onClick.AddListener([self] {
    if (RewardsAndIapCallings* r = self.get()) r->OnFreeCoinsRewads(false);
  });
  Button(e, "FreeArrowsButton", mainScreen).onClick.AddListener([self] {
    if (RewardsAndIapCallings* r = self.get()) r->OnFreeArrowsRewards();
  });

  const engine::Color gold{1, 0.82f, 0.2f, 0.9f};
  // The coin showers end themselves at 1.4 s, so they are handed over as plain objects. The arrow
  // picture is handed over as its Animation.
  rewards.MainMenuCoinAnimation = &Celebration(e, "MainMenuCoinAnimation", mainScreen, gold, true).gameObject();
  rewards.LevelSelectionCoinAnimation = &Celebration(e, "LevelSelectionCoinAnimation", levelMap, gold, true).gameObject();
  // The arrow celebration is hidden by the gift itself once its time is up.
  rewards.ArrowRewardAnimation = &Celebration(e, "ArrowRewardAnimation", mainScreen, {0.3f, 0.7f, 1, 0.9f}, false);
  return rewards;
}

}  // namespace scenes
