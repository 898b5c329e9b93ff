// The main menu's level map: chapter states, progress and links filled from the saved level,
// the map sliding to the current chapter behind its touch blocker, the current chapter's press
// starting the level (with the fifth-level interstitial request), and the menu's screens.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Enums.h"
#include "core/StoredKeys.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/UIFactory.h"
#include "services/ads/CustomAdsScript.h"
#include "tests/support/GameHarness.h"
#include "tests/support/LevelAdsDesk.h"
#include "ui/ChapterNode.h"
#include "ui/ChapterNodeConfig.h"
#include "ui/LevelsDisplay.h"
#include "ui/MainMenu.h"
#include "ui/MapController.h"

namespace {

using testing_support::GameHarness;

// The shipped game (chapters of 12, 17 and 12 levels) opened on the main menu at `level`, with
// the ads policy alive and its requests taken at a desk.
struct MenuFixture {
  explicit MenuFixture(int level) {
    engine::GameObject& ads = h.engine().CreateGameObject("CustomAdsScript");
    ads.AddComponent<BrivexMediation::CustomAdsScript>();
    h.engine().DontDestroyOnLoad(ads);
    h.data().chapterLevels = {12, 17, 12};
    h.data().SetCurrentLevel(level);
    h.engine().LoadScene(int(SceneNames::MainMenu));
    h.RunFrames(2);
  }
  LevelsDisplay& map() { return *h.engine().FindObjectOfType<LevelsDisplay>(); }
  MapController& links() { return *map().mapController; }
  MainMenu& menu() { return *h.engine().FindObjectOfType<MainMenu>(); }
  bool Active(const engine::Ref<engine::GameObject>& go) { return go.get() && go.get()->activeInHierarchy(); }
  bool LockShown(int k) {
    engine::Transform& locks = links().lockContainer.get()->transform();
    return locks.GetChild(k)->gameObject().activeSelf();
  }

  GameHarness h;
  testing_support::LevelAdsDesk desk{h.engine()};
};

struct MapCase {
  int level;
  std::vector<ChapterState> states;
  int current;           // index of the current chapter
  std::string progress;  // its label
  float fill;
  std::vector<bool> locks;  // shown, per link
};

class MapFilling : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapFilling, ShowsEachChapterAndLockFromTheSavedLevel) {
  const MapCase& c = GetParam();
  MenuFixture f(c.level);
  LevelsDisplay& map = f.map();
  ASSERT_EQ(map.chapterNodes.size(), c.states.size());
  const ChapterNodeConfig look;
  for (size_t i = 0; i < c.states.size(); ++i) {
    SCOPED_TRACE("chapter " + std::to_string(i));
    ChapterNode& node = *map.chapterNodes[i];
    EXPECT_EQ(node.state(), c.states[i]);
    EXPECT_EQ(node.Index(), int(i));
    EXPECT_EQ(node.indexLabel->text(), std::to_string(i + 1));
    bool current = c.states[i] == ChapterState::Current;
    float scale = current ? 1.0f : 0.7f;
    EXPECT_FLOAT_EQ(node.transform().localScale().x, scale);
    EXPECT_FLOAT_EQ(node.transform().localScale().y, scale);
    engine::Color label = c.states[i] == ChapterState::Locked ? look.lockedColor : look.unlockedColor;
    EXPECT_FLOAT_EQ(node.titleLabel->color.g, label.g);
    EXPECT_FLOAT_EQ(node.indexLabel->color.b, label.b);
    EXPECT_EQ(f.Active(node.progressBar), current);
    EXPECT_EQ(f.Active(node.fadeEffect), current);
    EXPECT_EQ(node.titleFloatAnimation.IsPlaying(), current);
    EXPECT_EQ(node.clickType, current ? ClickType::PlayBtn : ClickType::ShopPanalChanger);
  }
  ChapterNode& current = *map.chapterNodes[size_t(c.current)];
  EXPECT_EQ(current.progressLabel->text(), c.progress);
  EXPECT_NEAR(current.progressFiller->fillAmount(), c.fill, 1e-5);
  for (size_t k = 0; k < c.locks.size(); ++k) EXPECT_EQ(f.LockShown(int(k)), c.locks[k]) << "lock " << k;
}

