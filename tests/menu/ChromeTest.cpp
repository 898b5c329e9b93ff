// The menu's frame, audio and decorations, played through the harness: the real menu scene,
// button presses, the back key, the store and the virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/StoredKeys.h"
#include "game/flow/GameDataScriptable.h"
#include "game/actors/VibrationManager.h"
#include "game/actors/VibrationSettings.h"
#include "game/flow/GameManager.h"
#include "game/player/ControllerManager.h"
#include "game/player/WeaponsCameraRotation.h"
#include "ui/AimSensitivitySettings.h"
#include "ui/MainMenu.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "scenes/menu/Chrome.h"
#include "services/ads/CustomAdsScript.h"
#include "tests/support/GameHarness.h"
#include "tests/ads/GameWorld.h"
#include "services/ads/AdmobBannerScript.h"
#include "services/ads/MaxBannerScript.h"
#include "platform/sdk/AdNetworks.h"
#include "platform/ui/UISystem.h"
#include "ui/Audio_Manager.h"
#include "ui/AutoRotater.h"
#include "ui/BubbleFadeOutFX.h"
#include "ui/ExitPanel.h"
#include "ui/Footer.h"
#include "ui/FrameAnimator.h"
#include "ui/Header.h"
#include "ui/IdleFloat.h"
#include "ui/SafeAreaScript.h"
#include "ui/SettingsPanel.h"
#include "ui/StarParticles.h"

namespace {

using engine::GameObject;
using testing_support::GameHarness;
using testing_support::Harness;

// Gives false for a missing object as well as for a hidden one, and an object under a switched-off
// parent counts as hidden. A false result alone therefore does not prove that the object exists.
bool Shown(engine::Engine& e, const char* name) {
  GameObject* o = e.Find(name);
  return o && o->activeInHierarchy();
}

// The whole game booted to its main menu, optionally with the new footer switched on first.
struct Menu : GameHarness {
  explicit Menu(bool newFooter = false) {
    Boot();
    // GoogleTest's fatal assertions cannot be used in a constructor, so a menu that fails to come
    // up is recorded here and the test body still runs.
    EXPECT_TRUE(RunUntil([&] { return engine().Find("MainMenu") != nullptr; }, 20)) << "the menu never came up";
    if (newFooter) {
      // The ads script's instance is reached through the booted game, so the flag is set after the
      // boot, and the menu scene is then loaded a second time so that it starts with the flag on.
      BrivexMediation::CustomAdsScript::Instance->NewFooter = true;
      engine().LoadScene(int(SceneNames::MainMenu));
      RunFrames(3);
    }
    RunFrames(2);
  }
  Footer& footer() { return *engine().FindObjectOfType<Footer>(true); }
  // The true lets the search reach switched-off objects: the coin test switches the header off and
  // then fetches it again through this same accessor.
  Header& header() { return *engine().FindObjectOfType<Header>(true); }
  Audio_Manager& audio() { return *Audio_Manager::instance.get(); }
  void Back() {
    input().scripted()->PressBack();
    // The frames let the menu act on the key, so a caller can check the result straight after
    // Back().
    RunFrames(2);
  }
};

// ---- footer ----------------------------------------------------------------------------------

struct FooterCase {
  bool newFooter;
  const char* shown;
  const char* hidden;
  // Appended to the button names to reach the layout under test: "playSelectedBtn" with "_New" is
  // the play button of the new footer.
  const char* suffix;
};

class FooterLayout : public ::testing::TestWithParam<FooterCase> {};

TEST_P(FooterLayout, OneLayoutShowsAndBothFollowTheOpenScreen) {
  const FooterCase& c = GetParam();
  Menu m(c.newFooter);
  engine::Engine& e = m.engine();
  EXPECT_TRUE(Shown(e, c.shown));
  EXPECT_FALSE(Shown(e, c.hidden));
  std::string s = c.suffix;
  // The map is the open screen.
  EXPECT_TRUE(Shown(e, ("playSelectedBtn" + s).c_str()));
  EXPECT_FALSE(Shown(e, ("playUnselectedBtn" + s).c_str()));

  ASSERT_TRUE(m.PressButton("weaponUnselectedBtn" + s));
  m.RunFrames(1);
  // Both layouts must follow the open screen, the hidden one included, so the loop goes through
  // the footer's own fields instead of asking what is visible.
  for (const char* layout : {"", "_New"}) {
    std::string l = layout;
    GameObject* sel = e.Find("weaponSelectedBtn" + l) ? e.Find("weaponSelectedBtn" + l) : nullptr;
    Footer& f = m.footer();
    ui::Button* weaponSel = l.empty() ? f.weaponSelectedBtn.get() : f.weaponSelectedBtn_New.get();
    ui::Button* playSel = l.empty() ? f.playSelectedBtn.get() : f.playSelectedBtn_New.get();
    ui::Button* weaponUnsel = l.empty() ? f.weaponUnselectedBtn.get() : f.weaponUnselectedBtn_New.get();
    // activeSelf reads the button's own switch and ignores its parents. Shown() would be of no use
    // for the hidden layout, since it reports false for anything below a switched-off parent.
    EXPECT_TRUE(weaponSel->gameObject().activeSelf()) << "layout '" << l << "'";
    EXPECT_FALSE(weaponUnsel->gameObject().activeSelf()) << "layout '" << l << "'";
    EXPECT_FALSE(playSel->gameObject().activeSelf()) << "layout '" << l << "'";
    (void)sel;
  }
  EXPECT_TRUE(Shown(e, "BackToLevelBtn"));
  EXPECT_FALSE(Shown(e, "ExitBtn"));

  // The open screen's button shakes instead of opening it again.
  ui::Button* selected = c.newFooter ? m.footer().weaponSelectedBtn_New.get() : m.footer().weaponSelectedBtn.get();
  auto* shake = selected->GetComponent<anim::Animation>();
  ASSERT_NE(shake, nullptr);
  // The shake must be at rest before the press, or the check after it would not prove that the
  // press started it.
  EXPECT_FALSE(shake->isPlaying());
  ASSERT_TRUE(m.PressButton("weaponSelectedBtn" + s));
  EXPECT_TRUE(shake->isPlaying());
  EXPECT_TRUE(selected->gameObject().activeSelf());

  // Back to the map: the play button is selected again and the exit button is back.
  ASSERT_TRUE(m.PressButton("BackToLevelBtn"));
  EXPECT_TRUE(Shown(e, ("playSelectedBtn" + s).c_str()));
  EXPECT_TRUE(Shown(e, ("weaponUnselectedBtn" + s).c_str()));
  EXPECT_TRUE(Shown(e, "ExitBtn"));
  EXPECT_EQ(e.errorCount(), 0) << e.lastError();
}

INSTANTIATE_TEST_SUITE_P(Chrome, FooterLayout,
                         ::testing::Values(FooterCase{false, "FooterOld", "FooterNew", ""},
                                           FooterCase{true, "FooterNew", "FooterOld", "_New"}));

TEST(FooterBadges, OpeningAScreenClearsItsBadgeOnly) {
  Menu m;
  Footer& f = m.footer();
  // Switching on all four badges by hand gives a known start, so the ones found off later were
  // cleared by the screen that was opened. Each screen has to clear its badge in both layouts and
  // leave the other screen's pair alone.
  for (auto* b : {&f.characterAlert, &f.weaponAlert, &f.characterAlert_New, &f.weaponAlert_New}) b->get()->SetActive(true);
  f.SetWeaponsPanel();
  EXPECT_FALSE(f.weaponAlert->activeSelf());
  EXPECT_FALSE(f.weaponAlert_New->activeSelf());
  EXPECT_TRUE(f.characterAlert->activeSelf());
  // A change of coins leaves the badges to the shop.
  m.data().AddGoldValue(10);
  EXPECT_TRUE(f.characterAlert_New->activeSelf());
  f.SetCharactersPanel();
  EXPECT_FALSE(f.characterAlert->activeSelf());
  EXPECT_FALSE(f.characterAlert_New->activeSelf());
}

// ---- header ----------------------------------------------------------------------------------

TEST(HeaderCoins, TheCounterFollowsTheCoinEventAndDirectRefreshes) {
  Menu m;
  ui::Text& cash = *m.header().cashValueDisplay.get();
  EXPECT_EQ(cash.text(), std::to_string(m.data().GetGoldValue()));
  // A gift pays and fires the coin-change event: the number shows without a frame.
  m.data().AddGoldValue(250);
  m.data().UpdateCashTextValues();
  EXPECT_EQ(cash.text(), std::to_string(m.data().GetGoldValue()));
  // A purchase at the exact balance refreshes the header directly.
  ASSERT_TRUE(m.data().CheckAndSubGoldValue(m.data().GetGoldValue()));
  m.header().SetCashTextValues();
  EXPECT_EQ(cash.text(), "0");
  // A header that is switched off stops listening; initialised again it shows the balance.
  m.header().gameObject().SetActive(false);
  // These 5 coins arrive while the header is off, so the label stays at 0 here and the balance of
  // 0 + 5 appears once the header has been initialised again.
  m.data().AddGoldValue(5);
  m.data().UpdateCashTextValues();
  EXPECT_EQ(cash.text(), "0");
  m.header().gameObject().SetActive(true);
  m.header().Initialize(nullptr, &m.data());
  EXPECT_EQ(cash.text(), "5");
  m.data().AddGoldValue(1);
  m.data().UpdateCashTextValues();
  EXPECT_EQ(cash.text(), "6") << "listening once more, and only once";
}

// ---- exit panel ------------------------------------------------------------------------------

TEST(ExitPanelOnBack, BackOnTheMapAsksAndNoKeepsPlaying) {
  Menu m;
  engine::Engine& e = m.engine();
  EXPECT_FALSE(Shown(e, "ExitPanel"));
  // On the map the back key works as a toggle: the first press opens the question, and a press
  // while it is open closes it without quitting. The two presses in a row further down check the
  // second half.
  m.Back();
  EXPECT_TRUE(Shown(e, "ExitPanel"));
  ASSERT_TRUE(m.PressButton("ExitNoBtn"));
  EXPECT_FALSE(Shown(e, "ExitPanel"));
  EXPECT_FALSE(e.quitRequested());
  // Back with the panel open closes it.
  m.Back();
  m.Back();
  EXPECT_FALSE(Shown(e, "ExitPanel"));
  // Away from the map the back key does not offer to quit.
  ASSERT_TRUE(m.PressButton("characterUnselectedBtn"));
  m.Back();
  EXPECT_FALSE(Shown(e, "ExitPanel"));
  // The header's exit button asks too, and yes quits.
  ASSERT_TRUE(m.PressButton("BackToLevelBtn"));
  ASSERT_TRUE(m.PressButton("ExitBtn"));
  EXPECT_TRUE(Shown(e, "ExitPanel"));
  ASSERT_TRUE(m.PressButton("ExitYesBtn"));
  // The engine records the wish to quit instead of ending the process, which is why the test can
  // still read it here and can check above that "no" left it unset.
  EXPECT_TRUE(e.quitRequested());
}

// ---- settings panel --------------------------------------------------------------------------

TEST(SettingsPanelLinks, EachOpeningConnectsTheLinksOnce) {
  Menu m;
  engine::Engine& e = m.engine();
  // Three openings come before the one that is measured. If every opening connected the links
  // again, the two presses below would open 2 x 4 = 8 links instead of 2.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(m.PressButton("SettingsBtn"));
    ASSERT_TRUE(Shown(e, "SettingsPanel"));
    ASSERT_TRUE(m.PressButton("SettingsCloseBtn"));
  }
  ASSERT_TRUE(m.PressButton("SettingsBtn"));
  // Counting from here leaves out whatever was opened earlier, so only the two presses are
  // measured.
  size_t before = m.device().openedUrls().size();
  ASSERT_TRUE(m.PressButton("MoreGamesBtn"));
  ASSERT_TRUE(m.PressButton("PrivacyPolicyBtn"));
  m.RunFrames(2);
  EXPECT_EQ(m.device().openedUrls().size(), before + 2) << "one link per press, however often the panel opened";
}

