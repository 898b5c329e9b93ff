#include "scenes/menu/Showcase.h"

#include <cmath>
#include <string>

#include "core/ItemLists.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "scenes/Figures.h"
#include "scenes/GameContext.h"
#include "scenes/kit/BuildKit.h"
#include "ui/AutoRotater.h"
#include "ui/CharacterRotation.h"
#include "ui/InventoryDisplay.h"
#include "ui/RotateSky.h"

namespace scenes {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using render::PrimitiveType;

// The showcase stands away from the level's origin, so it never shares a frame with anything.
constexpr Vector3 kStage{0, 0, 100};
// The weapon stage, beside the character's and out of its camera's sight.
constexpr Vector3 kWeaponStage{40, 0, 0};

float Rank(int i, int count) { return count > 1 ? float(i) / float(count - 1) : 0; }

// A recurve bow in its own y-z plane, the grip at the origin, the limbs bending back (-z) to
// the tips that hold the string.
GameObject& BowModel(engine::Engine& e, const std::string& name, Transform* parent, int i, int count) {
  GameObject& b = kit::Node(e, name, parent);
  Color wood = Color::Lerp(Color(0.55f, 0.32f, 0.12f), Color(0.18f, 0.18f, 0.24f), Rank(i, count));
  Color trim = Color::Lerp(Color(0.85f, 0.7f, 0.35f), Color(0.75f, 0.15f, 0.15f), Rank(i, count));
  kit::Primitive(e, "Grip", &b.transform(), PrimitiveType::Cube, {}, {0.06f, 0.18f, 0.07f}, trim);
  // Each limb: two segments, the outer one bent further back.
  const struct {
    float from, to, tilt;
  } segments[] = {{0.08f, 0.34f, 8}, {0.34f, 0.6f, 26}};
  Vector3 tip;
  for (float side : {1.0f, -1.0f}) {
    Vector3 at{0, side * segments[0].from, 0};
    for (const auto& s : segments) {
      float len = s.to - s.from;
      float rad = s.tilt * engine::Mathf::Deg2Rad;
      Vector3 dir{0, side * std::cos(rad), -std::sin(rad)};
      GameObject& limb = kit::Primitive(e, side > 0 ? "UpperLimb" : "LowerLimb", &b.transform(), PrimitiveType::Cube,
                                        at + dir * (len * 0.5f), {0.045f, len, 0.05f}, wood);
      limb.transform().SetLocalEulerAngles({side > 0 ? -s.tilt : s.tilt, 0, 0});
      at = at + dir * len;
    }
    tip = at;
  }
  // The string runs from tip to tip behind the grip.
  kit::Primitive(e, "String", &b.transform(), PrimitiveType::Cube, {0, 0, tip.z}, {0.01f, 2 * std::fabs(tip.y), 0.01f},
                 Color(0.92f, 0.9f, 0.82f));
  return b;
}

// An arrow along +z: the shaft, a diamond head in front and the fletching at the back.
GameObject& ArrowModel(engine::Engine& e, const std::string& name, Transform* parent, int i, int count) {
  GameObject& a = kit::Node(e, name, parent);
  Color head = Color::Lerp(Color(0.75f, 0.75f, 0.8f), Color(0.95f, 0.55f, 0.1f), Rank(i, count));
  Color feather = Color::Lerp(Color(0.85f, 0.2f, 0.2f), Color(0.25f, 0.55f, 0.95f), Rank(i, count));
  GameObject& shaft = kit::Primitive(e, "Shaft", &a.transform(), PrimitiveType::Cylinder, {0, 0, 0.2f},
                                     {0.02f, 0.4f, 0.02f}, Color(0.82f, 0.7f, 0.45f));
  shaft.transform().SetLocalEulerAngles({90, 0, 0});
  GameObject& tip = kit::Primitive(e, "Head", &a.transform(), PrimitiveType::Cube, {0, 0, 0.63f}, {0.05f, 0.05f, 0.1f}, head);
  tip.transform().SetLocalEulerAngles({0, 0, 45});
  kit::Primitive(e, "FletchingH", &a.transform(), PrimitiveType::Cube, {0, 0, -0.12f}, {0.1f, 0.006f, 0.14f}, feather);
  kit::Primitive(e, "FletchingV", &a.transform(), PrimitiveType::Cube, {0, 0, -0.12f}, {0.006f, 0.1f, 0.14f}, feather);
  return a;
}

// A low round stand for the models.
void Pedestal(engine::Engine& e, Transform* parent, Vector3 at, float radius) {
  kit::Primitive(e, "Pedestal", parent, PrimitiveType::Cylinder, at, {radius, 0.08f, radius}, Color(0.32f, 0.36f, 0.45f));
  kit::Primitive(e, "PedestalRim", parent, PrimitiveType::Cylinder, at + Vector3{0, 0.09f, 0},
                 {radius * 0.9f, 0.02f, radius * 0.9f}, Color(0.95f, 0.7f, 0.2f));
}

// Clouds on a wide ring around a stage, turning slowly about it: the sky behind the models
// drifts while the player looks at them.
void CloudRing(engine::Engine& e, Transform* parent, Vector3 centre) {
  GameObject& sky = kit::Node(e, "ShowcaseSky", parent, centre);
  sky.AddComponent<RotateSky>().speed = 3;
  for (int k = 0; k < 14; ++k) {
    float a = float(k) * 360.0f / 14.0f * engine::Mathf::Deg2Rad;
    float r = 16 + float(k % 3) * 3;
    Vector3 at{r * std::sin(a), 3.5f + float((k * 5) % 4), r * std::cos(a)};
    GameObject& cloud = kit::Node(e, "Cloud " + std::to_string(k), &sky.transform(), at);
    for (int p = 0; p < 3; ++p) {
      float s = 1.6f + 0.5f * float((k + p) % 3);
      kit::Primitive(e, "Puff", &cloud.transform(), PrimitiveType::Sphere, {float(p - 1) * 1.3f, float(p % 2) * 0.4f, 0},
                     {s * 1.3f, s * 0.7f, s}, Color(0.96f, 0.97f, 1.0f));
    }
  }
}

GameObject& StageCamera(engine::Engine& e, const std::string& name, Transform* parent, Vector3 at, Vector3 euler) {
  GameObject& go = kit::Node(e, name, parent, at, euler);
  auto& camera = go.AddComponent<render::Camera>();
  camera.fieldOfView = 40;
  camera.depth = 1;
  go.SetActive(false);
  return go;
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
  CloudRing(e, &root.transform(), {});
  CloudRing(e, &root.transform(), kWeaponStage);

  // The character screen: its panel behind the shop's list, its camera and the models.
  // The panel only tints the screen: a drag on it turns the character, the buttons stay the shop's.
  GameObject& panel = kit::Panel(e, "CharacterScreenPanel", canvas, false, {0.1f, 0.12f, 0.2f, 0.2f});
  if (auto* tint = panel.GetComponent<ui::Image>()) tint->raycastTarget = false;
  display.panel = &panel;
  // The camera frames the archer between the screen's title and its list of skins.
  display.skinCamera = &StageCamera(e, "SkinCamera", &root.transform(), {0, 0.62f, -5.6f}, {0, 0, 0});
  Pedestal(e, &root.transform(), {0, 0, 0}, 1.2f);

  GameObject& characters = kit::Node(e, "CharacterParentObject", &root.transform());
  auto& rotation = characters.AddComponent<SpecialCharacterRotation>();
  rotation.specialCharacter = &characters;
  display.characterParentObject = &characters;
  for (int i = 0; i < skins; ++i) {
    // Turned towards the camera and a little aside, so the bow shows its curve.
    GameObject& c = kit::Node(e, "Character " + std::to_string(i), &characters.transform(), {0, 0.1f, 0}, {0, 150, 0});
    GameObject& hips = kit::Node(e, "Hips", &c.transform(), {0, 1.0f, 0});
    GameObject& spine = kit::Node(e, "Spine", &hips.transform(), {0, 0.2f, 0});
    // The bow sits in the figure's bow hand, held out in front; the arrow lies nocked across it.
    GameObject& bowPoint = kit::Node(e, "BowPointInHand", &spine.transform(), {-0.05f, 0.3f, 0.62f});
    GameObject& arrowPoint = kit::Node(e, "ArrowPointInHand", &bowPoint.transform(), {0, 0.03f, 0.05f});
    DressFigure(e, c.transform(), "Archer");
    TintFigurePart(c.transform(), "Body",
                   Color::Lerp(Color(0.2f, 0.45f, 0.2f), Color(0.6f, 0.2f, 0.5f), float(i) / 6.0f));
    HangFromJoint(c.transform(), bowPoint.transform(), "BowGrip");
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

  // The weapon screen's stage: its camera puts the models in the screen's right half, between
  // the weapon's stats and its buttons; each tab shows its own turntable.
  GameObject& shopCamera = StageCamera(e, "ShopCamera", &root.transform(), kWeaponStage + Vector3{-1.75f, 1.45f, -5.2f}, {0, 0, 0});
  GameObject& weapons = kit::Node(e, "ShopObjcets", &root.transform(), kWeaponStage);
  Pedestal(e, &weapons.transform(), {0, 0.5f, 0}, 0.6f);
  GameObject& bowBase = kit::Node(e, "BowShowObjectsBase", &weapons.transform(), {0, 1.2f, 0});
  GameObject& arrowBase = kit::Node(e, "ArrowsShowObjectsBase", &weapons.transform(), {0, 1.0f, 0});
  for (int i = 0; i < bows; ++i) {
    GameObject& b = BowModel(e, "Shop Bow " + std::to_string(i), &bowBase.transform(), i, bows);
    display.AllShopBows.emplace_back(&b);
  }
  for (int i = 0; i < arrows; ++i) {
    GameObject& a = ArrowModel(e, "Shop Arrow " + std::to_string(i), &arrowBase.transform(), i, arrows);
    // Across the screen, head up a little, and large enough to read its head and feathers.
    a.transform().SetLocalEulerAngles({-25, 90, 0});
    a.transform().SetLocalPosition({-0.5f, 0, 0});
    a.transform().SetLocalScale({2, 2, 2});
    display.AllShopArrows.emplace_back(&a);
  }
  // The turntables turn while the screen is open and stand still while the game is paused.
  auto& spin = weapons.AddComponent<AutoRotater>();
  spin.RotateObjcets.push_back({&bowBase, {0, 0.6f, 0}, true});
  spin.RotateObjcets.push_back({&arrowBase, {0, 0.6f, 0}, true});
  bowBase.SetActive(false);
  arrowBase.SetActive(false);
  weapons.SetActive(false);

  display.Initialize(menu);
  return {&display, &rotation, &shopCamera, &weapons, &bowBase, &arrowBase};
}

}  // namespace scenes
