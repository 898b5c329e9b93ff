// Table tests of the level controller's own rules: the pause freezes every scaled routine, the
// tutorial prompts, the haptics switch with its stored key, and the developer level field.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/StoredKeys.h"
#include "game/actors/EnemyAi.h"
#include "game/actors/EnemyHitBox.h"
#include "game/actors/VibrationManager.h"
#include "game/player/ControllerManager.h"
#include "platform/device/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "tests/level/LevelFixture.h"

namespace level_tests {
namespace {

content::MissionSpec TwoSoldiers() {
  // Both stand at point 0, on either side of the middle, so killing the first leaves the point
  // with one enemy alive.
  return Mission("Two Soldiers", {{8, 2}}, {{"soldier", -3, 22, 0}, {"soldier", 3, 22, 0}});
}

struct PauseCase {
  const char* name;
  std::function<void(LevelFixture&)> start;     // sets the routine going
  std::function<bool(LevelFixture&)> advanced;  // the routine has made its next step
  // Slightly more than the routine's own delay, for example 0.75 for a kill that is reported after
  // 0.7 s.
  double stepSeconds;                           // scaled seconds to that step
};

// Every routine gets the same treatment: start it, pause, let three times its step go by, see that
// nothing happened, resume, and see the step arrive. The last part checks the one thing that has
// to work while the clock stands still.
TEST(Pause, FreezesEveryScaledRoutineAndHomeStillLeaves) {
  auto body = [](EnemyAi& e) -> EnemyHitBox* {
    for (auto& b : e.myBodyPartsHitBoxs)
      if (b && !b->IsHead) return b.get();
    return nullptr;
  };
  const std::vector<PauseCase> cases = {
      {"enemy gun",
       [](LevelFixture& f) {
         // The random delay is turned off and a fixed 1 s set before the alert sets the gun going,
         // so the first hit is due at a known time. The player's health falling below 100 is the
         // sign of it.
         EnemyAi& e = *f.Enemy(0, 0);
         e.EnemyGunSettings.RandomShootDelayCheck = false;
         e.EnemyGunSettings.ShootDelay = 1;
         e.SetEnemyAlert(true);
       },
       [](LevelFixture&) { return ControllerManager::instance->CurrentHealth < 100; }, 1.1},
      {"kill report", [&](LevelFixture& f) { body(*f.Enemy(0, 0))->GetDamage(HitType::arrowHit); },
       [](LevelFixture&) { return ControllerManager::instance->EnemiesKilledOnThisPoint == 1; }, 0.75},
      {"win routine", [](LevelFixture& f) { f.gm().GameEnd_Won(); },
       [](LevelFixture& f) { return f.Shown("WinScreen"); }, 3.55},
      {"lose routine", [](LevelFixture& f) { f.gm().GameEnd_Lose(true); },
       [](LevelFixture& f) { return f.Shown("LoseScreen"); }, 2.15},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new level for each routine, since a win, a loss or a kill cannot be taken back.
    LevelFixture f(WithLevel(2, TwoSoldiers()));
    f.h.data().SetCurrentLevel(2);
    f.StartLevel();
    c.start(f);
    // Lets the routine get under way first, so that the pause catches it in the middle of its
    // wait.
    f.h.RunFrames(1);
    // The pause button may be hidden by the routine's own start; the handler is what it runs.
    f.gm().OnPauseBtn();
    EXPECT_FLOAT_EQ(f.h.time().timeScale, 0);
    EXPECT_TRUE(f.Shown("PauseScreen"));
    EXPECT_FALSE(f.Shown("PlayerHudCanves"));
    // This time passes on the real clock while the scaled one stays at 0. For the gun it is 3.3 s
    // against a step of 1.1 s, so a routine that ignored the pause would be seen.
    f.h.RunSeconds(c.stepSeconds * 3);
    EXPECT_FALSE(c.advanced(f)) << "nothing moves while paused";
    ASSERT_TRUE(f.h.PressButton("PauseScreenResumeBtn"));
    EXPECT_FLOAT_EQ(f.h.time().timeScale, 1);
    // The bound counts from the resume, 1.2 s for the gun: the time spent paused must not be added
    // to the wait.
    EXPECT_TRUE(f.h.RunUntil([&] { return c.advanced(f); }, c.stepSeconds + 0.1));
  }
  // Home from the pause screen leaves on real time although the game clock stands still.
  LevelFixture f(WithLevel(2, TwoSoldiers()));
  f.h.data().SetCurrentLevel(2);
  f.StartLevel();
  ASSERT_TRUE(f.h.PressButton("PauseBtn"));
  ASSERT_TRUE(f.h.PressButton("PauseScreenHomeBtn"));
  // Leaving does not set the clock going again, so a wait in scaled time would never end and the
  // menu would not come within the second allowed below.
  EXPECT_FLOAT_EQ(f.h.time().timeScale, 0);
  EXPECT_TRUE(f.h.RunUntil([&] { return f.InMainMenu(); }, 1));
  EXPECT_TRUE(f.HasEvent(R"({"normal":{"Level_2":"PauseButtonClicked"}})"));
  EXPECT_TRUE(f.HasEvent(R"({"normal":{"Level_2":{"PauseDialogue":"HomeButton"}}})"));
}

TEST(Tutorial, PromptsFollowTheShotAndEndForGood) {
  struct Case {
    // Which of CheckTutorial1 to CheckTutorial4 to call, in order.
    std::vector<int> calls;
    int shown;  // 0: none
    bool stillTutorial;
  };
  // A later prompt replaces the one before, and {3, 1} shows that the first can come back. Call 4
  // ends the tutorial: in {4, 1, 2, 3} the flag is already off when the other three run, so no
  // prompt appears.
  const std::vector<Case> cases = {
      {{1}, 1, true},       {{1, 2}, 2, true},    {{2, 3}, 3, true}, {{3, 1}, 1, true},
      {{1, 4}, 0, false},   {{4, 1, 2, 3}, 0, false},
  };
  LevelFixture f;
  f.StartLevel();
  GameManager& gm = f.gm();
  ASSERT_TRUE(gm.IsInTutorial);
  EXPECT_TRUE(f.Shown("TutorialSet1")) << "arriving at the first point shows the first prompt";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.calls));
    // Brings the shared level back to a known start. The flag is set so that CheckTutorial4 acts
    // and hides whatever the last case left showing; as that call also clears the flag, it has to
    // be set once more.
    gm.IsInTutorial = true;
    gm.CheckTutorial4();
    gm.IsInTutorial = true;
    for (int call : c.calls) {
      if (call == 1) gm.CheckTutorial1();
      if (call == 2) gm.CheckTutorial2();
      if (call == 3) gm.CheckTutorial3();
      if (call == 4) gm.CheckTutorial4();
    }
    EXPECT_EQ(f.Shown("TutorialSet1"), c.shown == 1);
    EXPECT_EQ(f.Shown("TutorialSet2"), c.shown == 2);
    EXPECT_EQ(f.Shown("TutorialSet3"), c.shown == 3);
    EXPECT_EQ(gm.IsInTutorial, c.stillTutorial);
  }
}

