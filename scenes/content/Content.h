#pragma once
// The designer's data, as loaded from the content folder (see content/README.md): the game's
// starting values and links, the level orders, the item catalogue, the reward tables, the enemy
// kinds' tuning, and each area with its ground, scenery and missions. Every file is read
// through jsonin::FieldReader, collecting every problem.
// Loading never throws for bad data: every problem becomes a ContentError that names the file
// and the field, and what is sound is still loaded, so one check reports everything at once.

#include "platform/anim/AnimationLibrary.h"
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnemyKind.h"
#include "core/Enums.h"
#include "game/flow/WinScreenRewardsItemsData.h"
#include "game/flow/MissionDataSets.h"
#include "game/player/ParkourTypes.h"
#include "platform/engine/Math.h"
#include "platform/files/FileSource.h"

namespace content {

struct ContentError {
  std::string file;   // relative to the content folder
  std::string field;  // a path such as missions[2].route[0].data.numberOfEnemies
  std::string message;
  std::string ToString() const { return file + ": " + field + ": " + message; }
};

struct Pose {
  engine::Vector3 position;
  float facing = 0;  // yaw in degrees; 0 looks along +Z
};

// A piece of level geometry: a primitive with a colour. Ground is walkable; scenery blocks.
struct Shape {
  std::string name;
  std::string shape = "box";  // box, sphere, capsule, cylinder
  engine::Vector3 position;
  engine::Vector3 rotation;  // Euler degrees
  engine::Vector3 size{1, 1, 1};
  engine::Color color{0.6f, 0.6f, 0.6f, 1};
  bool collider = true;
  // The area palette's colour this shape wears (-1: its own `color`); resolved when loading.
  int paint = -1;
  bool glow = false;  // lit from within (bulbs, lamps): drawn in its colour whatever the light
};

struct EnemySpec {
  EnemyKind kind = EnemyKind::Soldier;
  Pose pose;
  int point = 0;  // the route point whose arrival wakes and fights this enemy
  bool canSlowTime = true;
};

// A barrel that explodes when shot. `live` ones lie on the explosive layer, so arrows set them
// off and the aim line shows them; any explosive goes off when a blast reaches it.
struct ExplosiveSpec {
  engine::Vector3 position;  // its base
  float radius = 5;   // blast and push radius
  float force = 5;    // push strength
  float upwards = 0.25f;
  bool live = true;
  bool canSlowTime = true;
  int point = -1;  // the route point it is meant to be shot from; -1: any
};

// A heavy block held up by box supports; an arrow in a support drops the block, and the block
// kills the enemies it strikes.
struct TrapSpec {
  engine::Vector3 position;  // the ground under the block
  float height = 4;          // of the block above it
  // Boxes placed relative to `position`; when given they replace the two standard posts.
  std::vector<Shape> supports;
  int point = -1;
};

// A chest that opens when shot and counts for coins on the win.
struct MoneyBoxSpec {
  Pose pose;
  bool shouldDestroy = false;
  float destroyDelay = 5;
  int point = -1;
};

// A pop-up target or a walking chicken of a bonus mission, at the route point whose approach
// wakes it. A reward item carries a reward picture and does not count towards the goal.
struct BonusItemSpec {
  BonusItemType kind = BonusItemType::Target;
  Pose pose;
  int point = 0;
  bool reward = false;
  float walk = 5;  // chickens: length of the walk along their facing
};

// A trigger on the path that plays a parkour move in slow motion.
struct ParkourSpec {
  engine::Vector3 position;
  engine::Vector3 size{3, 2, 1};
  ParkourPointType type = ParkourPointType::JumpOver;
  ParkourCameraPosType view = ParkourCameraPosType::Front;
  float timeChange = 1;
};

struct PointData {
  int numberOfEnemies = 1;
  bool spawnFlyingBox = false;
};

struct RoutePoint {
  Pose pose;
  std::optional<PointData> data;
};

struct MissionSpec {
  std::string source;  // file the mission came from
  std::string name;
  Pose playerStart;
  std::vector<RoutePoint> route;
  std::vector<EnemySpec> enemies;
  std::optional<engine::Vector3> flyingBoxPoint, flyingDropPoint;
  std::optional<Pose> hostage;
  std::vector<Shape> scenery;
  std::vector<ExplosiveSpec> explosives;
  std::vector<TrapSpec> traps;
  std::vector<MoneyBoxSpec> moneyBoxes;
  std::vector<BonusItemSpec> targets;   // kind Target
  std::vector<BonusItemSpec> chickens;  // kind Chicken
  std::vector<ParkourSpec> parkour;
};

struct NavSettings {
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float maxClimb = 0.4f;
  float maxSlope = 45;
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
};

enum class HandlerKind { Array, Resources };

// How an area looks in the window: its sky, fog, light, ground colour and the palette its
// scenery is painted from. Only the renderer reads it; the game plays the same without it.
struct AreaLook {
  engine::Color skyTop{0.32f, 0.56f, 0.90f, 1};
  engine::Color skyBottom{0.78f, 0.88f, 0.96f, 1};
  engine::Color fogColor{0.74f, 0.84f, 0.93f, 1};
  float fogStart = 35;
  float fogEnd = 160;
  engine::Color ambient{0.40f, 0.42f, 0.48f, 1};
  engine::Vector3 sunDirection{-0.35f, -0.85f, 0.40f};  // from the sun towards the ground
  engine::Color sunColor{0.85f, 0.80f, 0.72f, 1};
  std::optional<engine::Color> ground;  // every ground shape's colour when given
  std::vector<engine::Color> palette;   // the colours scenery shapes name by `paint`
};

struct AreaSpec {
  MissionLevelTypes area = MissionLevelTypes::Jungle;
  std::string source;
  bool present = false;
  HandlerKind handler = HandlerKind::Array;
  NavSettings navMesh;
  std::optional<AreaLook> look;
  std::vector<Shape> ground;
  std::vector<Shape> scenery;
  // The area's scenery set: named groups of shapes (a crate stack, a watchtower) that its
  // missions place by name with a position and a facing; painted from the area's palette.
  std::map<std::string, std::vector<Shape>> sceneryKinds;
  std::vector<std::string> ambience;
  std::vector<MissionSpec> missions;       // HandlerKind::Array
  std::vector<MissionSpec> bonusMissions;  // HandlerKind::Array
};

// One primitive of an articulated figure (figures.json): a shape fixed to a bone of the figure
// (a child transform the animator or the ragdoll moves, found by name; empty: the figure's
// root), so it follows that bone. Visual only: no collider, so hits, aim and paths are as before.
struct FigurePart {
  std::string bone;
  Shape shape;  // its position, rotation and size are relative to the bone
};

struct GameSpec {
  int startingGold = 0;
  int startingArrows = 7;
  std::vector<int> chapterLevels;
  std::vector<std::pair<std::string, int>> itemLists;  // "Characters", "Bows", "Arrows" with their sizes
  std::vector<MissionSetTypes> orders;
  std::vector<MissionDataSets> repeating;
};

// How one kind of enemy looks and fights (enemies.json).
struct EnemyTuning {
  EnemyKind kind = EnemyKind::Soldier;
  engine::Color cloth{0.35f, 0.4f, 0.2f, 1};
  bool twoHits = false;  // survives its first body hit
  float minShootDelay = 1.5f;
  float maxShootDelay = 3.0f;
};

// One skin, bow or arrow of the catalogue (items.json); its id is its place in its list.
struct ItemSpec {
  std::string name;
  std::string picture;  // sprite name
  // The shop's terms for the item (all optional; the defaults are a plain coin-or-ads item).
  std::string model;                                          // what the showcase builds for it, in words
  int price = 999;                                            // coins
  ShopItemBuyCase buyCase = ShopItemBuyCase::CashAndRewardUnlock;
  int rewardUnlocks = 3;                                      // rewarded ads that unlock it
  int rewardLevel = 0;                                        // the level whose reward it is (NonUnlockable)
  std::vector<int> stats;                                     // 0 .. 100 each, shown as bars
};

// The item lists by name ("Characters", "Bows", "Arrows"), in the saved data's order.
struct ItemCatalogue {
  std::vector<std::pair<std::string, std::vector<ItemSpec>>> lists;
  // The items of a list; null for a list the catalogue does not hold.
  const std::vector<ItemSpec>* List(const std::string& list) const;
  // How many items a list holds (0 for an unknown list).
  int Count(const std::string& list) const;
};

// The reward tables of the level (rewards.json), each in the order the rewards are given.
struct RewardTables {
  std::vector<WinScreenRewardsItemsData> winBox, winBoxExtra;            // the win screen's reward box
  std::vector<WinScreenRewardsItemsData> flyingBox, flyingBoxExtra;      // the flying box's offer
  std::vector<WinScreenRewardsItemsData> bonusMission, bonusMissionExtra;  // the bonus missions' rewards
  std::vector<WinScreenRewardsItemsData> levelStartOffer;                // the level-start item offer
};

// The store and privacy links the game opens (game.json `links`).
struct Links {
  std::string rateUs, moreGames, privacyPolicy;
};

struct Content {
  std::string folder;  // the folder it was loaded from; empty for another source
  // Where the content's files were read from (a folder, an app package's assets, memory).
  std::shared_ptr<const files::FileSource> files;
  // Where the scenes read the rest (animators, layouts, fonts): the folder when one is named,
  // else `files`, else the default folder.
  const files::FileSource& Files() const;
  GameSpec game;
  Links links;
  ItemCatalogue items;
  RewardTables rewards;
  std::array<EnemyTuning, kEnemyKindCount> enemies;  // by EnemyKind
  const EnemyTuning& Enemy(EnemyKind k) const { return enemies[size_t(k)]; }
  std::array<AreaSpec, 9> areas;  // by MissionLevelTypes
  // The figures' looks by name ("Archer", "Enemy", "Hostage", "Chicken", "Target").
  std::map<std::string, std::vector<FigurePart>> figures;
  const std::vector<FigurePart>* Figure(const std::string& name) const {
    auto it = figures.find(name);
    return it == figures.end() ? nullptr : &it->second;
  }
  // Mission templates of the resource store, by path: "Levels/Level 3", "Levels/Bonus 0".
  std::map<std::string, MissionSpec> resources;

