// The main menu's showcase of the equipped items and its free gifts, on the real menu scene:
// what the character and weapon screens show for a stored selection, what the shop's highlight
// changes, the drag that turns the character, and the two rewarded-video gifts.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/ItemLists.h"
#include "core/StoredKeys.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LevelAdsDesk.h"
#include "tests/support/ServicesFixture.h"
#include "game/player/PlayerAnimatorEventsHandler.h"
#include "game/player/PlayerItemSelector.h"
#include "ui/InventoryDisplay.h"
#include "ui/MainMenu.h"
#include "ui/RewardsAndIapCallings.h"
#include "ui/CharacterRotation.h"
#include "ui/Header.h"
#include "ui/MainMenuHandler.h"
#include "platform/ui/Text.h"
#include "ui/StarParticles.h"
#include "game/shop/Inventory.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace {

using engine::GameObject;

// The game booted to its menu, with every rewarded video settled by the test.
class Menu : public ::testing::Test {
 protected:
  Menu() {
    h.Boot();
    bool menu = h.RunUntil([this] { return InMenu(); }, 15);
    if (!menu) h.engine().LoadScene(int(SceneNames::MainMenu));
    h.RunFrames(2);
  }
  bool InMenu() { return h.engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }
  // Stores the selection and opens the menu again, as coming back from a level does.
  void Reopen(int skin, int bow, int arrow) {
    h.data().SetSelectItemDataOf(ItemLists::Characters, skin);
    h.data().SetSelectItemDataOf(ItemLists::Bows, bow);
    h.data().SetSelectItemDataOf(ItemLists::Arrows, arrow);
    h.engine().LoadScene(int(SceneNames::MainMenu));
    h.RunFrames(2);
  }
  InventoryDisplay& Display() {
    InventoryDisplay* d = h.engine().FindObjectOfType<InventoryDisplay>();
    EXPECT_NE(d, nullptr) << "the menu has no showcase";
    return *d;
  }
  RewardsAndIapCallings& Rewards() {
    RewardsAndIapCallings* r = h.engine().FindObjectOfType<RewardsAndIapCallings>();
    EXPECT_NE(r, nullptr) << "the menu has no free gifts";
    return *r;
  }
  // Indices of the objects of `list` that are switched on themselves.
  static std::vector<int> Shown(const std::vector<engine::Ref<GameObject>>& list) {
    std::vector<int> out;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] && list[i]->activeSelf()) out.push_back(int(i));
    return out;
  }
  size_t AppMetricaWith(const std::string& text) {
    size_t n = 0;
    for (auto& r : services.events().Find("appmetrica", "ReportEvent"))
      if (r.Text("json").find(text) != std::string::npos) ++n;
    return n;
  }

  testing_support::GameHarness h;
  testing_support::ServicesFixture services{h};
  testing_support::LevelAdsDesk desk{h.engine()};
};

// --- the showcase -------------------------------------------------------------------------

struct Selection {
  int skin, bow, arrow;
};

class MenuShowcase : public Menu, public ::testing::WithParamInterface<Selection> {};

TEST_P(MenuShowcase, ShowsTheStoredSkinHoldingTheStoredBowAndArrow) {
  const Selection s = GetParam();
  Reopen(s.skin, s.bow, s.arrow);
  InventoryDisplay& d = Display();
  d.Show();
  EXPECT_EQ(d.selectedCharacterIndex, s.skin);
  EXPECT_EQ(d.SelectedBowIndex, s.bow);
  EXPECT_EQ(d.SelectedArrowIndex, s.arrow);
  EXPECT_EQ(Shown(d.allCharacters), std::vector<int>{s.skin});
  EXPECT_EQ(Shown(d.AllShopBows), std::vector<int>{s.bow});
  EXPECT_EQ(Shown(d.AllCharacterBows), std::vector<int>{s.bow});
  EXPECT_EQ(Shown(d.AllShopArrows), std::vector<int>{s.arrow});
  EXPECT_EQ(Shown(d.AllCharacterArrows), std::vector<int>{s.arrow});

  // Held at the skin's own points, with no offset or turn of their own.
  struct Held {
    GameObject* model;
    GameObject* point;
  } held[] = {{d.AllCharacterBows[size_t(s.bow)].get(), d.allBowInHandPoints[size_t(s.skin)].get()},
              {d.AllCharacterArrows[size_t(s.arrow)].get(), d.allArrowInHandPoints[size_t(s.skin)].get()}};
  for (const Held& x : held) {
    ASSERT_TRUE(x.model && x.point);
    EXPECT_EQ(x.model->transform().parent(), &x.point->transform()) << x.model->name;
    EXPECT_LT(x.model->transform().localPosition().magnitude(), 1e-5f) << x.model->name;
    EXPECT_NEAR(std::fabs(x.model->transform().localRotation().w), 1.0f, 1e-5f) << x.model->name;
  }
}

