#include "scenes/level/LevelParts.h"

#include <utility>
#include <vector>

#include "game/flow/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "scenes/content/Content.h"
#include "scenes/kit/BuildKit.h"

namespace scenes::level {

using engine::GameObject;

namespace {

// Shows, over the panel's picture, the painted view of the area whose sprite the level has
// put in it (GameManager only swaps the sprite's name when an area opens).
class AreaPictureSwitch : public engine::Component {
 public:
  engine::Ref<ui::Image> picture;
  std::vector<std::pair<std::string, engine::Ref<GameObject>>> views;  // by sprite name

  void OnEnable() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply() {
    ui::Image* img = picture.get();
    if (!img) return;
    for (auto& [sprite, view] : views)
      if (GameObject* v = view.get()) {
        bool shown = sprite == img->sprite;
        if (v->activeSelf() != shown) v->SetActive(shown);
      }
  }
};

// A band of the picture: an image stretched between fractions of the picture's rectangle.
ui::Image& Band(engine::Engine& e, const std::string& name, GameObject& parent, engine::Vector2 min, engine::Vector2 max,
                engine::Color color) {
  ui::Image& img = ui::CreateImage(e, name, parent);
  ui::RectTransform* rt = img.rectTransform();
  rt->SetAnchors(min, max);
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  img.color = color;
  return img;
}

// The area in its own colours: its sky, its horizon, its ground and three shapes of its
// scenery palette standing on it.
GameObject& BuildAreaView(engine::Engine& e, GameObject& parent, const content::AreaSpec& area) {
  std::string name = std::string(ToString(area.area)) + "View";
  GameObject& view = Band(e, name, parent, {0, 0}, {1, 1}, {0, 0, 0, 0}).gameObject();
  const content::AreaLook look = area.look ? *area.look : content::AreaLook{};
  Band(e, name + "Sky", view, {0, 0.62f}, {1, 1}, look.skyTop);
  Band(e, name + "Horizon", view, {0, 0.4f}, {1, 0.62f}, look.skyBottom);
  Band(e, name + "Ground", view, {0, 0}, {1, 0.4f}, look.ground ? *look.ground : look.fogColor);
  const std::vector<engine::Color>& palette = look.palette;
  if (!palette.empty()) {
    struct Block {
      float x0, x1, top;
    };
    const Block blocks[] = {{0.08f, 0.24f, 0.78f}, {0.58f, 0.7f, 0.6f}, {0.76f, 0.94f, 0.5f}};
    for (size_t i = 0; i < 3; ++i)
      Band(e, name + "Shape" + std::to_string(i), view, {blocks[i].x0, 0.3f}, {blocks[i].x1, blocks[i].top},
           palette[i % palette.size()]);
  }
  view.SetActive(false);
  return view;
}

}  // namespace

void BuildNewAreaPanel(engine::Engine& e, GameObject& canvas, GameManager& gm, const content::Content* content) {
  GameObject& panel = kit::Panel(e, "NewAreaUnlockedBase", canvas, false, {0.1f, 0.2f, 0.1f, 0.95f});
  gm.NewAreaUnlockedBase = &panel;
  Label(e, "NewAreaTitle", panel);
  ui::Image& img = Image(e, "JungleImg", panel);
  // The first area the panel announces is the Factory (the jungle is where the game starts),
  // so the picture as set up is the Factory's.
  img.sprite = "FactorySprite";
  gm.JungleImg = &img;
  gm.PrisonSprite = "PrisonSprite";
  gm.SnowSprite = "SnowSprite";
  gm.CastleSprite = "CastleSprite";
  gm.AncientSprite = "AncientSprite";
  gm.ArabSprite = "ArabSprite";
  gm.IndustrialSprite = "IndustrialSprite";
  gm.ChristmasSprite = "ChristmasSprite";
  if (content) {
    auto& views = img.gameObject().AddComponent<AreaPictureSwitch>();
    views.picture = &img;
    for (const content::AreaSpec& a : content->areas)
      views.views.emplace_back(std::string(ToString(a.area)) + "Sprite", &BuildAreaView(e, img.gameObject(), a));
  }
  gm.BtnNewAreaUnlockedNext = &Button(e, "BtnNewAreaUnlockedNext", panel);
}

}  // namespace scenes::level