  const AreaSpec& Area(MissionLevelTypes a) const { return areas[size_t(a)]; }
  // The mission template at a resource path, or nothing. Paths that climb out of the store
  // ("..") or are absolute never resolve.
  const MissionSpec* Resource(const std::string& path) const;
};

// Reads every content file of `folder`. Problems go to `errors`; nothing throws. Every file is
// read whole under a size and nesting limit, and a file whose real path (links followed) lies
// outside the folder is refused.
Content Load(const std::string& folder, std::vector<ContentError>& errors);
// The same from any source of the content's files (an app package's assets, memory).
Content Load(std::shared_ptr<const files::FileSource> source, std::vector<ContentError>& errors);
// The source of a content folder, made once per folder for the whole run.
const files::FileSource& FolderOf(const std::string& folder);

// Reads one content file from its text into `c`, as Load does with the file at `rel`
// ("game.json", "missions.json", "areas/jungle.json", "resources/Levels/Level 3.json",
// "animators/archer.json"). For tools and fuzzing that hold the text rather than a folder.
void LoadText(const std::string& rel, std::string_view text, Content& c, std::vector<ContentError>& errors);

// The cross-file checks: every mission of every order resolves in its area, orders and the
// repeating list are not empty, route points that hold enemies carry point data, every reward
// names an item the catalogue holds, and each catalogue list is as long as the saved data's.
// Each mission is also checked against the ground and scenery of the area that plays it: route
// points stand on the ground and outside blocking scenery, enemies and targets stand on
// something and can be seen from the point they are fought from, and parkour points lie on the
// route the archer walks.
void Validate(const Content& c, std::vector<ContentError>& errors);

// The animation controllers of animators/<file> of a source, loaded once per source and file
// for the whole run (main thread only). Throws std::runtime_error naming the file when it does
// not load.
const anim::AnimationLibrary& Animators(const files::FileSource& source, const std::string& file);
const anim::AnimationLibrary& Animators(const std::string& folder, const std::string& file);

// The content folder when none is given: $ARCHERY_CONTENT, else beside the executable
// (<exe dir>/content, <exe dir>/../share/archery/content), else the source tree's folder named
// by a build tree's marker file, else <dir>/archery/content for each folder of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share). Empty when none holds game.json.
std::string DefaultFolder();
// The folders DefaultFolder tries, in order, for messages that say where it looked.
std::vector<std::string> CandidateFolders();
// The marker file's name: one line, the path of a content folder.
inline constexpr const char* kBuildTreeMarker = "archery-content-folder.txt";

}  // namespace content