INSTANTIATE_TEST_SUITE_P(Selections, MenuShowcase,
                         ::testing::Values(Selection{0, 0, 0}, Selection{2, 1, 3}, Selection{5, 4, 4},
                                           Selection{3, 0, 2}));

// What the menu showed is what the level plays with.
TEST_F(Menu, TheLevelStartsWithTheSkinBowAndArrowTheMenuShowed) {
  Reopen(2, 1, 3);
  InventoryDisplay& d = Display();
  const int skin = d.selectedCharacterIndex, bow = d.SelectedBowIndex, arrow = d.SelectedArrowIndex;
  MainMenu* menu = h.engine().FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  menu->StartGame(false);
  PlayerItemSelector* selector = nullptr;
  ASSERT_TRUE(h.RunUntil([&] {
    selector = h.engine().FindObjectOfType<PlayerItemSelector>();
    return selector && selector->SelectedCharacter() && selector->SelectedCharacter()->gameObject().activeInHierarchy();
  }, 30));
  EXPECT_EQ(selector->SelectedCharacterIndex, skin);
  EXPECT_EQ(selector->SelectedBowIndex, bow);
  EXPECT_EQ(selector->SelectedArrowIndex, arrow);
}

TEST_F(Menu, EveryModelListHoldsOneEntryPerCatalogueItem) {
  InventoryDisplay& d = Display();
  const auto& items = h.game().content.items;
  const int skins = items.Count(ItemLists::Characters), bows = items.Count(ItemLists::Bows),
            arrows = items.Count(ItemLists::Arrows);
  ASSERT_GT(skins, 0);
  EXPECT_EQ(int(d.allCharacters.size()), skins);
  EXPECT_EQ(int(d.allBowInHandPoints.size()), skins);
  EXPECT_EQ(int(d.allArrowInHandPoints.size()), skins);
  EXPECT_EQ(int(d.AllShopBows.size()), bows);
  EXPECT_EQ(int(d.AllCharacterBows.size()), bows);
  EXPECT_EQ(int(d.AllShopArrows.size()), arrows);
  EXPECT_EQ(int(d.AllCharacterArrows.size()), arrows);
}

// The highlighted bow shows on the weapon screen at once and is not put in the character's
// hands; the character screen opens again on the equipped one.
TEST_F(Menu, AHighlightedBowShowsAtOnceButTheCharacterScreenOpensOnTheEquippedOne) {
  Reopen(2, 1, 3);
  InventoryDisplay& d = Display();
  d.Show();
  d.Hide();
  d.SelectBowById(3);
  EXPECT_EQ(d.SelectedBowIndex, 3);
  EXPECT_EQ(Shown(d.AllShopBows), std::vector<int>{3});
  EXPECT_NE(d.AllCharacterBows[3]->transform().parent(), &d.allBowInHandPoints[2]->transform());
  d.Show();
  EXPECT_EQ(d.SelectedBowIndex, 1);
  EXPECT_EQ(Shown(d.AllShopBows), std::vector<int>{1});
  EXPECT_EQ(Shown(d.AllCharacterBows), std::vector<int>{1});
  EXPECT_EQ(d.AllCharacterBows[1]->transform().parent(), &d.allBowInHandPoints[2]->transform());
  // A skin selected while a bow is highlighted takes that bow in hand.
  d.SelectBowById(4);
  d.SelectSkinById(0);
  EXPECT_EQ(d.AllCharacterBows[4]->transform().parent(), &d.allBowInHandPoints[0]->transform());
}

