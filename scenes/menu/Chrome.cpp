/*
 * Assembles the menu's frame from the entries of one layout file, and the audio manager from clips
 * synthesised in code. Small helpers turn a layout entry into an image, label, button or slider;
 * BuildMenuChrome calls them to make the header, footer, exit confirmation and settings, hands the
 * components references to their parts and connects the presses. Initialising the header and
 * footer comes last, once their fields are filled. The menu's displays have to be set before the
 * frame is built, because their panels receive banners here. The clips live in a function-local
 * static that later audio managers reuse.
 */
#include "scenes/menu/Chrome.h"

#include <future>
#include <string>
#include <system_error>
#include <vector>

#include "game/actors/VibrationManager.h"
#include "game/actors/VibrationSettings.h"
#include "game/shop/Inventory.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/Synth.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "scenes/GameContext.h"
#include "scenes/content/Layout.h"
#include "scenes/kit/BuildKit.h"
#include "services/ads/BannerHelperScript.h"
#include "ui/AimSensitivitySettings.h"
#include "ui/Audio_Manager.h"
#include "ui/Audio_OnClick.h"
#include "ui/ExitPanel.h"
#include "ui/Footer.h"
#include "ui/Header.h"
#include "ui/IdleFloat.h"
#include "ui/InventoryDisplay.h"
#include "ui/LevelsDisplay.h"
#include "ui/MainMenu.h"
#include "ui/SafeAreaScript.h"
#include "ui/SettingsPanel.h"
#include "ui/VolumeSettings.h"

