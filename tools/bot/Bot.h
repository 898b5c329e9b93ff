#pragma once
// A player made of code that plays through the touch rig as a person would: at each route
// point it picks a living enemy of that point (or, in a bonus mission, a target that is up
// or a chicken still walking), puts a finger on the screen (which draws the
// bow), drags the weapon camera until the aim marker sits on the target, keeps holding past
// the shot gate's hold count, lifts the finger, waits for the bow to be ready again, and
// repeats until the archer moves on. It also presses the screen's buttons by name, and on the
// lose screen takes the revive its policy allows (TakeRevive).
//
// In the main menu it does what a person does there: waits for the level map to come to rest
// and taps the current chapter's node, which starts the saved level (StartLevelFromMap), and,
// when asked, opens the shop, buys the cheapest item it does not own and equips it
// (BuyCheapestItem).
//
// Its skill (SetSkill, 0 to 1) makes it play like a person of that skill: a later reaction
// each time the archer stops, slower and rougher aiming and a slip of the finger as it lets go.
// At skill 1 it plays as well as it can, and the same game always gets the same shots; at
// lower skill the slips come from its own random source, seeded, so a run can be repeated.
//
// Drive it once per frame with Tick() before the engine's frame, or let it run the engine
// itself (RunUntil and the helpers built on it). `archery sim` and the game tests play with it.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/EnumNames.h"
#include "platform/input/ScriptedInputSource.h"

class EnemyHitBox;
class BonusItemPartScript;
class ArrowLazerScript;
class BtnShopDataSet;
class ChapterNode;
class ControllerManager;
class Inventory;

namespace bot {

// Which revive the bot takes on the lose screen: none, only the free one offered on the very
// first loss, or also the one paid by a rewarded video (what a player who wants to go on does).
enum class Revive { Never, Free, Video };
inline constexpr engine::EnumName<Revive> kReviveNames[] = {
    {Revive::Never, "never"}, {Revive::Free, "free"}, {Revive::Video, "video"}};
// "never", "free", "video"; false for any other text.
bool ParseRevive(std::string_view text, Revive& out);

// What the bot bought in the shop.
struct Purchase {
  std::string list;  // "Characters", "Bows" or "Arrows"
  int id = -1;       // the item's place in its list
  std::string name;  // the catalogue's name of the item
  int price = 0;
  bool equipped = false;
};

class Bot {
 public:
  Bot(engine::Engine& engine, input::ScriptedInputSource& finger);
  virtual ~Bot() = default;

  // --- how it plays ---
  bool aimForHead = true;        // head boxes first; body boxes otherwise
  int extraHoldFrames = 10;      // held beyond the shot gate's count before lifting
  float aimTolerancePixels = 6;  // the marker must be this close to the target to let go
  float gain = 0.3f;             // share of the marker's error dragged per frame
  float maxDragPixels = 40;      // per frame
  int giveUpFrames = 900;        // lift the finger anyway after this long
  bool declineOffers = true;     // answer an offer panel that blocks play with its "no" button
  bool rewardItemsLast = true;   // bonus items: the ordinary ones first, as they end a point
  Revive revive = Revive::Video;
  int revivesPerLevel = 1;       // revives taken in one level before it is given up

  // 1 (the default) plays as well as the bot can; 0 like a beginner. Out-of-range values are
  // held to 0..1. `seed` seeds the random source of the slips and reaction times.
  void SetSkill(double skill, uint64_t seed);
  double skill() const { return skill_; }

  // The level's start, for the revive count.
  void NewLevel() { revivesTaken_ = 0; }
  // On a shown lose screen: presses the revive button the policy takes, if it is offered and
  // pressable and the level's revives are not used up. True when one was pressed; the video
  // revive then plays a rewarded video, and the level goes on only when it is earned. The
  // first loss ever offers nothing but the free revive, which is then pressed whatever the policy.
  bool TakeRevive();

  // One frame of play: queues this frame's finger step. Call before each engine frame.
  void Tick();

  // Runs the engine frame by frame with Tick until `pred` holds; true when
  // it held within `maxSeconds` of real time.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 120);
  // Plays until the archer has moved on from the point he stands at now (or the level ended).
  bool ClearCurrentPoint(double maxSeconds = 60);
  // Plays until the route is done or the level is no longer going on.
  bool PlayRoute(double maxSeconds = 300);
  // Presses the named button as a finger would; false when it is not there or not pressable.
  bool PressButton(std::string_view name);
  // Taps the centre of the named object's rectangle with the finger and runs the frames the
  // tap takes; false when no such object is shown or its centre lies off the screen.
  bool TapObject(std::string_view name);

  // --- in the main menu ---
  // Waits (up to `maxSeconds` of real time) until the map rests with the current chapter's node
  // on the screen, then taps that node. True once the tap started the level (the menu's touch
  // blocker went up); false, with `problem` saying why, otherwise.
  bool StartLevelFromMap(std::string& problem, double maxSeconds = 30);
  // The current chapter's node once the map rests with it on the screen (no ad over the menu),
  // else null.
  ChapterNode* NodeToTap() const;
  // The locked item that the coins can buy for the least, or null: of the items the shop sells
  // for coins, ties going to skins, then bows, then arrows, then the lower id.
  BtnShopDataSet* CheapestItemToBuy() const;
  // Opens the item's screen (and tab) with the footer's button, taps the item, the buy button
  // and the equip button, and goes back to the map. True when something was bought (`bought`
  // says what); false when nothing is affordable or a step failed (`problem` then says which).
  bool BuyCheapestItem(Purchase& bought, std::string& problem);

  int shotsReleased() const { return shots_; }
  // The hit box aimed at, or null between shots and while aiming at a bonus item.
  EnemyHitBox* target() const;
  // The bonus item's part aimed at, or null.
  BonusItemPartScript* bonusTarget() const;

 private:
  enum class Phase { Waiting, Holding, Cooldown };
  struct Aim {
    EnemyHitBox* box = nullptr;
    BonusItemPartScript* part = nullptr;
    explicit operator bool() const { return box || part; }
  };
  Aim ChooseTarget(ControllerManager& c) const;
  bool StillWorthAiming() const;
  void Lift();
  // Uniform in [0, 1) and a standard normal draw, from the bot's own random source.
  double Uniform();
  double Normal();
  // A person's pause between two taps in the menu.
  void Pause(double seconds);
  // Runs frames until `pred` holds, at most `seconds` worth of frames at 60 a second (paused
  // frames count too); false when it never held.
  bool WaitFrames(const std::function<bool()>& pred, double seconds);
  // The first shown button of `names` pressed; false when none is shown and pressable.
  bool PressFirstShown(std::initializer_list<std::string> names);

  engine::Engine& engine_;
  input::ScriptedInputSource& finger_;
  Phase phase_ = Phase::Waiting;
  engine::Ref<EnemyHitBox> target_;
  engine::Ref<BonusItemPartScript> bonusTarget_;
  engine::Ref<ArrowLazerScript> line_;  // the archer's aim line, once found
  int held_ = 0;
  int shots_ = 0;
  int revivesTaken_ = 0;
  double skill_ = 1;
  std::mt19937_64 random_;
  bool stopped_ = false;   // the archer was walking: the next stand is a stop to react to
  int reactFrames_ = 0;    // frames still to wait before the first shot at this stand
};

}  // namespace bot