TEST_F(Menu, TheCharacterScreenOpensWithTheShopResetAndClosesAgain) {
  InventoryDisplay& d = Display();
  GameObject* parts[] = {d.panel.get(), d.skinCamera.get(), d.characterParentObject.get()};
  for (GameObject* p : parts) {
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->activeSelf()) << p->name << " is open before the screen is";
  }
  std::vector<bool> shopCalls;
  d.updateShopItemData = [&](bool skins) { shopCalls.push_back(skins); };
  d.Show();
  for (GameObject* p : parts) EXPECT_TRUE(p->activeInHierarchy()) << p->name;
  EXPECT_EQ(shopCalls, std::vector<bool>{true});
  d.Hide();
  for (GameObject* p : parts) EXPECT_FALSE(p->activeSelf()) << p->name;
  EXPECT_EQ(shopCalls.size(), 1u);
}

// The screen's panel only tints: a drag across the open character screen turns the character.
TEST_F(Menu, ADragAcrossTheOpenCharacterScreenTurnsTheCharacter) {
  InventoryDisplay& d = Display();
  // Opened as a player opens it: the menu puts the map away first, so nothing above takes the drag.
  MainMenu* menu = h.engine().FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  menu->OpenCharacterSelectionPanel();
  h.RunFrames(1);
  GameObject* characters = d.characterParentObject.get();
  ASSERT_NE(characters, nullptr);
  auto* turn = characters->GetComponent<SpecialCharacterRotation>();
  ASSERT_NE(turn, nullptr);
  const engine::Quaternion before = characters->transform().rotation();
  const engine::Screen& screen = h.engine().screen();
  h.touch().Press({screen.width * 0.5f, screen.height * 0.4f}).Drag({-60, 0}, 6).Release().Play();
  EXPECT_GT(turn->currentVelocity, 0.0f) << "a drag to the left turns the character the other way";
  EXPECT_LT(std::fabs(engine::Quaternion::Dot(before, characters->transform().rotation())), 0.9999f);
}

// --- the screens' cameras and the switch between them -------------------------------------