namespace scenes::menu {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace synth = audio::synth;

namespace {

constexpr const char* kLayout = "menu-chrome.json";

// The clips are made once per run: every menu and level load shares them.
struct Clips {
  audio::AudioClipPtr intro, normal1, normal2, normal3;
  audio::AudioClipPtr back, play, select, equip, buyVideo, settings, freeRewards, panelChanger;
};

// An eight-second loop of a chord progression over a bass, in the key of `root` Hz.
audio::AudioClipPtr LevelMusic(const std::string& name, float root, synth::Wave lead) {
  // Four bars of two seconds fill the eight seconds exactly, so the loop restarts on a bar line.
  synth::Score s(8.0f);
  // Each row holds one bar's three notes as multiples of `root`. With a root of 220, bar 0 is 220,
  // 275 and 330 Hz and bar 1 is 165, 206.25 and 247.5 Hz.
  const float steps[4][3] = {{1, 1.25f, 1.5f}, {0.75f, 0.9375f, 1.125f}, {0.84f, 1.0f, 1.26f}, {0.667f, 0.84f, 1.0f}};
  synth::Envelope pad{0.2f, 0.3f, 0.6f, 0.4f};
  for (int bar = 0; bar < 4; ++bar) {
    float t = bar * 2.0f;
    // Notes of 1.9 s leave a short gap before the next bar and keep the last bar inside the score:
    // it starts at 6 s and its chord ends at 7.9 s.
    s.AddChord(t, {root * steps[bar][0], root * steps[bar][1], root * steps[bar][2]}, 1.9f, synth::Wave::Triangle, 0.18f, pad);
    // The bass is half the row's first note, an octave lower: 110 Hz in bar 0 for a root of 220.
    s.AddTone(t, root * steps[bar][0] / 2, 1.9f, synth::Wave::Sine, 0.3f, pad);
    // The lead walks through the chord an octave up, one note each half second, and beat % 3
    // brings the fourth beat back to the first note. For a root of 220, bar 0 plays 440, 550, 660
    // and 440 Hz.
    for (int beat = 0; beat < 4; ++beat)
      s.AddTone(t + beat * 0.5f, root * steps[bar][beat % 3] * 2, 0.2f, lead, 0.08f);
  }
  return s.Normalize(0.6f).Build(name);
}

// Makes a clip on a thread of its own, or here when no thread can be had.
template <class F>
std::future<audio::AudioClipPtr> OnTheSide(F make) {
  // With the async policy, std::async throws system_error when it cannot start a thread. It works
  // on its own copy of `make`, so `make` can still be handed over in the fallback.
  try {
    return std::async(std::launch::async, make);
  } catch (const std::system_error&) {
    // Deferred work runs inside the future's get(), on the thread that calls it. The caller uses
    // the future the same way in both cases and only the timing differs.
    return std::async(std::launch::deferred, make);
  }
}

// The first call builds the clips and later calls return the same set. A static local is
// initialised once even when several threads arrive together; the others wait until it is ready.
const Clips& SharedClips() {
  static const Clips clips = [] {
    Clips c;
    // The four music loops are most of the start-up's work and need nothing but their own
    // numbers, so three are made on threads of their own while this one makes the fourth.
    auto intro = OnTheSide([] { return synth::MusicLoop(); });
    // The side loops are started before the fourth one is made below. Calling get() right after
    // each start would make the loops one after another.
    auto normal2 = OnTheSide([] { return LevelMusic("Level Music 2", 196.0f, synth::Wave::Triangle); });
    auto normal3 = OnTheSide([] { return LevelMusic("Level Music 3", 246.9f, synth::Wave::Saw); });
    c.normal1 = LevelMusic("Level Music 1", 220.0f, synth::Wave::Square);
    // get() blocks until its clip is ready, and a future gives its result once. A loop that found
    // no thread is made at this point.
    c.intro = intro.get();
    c.normal2 = normal2.get();
    c.normal3 = normal3.get();
    c.back = synth::Sweep("Back Click", 660, 440, 0.12f, synth::Wave::Triangle, 0.4f);
    // Three rising notes that overlap a little: each starts 0.08 s after the one before, while
    // that one still has 0.02 s to run. The last ends at 0.34 s, inside the 0.35 s score.
    c.play = synth::Score(0.35f)
                 .AddTone(0, 523.3f, 0.1f, synth::Wave::Triangle, 0.4f)
                 .AddTone(0.08f, 659.3f, 0.1f, synth::Wave::Triangle, 0.4f)
                 .AddTone(0.16f, 784.0f, 0.18f, synth::Wave::Triangle, 0.4f)
                 .Normalize(0.7f)
                 .Build("Play Click");
    c.select = synth::Tone("Select Click", 880, 0.06f, synth::Wave::Triangle, 0.35f);
    c.equip = synth::Score(0.2f)
                  .AddTone(0, 660, 0.07f, synth::Wave::Square, 0.2f)
                  .AddTone(0.08f, 990, 0.1f, synth::Wave::Square, 0.2f)
                  .Build("Equip Click");
    c.buyVideo = synth::Chord("Buy Click", {987.8f, 1318.5f}, 0.3f, synth::Wave::Sine, 0.4f);
    c.settings = synth::Tone("Settings Click", 440, 0.08f, synth::Wave::Square, 0.15f);
    // The notes follow each other without a gap and the longer last one ends at 0.48 s. When
    // retiming, keep start plus length within the score's 0.5 s.
    c.freeRewards = synth::Score(0.5f)
                        .AddTone(0, 784, 0.1f, synth::Wave::Sine, 0.4f)
                        .AddTone(0.1f, 988, 0.1f, synth::Wave::Sine, 0.4f)
                        .AddTone(0.2f, 1175, 0.1f, synth::Wave::Sine, 0.4f)
                        .AddTone(0.3f, 1568, 0.18f, synth::Wave::Sine, 0.4f)
                        .Normalize(0.7f)
                        .Build("Free Rewards Click");
    c.panelChanger = synth::Sweep("Panel Click", 500, 800, 0.1f, synth::Wave::Sine, 0.35f);
    return c;
  }();
  return clips;
}

// Finds a layout entry by name. Callers keep the returned reference while they build, so the
// loaded layout has to outlive this call.
const content::LayoutElement& At(engine::Engine& e, const std::string& name) {
  return content::Layouts(ContentFilesOf(e), kLayout).At(name);
}

// The name serves both as layout key and as object name. An entry without a size gets 100 by 100.
ui::RectTransform& Rect(engine::Engine& e, const std::string& name, GameObject& parent) {
  const auto& at = At(e, name);
  return ui::CreateRect(e, name, parent, at.position, at.size.value_or(Vector2{100, 100}));
}

// As with Rect, one name is both key and object name, so a caller that wants a different object
// name has to change it afterwards, as the footer's badges do.
ui::Image& Box(engine::Engine& e, const std::string& name, GameObject& parent, Color color) {
  const auto& at = At(e, name);
  ui::Image& img = ui::CreateImage(e, name, parent, at.position, at.size.value_or(Vector2{100, 100}));
  img.color = color;
  return img;
}

ui::Text& Label(engine::Engine& e, const std::string& name, GameObject& parent) {
  const auto& at = At(e, name);
  return kit::Label(e, name, parent, at.position, at.label, at.size.value_or(kit::kLabelSize));
}

// A button of the layout, under its own name and label, tinted and with its click sound.
ui::Button& Btn(engine::Engine& e, const std::string& layoutName, const std::string& name, GameObject& parent,
                Color color, ClickType click) {
  // The layout name and the object name are separate so that two buttons can share one entry: the
  // selected and unselected versions of a footer button stand in the same place with the same
  // label.
  const auto& at = At(e, layoutName);
  ui::Button& b = kit::Button(e, name, parent, at.position, at.label, at.size.value_or(kit::kButtonSize));
  // The tint is skipped when the button carries no image of its own.
  if (auto* img = b.GetComponent<ui::Image>()) img->color = color;
  b.gameObject().AddComponent<Audio_OnClick>().ClickSoundTypeIs = click;
  return b;
}

// A short side-to-side wobble that a footer button plays instead of acting.
anim::ClipPtr ShakeClip() {
  // The clip is made on the first call and shared by the buttons that shake, so changing it
  // through one of them would change it for the others.
  static const anim::ClipPtr clip = [] {
    auto c = std::make_shared<anim::AnimationClip>();
    c->name = "Shake";
    c->length = 0.4f;
    anim::BoneTrack t;
    const float angles[] = {0, 12, -12, 8, -8, 0};
    // Six keys 0.08 s apart put the last one at 0.4 s, which is the clip's length. The first and
    // last angles are 0, so the button starts and ends upright; a new key needs a new length too.
    for (int i = 0; i < 6; ++i) t.rotation.push_back({0.08f * float(i), engine::Quaternion::Euler(0, 0, angles[i])});
    c->tracks.push_back(std::move(t));
    return anim::ClipPtr(c);
  }();
  return clip;
}

void Shakes(ui::Button& b) {
  auto& a = b.gameObject().AddComponent<anim::Animation>();
  // Without this the button would wobble whenever it appears; the clip is to be played on request.
  a.playAutomatically = false;
  a.clip = ShakeClip();
  a.AddClip(a.clip);
}

// Builds a slider out of three images: the track, which carries the Slider component and takes the
// touches, and a fill and a handle as its children. The settings use it for music, sound and aim
// speed, so a change of range here reaches those three.
ui::Slider& VolumeSlider(engine::Engine& e, const std::string& name, GameObject& parent) {
  const auto& at = At(e, name);
  Vector2 size = at.size.value_or(Vector2{440, 40});
  ui::Image& track = ui::CreateImage(e, name, parent, at.position, size);
  track.color = Color{0.15f, 0.15f, 0.2f, 1};
  ui::Slider& s = track.gameObject().AddComponent<ui::Slider>();
  // A floor above zero keeps the level finite: the quietest setting is -80 dB, silence.
  s.SetMinValue(0.0001f);
  // At 1 the level is 0 dB, so the slider can lower a channel but not amplify it.
  s.SetMaxValue(1);
  // The fill stretches over the track's left part up to the value: its anchors do the sizing.
  ui::Image& fill = ui::CreateImage(e, name + "Fill", track.gameObject(), {}, {0, 0});
  fill.color = Color{0.95f, 0.65f, 0.15f, 1};
  // The fill and the handle lie over the track. Leaving them out of hit testing lets a press on
  // them reach the track underneath.
  fill.raycastTarget = false;
  ui::Image& handle = ui::CreateImage(e, name + "Handle", track.gameObject(), {}, {40, 60});
  handle.color = Color{1, 1, 1, 1};
  handle.raycastTarget = false;
  // The slider positions these two rectangles itself, which is why both were created without a
  // meaningful place of their own.
  s.fillRect = engine::Ref<ui::RectTransform>(fill.GetComponent<ui::RectTransform>());
  s.handleRect = engine::Ref<ui::RectTransform>(handle.GetComponent<ui::RectTransform>());
  // Sets the starting position once the range is in place, without calling change listeners, so
  // building the slider does not count as the player moving it.
  s.SetValueWithoutNotify(1);
  return s;
}

// Wraps an object or component in the engine reference that the component fields hold. Taking a
// C++ reference means there is always a target at this point.
template <class T>
engine::Ref<T> RefOf(T& t) {
  return engine::Ref<T>(&t);
}

}  // namespace

// Copies the layout's choices into a helper component on the screen. Each call adds a helper, so
// call it once per screen.
void AddScreenBanners(GameObject& screen, const content::ScreenBanners& b) {
  auto& helper = screen.AddComponent<BrivexMediation::BannerHelperScript>();
  helper.OnEnableBannerType = b.show;
  helper.OnEnablebannerPosition = b.at;
  helper.OnEnableMrecbannerPosition = b.squareAt;
  helper.OnEnableBannerDelay = b.delay;
  helper.OnDisableBannerType = b.onHide;
  helper.OnDisablebannerPosition = b.onHideAt;
}

// The first call also pays for synthesising the clips; later managers get the shared ones but a
// mixer of their own.
Audio_Manager& BuildAudioManager(engine::Engine& e) {
  const Clips& c = SharedClips();
  GameObject& go = e.CreateGameObject("Audio_Manager");
  auto& m = go.AddComponent<Audio_Manager>();
  m.mixer = audio::AudioMixer::CreateGameMixer();
  // The groups are looked up in the mixer just created, so the manager's effects and music groups
  // belong to the same mixer that it holds.
  m.audioMixerForSound = m.mixer->FindGroup("Sound");
  m.audioMixerForMusic = m.mixer->FindGroup("Music");
  // The click channel plays the same clip as the shop's select sound. It leaves `loop` and
  // `AudioType` at their defaults.
  Audio_Variables click;
  click.name = "BtnClick";
  click.clip = c.select;
  click.vloume = 0.8f;
  Audio_Variables music;
  // The channel's clip is the menu intro at first. The level loops are handed over separately
  // below, next to the intro, so the manager has them at hand.
  music.name = "BackGround";
  music.clip = c.intro;
  music.vloume = 0.45f;
  music.loop = true;
  music.AudioType = TypeOfAudio::Music;
  // The braces copy both channels, so changing `click` or `music` after this line has no effect on
  // the manager.
  m.Audios = {click, music};
  m.BackGroundMenuIntro = c.intro;
  m.BackGroundNormal1 = c.normal1;
  m.BackGroundNormal2 = c.normal2;
  m.BackGroundNormal3 = c.normal3;
  m.BackBtnSound = c.back;
  m.PlayBtnSound = c.play;
  m.ShopSelectSound = c.select;
  m.ShopEquipSound = c.equip;
  m.ShopBuy_VideoSound = c.buyVideo;
  m.Settings_PauseSound = c.settings;
  m.FreeRewardsSound = c.freeRewards;
  m.ShopPanalChangerSound = c.panelChanger;
  return m;
}

MenuChrome BuildMenuChrome(engine::Engine& e, GameContext&, GameObject& canvas, MainMenu& menu) {
  MenuChrome out;
  const Color bar{0.08f, 0.1f, 0.16f, 0.85f}, idle{0.25f, 0.32f, 0.45f, 1}, chosen{0.95f, 0.65f, 0.15f, 1},
      locked{0.3f, 0.3f, 0.3f, 1}, badge{0.9f, 0.15f, 0.15f, 1};
  // The panels' boxes are opaque: the busy map behind them would make their texts hard to read.
  const Color box{0.09f, 0.11f, 0.18f, 1};

  // Everything sits inside the safe area, clear of notches.
  ui::RectTransform& safe = ui::CreateRect(e, "MenuSafeArea", canvas);
  // Anchors at opposite corners with no extra size make the rectangle fill the canvas before the
  // safe-area component adjusts it.
  safe.SetAnchors({0, 0}, {1, 1});
  safe.SetSizeDelta({0, 0});
  safe.gameObject().AddComponent<SafeAreaScript>();
  GameObject& root = safe.gameObject();

  // Header.
  ui::Image& headerPanel = Box(e, "Header", root, bar);
  GameObject& hp = headerPanel.gameObject();
  // The coin bobs gently beside the counter.
  Box(e, "CashIcon", hp, Color{1, 0.84f, 0.2f, 1}).gameObject().AddComponent<IdleFloat>().height = 4;
  ui::Text& cash = Label(e, "CashValueDisplay", hp);
  cash.alignment = ui::TextAnchor::MiddleLeft;
  ui::Button& exitBtn = Btn(e, "ExitBtn", "ExitBtn", hp, Color{0.75f, 0.2f, 0.2f, 1}, ClickType::BackBtn);
  ui::Button& backBtn = Btn(e, "BackToLevelBtn", "BackToLevelBtn", hp, idle, ClickType::BackBtn);
  // The back button starts hidden, since the menu opens on the map, where the exit button is shown
  // in its place.
  backBtn.gameObject().SetActive(false);
  ui::Button& settingsBtn = Btn(e, "SettingsBtn", "SettingsBtn", hp, idle, ClickType::Settings_Pause);
  Header& header = hp.AddComponent<Header>();
  header.panel = RefOf(hp);
  header.exitBtn = RefOf(exitBtn.gameObject());
  header.backToLevelBtn = RefOf(backBtn.gameObject());
  header.cashValueDisplay = RefOf(cash);
  out.header = &header;

  // Footer: both layouts are built; the remote switch picks one when the footer wakes.
  ui::Image& footerPanel = Box(e, "Footer", root, bar);
  GameObject& fp = footerPanel.gameObject();
  GameObject& oldRoot = Rect(e, "FooterOld", fp).gameObject();
  GameObject& newRoot = Rect(e, "FooterNew", fp).gameObject();
  Footer& footer = fp.AddComponent<Footer>();
  footer.panel = RefOf(fp);
  footer.footerold = RefOf(oldRoot);
  footer.footernew = RefOf(newRoot);
  // One row of pointers into the Footer's fields per layout, so that the loop below fills both
  // sets with the same code. The suffix is appended to button names when reading the layout and
  // when naming objects.
  struct Layout {
    GameObject* root;
    std::string suffix;
    // These eight pointers share a type, so the rows below have to list them in exactly this
    // order; two swapped entries would still compile and would connect the wrong buttons.
    Footer::BtnRef *charU, *playU, *weapU, *left, *charS, *playS, *weapS, *right;
    Footer::ObjRef *charAlert, *weapAlert;
  };
  const Layout layouts[] = {
      {&oldRoot, "", &footer.characterUnselectedBtn, &footer.playUnselectedBtn, &footer.weaponUnselectedBtn,
       &footer.leftLockedBtn, &footer.characterSelectedBtn, &footer.playSelectedBtn, &footer.weaponSelectedBtn,
       &footer.rightLockedBtn, &footer.characterAlert, &footer.weaponAlert},
      {&newRoot, "_New", &footer.characterUnselectedBtn_New, &footer.playUnselectedBtn_New,
       &footer.weaponUnselectedBtn_New, &footer.leftLockedBtn_New, &footer.characterSelectedBtn_New,
       &footer.playSelectedBtn_New, &footer.weaponSelectedBtn_New, &footer.rightLockedBtn_New,
       &footer.characterAlert_New, &footer.weaponAlert_New},
  };
  for (const Layout& l : layouts) {
    GameObject& r = *l.root;
    const std::string& s = l.suffix;
    // Makes the unselected and the selected version of one footer button on the same spot. With
    // item "Character", field "character" and suffix "_New", both use the entry "CharacterBtn_New"
    // and become "characterUnselectedBtn_New" and "characterSelectedBtn_New".
    auto pair = [&](const std::string& item, const std::string& field, Footer::BtnRef* unsel, Footer::BtnRef* sel,
                    ClickType click) {
      *unsel = RefOf(Btn(e, item + "Btn" + s, field + "UnselectedBtn" + s, r, idle, click));
      ui::Button& chosenBtn = Btn(e, item + "Btn" + s, field + "SelectedBtn" + s, r, chosen, click);
      // The selected version starts hidden, so one button of the pair is visible until the footer
      // marks a selection.
      chosenBtn.gameObject().SetActive(false);
      // The play button gets no shake; the selected character and weapon buttons do, like the two
      // locked ones.
      if (field != "play") Shakes(chosenBtn);
      *sel = RefOf(chosenBtn);
      return &chosenBtn;
    };
    ui::Button& left = Btn(e, "LeftLockedBtn" + s, "leftLockedBtn" + s, r, locked, ClickType::BackBtn);
    Shakes(left);
    *l.left = RefOf(left);
    ui::Button* charSel = pair("Character", "character", l.charU, l.charS, ClickType::ShopPanalChanger);
    pair("Play", "play", l.playU, l.playS, ClickType::PlayBtn);
    ui::Button* weapSel = pair("Weapon", "weapon", l.weapU, l.weapS, ClickType::ShopPanalChanger);
    ui::Button& right = Btn(e, "RightLockedBtn" + s, "rightLockedBtn" + s, r, locked, ClickType::BackBtn);
    Shakes(right);
    *l.right = RefOf(right);
    // The badges sit on the unselected buttons' corner; the shop shows them.
    ui::Image& ca = Box(e, "CharacterAlert", l.charU->get()->gameObject(), badge);
    // Both layouts take the badge from one entry without a suffix, so the object is renamed after
    // it is made. Its parent is reached through `charU`, which means the character pair has to
    // exist by now.
    ca.gameObject().name = "characterAlert" + s;
    ca.gameObject().SetActive(false);
    *l.charAlert = RefOf(ca.gameObject());
    ui::Image& wa = Box(e, "WeaponAlert", l.weapU->get()->gameObject(), badge);
    wa.gameObject().name = "weaponAlert" + s;
    wa.gameObject().SetActive(false);
    *l.weapAlert = RefOf(wa.gameObject());
    (void)charSel;
    (void)weapSel;
  }
  out.footer = &footer;

  // Exit confirmation.
  GameObject& exitPanelObj = kit::Panel(e, "ExitPanel", root, false);
  GameObject& exitBox = Box(e, "ExitPanelBox", exitPanelObj, box).gameObject();
  Label(e, "ExitPanelTitle", exitBox);
  ui::Button& yes = Btn(e, "ExitYesBtn", "ExitYesBtn", exitBox, Color{0.75f, 0.2f, 0.2f, 1}, ClickType::BackBtn);
  ui::Button& no = Btn(e, "ExitNoBtn", "ExitNoBtn", exitBox, idle, ClickType::BackBtn);
  // The component sits on the root, not on the panel it opens, so its own object stays active
  // while the confirmation is hidden.
  ExitPanel& exitPanel = root.AddComponent<ExitPanel>();
  exitPanel.panel = RefOf(exitPanelObj);
  exitPanel.yesBtn = RefOf(yes);
  exitPanel.noBtn = RefOf(no);
  // The visible exit button is the condition for the back key: once the header swaps it for the
  // back button, the key no longer opens the confirmation.
  exitPanel.openOnBackWhile = RefOf(exitBtn.gameObject());
  out.exitPanel = &exitPanel;
  {
    // The listener keeps an engine reference instead of a raw pointer and checks it on each press,
    // so a press after the panel is gone does nothing.
    engine::Ref<ExitPanel> p = RefOf(exitPanel);
    exitBtn.onClick.AddListener([p] {
      if (ExitPanel* x = p.get()) x->Show();
    });
  }

  // The haptics switch that the settings' buttons turn; it applies the stored choice as the
  // menu starts.
  e.CreateGameObject("VibrationManager").AddComponent<VibrationManager>();

  // Settings.
  GameObject& settingsObj = kit::Panel(e, "SettingsPanel", root, false);
  GameObject& settingsBox = Box(e, "SettingsPanelBox", settingsObj, box).gameObject();
  Label(e, "SettingsTitle", settingsBox);
  Label(e, "MusicLabel", settingsBox);
  ui::Slider& musicSlider = VolumeSlider(e, "MusicSlider", settingsBox);
  Label(e, "SoundLabel", settingsBox);
  ui::Slider& sfxSlider = VolumeSlider(e, "SfxSlider", settingsBox);
  // Haptics: one button at a time, naming the state it is in; a press switches to the other.
  Label(e, "VibrationLabel", settingsBox);
  ui::Button& vibrationOn = Btn(e, "VibrationOnBtn", "VibrationOnBtn", settingsBox, locked, ClickType::Settings_Pause);
  ui::Button& vibrationOff = Btn(e, "VibrationOffBtn", "VibrationOffBtn", settingsBox, chosen, ClickType::Settings_Pause);
  VibrationSettings& haptics = settingsBox.AddComponent<VibrationSettings>();
  haptics.OnBtn = RefOf(vibrationOn);
  haptics.OffBtn = RefOf(vibrationOff);
  haptics.ShouldTurnOffObject = true;
  Label(e, "AimLabel", settingsBox);
  // The aim slider shares the volume sliders' range, 0.0001 to 1, and also starts at 1 until its
  // component sets another value.
  ui::Slider& aimSlider = VolumeSlider(e, "AimSensitivitySlider", settingsBox);
  AimSensitivitySettings& aim = settingsBox.AddComponent<AimSensitivitySettings>();
  aim.sensitivitySlider = RefOf(aimSlider);
  ui::Button& moreGames = Btn(e, "MoreGamesBtn", "MoreGamesBtn", settingsBox, idle, ClickType::Settings_Pause);
  ui::Button& privacy = Btn(e, "PrivacyPolicyBtn", "PrivacyPolicyBtn", settingsBox, idle, ClickType::Settings_Pause);
  ui::Button& close = Btn(e, "SettingsCloseBtn", "SettingsCloseBtn", settingsBox, idle, ClickType::BackBtn);
  // This component goes on the panel object itself, while the volume, haptics and aim components
  // go on the box inside it. Hiding the panel therefore deactivates them together.
  SettingsPanel& settings = settingsObj.AddComponent<SettingsPanel>();
  settings.panel = RefOf(settingsObj);
  settings.moreGamesBtn = RefOf(moreGames);
  settings.privacyPolicyBtn = RefOf(privacy);
  out.settingsPanel = &settings;
  VolumeSettings& volume = settingsBox.AddComponent<VolumeSettings>();
  volume.musicSlider = RefOf(musicSlider);
  volume.sfxSlider = RefOf(sfxSlider);
  out.volumeSettings = &volume;
  {
    engine::Ref<SettingsPanel> p = RefOf(settings);
    settingsBtn.onClick.AddListener([p] {
      if (SettingsPanel* x = p.get()) x->Show();
    });
    close.onClick.AddListener([p] {
      if (SettingsPanel* x = p.get()) x->Hide();
    });
  }

  // The footer's and the back button's presses open the menu's screens; the menu marks the
  // footer's selection and the header's buttons as it switches.
  engine::Ref<MainMenu> m = RefOf(menu);
  // The footer receives its ways to open screens as callbacks. Each one looks the menu up when
  // called and does nothing if the menu is gone.
  Footer::Screens screens;
  screens.OpenLevelSelectionPanel = [m] {
    if (MainMenu* x = m.get()) x->OpenLevelSelectionPanel();
  };
  screens.OpenCharacterSelectionPanel = [m] {
    if (MainMenu* x = m.get()) x->OpenCharacterSelectionPanel();
  };
  screens.OpenWeaponSelectionPanel = [m] {
    if (MainMenu* x = m.get()) x->OpenWeaponSelectionPanel();
  };
  // The header's back button reuses the footer's map callback, so both routes to the map run the
  // same menu code.
  backBtn.onClick.AddListener(screens.OpenLevelSelectionPanel);

  // Each screen's banners: the header keeps the top centre free of buttons for them.
  const content::Layout& layout = content::Layouts(ContentFilesOf(e), kLayout);
  // A display that the menu lacks, or one without a panel, gives a null entry, which the loop
  // skips. BuildMapScreen sets `levelsDisplay`, so it has to run before this for the map to have
  // banners.
  GameObject* menuScreens[] = {menu.levelsDisplay ? menu.levelsDisplay->panel.get() : nullptr,
                               menu.inventoryDisplay ? menu.inventoryDisplay->panel.get() : nullptr,
                               menu.inventory ? menu.inventory->panel.get() : nullptr};
  // Banners are looked up by the panel's object name, for example "MapPanel". Renaming a panel
  // therefore needs the same change in the layout's banner entries.
  for (GameObject* s : menuScreens)
    if (s) AddScreenBanners(*s, layout.BannersOf(s->name));
  // From here on the components use the references filled in above, so new fields have to be set
  // before these calls. The last two put footer and header into the state that matches the map.
  header.Initialize(&menu);
  footer.Initialize(&menu, screens);
  footer.SetLevelsPanel();
  header.ShowExitBtn();
  // The pointers in the result do not own anything; the components belong to their scene objects,
  // so the struct must not be used after those are destroyed.
  return out;
}

}  // namespace scenes::menu