// Follows the stored key through the start of a level, the four events and the settings buttons,
// from each of the three states the key can be in.
TEST(Haptics, TheSwitchIsStoredAndSilencesEveryEvent) {
  struct Case {
    const char* name;
    int stored;  // -1: absent
    bool on;
  };
  for (const Case& c : std::vector<Case>{{"first run", -1, true}, {"switched off", 0, false}, {"switched on", 1, true}}) {
    SCOPED_TRACE(c.name);
    LevelFixture f;
    // Written before StartLevel(), which takes the switch from the key. Deleting it stands for a
    // first run.
    if (c.stored >= 0) f.h.prefs().SetInt(StoredKeys::CanVibrate, c.stored);
    else f.h.prefs().DeleteKey(StoredKeys::CanVibrate);
    f.StartLevel();
    // The fallback of -1 tells an absent key from a stored 0, so this also shows that a first run
    // writes its default of 1.
    EXPECT_EQ(f.h.prefs().GetInt(StoredKeys::CanVibrate, -1), c.on ? 1 : 0);
    EXPECT_EQ(f.h.haptics().enabled(), c.on);
    // Drops anything played during the start, so that the count below covers just the four calls:
    // 4 when on, 0 when off.
    f.h.haptics().ClearPlays();
    VibrationManager& v = *VibrationManager::instance;
    v.VibrateOnFire();
    v.VibrateOnEnemyKilled();
    v.VibrateOnPlayerHurt();
    v.VibrateOnExplotion();
    EXPECT_EQ(f.h.haptics().plays().size(), c.on ? 4u : 0u);

    // The settings buttons flip it, store it and grey out the one that would change nothing.
    ASSERT_TRUE(f.h.PressButton("PauseBtn"));
    f.h.RunFrames(2);
    auto* onBtn = f.h.engine().Find("VibrationOnBtn")->GetComponent<ui::Button>();
    auto* offBtn = f.h.engine().Find("VibrationOffBtn")->GetComponent<ui::Button>();
    EXPECT_EQ(onBtn->interactable, !c.on);
    EXPECT_EQ(offBtn->interactable, c.on);
    // Presses the button that is active in this state, the one that flips the switch, and then
    // expects the key, the device, the manager and the buttons to agree on the new value.
    ASSERT_TRUE(f.h.PressButton(c.on ? "VibrationOffBtn" : "VibrationOnBtn"));
    EXPECT_EQ(f.h.prefs().GetInt(StoredKeys::CanVibrate, -1), c.on ? 0 : 1);
    EXPECT_EQ(f.h.haptics().enabled(), !c.on);
    EXPECT_EQ(v.CanVibrate, !c.on);
    EXPECT_EQ(onBtn->interactable, c.on);
  }
}