// The camera the window draws with: the active one drawn last.
render::Camera* DrawnCamera(engine::Engine& e) {
  render::Camera* best = nullptr;
  for (render::Camera* c : e.GetSystem<render::RenderSystem>()->cameras())
    if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

// Where `go` appears through `camera`: x and y in 0..1 across the screen, z its distance.
engine::Vector3 Seen(render::Camera& camera, GameObject& go) {
  return camera.WorldToViewportPoint(go.transform().position());
}

class MenuScreens : public Menu {
 protected:
  MainMenu& Main() {
    MainMenu* m = h.engine().FindObjectOfType<MainMenu>();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  Inventory& Shop() { return *h.engine().FindObjectOfType<Inventory>(true); }
  MainMenuHandler* Handler() { return h.engine().FindObjectOfType<MainMenuHandler>(true); }
  bool On(const engine::Ref<GameObject>& r) { return r.get() && r.get()->activeInHierarchy(); }
};

// The weapon screen draws its models through the shop's camera, in the screen's right half
// where its list leaves room; each tab shows its own model, the highlighted one.
TEST_F(MenuScreens, TheWeaponScreenShowsTheHighlightedBowOrArrowThroughTheShopCamera) {
  Reopen(0, 2, 1);
  Main().OpenWeaponSelectionPanel();
  h.RunFrames(1);
  Inventory& shop = Shop();
  InventoryDisplay& d = Display();
  ASSERT_TRUE(shop.shopCamera && shop.shopObjects);
  EXPECT_TRUE(On(shop.shopCamera));
  EXPECT_TRUE(On(shop.shopObjects));
  EXPECT_FALSE(On(d.skinCamera));
  render::Camera* camera = DrawnCamera(h.engine());
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(&camera->gameObject(), shop.shopCamera.get());

  struct Tab {
    const char* button;
    const std::vector<engine::Ref<GameObject>>& models;
    const std::vector<engine::Ref<GameObject>>& others;
    const char* pick;  // an item button of the tab
    int picked;
  } tabs[] = {{"ArrowPanalButton", d.AllShopArrows, d.AllShopBows, "ArrowBtn4", 4},
              {"BowPanalButton", d.AllShopBows, d.AllShopArrows, "BowBtn3", 3}};
  for (const Tab& t : tabs) {
    ASSERT_TRUE(h.PressButton(t.button)) << t.button;
    h.RunFrames(1);  // the newly shown item buttons start
    ASSERT_TRUE(h.PressButton(t.pick)) << t.pick;
    h.RunFrames(1);
    std::vector<int> seen;
    for (size_t i = 0; i < t.models.size(); ++i)
      if (On(t.models[i])) seen.push_back(int(i));
    EXPECT_EQ(seen, std::vector<int>{t.picked}) << t.button;
    for (const auto& other : t.others) EXPECT_FALSE(On(other)) << t.button << ": the other tab's model shows";
    engine::Vector3 v = Seen(*camera, *t.models[size_t(t.picked)]);
    EXPECT_GT(v.z, camera->nearClipPlane) << t.button;
    EXPECT_GT(v.x, 0.55f) << t.button << ": the model is under the list";
    EXPECT_LT(v.x, 0.95f) << t.button;
    EXPECT_GT(v.y, 0.2f) << t.button << ": the model is under the buttons";
    EXPECT_LT(v.y, 0.65f) << t.button << ": the model is under the stats";
  }
  // The character camera never sees the weapon stage, nor the shop camera the character.
  render::Camera* skin = d.skinCamera->GetComponent<render::Camera>();
  ASSERT_NE(skin, nullptr);
  engine::Vector3 fromSkin = Seen(*skin, *d.AllShopBows[0]);
  EXPECT_TRUE(fromSkin.z < 0 || fromSkin.x < 0 || fromSkin.x > 1) << "the weapon stage in the character's view";
  engine::Vector3 fromShop = Seen(*camera, *d.allCharacters[0]);
  EXPECT_TRUE(fromShop.z < 0 || fromShop.x < 0 || fromShop.x > 1) << "the character in the weapon stage's view";

  // The models turn on their stand while the screen is open, and stand still while paused.
  GameObject* stand = shop.ShopUiRefrence.ArrowsShowObjectsBase.get();
  ASSERT_NE(stand, nullptr);
  engine::Quaternion before = stand->transform().rotation();
  h.RunSeconds(0.5);
  EXPECT_LT(std::fabs(engine::Quaternion::Dot(before, stand->transform().rotation())), 0.9999f);
  h.time().timeScale = 0;
  before = stand->transform().rotation();
  h.RunFrames(10);
  EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(before, stand->transform().rotation())), 1.0f, 1e-6f);
  h.time().timeScale = 1;

  // Leaving for the map puts the stage and its camera away.
  Main().OpenLevelSelectionPanel();
  EXPECT_FALSE(On(shop.shopCamera));
  EXPECT_FALSE(On(shop.shopObjects));
}

TEST_F(MenuScreens, TheCharacterScreenDrawsThroughTheCharacterCameraWithTheArcherInView) {
  Reopen(3, 0, 0);
  Main().OpenCharacterSelectionPanel();
  h.RunFrames(1);
  InventoryDisplay& d = Display();
  render::Camera* camera = DrawnCamera(h.engine());
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(&camera->gameObject(), d.skinCamera.get());
  EXPECT_FALSE(On(Shop().shopObjects));
  // Head and feet between the screen's title and its list of skins.
  GameObject& archer = *d.allCharacters[3];
  for (const char* part : {"Head", "LeftBoot", "RightBoot"}) {
    engine::Transform* t = archer.transform().FindDeep(part);
    ASSERT_NE(t, nullptr) << part;
    engine::Vector3 v = camera->WorldToViewportPoint(t->position());
    EXPECT_GT(v.z, 0) << part;
    EXPECT_GT(v.x, 0.3f) << part;
    EXPECT_LT(v.x, 0.7f) << part;
    EXPECT_GT(v.y, 0.32f) << part << " under the skin list";
    EXPECT_LT(v.y, 0.85f) << part << " under the header";
  }
}