// ---- volumes ---------------------------------------------------------------------------------

struct VolumeCase {
  const char* what;
  bool stored;
  float sound, music;      // stored values (when `stored`)
  float sfxDb, musicDb;    // the mixer's parameters after the menu starts
};

class StoredVolumes : public ::testing::TestWithParam<VolumeCase> {};

// Volumes are stored as linear factors and reach the mixer as 20 * log10(v) decibels: 1 gives 0,
// 0.5 gives -6.0206, 0.1 gives -20 and 0.0001 gives -80. The same linear values must come back in
// the store and on the sliders, so a round trip through decibels may not alter them.
TEST_P(StoredVolumes, AreAppliedAsDecibelsWhenTheMenuStarts) {
  const VolumeCase& c = GetParam();
  GameHarness h;
  if (c.stored) {
    // The flag goes in together with the volumes and before the boot. The first-run case leaves
    // all three keys out and expects the flag to read 1 and both volumes to read 1 afterwards.
    h.prefs().SetInt(StoredKeys::IniAudioPref, 1);
    h.prefs().SetFloat(StoredKeys::Sound, c.sound);
    h.prefs().SetFloat(StoredKeys::Music, c.music);
  }
  h.Boot();
  ASSERT_TRUE(h.RunUntil([&] { return h.engine().Find("MainMenu") != nullptr; }, 20));
  h.RunFrames(2);
  Audio_Manager* a = Audio_Manager::instance.get();
  ASSERT_NE(a, nullptr);
  // No case expects 99 decibels, so a value that GetFloat left unwritten cannot pass the
  // comparisons.
  float sfx = 99, music = 99;
  ASSERT_TRUE(a->mixer->GetFloat("SfxVolume", sfx));
  ASSERT_TRUE(a->mixer->GetFloat("MusicVolume", music));
  EXPECT_NEAR(sfx, c.sfxDb, 1e-3) << c.what;
  EXPECT_NEAR(music, c.musicDb, 1e-3) << c.what;
  EXPECT_EQ(h.prefs().GetInt(StoredKeys::IniAudioPref), 1) << c.what;
  // A missing key would read as the default -1 and fail, so this also proves that the first run
  // wrote its volumes to the store.
  EXPECT_FLOAT_EQ(h.prefs().GetFloat(StoredKeys::Sound, -1), c.stored ? c.sound : 1) << c.what;
  EXPECT_FLOAT_EQ(h.prefs().GetFloat(StoredKeys::Music, -1), c.stored ? c.music : 1) << c.what;
  // The settings sliders show what is applied.
  ASSERT_TRUE(h.PressButton("SettingsBtn"));
  h.RunFrames(1);
  auto* sliders = h.engine().FindObjectOfType<SettingsPanel>(true);
  ASSERT_NE(sliders, nullptr);
  // Find looks up a name in the scene at large, so the parent check below makes sure that these
  // are the sliders of the settings panel and not others of the same name.
  GameObject* musicObj = h.engine().Find("MusicSlider");
  GameObject* sfxObj = h.engine().Find("SfxSlider");
  ASSERT_TRUE(musicObj && sfxObj && musicObj->transform().IsChildOf(sliders->transform()) &&
              sfxObj->transform().IsChildOf(sliders->transform()))
      << "both volume sliders sit in the settings panel";
  EXPECT_FLOAT_EQ(musicObj->GetComponent<ui::Slider>()->value(), c.stored ? c.music : 1) << c.what << ": music slider";
  EXPECT_FLOAT_EQ(sfxObj->GetComponent<ui::Slider>()->value(), c.stored ? c.sound : 1) << c.what << ": sound slider";
}

INSTANTIATE_TEST_SUITE_P(Audio, StoredVolumes,
                         ::testing::Values(VolumeCase{"first run keeps the authored levels", false, 0, 0, 0, 0},
                                           VolumeCase{"full volume", true, 1, 1, 0, 0},
                                           VolumeCase{"half and a tenth", true, 0.5f, 0.1f, -6.0206f, -20},
                                           VolumeCase{"the quietest", true, 0.0001f, 0.5f, -80, -6.0206f}));

TEST(VolumeSliders, AChangeIsAppliedAndStoredAtOnce) {
  Menu m;
  ASSERT_TRUE(m.PressButton("SettingsBtn"));
  ui::Slider& sfx = *m.engine().Find("SfxSlider")->GetComponent<ui::Slider>();
  ui::Slider& music = *m.engine().Find("MusicSlider")->GetComponent<ui::Slider>();
  // No frame runs between setting the sliders and reading the mixer and the store, so both have to
  // be updated within the slider's change handler itself.
  sfx.SetValue(0.5f);
  music.SetValue(0.1f);
  float db = 0;
  ASSERT_TRUE(m.audio().mixer->GetFloat("SfxVolume", db));
  EXPECT_NEAR(db, -6.0206f, 1e-3);
  ASSERT_TRUE(m.audio().mixer->GetFloat("MusicVolume", db));
  EXPECT_NEAR(db, -20, 1e-3);
  EXPECT_FLOAT_EQ(m.prefs().GetFloat(StoredKeys::Sound), 0.5f);
  EXPECT_FLOAT_EQ(m.prefs().GetFloat(StoredKeys::Music), 0.1f);
  // The music group is quieter, the effects group is not touched by the music slider.
  EXPECT_NEAR(m.audio().audioMixerForMusic->effectiveGain(), 0.1f, 1e-4);
  // Turning the decibels back into a factor gives 10^(-6.0206 / 20) = 0.5 for the effects and
  // 10^(-20 / 20) = 0.1 for the music. A music slider wired to the wrong group would show up as a
  // wrong gain here.
  EXPECT_NEAR(m.audio().audioMixerForSound->effectiveGain(), 0.5f, 1e-4);
}

