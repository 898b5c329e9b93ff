#include "scenes/menu/Showcase.h"

#include <string>

#include "core/ItemLists.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "scenes/GameContext.h"
#include "scenes/kit/BuildKit.h"
#include "ui/InventoryDisplay.h"
#include "ui/CharacterRotation.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// The showcase stands away from the level's origin, so it never shares a frame with anything.
constexpr Vector3 kStage{0, 0, 100};

GameObject& BowModel(engine::Engine& e, const std::string& name, Transform* parent, int i, int count) {
  GameObject& b = kit::Node(e, name, parent);
  Color wood = Color::Lerp(Color(0.5f, 0.3f, 0.1f), Color(0.2f, 0.2f, 0.25f), count > 1 ? float(i) / float(count - 1) : 0);
  kit::Primitive(e, "Limbs", &b.transform(), render::PrimitiveType::Cube, {}, {0.04f, 1.2f, 0.06f}, wood);
  return b;
}

GameObject& ArrowModel(engine::Engine& e, const std::string& name, Transform* parent, int i, int count) {
  GameObject& a = kit::Node(e, name, parent);
  Color tip = Color::Lerp(Color(0.9f, 0.8f, 0.5f), Color(0.3f, 0.6f, 0.9f), count > 1 ? float(i) / float(count - 1) : 0);
  GameObject& shaft = kit::Primitive(e, "Shaft", &a.transform(), render::PrimitiveType::Cylinder, {0, 0, 0.2f},
                                     {0.02f, 0.4f, 0.02f}, tip);
  shaft.transform().SetLocalEulerAngles({90, 0, 0});
  return a;
}
}  // namespace

Showcase BuildShowcase(engine::Engine& e, GameContext& ctx, engine::GameObject& canvas, MainMenu* menu) {
  const content::ItemCatalogue& items = ctx.content.items;
  const int skins = items.Count(ItemLists::Characters);
  const int bows = items.Count(ItemLists::Bows);
  const int arrows = items.Count(ItemLists::Arrows);

  GameObject& root = kit::Node(e, "InventoryDisplay", nullptr, kStage);
  auto& display = root.AddComponent<InventoryDisplay>();
  display.gameDataScriptable = &ctx.gameData;

  // The character screen: its panel behind the shop's list, its camera and the models.
  // The panel only tints the screen: a drag on it turns the character, the buttons stay the shop's.
  GameObject& panel = kit::Panel(e, "CharacterScreenPanel", canvas, false, {0.1f, 0.12f, 0.2f, 0.35f});
  if (auto* tint = panel.GetComponent<ui::Image>()) tint->raycastTarget = false;
  display.panel = &panel;
  GameObject& cameraObject = kit::Node(e, "SkinCamera", &root.transform(), {0, 1.45f, -4.2f}, {0, 0, 0});
  auto& camera = cameraObject.AddComponent<render::Camera>();
  camera.fieldOfView = 40;
  camera.depth = 1;
  cameraObject.SetActive(false);
  display.skinCamera = &cameraObject;

  GameObject& characters = kit::Node(e, "CharacterParentObject", &root.transform());
  auto& rotation = characters.AddComponent<SpecialCharacterRotation>();
  rotation.specialCharacter = &characters;
  display.characterParentObject = &characters;
  for (int i = 0; i < skins; ++i) {
    GameObject& c = kit::Node(e, "Character " + std::to_string(i), &characters.transform());
    Color skin = Color::Lerp(Color(0.2f, 0.45f, 0.2f), Color(0.6f, 0.2f, 0.5f), float(i) / 6.0f);
    kit::Primitive(e, "Body", &c.transform(), render::PrimitiveType::Capsule, {0, 1.3f, 0}, {0.45f, 0.5f, 0.3f}, skin);
    kit::Primitive(e, "Head", &c.transform(), render::PrimitiveType::Sphere, {0, 1.85f, 0}, {0.25f, 0.25f, 0.25f}, skin);
    GameObject& bowPoint = kit::Node(e, "BowPointInHand", &c.transform(), {-0.35f, 1.4f, -0.2f});
    // The arrow lies across the bow, nocked and pointing to the character's side.
    GameObject& arrowPoint = kit::Node(e, "ArrowPointInHand", &c.transform(), {-0.1f, 1.4f, -0.25f}, {0, -90, 0});
    display.allCharacters.emplace_back(&c);
    display.allBowInHandPoints.emplace_back(&bowPoint);
    display.allArrowInHandPoints.emplace_back(&arrowPoint);
  }
  // The held models wait under the character root until the first skin takes them in hand.
  for (int i = 0; i < bows; ++i)
    display.AllCharacterBows.emplace_back(&BowModel(e, "Character Bow " + std::to_string(i), &characters.transform(), i, bows));
  for (int i = 0; i < arrows; ++i)
    display.AllCharacterArrows.emplace_back(
        &ArrowModel(e, "Character Arrow " + std::to_string(i), &characters.transform(), i, arrows));
  characters.SetActive(false);

  // The weapon screen's showcase: one bow and one arrow side by side, out of the character
  // camera's sight.
  GameObject& weapons = kit::Node(e, "WeaponShowcase", &root.transform(), {20, 1.3f, 0});
  for (int i = 0; i < bows; ++i) {
    GameObject& b = BowModel(e, "Shop Bow " + std::to_string(i), &weapons.transform(), i, bows);
    b.transform().SetLocalPosition({-0.4f, 0, 0});
    display.AllShopBows.emplace_back(&b);
  }
  for (int i = 0; i < arrows; ++i) {
    GameObject& a = ArrowModel(e, "Shop Arrow " + std::to_string(i), &weapons.transform(), i, arrows);
    a.transform().SetLocalPosition({0.4f, 0, 0});
    display.AllShopArrows.emplace_back(&a);
  }

  display.Initialize(menu);
  return {&display, &rotation};
}

}  // namespace scenes