// The character screen's switch: enabled with the screen, it puts the character camera in use;
// its button hands the screen to the weapon shop on its bow tab, with the footer following,
// and its hint goes for the rest of the visit.
TEST_F(MenuScreens, TheCharacterScreensWeaponsButtonHandsOverToTheWeaponShop) {
  MainMenuHandler* handler = Handler();
  ASSERT_NE(handler, nullptr);
  EXPECT_FALSE(handler->isActiveAndEnabled()) << "the switch sleeps with the closed character screen";
  Main().OpenCharacterSelectionPanel();
  h.RunFrames(1);
  ASSERT_TRUE(handler->isActiveAndEnabled());
  EXPECT_TRUE(On(handler->SkinCamera));
  EXPECT_FALSE(On(handler->ShopCamera));
  EXPECT_FALSE(On(handler->ShopObjcets));
  EXPECT_TRUE(On(handler->MiniHeaderObject));
  EXPECT_EQ(handler->ShopCamera.get(), Shop().shopCamera.get());
  EXPECT_EQ(handler->ShopObjcets.get(), Shop().shopObjects.get());

  ASSERT_TRUE(h.PressButton("ShopWeaponsBtn"));
  h.RunFrames(1);
  EXPECT_FALSE(handler->MiniHeaderObject->activeSelf());
  EXPECT_TRUE(On(handler->ShopCamera));
  EXPECT_TRUE(On(handler->ShopObjcets));
  EXPECT_FALSE(On(handler->SkinCamera));
  EXPECT_FALSE(Display().panel->activeSelf()) << "the showcase is closed";
  EXPECT_EQ(Shop().SelectedDatasIndex, int(ShopItemTypes::Bow));
  EXPECT_TRUE(Shop().panel->activeInHierarchy());
  EXPECT_TRUE(h.engine().Find("BowPanal")->activeInHierarchy());
  EXPECT_TRUE(h.engine().Find("weaponSelectedBtn")->activeSelf()) << "the footer marks the weapon screen";
  EXPECT_EQ(&DrawnCamera(h.engine())->gameObject(), handler->ShopCamera.get());

  // Back on the character screen the switch takes the character camera again; the hint stays gone.
  Main().OpenCharacterSelectionPanel();
  h.RunFrames(1);
  EXPECT_TRUE(On(handler->SkinCamera));
  EXPECT_FALSE(On(handler->ShopCamera));
  EXPECT_FALSE(handler->MiniHeaderObject->activeSelf());
  EXPECT_EQ(&DrawnCamera(h.engine())->gameObject(), handler->SkinCamera.get());
}

// --- the gifts' sparkles ------------------------------------------------------------------

struct Celebration {
  const char* button;
  int which;  // 0 the main screen's coins, 1 the map's coins, 2 the arrows
};

class MenuGiftStars : public Menu, public ::testing::WithParamInterface<Celebration> {};

// The stars around a granted gift's picture sparkle while it shows and are all gone with it;
// none shows before, and none is made while they run.
TEST_P(MenuGiftStars, SparkleWhileTheGiftShowsAndGoWithIt) {
  const Celebration c = GetParam();
  RewardsAndIapCallings& r = Rewards();
  GameObject* picture = c.which == 0   ? r.MainMenuCoinAnimation.get()
                        : c.which == 1 ? r.LevelSelectionCoinAnimation.get()
                                       : &r.ArrowRewardAnimation->gameObject();
  ASSERT_NE(picture, nullptr);
  StarParticles* stars = picture->GetComponentInChildren<StarParticles>(true);
  ASSERT_NE(stars, nullptr) << picture->name << " has no stars";
  auto lit = [&] {
    int n = 0;
    for (auto& s : stars->starPool) n += s && s->activeInHierarchy();
    return n;
  };
  EXPECT_FALSE(stars->isActiveAndEnabled());
  ASSERT_TRUE(h.PressButton(c.button));
  ASSERT_TRUE(desk.EarnReward());
  h.RunSeconds(0.6);
  ASSERT_TRUE(stars->isInitialized) << "the stars have no template or no picture";
  const size_t pool = stars->starPool.size();
  EXPECT_EQ(pool, size_t(stars->poolSize));
  EXPECT_GT(lit(), 2) << "no sparkle around " << picture->name;
  ASSERT_TRUE(h.RunUntil([&] { return !picture->activeSelf(); }, 3)) << picture->name << " never ends";
  EXPECT_EQ(lit(), 0);
  for (auto& s : stars->starPool) EXPECT_FALSE(s->activeSelf());
  EXPECT_EQ(stars->starPool.size(), pool);
  EXPECT_EQ(stars->transform().childCount(), int(pool));
}