using S = ChapterState;
INSTANTIATE_TEST_SUITE_P(
    Levels, MapFilling,
    ::testing::Values(MapCase{1, {S::Current, S::Locked, S::Locked}, 0, "0/12", 0, {true, true}},
                      MapCase{12, {S::Current, S::Locked, S::Locked}, 0, "11/12", 11 / 12.0f, {true, true}},
                      MapCase{13, {S::Completed, S::Current, S::Locked}, 1, "0/17", 0, {false, true}},
                      MapCase{30, {S::Completed, S::Completed, S::Current}, 2, "0/12", 0, {false, false}},
                      // Past the end of the last chapter the count rounds up to the next hundred.
                      MapCase{45, {S::Completed, S::Completed, S::Current}, 2, "15/100", 0.15f, {false, false}},
                      MapCase{160, {S::Completed, S::Completed, S::Current}, 2, "130/200", 0.65f, {false, false}}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

struct PressCase {
  int level;
  const char* node;
  bool starts;        // the press starts the level
  bool interstitial;  // and asks for the fifth-level ad
};

class ChapterPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(ChapterPress, OnlyTheCurrentChapterStartsTheLevelAndEveryFifthAsksForAnAd) {
  const PressCase& c = GetParam();
  MenuFixture f(c.level);
  f.h.RunSeconds(1);  // the map has slid to its chapter
  ASSERT_TRUE(f.h.PressButton(c.node));
  f.h.RunFrames(2);
  EXPECT_EQ(f.Active(f.menu().touchBlocker), c.starts);
  std::vector<std::string> asked = f.desk.interstitials;
  EXPECT_EQ(asked, c.interstitial ? std::vector<std::string>{"OnLevelSelectionPlayButton_Admob"}
                                  : std::vector<std::string>{});
  // The level's scene replaces the menu after the load delay, and only after a start.
  f.h.RunSeconds(3);
  EXPECT_EQ(f.h.engine().GetActiveScene().buildIndex != int(SceneNames::MainMenu), c.starts);
}

INSTANTIATE_TEST_SUITE_P(Chapters, ChapterPress,
                         ::testing::Values(PressCase{1, "ChapterNode0", true, false},
                                           PressCase{4, "ChapterNode0", true, false},
                                           PressCase{5, "ChapterNode0", true, true},
                                           PressCase{6, "ChapterNode0", true, false},
                                           PressCase{10, "ChapterNode0", true, true},
                                           PressCase{15, "ChapterNode1", true, true},
                                           PressCase{15, "ChapterNode0", false, false},  // completed
                                           PressCase{15, "ChapterNode2", false, false},  // locked
                                           PressCase{5, "ChapterNode1", false, false}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "_" + info.param.node;
                         });

TEST(MainMenuStart, AStartWithoutAdsNeverAsksForOne) {
  MenuFixture f(10);
  f.menu().StartGame(false);
  f.h.RunFrames(2);
  EXPECT_TRUE(f.desk.interstitials.empty());
  EXPECT_TRUE(f.Active(f.menu().touchBlocker));
}

struct LoadCase {
  const char* name;
  bool loadingScreenDelay;
  float timeScale;
  double stays, leaves;  // real seconds after the press: still in the menu, then gone
};

TEST(MainMenuStart, TheLevelLoadsAfterTheLoadingCoversDelay) {
  const LoadCase cases[] = {{"two game seconds", false, 1, 1.9, 2.1},
                            {"two game seconds, slowed", false, 0.5f, 3.9, 4.1},
                            {"three real seconds", true, 1, 2.9, 3.1},
                            {"three real seconds, slowed", true, 0.5f, 2.9, 3.1}};
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    MenuFixture f(2);
    BrivexMediation::CustomAdsScript::Instance->loadingScreenDelay = c.loadingScreenDelay;
    f.h.time().timeScale = c.timeScale;
    f.menu().StartGame(true);
    f.h.RunSeconds(c.stays);
    EXPECT_EQ(f.h.engine().GetActiveScene().buildIndex, int(SceneNames::MainMenu));
    f.h.RunSeconds(c.leaves - c.stays);
    EXPECT_NE(f.h.engine().GetActiveScene().buildIndex, int(SceneNames::MainMenu));
  }
}

// The map's chapter titles float on kept tweens; coming back to the menu from a level again
// and again leaves none of the earlier menus' tweens alive.
TEST(MapVisits, LeavingTheMenuLeavesNoneOfItsTweensBehind) {
  MenuFixture f(14);
  f.h.RunSeconds(1);
  const int settled = f.h.tweens().activeCount();
  EXPECT_GT(settled, 0) << "the current chapter's title floats";
  for (int visit = 1; visit <= 3; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    f.h.missions().CurrentMissionSet = MissionDataSets{"", MissionLevelTypes::Factory, 0, false, BonusItemType::Target};
    f.h.engine().LoadScene(int(SceneNames::MapFactory));
    f.h.RunFrames(3);
    f.h.engine().LoadScene(int(SceneNames::MainMenu));
    f.h.RunFrames(2);
    f.h.RunSeconds(1);
    EXPECT_EQ(f.h.tweens().activeCount(), settled);
  }
  EXPECT_EQ(f.h.engine().errorCount(), 0) << f.h.engine().lastError();
}

// A map with fewer nodes than the saved chapters, the player beyond its last node: every node
// reads completed, none starts a level, and the map does not slide.
TEST(MapPastTheEnd, PastTheLastNodeEveryChapterIsCompletedAndNoneCanBePressed) {
  MenuFixture f(30);
  f.h.RunSeconds(1);
  f.h.data().chapterLevels = {12, 17, 12, 20};
  f.h.data().SetCurrentLevel(45);
  LevelsDisplay& map = f.map();
  map.Initialize(&f.menu());
  map.Show();
  for (ChapterNode* node : map.chapterNodes) EXPECT_EQ(node->state(), ChapterState::Completed);
  EXPECT_FALSE(f.Active(map.mapController->touchBlocker));
  for (const char* name : {"ChapterNode0", "ChapterNode1", "ChapterNode2"}) f.h.PressButton(name);
  f.h.RunFrames(2);
  EXPECT_FALSE(f.Active(f.menu().touchBlocker));
  EXPECT_TRUE(f.desk.interstitials.empty());
}

TEST(MapFocus, SlidesToTheCurrentChapterBehindTheTouchBlocker) {
  MenuFixture f(13);
  MapController& map = f.links();
  engine::Vector3 target = map.focusTargets[1]->position();
  EXPECT_TRUE(f.Active(map.touchBlocker));
  f.h.RunSeconds(0.5);  // the slide starts after a quarter second and lasts half a second
  EXPECT_TRUE(f.Active(map.touchBlocker));
  f.h.RunSeconds(0.4);
  EXPECT_FALSE(f.Active(map.touchBlocker));
  engine::Vector3 at = map.content.get()->transform().position();
  EXPECT_NEAR(at.x, target.x, 0.01);
  EXPECT_NEAR(at.y, target.y, 0.01);
  // The chapter now stands where the content's own middle stood.
  engine::Vector3 node = map.chapterNodes[1]->transform().position();
  engine::Vector3 middle = map.content.get()->transform().parent()->position();
  EXPECT_NEAR(node.x, middle.x, 0.01);
  EXPECT_NEAR(node.y, middle.y, 0.01);
  // A chapter off the map is ignored: no blocker, no slide.
  for (int bad : {-1, 3}) {
    map.FocusOnChapter(bad);
    f.h.RunFrames(1);
    EXPECT_FALSE(f.Active(map.touchBlocker)) << bad;
  }
}

// A finger on the current chapter while the map slides meets the blocker; once it rests, the
// same tap starts the level, and the menu's blocker then keeps a second tap from starting it
// again.
TEST(MapFocus, TheCurrentChapterTakesATapOnlyOnceTheMapRests) {
  MenuFixture f(10);
  ASSERT_TRUE(f.h.touch().TapObject("ChapterNode0"));
  f.h.RunFrames(2);
  EXPECT_FALSE(f.Active(f.menu().touchBlocker)) << "a tap during the slide started the level";
  EXPECT_TRUE(f.desk.interstitials.empty());
  f.h.RunSeconds(1);
  ASSERT_TRUE(f.h.touch().TapObject("ChapterNode0"));
  f.h.RunFrames(2);
  EXPECT_TRUE(f.Active(f.menu().touchBlocker));
  EXPECT_EQ(f.desk.interstitials.size(), 1u);
  f.h.touch().TapObject("ChapterNode0");
  f.h.RunFrames(2);
  EXPECT_EQ(f.desk.interstitials.size(), 1u) << "a second tap started the level again";
}

TEST(MapFocus, ChaptersPastTheLastTargetUseTheLastOne) {
  MenuFixture f(1);
  MapController& map = f.links();
  f.h.RunSeconds(1);
  map.focusTargets.resize(1);
  map.FocusOnChapter(2);
  f.h.RunSeconds(1);
  EXPECT_NEAR(map.content.get()->transform().position().x, map.focusTargets[0]->position().x, 0.01);
}

TEST(MainMenuScreens, TheMapHidesForTheShopAndCharactersAndComesBackFocused) {
  MenuFixture f(13);
  f.h.RunSeconds(1);
  MainMenu& menu = f.menu();
  LevelsDisplay& map = f.map();
  using Open = void (MainMenu::*)();
  const std::vector<std::pair<Open, bool>> steps = {{&MainMenu::OpenWeaponSelectionPanel, false},
                                                    {&MainMenu::OpenLevelSelectionPanel, true},
                                                    {&MainMenu::OpenCharacterSelectionPanel, false},
                                                    {&MainMenu::OpenLevelSelectionPanel, true}};
  for (auto [open, mapShown] : steps) {
    (menu.*open)();
    EXPECT_EQ(f.Active(map.panel), mapShown);
    // Coming back slides the map to the chapter again, behind the blocker.
    EXPECT_EQ(f.Active(map.mapController->touchBlocker), mapShown);
    f.h.RunSeconds(1);
  }
}

TEST(MainMenuTestControl, RepeatingLevelStoresLevelFortyForTheNextStart) {
  MenuFixture f(7);
  f.menu().RepeatingLevel();
  EXPECT_EQ(f.h.prefs().GetInt(StoredKeys::Level), 40);
  EXPECT_EQ(f.h.data().CurrentLevelNumber, 7);
  EXPECT_TRUE(f.h.LogContains("Triggered"));
}

// Links drawn between hand-placed nodes.
struct LinkFixture {
  LinkFixture() {
    engine::GameObject& canvas = ui::CreateCanvas(h.engine(), "Canvas").gameObject();
    map = &h.engine().CreateGameObject("Map").AddComponent<MapController>();
    lines = &ui::CreateRect(h.engine(), "Lines", canvas).gameObject();
    locks = &ui::CreateRect(h.engine(), "Locks", canvas).gameObject();
    map->lineContainer = lines;
    map->lockContainer = locks;
    map->lineTemplate = Template("Line", *lines);
    map->lockTemplate = Template("Lock", *locks);
    for (engine::Vector2 at : {engine::Vector2{0, 0}, {300, 400}, {600, 400}, {600, 400}})
      map->chapterNodes.push_back(&ui::CreateRect(h.engine(), "Node", canvas, at));
  }
  engine::Prefab Template(const std::string& name, engine::GameObject& parent) {
    engine::GameObject* where = &parent;
    return engine::Prefab{name, [where, name](engine::Engine& e) -> engine::GameObject& {
                            return ui::CreateRect(e, name, *where, {}, {10, 20}).gameObject();
                          }};
  }
  ui::RectTransform& Child(engine::GameObject* parent, int i) {
    return *parent->transform().GetChild(i)->gameObject().GetComponent<ui::RectTransform>();
  }
  engine::Vector3 Node(int i) { return map->chapterNodes[size_t(i)]->transform().position(); }

  testing_support::Harness h;
  MapController* map;
  engine::GameObject* lines;
  engine::GameObject* locks;
};

TEST(MapLinks, EachLinkSpansItsTwoNodesAndLocksStartAtTheCurrentChapter) {
  LinkFixture f;
  f.h.RunFrames(1);
  f.map->DrawChapterLinesAndLocks(1);
  ASSERT_EQ(f.lines->transform().childCount(), 3);
  ASSERT_EQ(f.locks->transform().childCount(), 3);
  struct Want {
    float width, angle;
    bool lock;
  };
  // The last two nodes stand on each other: a link of no length keeps angle 0.
  const Want want[] = {{500, 53.130102f, false}, {300, 0, true}, {0, 0, true}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ui::RectTransform& line = f.Child(f.lines, k);
    ui::RectTransform& lock = f.Child(f.locks, k);
    std::string link = std::to_string(k) + " => " + std::to_string(k + 1);
    EXPECT_EQ(line.gameObject().name, "line: " + link);
    EXPECT_EQ(lock.gameObject().name, "lock: " + link);
    EXPECT_NEAR(line.sizeDelta().x, want[k].width, 0.01);
    EXPECT_FLOAT_EQ(line.sizeDelta().y, 20);
    float angle = line.transform().localEulerAngles().z;
    EXPECT_NEAR(std::fmod(angle + 360.0f, 360.0f), want[k].angle, 0.01);
    engine::Vector3 p = f.Node(k), q = f.Node(k + 1);
    EXPECT_NEAR(line.transform().position().x, (p.x + q.x) / 2, 0.01);
    EXPECT_NEAR(lock.transform().position().y, (p.y + q.y) / 2, 0.01);
    EXPECT_TRUE(line.gameObject().activeSelf());
    EXPECT_EQ(lock.gameObject().activeSelf(), want[k].lock);
  }
  // Fewer nodes: the spare links are hidden, never destroyed.
  f.map->chapterNodes.resize(2);
  f.map->DrawChapterLinesAndLocks(5);
  EXPECT_EQ(f.lines->transform().childCount(), 3);
  EXPECT_TRUE(f.Child(f.lines, 0).gameObject().activeSelf());
  EXPECT_FALSE(f.Child(f.locks, 0).gameObject().activeSelf());  // behind the current chapter
  for (int k : {1, 2}) {
    EXPECT_FALSE(f.Child(f.lines, k).gameObject().activeSelf()) << k;
    EXPECT_FALSE(f.Child(f.locks, k).gameObject().activeSelf()) << k;
  }
  // The designer's redraw switch draws once as for chapter 0 and clears itself.
  f.map->forceRedrawLines = true;
  f.h.RunFrames(1);
  EXPECT_FALSE(f.map->forceRedrawLines);
  EXPECT_TRUE(f.Child(f.locks, 0).gameObject().activeSelf());
}

struct SpriteCase {
  ChapterState state;
  int index;
  std::string sprite;
};

TEST(ChapterLook, PicksPictureScaleAndClickByState) {
  ChapterNodeConfig look;
  look.lockedChapterSprites = {"grey0", "grey1"};
  look.unlockedChapterSprites = {"jungle", "factory"};
  const SpriteCase cases[] = {{S::Locked, 1, "grey1"},   {S::Current, 1, "factory"}, {S::Completed, 0, "jungle"},
                              {S::Locked, 2, ""},        {S::Current, 5, ""},        {S::Completed, -1, ""}};
  for (const SpriteCase& c : cases)
    EXPECT_EQ(look.GetChapterSprite(c.state, c.index), c.sprite) << int(c.state) << " " << c.index;
  EXPECT_FLOAT_EQ(look.GetChapterScale(S::Completed), 0.7f);
  EXPECT_FLOAT_EQ(look.GetChapterScale(S::Current), 1.0f);
  EXPECT_EQ(look.GetClickAdioType(S::Locked), ClickType::ShopPanalChanger);
}

TEST(ChapterProgress, AChapterOfNoLevelsShowsAnEmptyBar) {
  MenuFixture f(13);
  ChapterNode& node = *f.map().chapterNodes[1];
  node.UpdateProgressFiller(0, 0);
  EXPECT_FLOAT_EQ(node.progressFiller->fillAmount(), 0);
  EXPECT_EQ(node.progressLabel->text(), "0/0");
  node.UpdateProgressFiller(3, 17);
  EXPECT_NEAR(node.progressFiller->fillAmount(), 3 / 17.0f, 1e-6);
}

}  // namespace
