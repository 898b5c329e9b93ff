#include "scenes/menu/FreeRewards.h"

#include <string>

#include "platform/anim/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIFactory.h"
#include "scenes/GameContext.h"
#include "scenes/content/Layout.h"
#include "scenes/kit/BuildKit.h"
#include "ui/RewardsAndIapCallings.h"

namespace scenes {

namespace {
using engine::GameObject;

const content::LayoutElement& Placed(engine::Engine& e, std::string_view name) {
  return content::Layouts(ContentFolderOf(e), "menu-showcase.json").At(name);
}

ui::Button& Button(engine::Engine& e, const std::string& name, GameObject& parent) {
  const content::LayoutElement& at = Placed(e, name);
  return kit::Button(e, name, parent, at.position, at.label, at.size.value_or(kit::kButtonSize));
}

// A celebration picture, hidden until its gift is granted; it does not take touches.
GameObject& Celebration(engine::Engine& e, const std::string& name, GameObject& parent, engine::Color color) {
  const content::LayoutElement& at = Placed(e, name);
  ui::Image& image = ui::CreateImage(e, name, parent, at.position, at.size.value_or(engine::Vector2{200, 200}));
  image.color = color;
  image.raycastTarget = false;
  if (!at.label.empty()) kit::Label(e, name + "Label", image.gameObject(), {}, at.label, at.size.value_or(kit::kLabelSize));
  image.gameObject().SetActive(false);
  return image.gameObject();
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

  rewards.MainMenuCoinAnimation = &Celebration(e, "MainMenuCoinAnimation", mainScreen, {1, 0.82f, 0.2f, 0.9f});
  rewards.LevelSelectionCoinAnimation = &Celebration(e, "LevelSelectionCoinAnimation", levelMap, {1, 0.82f, 0.2f, 0.9f});
  GameObject& arrows = Celebration(e, "ArrowRewardAnimation", mainScreen, {0.3f, 0.7f, 1, 0.9f});
  rewards.ArrowRewardAnimation = &arrows.AddComponent<anim::Animation>();
  return rewards;
}

}  // namespace scenes