INSTANTIATE_TEST_SUITE_P(Gifts, MenuGiftStars,
                         ::testing::Values(Celebration{"FreeCoinsButton", 0}, Celebration{"LevelSelectionFreeCoinsButton", 1},
                                           Celebration{"FreeArrowsButton", 2}));

// An index past a list (a catalogue shortened under an old save) shows the first item rather
// than nothing, and says so.
struct OutOfRange {
  const char* list;
  int index;
};

class MenuShowcaseRange : public Menu, public ::testing::WithParamInterface<OutOfRange> {};

TEST_P(MenuShowcaseRange, FallsBackToTheFirstItem) {
  InventoryDisplay& d = Display();
  const std::string list = GetParam().list;
  const int i = GetParam().index;
  h.engine().log().enabled = true;  // the services switch it off outside testing mode
  if (list == ItemLists::Characters) {
    d.SelectSkinById(i);
    EXPECT_EQ(Shown(d.allCharacters), std::vector<int>{0});
  } else if (list == ItemLists::Bows) {
    d.SelectBowById(i);
    EXPECT_EQ(Shown(d.AllShopBows), std::vector<int>{0});
  } else {
    d.SelectArrowById(i);
    EXPECT_EQ(Shown(d.AllShopArrows), std::vector<int>{0});
  }
  EXPECT_TRUE(h.LogContains("InventoryDisplay: " + list + " index " + std::to_string(i)));
}

INSTANTIATE_TEST_SUITE_P(Lists, MenuShowcaseRange,
                         ::testing::Values(OutOfRange{"Characters", 6}, OutOfRange{"Bows", -1},
                                           OutOfRange{"Arrows", 99}));

// A save whose selection is one past its list (the catalogue lost its last item) is mended at
// start-up, before the showcase reads it.
class MenuOnAnOldSave : public ::testing::Test {
 protected:
  void Boot(int skin, int bow, int arrow) {
    h.prefs().SetInt(StoredKeys::IniSystemsValues, 1);
    h.prefs().SetInt(StoredKeys::Level, 4);
    h.prefs().SetInt(StoredKeys::Selected(ItemLists::Characters), skin);
    h.prefs().SetInt(StoredKeys::Selected(ItemLists::Bows), bow);
    h.prefs().SetInt(StoredKeys::Selected(ItemLists::Arrows), arrow);
    h.Boot();
    if (!h.RunUntil([this] { return h.engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }, 15))
      h.engine().LoadScene(int(SceneNames::MainMenu));
    h.RunFrames(2);
  }
  testing_support::GameHarness h;
  testing_support::ServicesFixture services{h};
};

TEST_F(MenuOnAnOldSave, ASelectionEqualToItsListLengthShowsTheFirstItem) {
  const auto& items = h.game().content.items;
  Boot(items.Count(ItemLists::Characters), items.Count(ItemLists::Bows), 2);
  InventoryDisplay* d = h.engine().FindObjectOfType<InventoryDisplay>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->selectedCharacterIndex, 0);
  EXPECT_EQ(d->SelectedBowIndex, 0);
  EXPECT_EQ(d->SelectedArrowIndex, 2);
  EXPECT_EQ(h.prefs().GetInt(StoredKeys::Selected(ItemLists::Characters)), 0);
}

// --- turning the character ----------------------------------------------------------------

class Turning : public ::testing::Test {
 protected:
  Turning() {
    // Wired while off and then switched on, as the showcase's character screen opens.
    GameObject& go = h.engine().CreateGameObject("Showcase");
    go.SetActive(false);
    model = &h.engine().CreateGameObject("Model");
    model->transform().SetParent(&go.transform(), false);
    turn = &go.AddComponent<SpecialCharacterRotation>();
    turn->specialCharacter = model;
    go.SetActive(true);
    h.RunFrames(1);
  }
  float Yaw() const { return model->transform().eulerAngles().y; }

  testing_support::Harness h;
  GameObject* model = nullptr;
  SpecialCharacterRotation* turn = nullptr;
};

TEST_F(Turning, ComesUpTurnedAwayBy15Degrees) {
  EXPECT_NEAR(model->transform().localEulerAngles().y, 345.0f, 1e-3f);
  model->transform().SetLocalEulerAngles({0, 90, 0});
  turn->gameObject().SetActive(false);
  turn->gameObject().SetActive(true);
  EXPECT_NEAR(model->transform().localEulerAngles().y, 345.0f, 1e-3f);
}

