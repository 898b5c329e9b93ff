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
#include "ui/CelebrationHider.h"
#include "ui/RewardsAndIapCallings.h"

namespace scenes {

namespace {
using engine::GameObject;

const content::LayoutElement& Placed(engine::Engine& e, std::string_view name) {
  return content::Layouts(ContentFilesOf(e), "menu-showcase.json").At(name);
}

ui::Button& Button(engine::Engine& e, const std::string& name, GameObject& parent) {
  const content::LayoutElement& at = Placed(e, name);
  return kit::Button(e, name, parent, at.position, at.label, at.size.value_or(kit::kButtonSize));
}

// The celebration's clip: its text pops up and settles; a coin shower then ends itself.
anim::ClipPtr CelebrationClip(const std::string& name, float length, bool endsItself) {
  auto clip = std::make_shared<anim::AnimationClip>();
  clip->name = name;
  clip->length = length;
  anim::BoneTrack pop;
  pop.path = name + "Label";
  pop.scale = {{0, {0.4f, 0.4f, 1}}, {0.25f, {1.2f, 1.2f, 1}}, {0.45f, {1, 1, 1}}, {length, {1, 1, 1}}};
  clip->tracks.push_back(std::move(pop));
  if (endsItself) clip->events.push_back({length, CelebrationHider::Event, ""});
  return clip;
}

// A celebration picture with its animation, hidden until its gift is granted; it does not
// take touches.
anim::Animation& Celebration(engine::Engine& e, const std::string& name, GameObject& parent, engine::Color color,
                             bool endsItself) {
  const content::LayoutElement& at = Placed(e, name);
  ui::Image& image = ui::CreateImage(e, name, parent, at.position, at.size.value_or(engine::Vector2{200, 200}));
  image.color = color;
  image.raycastTarget = false;
  kit::Label(e, name + "Label", image.gameObject(), {}, at.label, at.size.value_or(kit::kLabelSize));
  auto& animation = image.gameObject().AddComponent<anim::Animation>(CelebrationClip(name, 1.4f, endsItself));
  animation.wrapMode = anim::WrapMode::Once;
  if (endsItself) image.gameObject().AddComponent<CelebrationHider>();
  image.gameObject().SetActive(false);
  return animation;
}
}  // namespace

RewardsAndIapCallings& BuildFreeRewards(engine::Engine& e, GameContext& ctx, GameObject& mainScreen, GameObject& levelMap,
                                        std::function<void()> refreshCoins) {
  GameObject& root = kit::Node(e, "RewardsAndIapCallings", nullptr);
  auto& rewards = root.AddComponent<RewardsAndIapCallings>();
  rewards.gameDataScriptable = &ctx.gameData;
  rewards.header = std::move(refreshCoins);

  engine::Ref<RewardsAndIapCallings> self = &rewards;
  Button(e, "FreeCoinsButton", mainScreen).onClick.AddListener([self] {
    if (RewardsAndIapCallings* r = self.get()) r->OnFreeCoinsRewads(true);
  });
  Button(e, "LevelSelectionFreeCoinsButton", levelMap).onClick.AddListener([self] {
    if (RewardsAndIapCallings* r = self.get()) r->OnFreeCoinsRewads(false);
  });
  Button(e, "FreeArrowsButton", mainScreen).onClick.AddListener([self] {
    if (RewardsAndIapCallings* r = self.get()) r->OnFreeArrowsRewards();
  });

  const engine::Color gold{1, 0.82f, 0.2f, 0.9f};
  rewards.MainMenuCoinAnimation = &Celebration(e, "MainMenuCoinAnimation", mainScreen, gold, true).gameObject();
  rewards.LevelSelectionCoinAnimation = &Celebration(e, "LevelSelectionCoinAnimation", levelMap, gold, true).gameObject();
  // The arrow celebration is hidden by the gift itself once its time is up.
  rewards.ArrowRewardAnimation = &Celebration(e, "ArrowRewardAnimation", mainScreen, {0.3f, 0.7f, 1, 0.9f}, false);
  return rewards;
}

}  // namespace scenes