// ---- haptics ---------------------------------------------------------------------------------

// The game booted to its menu with `stored` as the haptics choice (-1: never chosen).
struct MenuWithHaptics : GameHarness {
  explicit MenuWithHaptics(int stored) {
    // Written before the boot, because the menu applies the stored choice as it starts. With -1
    // the key stays absent, which is the state of a first run.
    if (stored >= 0) prefs().SetInt(StoredKeys::CanVibrate, stored);
    Boot();
    EXPECT_TRUE(RunUntil([&] { return engine().Find("MainMenu") != nullptr; }, 20)) << "the menu never came up";
    RunFrames(2);
  }
  // Which of the pair is shown in the open settings panel: "on" (the switch-on button, shown
  // while haptics are off), "off", "both" or "none".
  std::string ShownButton() {
    // The buttons are named after what they do, not after the present state: "VibrationOnBtn" is
    // visible while haptics are off. The answers "both" and "none" exist so that a broken pair
    // shows up by name in the failure message.
    bool on = Shown(engine(), "VibrationOnBtn"), off = Shown(engine(), "VibrationOffBtn");
    return on && off ? "both" : on ? "on" : off ? "off" : "none";
  }
};

struct HapticsCase {
  const char* name;
  int stored;       // -1: first run
  bool startsOn;    // the switch and the store once the menu runs
};

class MenuHaptics : public ::testing::TestWithParam<HapticsCase> {};

TEST_P(MenuHaptics, TheSettingsPairShowsTheChoiceAndEachPressSwitchesStoresAndApplies) {
  const HapticsCase& c = GetParam();
  MenuWithHaptics m(c.stored);
  ASSERT_NE(VibrationManager::instance.get(), nullptr) << "the menu has no haptics manager for its buttons";
  EXPECT_EQ(m.haptics().enabled(), c.startsOn) << "the stored choice is applied as the menu starts";
  // With -1 as the default, a key that was not written differs from a stored 0.
  EXPECT_EQ(m.prefs().GetInt(StoredKeys::CanVibrate, -1), c.startsOn ? 1 : 0);
  ASSERT_TRUE(m.PressButton("SettingsBtn"));
  m.RunFrames(2);
  ASSERT_EQ(m.ShownButton(), c.startsOn ? "off" : "on") << "only the button that changes something is shown";
  bool on = c.startsOn;
  // Each press must change the platform switch, the stored value and the visible button together.
  // Three is an odd number, so the loop ends on the opposite of the start: the two cases that
  // start on enter the level with haptics off, and the one that starts off enters it with haptics
  // on.
  for (int press = 0; press < 3; ++press) {
    ASSERT_TRUE(m.PressButton(on ? "VibrationOffBtn" : "VibrationOnBtn")) << "press " << press;
    on = !on;
    EXPECT_EQ(m.haptics().enabled(), on) << "press " << press;
    EXPECT_EQ(m.prefs().GetInt(StoredKeys::CanVibrate, -1), on ? 1 : 0) << "press " << press;
    EXPECT_EQ(m.ShownButton(), on ? "off" : "on") << "press " << press;
    // The hidden one cannot be pressed.
    EXPECT_FALSE(m.PressButton(on ? "VibrationOnBtn" : "VibrationOffBtn")) << "press " << press;
  }
  // The choice reaches the level: its own manager applies it at the start, and a shot there
  // plays nothing while haptics are off.
  m.engine().FindObjectOfType<MainMenu>()->StartGame(false);
  ASSERT_TRUE(m.RunUntil([] { return GameManager::instance && GameManager::instance->gameplayState == GameplayState::OnGoing; }, 30));
  m.RunFrames(2);
  EXPECT_EQ(m.haptics().enabled(), on);
  // Drops whatever was played up to now, so the count below belongs to the one shot.
  m.haptics().ClearPlays();
  // The instance has to be looked up again here, since the level brings its own manager in place
  // of the menu's.
  ASSERT_NE(VibrationManager::instance.get(), nullptr);
  VibrationManager::instance->VibrateOnFire();
  EXPECT_EQ(m.haptics().plays().size(), on ? 1u : 0u);
  EXPECT_EQ(m.engine().errorCount(), 0) << m.engine().lastError();
}