struct Drag {
  float pixelsPerFrame;
  float expectedVelocity;  // degrees per frame while dragging, default speed 2
};

class TurningDrag : public Turning, public ::testing::WithParamInterface<Drag> {};

TEST_P(TurningDrag, FollowsTheFingerThenCoastsToAStop) {
  const Drag d = GetParam();
  const float before = Yaw();
  h.touch().Press({400, 400}).Drag({d.pixelsPerFrame * 10, 0}, 10).Play();
  EXPECT_NEAR(turn->currentVelocity, d.expectedVelocity, 1e-4f);
  EXPECT_NEAR(std::remainder(Yaw() - before - 10 * d.expectedVelocity, 360.0f), 0.0f, 0.05f);

  h.touch().Release().Play();
  float last = turn->currentVelocity;
  const float step = turn->deceleration * h.time().deltaTime;
  for (int f = 0; f < 30; ++f) {
    h.RunFrames(1);
    // Toward rest by one step a frame, never past it.
    EXPECT_LE(std::fabs(turn->currentVelocity), std::fabs(last));
    EXPECT_GE(turn->currentVelocity * d.expectedVelocity, 0.0f);
    EXPECT_NEAR(std::fabs(last) - std::fabs(turn->currentVelocity), std::min(step, std::fabs(last)), 1e-4f);
    last = turn->currentVelocity;
  }
  h.RunSeconds(std::fabs(d.expectedVelocity) / turn->deceleration + 0.5);
  EXPECT_EQ(turn->currentVelocity, 0.0f);
  const float rest = Yaw();
  h.RunFrames(10);
  EXPECT_EQ(Yaw(), rest);
}

INSTANTIATE_TEST_SUITE_P(Directions, TurningDrag,
                         ::testing::Values(Drag{3, -6}, Drag{-5, 10}, Drag{0.25f, -0.5f}));

// --- the free gifts -----------------------------------------------------------------------

struct CoinGift {
  const char* button;
  bool mainMenuShower;  // which coin shower plays; the other stays off
};

class MenuCoinGift : public Menu, public ::testing::WithParamInterface<CoinGift> {};

TEST_P(MenuCoinGift, AGrantedVideoPays200CoinsAndPlaysItsOwnShower) {
  const CoinGift g = GetParam();
  const int gold = h.data().GetGoldValue();
  ASSERT_TRUE(h.PressButton(g.button));
  ASSERT_EQ(desk.pending.size(), 1u);
  EXPECT_EQ(desk.pending[0].text, "Free Coins Reward");
  EXPECT_EQ(h.data().GetGoldValue(), gold) << "paid before the video";
  ASSERT_TRUE(desk.EarnReward());
  EXPECT_EQ(h.data().GetGoldValue(), gold + 200);
  EXPECT_EQ(h.prefs().GetInt(StoredKeys::Gold), gold + 200);
  Header* header = h.engine().FindObjectOfType<Header>();
  ASSERT_NE(header, nullptr);
  ASSERT_TRUE(header->cashValueDisplay);
  EXPECT_EQ(header->cashValueDisplay->text(), std::to_string(gold + 200)) << "the header's count lags the gift";
  RewardsAndIapCallings& r = Rewards();
  EXPECT_EQ(r.IsMainMenu, g.mainMenuShower);
  GameObject* shown = (g.mainMenuShower ? r.MainMenuCoinAnimation : r.LevelSelectionCoinAnimation).get();
  GameObject* quiet = (g.mainMenuShower ? r.LevelSelectionCoinAnimation : r.MainMenuCoinAnimation).get();
  ASSERT_TRUE(shown && quiet);
  EXPECT_TRUE(shown->activeInHierarchy());
  EXPECT_FALSE(quiet->activeSelf());
  // The gift leaves the shower on; its own animation ends it.
  auto* shower = shown->GetComponent<anim::Animation>();
  ASSERT_NE(shower, nullptr);
  EXPECT_TRUE(shower->isPlaying());
  h.RunSeconds(1.0);
  EXPECT_TRUE(shown->activeSelf());
  h.RunSeconds(1.0);
  EXPECT_FALSE(shown->activeSelf()) << "the shower's clip ends it";
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuCoinGift,
                         ::testing::Values(CoinGift{"FreeCoinsButton", true},
                                           CoinGift{"LevelSelectionFreeCoinsButton", false}));