// A valid number is saved and leads out of the level. Anything else leaves the saved level at 2,
// keeps the player where he is and writes a log line.
TEST(DeveloperControls, TheLevelFieldTakesOnlyALevelNumber) {
  struct Case {
    const char* text;
    int level;  // the saved level afterwards; 2 when ignored
    bool leaves;
  };
  // "12x" must not be taken as 12, 99999999999 is above the 32-bit limit of 2147483647, and 0 and
  // -3 are whole numbers but below the first level.
  const std::vector<Case> cases = {{"15", 15, true}, {"abc", 2, false}, {"12x", 2, false}, {"", 2, false},
                                   {"99999999999", 2, false}, {"0", 2, false}, {"-3", 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LevelFixture f(WithLevel(2, TwoSoldiers()));
    f.h.data().SetCurrentLevel(2);
    f.StartLevel();
    ASSERT_TRUE(f.h.PressButton("PauseBtn"));
    auto* field = f.h.engine().Find("PauseScreenCustomTestLevelInputField")->GetComponent<ui::InputField>();
    f.h.engine().log().enabled = true;  // the start-up silences the log unless verbose
    // The order a player would follow: the field is activated, then typed into, then submitted.
    field->ActivateInputField();
    field->Type(c.text);
    field->Submit();
    f.h.RunFrames(2);
    EXPECT_EQ(f.h.data().CurrentLevelNumber, c.level);
    EXPECT_EQ(f.InMainMenu(), c.leaves);
    if (!c.leaves) { EXPECT_TRUE(f.h.LogContains("is not a level number")); }
    // A refused entry is logged without counting as an engine error.
    EXPECT_EQ(f.h.engine().errorCount(), 0);
  }
}

}  // namespace
}  // namespace level_tests