INSTANTIATE_TEST_SUITE_P(Chrome, MenuHaptics,
                         ::testing::Values(HapticsCase{"FirstRunCreatesOn", -1, true},
                                           HapticsCase{"StoredOn", 1, true}, HapticsCase{"StoredOff", 0, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Runs on the bare Harness, without the game's scenes, so no haptics manager exists. A press must
// still store the choice and swap the pair, while the platform switch keeps its value because
// nobody is there to pass the choice on.
TEST(VibrationButtons, WithoutAHapticsManagerAPressIsStoredAndNothingBreaks) {
  Harness h;
  GameObject& panel = h.engine().CreateGameObject("Panel");
  ui::CreateCanvas(h.engine(), "Canvas", 0).gameObject().transform();
  auto& pair = panel.AddComponent<VibrationSettings>();
  // Both buttons are assigned before the first frame runs, so the component has them when it first
  // sets up the pair.
  pair.OnBtn = engine::Ref<ui::Button>(&h.engine().CreateGameObject("On", &panel.transform()).AddComponent<ui::Button>());
  pair.OffBtn = engine::Ref<ui::Button>(&h.engine().CreateGameObject("Off", &panel.transform()).AddComponent<ui::Button>());
  h.RunFrames(2);
  EXPECT_EQ(h.prefs().GetInt(StoredKeys::CanVibrate, -1), 1) << "the first run stores haptics on";
  // The button for the state already chosen is disabled: haptics start on, so "On" cannot be
  // clicked and "Off" can. The click below turns the two around.
  EXPECT_FALSE(pair.OnBtn->interactable);
  pair.OffBtn->Click();
  EXPECT_EQ(h.prefs().GetInt(StoredKeys::CanVibrate, -1), 0);
  EXPECT_TRUE(pair.OnBtn->interactable);
  EXPECT_FALSE(pair.OffBtn->interactable);
  EXPECT_TRUE(h.haptics().enabled()) << "nothing switches the platform without a manager";
  EXPECT_EQ(h.engine().errorCount(), 0) << h.engine().lastError();
}

// ---- aim sensitivity -------------------------------------------------------------------------

struct AimCase {
  const char* name;
  std::function<void(storage::SettingsStore&)> store;  // before the game starts
  float sliderValue;  // set in the menu's settings panel; 0 leaves it alone
  float sliderShows;  // what the slider shows when the panel opens
  // Degrees for a drag of 100 pixels, which is the sensitivity times 100: the default 0.1 gives
  // 10, 0.25 gives 25 and the lower limit 0.03 gives 3.
  float yawPerHundredPixels;
  const char* logged;  // a log line the level writes, or empty
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name; without
// it a failure would show the struct as raw bytes.
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class AimSensitivity : public ::testing::TestWithParam<AimCase> {};

// Follows one value the whole way: from the store at boot to the slider, from the slider back to
// the store, and from there into the level, where a real drag measures it. A stored value that is
// refused must show the default on the slider and also turn the aim by the default.
TEST_P(AimSensitivity, TheMenuSliderSetsHowFarTheLevelsAimTurnsPerDrag) {
  const AimCase& c = GetParam();
  GameHarness h;
  h.data().SetCurrentLevel(2);  // an ordinary level: the tutorial gates the first drags
  // Stored before the boot, so the game meets the value as one left by an earlier run. An empty
  // std::function converts to false, which lets a case pass nullptr to store nothing.
  if (c.store) c.store(h.prefs());
  h.Boot();
  ASSERT_TRUE(h.RunUntil([&] { return h.engine().Find("MainMenu") != nullptr; }, 20));
  h.RunFrames(2);
  ASSERT_TRUE(h.PressButton("SettingsBtn"));
  h.RunFrames(1);
  GameObject* sliderObj = h.engine().Find("AimSensitivitySlider");
  ASSERT_NE(sliderObj, nullptr) << "the settings panel has no aim slider";
  ui::Slider& slider = *sliderObj->GetComponent<ui::Slider>();
  EXPECT_FLOAT_EQ(slider.value(), c.sliderShows);
  EXPECT_FLOAT_EQ(slider.minValue(), AimSensitivitySettings::kMinSensitivity);
  EXPECT_FLOAT_EQ(slider.maxValue(), AimSensitivitySettings::kMaxSensitivity);
  if (c.sliderValue > 0) {
    slider.SetValue(c.sliderValue);
    EXPECT_FLOAT_EQ(h.prefs().GetFloat(StoredKeys::AimSensitivity), c.sliderValue) << "stored at once";
  }
  ASSERT_TRUE(h.PressButton("SettingsCloseBtn"));

  h.engine().FindObjectOfType<MainMenu>()->StartGame(false);
  ASSERT_TRUE(h.RunUntil([] {
    // The level's objects come into being only as its scene loads, so both instances are checked
    // for null before the archer's state is read. Measuring starts once he stands still and may
    // shoot.
    ControllerManager* cm = ControllerManager::instance.get();
    return GameManager::instance && cm && cm->CanShoot && !cm->Moving;
  }, 30)) << "the level never reached its first point";
  WeaponsCameraRotation* pivots = h.engine().FindObjectOfType<WeaponsCameraRotation>();
  ASSERT_NE(pivots, nullptr);
  // The starting angles depend on the point where the archer stands, so the test compares
  // differences and not absolute angles.
  const float yaw0 = pivots->RotationLocks.LeftRightRotationLock.Current;
  const float pitch0 = pivots->RotationLocks.UpDownRotationLock.Current;
  const engine::Screen& s = h.engine().screen();
  // The two drags are separate steps of one frame each, so yaw and pitch can be told apart. The
  // second goes to lower y, and the expected change is still positive: pitch grows as the finger
  // moves down.
  h.touch().Press({s.width * 0.5f, s.height * 0.45f}).Drag({100, 0}, 1).Drag({0, -100}, 1);
  h.touch().Play();
  EXPECT_NEAR(pivots->RotationLocks.LeftRightRotationLock.Current - yaw0, c.yawPerHundredPixels, 1e-3) << "yaw";
  EXPECT_NEAR(pivots->RotationLocks.UpDownRotationLock.Current - pitch0, c.yawPerHundredPixels, 1e-3)
      << "pitch: both axes turn by the same amount";
  // The finger stays down while the angles are read and is lifted only now, so nothing the release
  // sets off can change them first.
  h.touch().Release().Play();
  if (*c.logged) {
    EXPECT_TRUE(h.LogContains(c.logged)) << "no log line with: " << c.logged;
  } else {
    EXPECT_FALSE(h.LogContains("Aim sensitivity")) << "a sound value is used without a word";
  }
}

// Four stored values must be refused: 5 lies above 0.3, -0.2 lies below 0.03, and a string and an
// integer have the wrong type. The integer 1 would be out of range too, but the expected message
// names its type, so the type is checked before the range.
INSTANTIATE_TEST_SUITE_P(
    Chrome, AimSensitivity,
    ::testing::Values(
        AimCase{"NothingStoredTurnsByTheDefault", nullptr, 0, 0.1f, 10, ""},
        AimCase{"SetInTheMenu", nullptr, 0.25f, 0.1f, 25, ""},
        AimCase{"ASliderAtItsLowEnd", nullptr, 0.03f, 0.1f, 3, ""},
        AimCase{"StoredEarlierIsShownAndUsed", [](storage::SettingsStore& p) { p.SetFloat(StoredKeys::AimSensitivity, 0.2f); },
                0, 0.2f, 20, ""},
        AimCase{"OutOfRangeFallsBack", [](storage::SettingsStore& p) { p.SetFloat(StoredKeys::AimSensitivity, 5.0f); },
                0, 0.1f, 10, "\"_$AimSensitivity\" = 5 is outside 0.03 to 0.3; using the default 0.1"},
        AimCase{"NegativeFallsBack", [](storage::SettingsStore& p) { p.SetFloat(StoredKeys::AimSensitivity, -0.2f); },
                0, 0.1f, 10, "is outside 0.03 to 0.3"},
        AimCase{"ATextFallsBack", [](storage::SettingsStore& p) { p.SetString(StoredKeys::AimSensitivity, "fast"); },
                0, 0.1f, 10, "\"_$AimSensitivity\" is a string (fast), not a float; using the default 0.1"},
        AimCase{"AnIntegerFallsBack", [](storage::SettingsStore& p) { p.SetInt(StoredKeys::AimSensitivity, 1); },
                0, 0.1f, 10, "is a int (1), not a float"}),
    [](const auto& i) { return std::string(i.param.name); });

// ---- banners on screens ------------------------------------------------------------------------

// The whole game with the simulated ad networks on a phone with room for ads, played to one of
// its screens.
struct BannerScreenCase {
  const char* name;
  // Null for the map, which is already open after the boot.
  std::function<void(ads_test::GameWorld&)> open;  // from the map, to the screen
  const char* shown;   // the screen's object, shown once it is open
  bool square;         // the screen asks for the square banner instead of the simple one
  bool top;            // ... at the top of the screen (else at the bottom or the left)
};

void PrintTo(const BannerScreenCase& c, std::ostream* os) { *os << c.name; }

// The banners on the screen, where they cover it (the engine's screen pixels).
std::vector<std::pair<sdk::BannerOnScreen, engine::Rect>> BannersShown(ads_test::GameWorld& w) {
  std::vector<std::pair<sdk::BannerOnScreen, engine::Rect>> out;
  const engine::Screen& s = w.h.engine().screen();
  // The networks place banners in their own terms; ScreenRectOf turns each into a rectangle in the
  // engine's pixels, so it can be compared with the rectangles of the buttons.
  for (const sdk::BannerOnScreen& b : w.adNetworks->networks().screens().banners)
    out.push_back({b, sdk::ScreenRectOf(b, float(s.width), float(s.height))});
  return out;
}

// Walks the tree depth first and collects the buttons a player could press. An inactive object
// ends its branch, so nothing below a hidden panel is collected, while a disabled button is left
// out but its children are still visited.
void PressableButtons(engine::Transform& t, std::vector<ui::Button*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (auto* b = t.gameObject().GetComponent<ui::Button>(); b && b->IsInteractable()) out.push_back(b);
  for (engine::Transform* c : t.children()) PressableButtons(*c, out);
}

// "name (x,y wxh) under the banner" for every pressable button a shown banner covers.
std::vector<std::string> ButtonsUnderBanners(ads_test::GameWorld& w) {
  std::vector<std::string> out;
  std::vector<ui::Button*> buttons;
  // All canvases the UI system lists are walked, whatever their order, so a button counts even if
  // another canvas lies on top of it.
  for (ui::Canvas* c : w.h.uiSystem().canvasesTopFirst()) PressableButtons(c->transform(), buttons);
  for (auto& [banner, r] : BannersShown(w))
    for (ui::Button* b : buttons) {
      auto* rt = b->gameObject().GetComponent<ui::RectTransform>();
      // An object without a RectTransform has no rectangle on the screen to compare.
      if (!rt) continue;
      engine::Rect br = rt->screenRect();
      // The comparisons are strict, so rectangles that merely touch do not overlap. A button from
      // y 1700 with height 100 ends at 1800, and a banner that starts at 1800 leaves it free.
      bool overlap = br.x < r.x + r.width && r.x < br.x + br.width && br.y < r.y + r.height && r.y < br.y + br.height;
      if (overlap)
        out.push_back(b->gameObject().name + " (" + std::to_string(int(br.x)) + "," + std::to_string(int(br.y)) + " " +
                      std::to_string(int(br.width)) + "x" + std::to_string(int(br.height)) + ") under the " +
                      (banner.square ? "square banner" : "banner"));
    }
  return out;
}

// Boots to the map and waits until the start-up loading has every banner ready.
void BootToMap(ads_test::GameWorld& w) {
  w.h.data().SetCurrentLevel(2);  // an ordinary level, with its pause button
  w.h.Boot();
  // An ASSERT inside a helper ends only the helper. The test that called it runs on with the
  // failure recorded, so the first message is the one to read.
  ASSERT_TRUE(w.h.RunUntil([&] { return w.h.engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }, 60))
      << "no main menu";
  w.h.RunSeconds(3);
}

void StartLevel(ads_test::GameWorld& w) {
  w.h.engine().FindObjectOfType<MainMenu>()->StartGame(false);
  ASSERT_TRUE(w.h.RunUntil([] {
    ControllerManager* c = ControllerManager::instance.get();
    // The null checks come first because the controller does not exist until the level's scene has
    // loaded.
    return GameManager::instance && c && c->CanShoot && !c->Moving;
  }, 60)) << "the level never reached its first point";
}

class BannersOnScreens : public ::testing::TestWithParam<BannerScreenCase> {};

TEST_P(BannersOnScreens, ALoadedBannerShowsWhereNoButtonIs) {
  const BannerScreenCase& c = GetParam();
  ads_test::GameWorld w(sdk::ServicesConfig{}, ads_test::Phone(4096));
  BootToMap(w);
  if (c.open) c.open(w);
  // Gives the screen time to finish opening and the banner of the screen before it time to make
  // way.
  w.h.RunSeconds(1.5);
  ASSERT_TRUE(Shown(w.h.engine(), c.shown)) << c.shown << " is not open";
  auto banners = BannersShown(w);
  // Exactly one also means that the previous screen's banner is gone, for example the simple one
  // of the level once the pause screen has asked for the square one.
  ASSERT_EQ(banners.size(), 1u) << "one banner on " << c.name;
  EXPECT_EQ(banners[0].first.square, c.square);
  const engine::Screen& s = w.h.engine().screen();
  const engine::Rect& r = banners[0].second;
  // Screen y grows upward, so a banner at the top ends at the screen's height, with one pixel left
  // for rounding. Comparing the result with the flag checks both directions: a banner meant for
  // the bottom or the left must not reach the top edge.
  EXPECT_EQ(r.y + r.height >= s.height - 1, c.top) << "the banner's edge";
  // Comparing with an empty list instead of checking a count makes a failure print the name and
  // rectangle of every covered button.
  EXPECT_EQ(ButtonsUnderBanners(w), std::vector<std::string>{});
  EXPECT_EQ(w.h.engine().errorCount(), 0) << w.h.engine().lastError();
}

INSTANTIATE_TEST_SUITE_P(
    Chrome, BannersOnScreens,
    ::testing::Values(
        BannerScreenCase{"Map", nullptr, "MapPanel", false, true},
        BannerScreenCase{"CharacterScreen", [](ads_test::GameWorld& w) { ASSERT_TRUE(w.h.PressButton("characterUnselectedBtn")); },
                         "CharacterScreenPanel", false, true},
        BannerScreenCase{"WeaponScreen", [](ads_test::GameWorld& w) { ASSERT_TRUE(w.h.PressButton("weaponUnselectedBtn")); },
                         "WeaponShopPanel", false, true},
        BannerScreenCase{"SettingsPanel", [](ads_test::GameWorld& w) { ASSERT_TRUE(w.h.PressButton("SettingsBtn")); },
                         "SettingsPanel", false, true},
        BannerScreenCase{"ExitPanel", [](ads_test::GameWorld& w) { ASSERT_TRUE(w.h.PressButton("ExitBtn")); },
                         "ExitPanel", false, true},
        BannerScreenCase{"LevelHud", [](ads_test::GameWorld& w) { StartLevel(w); }, "PlayerHudCanves", false, false},
        BannerScreenCase{"PauseScreen",
                         [](ads_test::GameWorld& w) {
                           StartLevel(w);
                           ASSERT_TRUE(w.h.PressButton("PauseBtn"));
                         },
                         "PauseScreen", true, true},
        BannerScreenCase{"BackFromPause",
                         [](ads_test::GameWorld& w) {
                           StartLevel(w);
                           ASSERT_TRUE(w.h.PressButton("PauseBtn"));
                           // Half a second on the pause screen lets its square banner take over
                           // first, so the case tests the way back to the simple one and not a
                           // switch that never happened.
                           w.h.RunSeconds(0.5);
                           ASSERT_TRUE(w.h.PressButton("PauseScreenResumeBtn"));
                         },
                         "PlayerHudCanves", false, false},
        BannerScreenCase{"WinScreen",
                         [](ads_test::GameWorld& w) {
                           StartLevel(w);
                           // The end of the level is called directly instead of being played. The
                           // screen appears some time later, hence the wait for it.
                           GameManager::instance->GameEnd_Won();
                           ASSERT_TRUE(w.h.RunUntil([&] { return Shown(w.h.engine(), "WinScreen"); }, 15));
                         },
                         "WinScreen", false, true},
        BannerScreenCase{"LoseScreen",
                         [](ads_test::GameWorld& w) {
                           StartLevel(w);
                           GameManager::instance->GameEnd_Lose(true);
                           ASSERT_TRUE(w.h.RunUntil([&] { return Shown(w.h.engine(), "LoseScreen"); }, 15));
                         },
                         "LoseScreen", false, true}),
    [](const auto& i) { return std::string(i.param.name); });

// A banner that is ready only after its screen opened still comes up on it, and the network's
// refresh (which hides an AdMob banner until it is shown again) does not take it away for good.
TEST(BannersOnScreens, ABannerReadyAfterTheScreenOpenedShowsAndOutlivesItsRefreshes) {
  sdk::AdNetworksConfig nets = ads_test::QuickNetworks();
  // With both of MAX's banner formats unable to fill, AdMob is the one network left to supply the
  // banner, which is why its name is expected below.
  ads_test::NeverFills(nets.max.formats["banner"]);
  ads_test::NeverFills(nets.max.formats["squareBanner"]);
  // Twenty seconds put the banner well after the opening of the map, and the assertion on an empty
  // screen further down guards that premise. The wait of up to 40 seconds then leaves ample room
  // for the load.
  nets.admob.formats["banner"].loadLatencySeconds = 20;
  nets.admob.formats["banner"].refreshSeconds = 3;
  ads_test::GameWorld w(sdk::ServicesConfig{}, ads_test::Phone(4096), nets);
  w.h.Boot();
  ASSERT_TRUE(w.h.RunUntil([&] { return w.h.engine().GetActiveScene().buildIndex == int(SceneNames::MainMenu); }, 60));
  w.h.RunFrames(2);
  ASSERT_TRUE(Shown(w.h.engine(), "MapPanel"));
  ASSERT_TRUE(BannersShown(w).empty()) << "the banner was ready before the map opened: the case tests nothing";
  ASSERT_TRUE(w.h.RunUntil([&] { return !BannersShown(w).empty(); }, 40)) << "the banner never came up on the map";
  EXPECT_EQ(BannersShown(w)[0].first.network, "AdMob");
  // Several refreshes: each hides the banner for at most a frame.
  int gap = 0, longest = 0, hidden = 0;
  // 600 frames are 10 seconds at 60 frames a second. With a refresh every 3 seconds that holds
  // about three of them, so asking for at least two leaves a margin.
  for (int frame = 0; frame < 60 * 10; ++frame) {
    w.h.RunFrames(1);
    gap = BannersShown(w).empty() ? gap + 1 : 0;
    // A gap is counted on its first frame only, however long it lasts. For the frames shown,
    // hidden, hidden, shown, gap runs 0, 1, 2, 0, so hidden grows by one and longest becomes 2.
    hidden += gap == 1;
    longest = std::max(longest, gap);
  }
  EXPECT_GE(hidden, 2) << "the refreshes hid the banner";
  EXPECT_LE(longest, 2) << "frames in a row without the banner";
  EXPECT_EQ(ButtonsUnderBanners(w), std::vector<std::string>{});
}

TEST(BannersOnScreens, TheReviewSwitchHidesLoadedBannersOnTheMenuAndTheWinScreen) {
  sdk::ServicesConfig c;
  // The simulated server delivers its values as text, so the switch is the word "true" and not a
  // boolean.
  c.serverValues = {{"Reviewbool", "true"}};
  ads_test::GameWorld w(c, ads_test::Phone(4096));
  BootToMap(w);
  // The banners are there to show: only the switch keeps them off the screen.
  auto* admob = w.h.engine().FindObjectOfType<BrivexMediation::AdmobBannerScript>(true);
  auto* max = w.h.engine().FindObjectOfType<BrivexMediation::MaxBannerScript>(true);
  // One network with a loaded banner is enough. The check gives the empty results below their
  // meaning: without a loaded banner they would pass whatever the switch did.
  ASSERT_TRUE((admob && admob->IsLoaded()) || (max && max->IsLoaded())) << "no banner was loaded";
  EXPECT_TRUE(Shown(w.h.engine(), "MapPanel"));
  EXPECT_EQ(BannersShown(w).size(), 0u) << "a banner on the map under the review switch";
  ASSERT_TRUE(w.h.PressButton("weaponUnselectedBtn"));
  w.h.RunSeconds(1);
  EXPECT_EQ(BannersShown(w).size(), 0u) << "a banner on the weapon screen under the review switch";
  ASSERT_TRUE(w.h.PressButton("BackToLevelBtn"));
  StartLevel(w);
  GameManager::instance->GameEnd_Won();
  ASSERT_TRUE(w.h.RunUntil([&] { return Shown(w.h.engine(), "WinScreen"); }, 15));
  w.h.RunSeconds(1.5);
  EXPECT_EQ(BannersShown(w).size(), 0u) << "a banner on the win screen under the review switch";
}

// ---- clicks and music --------------------------------------------------------------------------

audio::AudioSource& Channel(Audio_Manager& a, const char* name) { return *a.Find(name)->source.get(); }

TEST(ClickSounds, EachKindHasItsOwnClipAndANewClickCutsTheLastOff) {
  Menu m;
  Audio_Manager& a = m.audio();
  // The table holds pointers to the manager's own clip fields, so it follows whichever clips the
  // menu was built with.
  const std::pair<ClickType, const audio::AudioClipPtr*> kinds[] = {
      {ClickType::BackBtn, &a.BackBtnSound},           {ClickType::PlayBtn, &a.PlayBtnSound},
      {ClickType::ShopSelect, &a.ShopSelectSound},     {ClickType::ShopEquip, &a.ShopEquipSound},
      {ClickType::ShopBuy_Video, &a.ShopBuy_VideoSound}, {ClickType::Settings_Pause, &a.Settings_PauseSound},
      {ClickType::FreeRewards, &a.FreeRewardsSound},   {ClickType::ShopPanalChanger, &a.ShopPanalChangerSound}};
  std::vector<const audio::AudioClip*> seen;
  for (auto& [kind, clip] : kinds) {
    a.OnClickSound(kind);
    audio::AudioSource& click = Channel(a, "BtnClick");
    // Must hold before the comparison: with a missing clip, null in the field would equal null in
    // the channel and the next check would pass.
    ASSERT_TRUE(*clip) << int(kind);
    EXPECT_EQ(click.clip(), *clip) << int(kind);
    EXPECT_TRUE(click.isPlaying()) << int(kind);
    // Each clip is compared with those of the kinds before it, so after the last round every pair
    // has been compared once.
    for (const audio::AudioClip* s : seen) EXPECT_NE(s, clip->get()) << "kind " << int(kind) << " sounds like another";
    seen.push_back(clip->get());
  }
  // An unknown kind plays whatever the channel holds.
  a.OnClickSound(ClickType(42));
  // ShopPanalChanger is the last row of the table, so its clip is the one still in the channel
  // when the unknown kind arrives.
  EXPECT_EQ(Channel(a, "BtnClick").clip(), a.ShopPanalChangerSound);
  // The buttons carry their kinds: the settings button sounds like settings.
  ASSERT_TRUE(m.PressButton("SettingsBtn"));
  EXPECT_EQ(Channel(a, "BtnClick").clip(), a.Settings_PauseSound);
  m.RunFrames(1);
  ASSERT_TRUE(m.PressButton("SettingsCloseBtn"));
  EXPECT_EQ(Channel(a, "BtnClick").clip(), a.BackBtnSound);
}

TEST(BackgroundMusic, TheMenuPlaysItsIntroAndEachLevelCallDrawsATrack) {
  Menu m;
  Audio_Manager& a = m.audio();
  audio::AudioSource& music = Channel(a, "BackGround");
  EXPECT_EQ(music.clip(), a.BackGroundMenuIntro);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop);
  EXPECT_EQ(music.outputAudioMixerGroup, a.audioMixerForMusic);
  EXPECT_EQ(Channel(a, "BtnClick").outputAudioMixerGroup, a.audioMixerForSound);
  // Sixty draws among three tracks give about 20 each, so more than 5 is a wide margin for chance.
  // The sum of exactly 60 shows that no draw set a clip outside the three; two fields sharing one
  // clip would push it above 60.
  int counts[3] = {0, 0, 0};
  for (int i = 0; i < 60; ++i) {
    a.SetBackGround(BackGroundType::Factory);
    const audio::AudioClipPtr& c = music.clip();
    counts[0] += c == a.BackGroundNormal1;
    counts[1] += c == a.BackGroundNormal2;
    counts[2] += c == a.BackGroundNormal3;
    EXPECT_TRUE(music.isPlaying());
  }
  EXPECT_EQ(counts[0] + counts[1] + counts[2], 60);
  for (int n : counts) EXPECT_GT(n, 5) << "every level track comes up";
  // Any other kind keeps the track.
  audio::AudioClipPtr current = music.clip();
  a.SetBackGround(BackGroundType(7));
  EXPECT_EQ(music.clip(), current);
}

TEST(BackgroundMusic, ALevelPlaysOneOfTheLevelTracksOnItsOwnManager) {
  Menu m;
  // Kept for its address alone: it is compared with the level's manager and not dereferenced once
  // the level has loaded.
  Audio_Manager* menuAudio = Audio_Manager::instance.get();
  m.engine().FindObjectOfType<MainMenu>()->StartGame(false);
  ASSERT_TRUE(m.RunUntil([] { return GameManager::instance && GameManager::instance->gameplayState == GameplayState::OnGoing; }, 30));
  m.RunFrames(2);
  Audio_Manager* level = Audio_Manager::instance.get();
  ASSERT_NE(level, nullptr) << "the level brings its own manager";
  EXPECT_NE(level, menuAudio);
  audio::AudioSource& music = Channel(*level, "BackGround");
  EXPECT_TRUE(music.clip() == level->BackGroundNormal1 || music.clip() == level->BackGroundNormal2 ||
              music.clip() == level->BackGroundNormal3);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(m.engine().errorCount(), 0) << m.engine().lastError();
}

TEST(AudioManagerInstance, ASecondManagerRemovesItselfAndTheFirstKeepsPlaying) {
  Menu m;
  Audio_Manager* first = Audio_Manager::instance.get();
  // The second manager comes from the menu's own builder, so it is a complete one that could take
  // over, not an empty component.
  engine::Prefab second{"SecondAudio", [](engine::Engine& e) -> GameObject& {
                          return scenes::menu::BuildAudioManager(e).gameObject();
                        }};
  m.engine().Instantiate(second);
  m.RunFrames(2);
  EXPECT_EQ(Audio_Manager::instance.get(), first);
  std::vector<Audio_Manager*> all;
  // The true counts switched-off objects as well, so a second manager that was merely deactivated
  // would still be found.
  m.engine().FindObjectsOfType(all, true);
  EXPECT_EQ(all.size(), 1u);
  // Missing channels and clips are skipped without a word.
  first->PlaySound("NoSuchChannel");
  // Setting a null clip must leave the channel as it was. The check two statements on reads the
  // intro still in place, so neither this call nor the two on an unknown channel had an effect.
  first->SetSoundClip("BackGround", nullptr);
  first->PlaySound_Clip("NoSuchChannel", first->BackBtnSound, false, 1);
  EXPECT_EQ(Channel(*first, "BackGround").clip(), first->BackGroundMenuIntro);
  // With Check_If_Playing a playing channel is left alone.
  first->PlaySound_Clip("BackGround", first->BackGroundNormal1, true, 1.5f);
  EXPECT_EQ(Channel(*first, "BackGround").clip(), first->BackGroundMenuIntro);
  // The same call without the check replaces the clip although the channel is playing, and its
  // last argument ends up as the pitch.
  first->PlaySound_Clip("BackGround", first->BackGroundNormal1, false, 1.5f);
  EXPECT_EQ(Channel(*first, "BackGround").clip(), first->BackGroundNormal1);
  EXPECT_FLOAT_EQ(Channel(*first, "BackGround").pitch, 1.5f);
  first->StopSound_All();
  EXPECT_FALSE(Channel(*first, "BackGround").isPlaying());
  EXPECT_EQ(m.engine().errorCount(), 0) << m.engine().lastError();
}

// ---- safe area -------------------------------------------------------------------------------

struct SafeCase {
  engine::Rect safe;
  engine::Vector2 min, max;
};

class SafeAreaFit : public ::testing::TestWithParam<SafeCase> {};

// The lower anchor is the corner of the safe rectangle divided by the screen size, the upper one
// the opposite corner. For {80, 40, 1920, 900} on 2000 x 1000 that is 80 / 2000 = 0.04 and 40 /
// 1000 = 0.04, then (80 + 1920) / 2000 = 1 and (40 + 900) / 1000 = 0.94.
TEST_P(SafeAreaFit, AnchorsAreTheSafeCornersAsFractions) {
  const SafeCase& c = GetParam();
  Harness h;
  h.engine().screen().width = 2000;
  h.engine().screen().height = 1000;
  // Set before the object is instantiated: the anchors are read right afterwards without running a
  // frame, so the script has to fit itself as it is created.
  h.engine().screen().safeArea = c.safe;
  engine::Prefab p{"Safe", [](engine::Engine& e) -> GameObject& {
                     GameObject& canvas = ui::CreateCanvas(e, "C").gameObject();
                     ui::CreateRect(e, "Fit", canvas).gameObject().AddComponent<SafeAreaScript>();
                     return canvas;
                   }};
  h.engine().Instantiate(p);
  auto* rt = h.engine().Find("Fit")->GetComponent<ui::RectTransform>();
  EXPECT_NEAR(rt->anchorMin().x, c.min.x, 1e-5);
  EXPECT_NEAR(rt->anchorMin().y, c.min.y, 1e-5);
  EXPECT_NEAR(rt->anchorMax().x, c.max.x, 1e-5);
  EXPECT_NEAR(rt->anchorMax().y, c.max.y, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Chrome, SafeAreaFit,
                         ::testing::Values(SafeCase{{0, 0, 2000, 1000}, {0, 0}, {1, 1}},
                                           SafeCase{{100, 0, 1800, 1000}, {0.05f, 0}, {0.95f, 1}},
                                           SafeCase{{80, 40, 1920, 900}, {0.04f, 0.04f}, {1, 0.94f}}));

// ---- effects ---------------------------------------------------------------------------------

GameObject& UiRoot(engine::Engine& e, const std::string& name) {
  GameObject& go = e.CreateGameObject(name);
  go.AddComponent<ui::RectTransform>();
  return go;
}

engine::Prefab StarTemplate() {
  return {"Star", [](engine::Engine& e) -> GameObject& {
            GameObject& star = UiRoot(e, "Star");
            star.AddComponent<ui::Image>();
            return star;
          }};
}

// A canvas with a gift picture and the stars around it, built as a scene's builder would.
struct Stars {
  Harness h;
  // Both point to objects that belong to the engine inside h, and they are filled in by the
  // builder, which runs during Instantiate in the constructor.
  StarParticles* fx = nullptr;
  GameObject* gift = nullptr;
  explicit Stars(bool withTemplate = true) {
    engine::Prefab p{"Sparkle", [&](engine::Engine& e) -> GameObject& {
                       GameObject& canvas = ui::CreateCanvas(e, "C").gameObject();
                       ui::Image& g = ui::CreateImage(e, "Gift", canvas, {200, 100}, {120, 120});
                       gift = &g.gameObject();
                       GameObject& holder = ui::CreateRect(e, "Sparkles", canvas).gameObject();
                       fx = &holder.AddComponent<StarParticles>();
                       // The references are assigned inside the builder because the pool is
                       // already complete when Instantiate returns. Setting them afterwards would
                       // be too late, and leaving the template out gives the failure case.
                       if (withTemplate) fx->starTemplate = StarTemplate();
                       fx->giftImageTransform = engine::Ref<ui::RectTransform>(g.GetComponent<ui::RectTransform>());
                       return canvas;
                     }};
    h.engine().Instantiate(p);
  }
  int ActiveStars() {
    int n = 0;
    for (auto& s : fx->starPool) n += s->activeSelf();
    return n;
  }
};

TEST(StarParticlesPool, StarsAreMadeOnceAndRelaunchedWhileStillFlying) {
  Stars s;
  ASSERT_TRUE(s.fx->isInitialized);
  ASSERT_EQ(int(s.fx->starPool.size()), 25);
  EXPECT_EQ(s.fx->transform().childCount(), 25);
  EXPECT_EQ(s.ActiveStars(), 0) << "the pool waits switched off";
  int most = 0;
  // 480 frames are 8 seconds, long enough for the launches to go round the pool and come back to
  // stars that are still in flight.
  for (int i = 0; i < 60 * 8; ++i) {
    s.h.RunFrames(1);
    most = std::max(most, s.fx->runningFlights());
  }
  EXPECT_EQ(s.fx->transform().childCount(), 25) << "no star is made while the effect runs";
  // With 25 stars, more than 25 flights at once can only mean that some star has a new flight
  // while an older one still runs.
  EXPECT_GT(most, 25) << "a star's turn comes round before its earlier flight ends";
  EXPECT_GT(s.ActiveStars(), 10);
  // Every live star stays within its drift of the ring around the gift.
  auto* gift = s.gift->GetComponent<ui::RectTransform>();
  for (auto& star : s.fx->starPool) {
    if (!star->activeSelf()) continue;
    engine::Vector2 d = star->GetComponent<ui::RectTransform>()->anchoredPosition();
    // The ring is centred on the gift, so distances are measured from its position and not from
    // the holder's origin.
    d = {d.x - gift->anchoredPosition().x, d.y - gift->anchoredPosition().y};
    float r = std::sqrt(d.x * d.x + d.y * d.y);
    EXPECT_GE(r, 150 - 1e-2);
    // The ring reaches from 150 to 300, and a drift of up to 15 * 4.5 = 67.5 is allowed beyond it,
    // so a star may be at most 367.5 away. The inner limit gets no such allowance: drifting must
    // not bring a star nearer to the gift.
    EXPECT_LE(r, 300 + 15 * 4.5f + 1e-2);
  }
  // Switched off, every star goes out and no flight goes on.
  s.fx->gameObject().SetActive(false);
  EXPECT_EQ(s.ActiveStars(), 0);
  EXPECT_EQ(s.fx->runningFlights(), 0);
  s.fx->gameObject().SetActive(true);
  s.h.RunFrames(60);
  EXPECT_GT(s.ActiveStars(), 0) << "switched on again, it sparkles again";
}

TEST(StarParticlesPool, LaunchesStepByTheGoldenAngle) {
  Stars s;
  std::vector<float> angles;
  // A launch shows as a change of the spawn angle from one frame to the next. The frame limit ends
  // the loop if launches stop, and the size check below then reports it.
  while (angles.size() < 4 && s.h.time().frameCount < 600) {
    float before = s.fx->currentSpawnAngle;
    s.h.RunFrames(1);
    if (s.fx->currentSpawnAngle != before) angles.push_back(s.fx->currentSpawnAngle);
  }
  ASSERT_EQ(angles.size(), 4u);
  // Each launch adds 137.5 degrees and wraps at 360: 137.5, then 275, then 412.5 - 360 = 52.5,
  // then 190.
  const float expected[] = {137.5f, 275, 52.5f, 190};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(angles[size_t(i)], expected[i], 1e-3) << "launch " << i + 1;
}

TEST(StarParticlesPool, WithoutItsTemplateItSaysSoAndStaysOff) {
  // Only the template is left out; the gift's node is still assigned. One missing reference is
  // thus enough to keep the effect off.
  Stars s(false);
  EXPECT_FALSE(s.fx->isInitialized);
  EXPECT_FALSE(s.fx->enabled());
  EXPECT_TRUE(s.h.LogContains("star template or the gift picture's node is not assigned"));
  EXPECT_EQ(s.fx->transform().childCount(), 0);
}

TEST(BubbleStream, OneBubbleStartsEveryStaggerAndEachFadesOverItsLastHalf) {
  Harness h;
  BubbleFadeOutFX* fx = nullptr;
  std::vector<ui::Image*> b;
  engine::Prefab p{"Bubbles", [&](engine::Engine& e) -> GameObject& {
                     GameObject& canvas = ui::CreateCanvas(e, "C").gameObject();
                     GameObject& holder = ui::CreateRect(e, "Stream", canvas).gameObject();
                     for (int i = 0; i < 4; ++i) b.push_back(&ui::CreateImage(e, "B" + std::to_string(i), holder));
                     // Switched off before the component is added, so the effect does not begin
                     // until its bubbles have been assigned and the holder is switched on below.
                     holder.SetActive(false);
                     fx = &holder.AddComponent<BubbleFadeOutFX>();
                     for (auto* img : b) fx->bubbles.emplace_back(img);
                     return canvas;
                   }};
  h.engine().Instantiate(p);
  fx->gameObject().SetActive(true);
  // The four bubbles start 0.5 s apart, so the first begins again after 4 * 0.5 = 2 s. The numbers
  // below follow from a bubble's age: its scale is age / 2, and its alpha stays at 1 up to an age
  // of 1 s and then falls to 0 at 2 s.
  EXPECT_FLOAT_EQ(fx->staggerDelay, 0.5f);
  auto scale = [&](int i) { return b[size_t(i)]->transform().localScale().x; };
  auto alpha = [&](int i) { return b[size_t(i)]->alpha(); };
  h.RunSeconds(0.75);
  // The first bubble is 0.75 s old, so its scale is 0.375. The second started at 0.5 s and is 0.25
  // s old, which gives 0.125, and the third waits until 1 s.
  EXPECT_NEAR(scale(0), 0.375f, 0.03f);
  EXPECT_NEAR(scale(1), 0.125f, 0.03f);
  EXPECT_NEAR(scale(2), 0.0f, 1e-4) << "not started yet";
  h.RunSeconds(0.5);  // 1.25 s
  EXPECT_NEAR(alpha(0), 0.75f, 0.05f) << "fading since 1 s";
  EXPECT_NEAR(alpha(1), 1.0f, 1e-3) << "still whole until its own 1 s";
  h.RunSeconds(0.5);  // 1.75 s
  // At 1.75 s the first bubble has 0.25 s of its fade left, hence 0.25. The second is 1.25 s old
  // and so stands where the first stood half a second ago.
  EXPECT_NEAR(alpha(0), 0.25f, 0.05f);
  EXPECT_NEAR(alpha(1), 0.75f, 0.05f);
  h.RunSeconds(0.5);  // 2.25 s: the first bubble has started again
  // The restart came at 2 s, so the bubble is 0.25 s old again: scale 0.125 and full alpha, with
  // nothing left over from the fade.
  EXPECT_NEAR(scale(0), 0.125f, 0.03f);
  EXPECT_NEAR(alpha(0), 1.0f, 1e-3);
  // Switched off, the stream stops where it is.
  fx->gameObject().SetActive(false);
  float frozen = scale(0);
  fx->gameObject().SetActive(true);
  // Off again without a frame in between: the sizes are reset by the act of switching on, and the
  // half second that follows must not make a switched-off stream grow.
  fx->gameObject().SetActive(false);
  h.RunSeconds(0.5);
  EXPECT_NEAR(scale(0), 0.0f, 1e-4) << "restarting sets every bubble to its start size";
  (void)frozen;
}

TEST(BubbleStream, WithoutBubblesItWarns) {
  Harness h;
  engine::Prefab p{"NoBubbles", [](engine::Engine& e) -> GameObject& {
                     GameObject& go = UiRoot(e, "Empty");
                     go.AddComponent<BubbleFadeOutFX>();
                     return go;
                   }};
  h.engine().Instantiate(p);
  h.RunFrames(2);
  EXPECT_TRUE(h.LogContains("Bubbles array is not assigned or is empty."));
  // An empty list is a warning and not an error, so a scene without bubbles still passes the tests
  // that demand an error count of 0.
  EXPECT_EQ(h.engine().errorCount(), 0);
}

TEST(FlipBook, TwentyPicturesASecondAtSixtyFramesShowEachForAboutThreeFrames) {
  Harness h;
  FrameAnimator* fa = nullptr;
  ui::Image* img = nullptr;
  engine::Prefab p{"Flip", [&](engine::Engine& e) -> GameObject& {
                     GameObject& go = UiRoot(e, "Flip");
                     img = &go.AddComponent<ui::Image>();
                     fa = &go.AddComponent<FrameAnimator>();
                     fa->targetImage = engine::Ref<ui::Image>(img);
                     fa->frames = {"a", "b", "c"};
                     return go;
                   }};
  h.engine().Instantiate(p);
  std::vector<std::pair<std::string, int>> runs;
  for (int i = 0; i < 60; ++i) {
    h.RunFrames(1);
    // Folds equal neighbouring frames into runs of picture and length, so both the order and the
    // duration can be checked from one list.
    if (runs.empty() || runs.back().first != img->sprite) runs.push_back({img->sprite, 0});
    ++runs.back().second;
  }
  ASSERT_GT(runs.size(), 10u);
  const char* order = "abc";
  // The first and last runs are skipped because the watched second may begin or end in the middle
  // of them. For the others, 60 / 20 = 3 frames are due, and a fourth is allowed for a step that
  // falls just past a frame.
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    EXPECT_GE(runs[i].second, 3) << i;
    EXPECT_LE(runs[i].second, 4) << i;
    // The expected letter is counted from the picture seen first. If that was "b", its offset is
    // 1, and run 2 must show index (2 + 1) % 3 = 0, which is "a".
    EXPECT_EQ(runs[i].first, std::string(1, order[(i + (runs[0].first[0] - 'a')) % 3])) << "wraps after the last";
  }
}

TEST(Spinners, TurnPerFrameAndTheScaledOnesStopWhilePaused) {
  Harness h;
  AutoRotater* r = nullptr;
  GameObject *scaled = nullptr, *unscaled = nullptr;
  engine::Prefab p{"Spin", [&](engine::Engine& e) -> GameObject& {
                     GameObject& root = e.CreateGameObject("Spinners");
                     scaled = &e.CreateGameObject("Scaled", &root.transform());
                     unscaled = &e.CreateGameObject("Unscaled", &root.transform());
                     r = &root.AddComponent<AutoRotater>();
                     // Each entry holds the object, its turn per frame in degrees for the three
                     // axes, and whether it obeys the time scale.
                     r->RotateObjcets = {{engine::Ref<GameObject>(scaled), {0, 0, 2}, true},
                                         {engine::Ref<GameObject>(unscaled), {0, 0, 3}, false}};
                     return root;
                   }};
  h.engine().Instantiate(p);
  h.RunFrames(1);
  float z0s = scaled->transform().localEulerAngles().z, z0u = unscaled->transform().localEulerAngles().z;
  h.RunFrames(10);
  // Ten frames at 2 degrees make 20, and at 3 degrees 30. The whole test runs 21 frames, so the
  // faster spinner reaches about 63 degrees and the differences do not meet the wrap at 360.
  EXPECT_NEAR(scaled->transform().localEulerAngles().z - z0s, 20, 1e-2) << "degrees per frame, not per second";
  EXPECT_NEAR(unscaled->transform().localEulerAngles().z - z0u, 30, 1e-2);
  // A time scale of 0 is a paused game. Frames still run, so the unscaled spinner must gain its 30
  // degrees again while the scaled one keeps its angle.
  h.time().timeScale = 0;
  float zs = scaled->transform().localEulerAngles().z, zu = unscaled->transform().localEulerAngles().z;
  h.RunFrames(10);
  EXPECT_NEAR(scaled->transform().localEulerAngles().z, zs, 1e-3);
  EXPECT_NEAR(unscaled->transform().localEulerAngles().z - zu, 30, 1e-2);
}

TEST(IdleFloaters, BobAndRockWithinTheirAmplitudesOutOfStep) {
  Harness h;
  IdleFloat *a = nullptr, *b = nullptr;
  engine::Prefab p{"Floaters", [&](engine::Engine& e) -> GameObject& {
                     GameObject& canvas = ui::CreateCanvas(e, "C").gameObject();
                     a = &ui::CreateRect(e, "A", canvas, {100, 50}).gameObject().AddComponent<IdleFloat>();
                     b = &ui::CreateRect(e, "B", canvas, {100, 50}).gameObject().AddComponent<IdleFloat>();
                     return canvas;
                   }};
  h.engine().Instantiate(p);
  EXPECT_EQ(a->initialPosition.y, 50);
  // The phases are what keeps neighbours out of step; with equal offsets the two would move
  // together and the check for distance at the end would fail.
  EXPECT_NE(a->offset, b->offset) << "each floater draws its own phase";
  EXPECT_GE(a->offset, -1);
  EXPECT_LE(a->offset, 1);
  float lo = 1e9f, hi = -1e9f, most = 0;
  bool apart = false;
  // Seven seconds have to cover a full swing, since the checks after the loop expect both the
  // lowest and the highest point to have been reached.
  for (int i = 0; i < 60 * 7; ++i) {
    h.RunFrames(1);
    float y = a->rect->anchoredPosition().y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
    float z = a->rect->localEulerAngles().z;
    // Euler angles read from 0 to 360, so a tilt of -10 comes back as 350. Subtracting 360
    // restores the sign before the size of the tilt is taken.
    if (z > 180) z -= 360;
    most = std::max(most, std::fabs(z));
    EXPECT_FLOAT_EQ(a->rect->anchoredPosition().x, 100);
    // One frame with more than a unit between the two heights is enough, because swings that are
    // out of step still cross now and then.
    apart = apart || std::fabs(y - b->rect->anchoredPosition().y) > 1;
  }
  // The floater rests at y = 50 and moves 10 either way, so the extremes are 40 and 60; the tilt
  // likewise peaks at 10 degrees. The tolerance covers frames that fall just beside the turning
  // points.
  EXPECT_NEAR(lo, 40, 0.2f);
  EXPECT_NEAR(hi, 60, 0.2f);
  EXPECT_NEAR(most, 10, 0.2f);
  EXPECT_TRUE(apart);
}

}  // namespace