TEST_F(Menu, TwoCoinGiftsPay400AndReportTwice) {
  const int gold = h.data().GetGoldValue();
  int refreshed = 0;
  Rewards().header = [&] { ++refreshed; };
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(h.PressButton("FreeCoinsButton"));
    ASSERT_TRUE(desk.EarnReward());
  }
  EXPECT_EQ(h.data().GetGoldValue(), gold + 400);
  EXPECT_EQ(refreshed, 2);
  EXPECT_EQ(AppMetricaWith(R"({"MainMenu":"FreeCoinRewarded"})"), 2u);
}

struct Unpaid {
  const char* button;
};

class MenuGiftUnpaid : public Menu, public ::testing::WithParamInterface<Unpaid> {};

TEST_P(MenuGiftUnpaid, AVideoClosedEarlyGivesNothing) {
  const int gold = h.data().GetGoldValue(), arrows = h.data().GetArrowValue();
  ASSERT_TRUE(h.PressButton(GetParam().button));
  ASSERT_TRUE(desk.CloseRewarded());
  h.RunSeconds(2);
  EXPECT_EQ(h.data().GetGoldValue(), gold);
  EXPECT_EQ(h.data().GetArrowValue(), arrows);
  EXPECT_EQ(AppMetricaWith("Rewarded\"}"), 0u);
  RewardsAndIapCallings& r = Rewards();
  for (GameObject* show : {r.MainMenuCoinAnimation.get(), r.LevelSelectionCoinAnimation.get(),
                           &r.ArrowRewardAnimation->gameObject()}) {
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->activeSelf()) << show->name;
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, MenuGiftUnpaid,
                         ::testing::Values(Unpaid{"FreeCoinsButton"}, Unpaid{"LevelSelectionFreeCoinsButton"},
                                           Unpaid{"FreeArrowsButton"}));

class MenuArrowGift : public Menu, public ::testing::WithParamInterface<int> {};

TEST_P(MenuArrowGift, AddsThreeArrowsWhateverTheCountWas) {
  const int start = GetParam();
  h.data().AddArrowValue(start - h.data().GetArrowValue());
  ASSERT_EQ(h.data().GetArrowValue(), start);
  ASSERT_TRUE(h.PressButton("FreeArrowsButton"));
  ASSERT_EQ(desk.pending.size(), 1u);
  EXPECT_EQ(desk.pending[0].text, "Free Extra Arrow Reward");
  ASSERT_TRUE(desk.EarnReward());
  EXPECT_EQ(h.data().GetArrowValue(), start + 3);
  EXPECT_EQ(h.prefs().GetInt(StoredKeys::Arrows), start + 3);
  EXPECT_EQ(AppMetricaWith(R"({"MainMenu":"FreeArrowsRewarded"})"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Counts, MenuArrowGift, ::testing::Values(0, 7, 41));

TEST_F(Menu, TheArrowCelebrationHides1Point4SecondsAfterTheFirstOfTwoGifts) {
  ASSERT_TRUE(Rewards().ArrowRewardAnimation);
  GameObject* show = &Rewards().ArrowRewardAnimation->gameObject();
  EXPECT_FALSE(show->activeSelf());
  ASSERT_TRUE(h.PressButton("FreeArrowsButton"));
  ASSERT_TRUE(desk.EarnReward());
  const double first = h.time().time;
  EXPECT_TRUE(show->activeInHierarchy());
  h.RunSeconds(1.0);
  ASSERT_TRUE(h.PressButton("FreeArrowsButton"));
  ASSERT_TRUE(desk.EarnReward());
  EXPECT_TRUE(show->activeSelf());
  ASSERT_TRUE(h.RunUntil([&] { return !show->activeSelf(); }, 2));
  EXPECT_NEAR(h.time().time - first, 1.4, 0.05) << "hidden by the first gift's scheduled hide";
  show->SetActive(true);  // the second gift's own hide is still due
  ASSERT_TRUE(h.RunUntil([&] { return !show->activeSelf(); }, 2));
  EXPECT_NEAR(h.time().time - first, 2.4, 0.05);
}

}  // namespace
