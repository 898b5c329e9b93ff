/*
 * Checks mixer levels, source playback, the pulled mix and the synthesised clips. Two table-driven
 * suites cover decibel levels and playback speed, and the plain tests walk one object through a
 * sequence of states. Playback tests use constant-level clips at 1000 samples a second, so
 * positions and output values can be worked out by hand. In the harness's starting state, running
 * frames moves playback on; once a pulling device is set, only calls to Mix do. The tests share no
 * objects, but steps within one test build on the state left by earlier steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Synth.h"
#include "platform/engine/GameObject.h"
#include "tests/support/Harness.h"

namespace {

struct DbCase {
  const char* name;
  float set;
  bool accepted;
  // The level expected after the call, which differs from the one set when that is clamped (50
  // reads back as 20) or refused.
  float readBack;
  float gain;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// its type; failures then show the case name.
void PrintTo(const DbCase& c, std::ostream* os) { *os << c.name; }

class MixerDecibels : public ::testing::TestWithParam<DbCase> {};

TEST_P(MixerDecibels, ParameterReadsBackAndTheGroupGainFollows) {
  const DbCase& c = GetParam();
  auto mixer = audio::AudioMixer::CreateGameMixer();
  // Gives the refused case something to keep: after NaN the level must still be -3, a gain of
  // about 0.708.
  ASSERT_TRUE(mixer->SetFloat("SfxVolume", -3));  // a level before the one under test
  EXPECT_EQ(mixer->SetFloat("SfxVolume", c.set), c.accepted);
  float db = 0;
  ASSERT_TRUE(mixer->GetFloat("SfxVolume", db));
  EXPECT_NEAR(db, c.readBack, 1e-4f);
  // The parameter and the group it drives have different names: "SfxVolume" sets the gain of
  // "Sound".
  EXPECT_NEAR(mixer->FindGroup("Sound")->gain(), c.gain, 1e-4f);
  EXPECT_FLOAT_EQ(mixer->FindGroup("Music")->gain(), 1.0f) << "the other group is untouched";
}

// Gain is 10^(dB/20): -20 gives 0.1 and 6.0206 gives 2. Levels are held within -80..20, so 50
// becomes 20 and a gain of 10, while the floor counts as a gain of 0.
INSTANTIATE_TEST_SUITE_P(
    Levels, MixerDecibels,
    ::testing::Values(DbCase{"full", 0, true, 0, 1}, DbCase{"slider half", 20 * std::log10(0.5f), true, -6.0206f, 0.5f},
                      DbCase{"slider tenth", -20, true, -20, 0.1f}, DbCase{"floor is silence", -80, true, -80, 0},
                      DbCase{"minus infinity is the floor", -std::numeric_limits<float>::infinity(), true, -80, 0},
                      DbCase{"boost", 6.0206f, true, 6.0206f, 2.0f}, DbCase{"above the ceiling", 50, true, 20, 10},
                      DbCase{"not a number is refused", std::numeric_limits<float>::quiet_NaN(), false, -3,
                             std::pow(10.0f, -3 / 20.0f)}));

TEST(AudioMixerTest, UnknownParameterAndAuthoredLevel) {
  auto mixer = audio::AudioMixer::CreateGameMixer();
  float db = 1;
  // Differs from the real name only in the case of one letter, so lookup has to be case-sensitive.
  // The failed read must also leave db at 1.
  EXPECT_FALSE(mixer->SetFloat("Sfxvolume", -10));
  EXPECT_FALSE(mixer->GetFloat("Sfxvolume", db));
  EXPECT_EQ(db, 1);
  mixer->SetFloat("MusicVolume", -12);
  mixer->master()->parent();  // the master has none
  EXPECT_NEAR(mixer->FindGroup("Music")->effectiveGain(), std::pow(10.0f, -12 / 20.0f), 1e-5f);
  // Clearing drops the -12 set above and brings back the authored level, 0 dB.
  EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
  ASSERT_TRUE(mixer->GetFloat("MusicVolume", db));
  EXPECT_EQ(db, 0);
}

// A clip of `seconds` holding a constant level, so mixed output is easy to predict.
audio::AudioClipPtr Level(float seconds, float value = 0.5f) {
  auto c = std::make_shared<audio::AudioClip>("level", int(seconds * 1000), 1, 1000);
  std::vector<float> v(size_t(c->samples()), value);
  c->SetData(v.data(), v.size(), 0);
  return c;
}

struct TimingCase {
  const char* name;
  float pitch, timeScale;
  // The one-second clip divided by pitch; timeScale has no part in it.
  double stopsAfter;  // real seconds
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class SilentDeviceTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SilentDeviceTiming, SourceStopsAfterItsClipInRealTime) {
  const TimingCase& c = GetParam();
  testing_support::Harness h;
  h.time().timeScale = c.timeScale;
  engine::GameObject& go = h.engine().CreateGameObject("Sfx");
  auto& src = go.AddComponent<audio::AudioSource>(Level(1.0f));
  // Left on, the source would start by itself, as the looping music in the next test does; here
  // Play() marks the start.
  src.playOnAwake = false;
  src.pitch = c.pitch;
  src.Play();
  ASSERT_TRUE(src.isPlaying());
  const double frame = h.clock().frameSeconds();
  // Stops two frames short of the expected end, and the later three frames go one past it, so the
  // stop must fall inside that window.
  h.RunSeconds(c.stopsAfter - 2 * frame);
  EXPECT_TRUE(src.isPlaying());
  // Position is real seconds times pitch. The tolerance is one frame of playback plus one clip
  // sample.
  EXPECT_NEAR(src.time(), (c.stopsAfter - 2 * frame) * c.pitch, frame * c.pitch + 1e-3);
  h.RunSeconds(3 * frame);
  EXPECT_FALSE(src.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Pitches, SilentDeviceTiming,
                         ::testing::Values(TimingCase{"normal", 1, 1, 1.0}, TimingCase{"pitch 2 halves it", 2, 1, 0.5},
                                           TimingCase{"pitch 0.5 doubles it", 0.5f, 1, 2.0},
                                           TimingCase{"slow motion does not stretch it", 1, 0.25f, 1.0},
                                           TimingCase{"nor does a paused game", 1, 0, 1.0}));

TEST(AudioSourceTest, LoopPauseListenerPauseAndOneShots) {
  testing_support::Harness h;
  engine::GameObject& go = h.engine().CreateGameObject("Music");
  auto& music = go.AddComponent<audio::AudioSource>(Level(0.5f));
  music.loop = true;
  h.RunSeconds(2);
  EXPECT_TRUE(music.isPlaying()) << "playOnAwake plays it, and a loop never ends";

  music.Pause();
  float at = music.time();
  h.RunSeconds(0.5);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FLOAT_EQ(music.time(), at);
  music.UnPause();
  EXPECT_TRUE(music.isPlaying());

  // Five seconds is long enough that this unlooped clip cannot end during the half-second pause
  // check.
  auto& ui = h.engine().CreateGameObject("Ui").AddComponent<audio::AudioSource>(Level(5.0f));
  ui.ignoreListenerPause = true;
  audio::AudioListener::SetPause(h.engine(), true);
  float musicAt = music.time(), uiAt = ui.time();
  h.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(music.time(), musicAt);
  EXPECT_GT(ui.time(), uiAt + 0.4f);
  audio::AudioListener::SetPause(h.engine(), false);

  auto& shots = h.engine().CreateGameObject("Bow").AddComponent<audio::AudioSource>();
  // Both shots must sound together: played one after the other they would need 0.6 seconds and
  // still be going after 0.4.
  shots.PlayOneShot(Level(0.3f));
  shots.PlayOneShot(Level(0.3f));
  EXPECT_TRUE(shots.isPlaying());
  h.RunSeconds(0.4);
  EXPECT_FALSE(shots.isPlaying());
  shots.PlayOneShot(Level(1.0f));
  shots.Stop();
  EXPECT_FALSE(shots.isPlaying());

  go.SetActive(false);
  EXPECT_FALSE(music.isPlaying()) << "switching the object off stops it";
  go.SetActive(true);
  EXPECT_TRUE(music.isPlaying()) << "and switching it on plays it again";
  EXPECT_LT(music.time(), 0.05f);
}

// A device that pulls samples itself, as the window's device does; the test pulls by hand.
struct PullDevice : audio::AudioDevice {
  // Same rate as the test clips, so at pitch 1 one output frame uses one clip sample.
  int sampleRate() const override { return 1000; }
  int channels() const override { return 2; }
  bool pullsSamples() const override { return true; }
};

TEST(AudioSystemTest, MixAppliesVolumeGroupGainAndMute) {
  testing_support::Harness h;
  auto& sys = audio::AudioSystem::Install(h.engine());
  sys.SetDevice(std::make_unique<PullDevice>());
  auto mixer = audio::AudioMixer::CreateGameMixer();
  mixer->SetFloat("SfxVolume", 20 * std::log10(0.5f));

  auto& src = h.engine().CreateGameObject("Hit").AddComponent<audio::AudioSource>(Level(1.0f, 0.5f));
  src.volume = 0.5f;
  src.outputAudioMixerGroup = mixer->FindGroup("Sound");
  src.Play();
  h.RunSeconds(0.5);
  EXPECT_NEAR(src.time(), 0, 1e-6) << "with a pulling device only the device moves playback on";

  // 100 frames of two channels, which is 0.1 seconds of playback.
  std::vector<float> out(200);
  sys.Mix(out.data(), 100);
  // Clip level 0.5, source volume 0.5 and group gain 0.5 multiply to 0.125 on both channels.
  for (float v : out) EXPECT_NEAR(v, 0.125f, 1e-5f);
  EXPECT_NEAR(src.time(), 0.1f, 1e-5f);

  src.mute = true;
  h.RunFrames(1);  // settings reach the voice at the next frame
  sys.Mix(out.data(), 100);
  for (float v : out) EXPECT_EQ(v, 0.0f);
  src.mute = false;
  h.RunFrames(1);
  // 900 stereo frames need 1800 floats. With the two earlier mixes that makes 1100 frames pulled
  // against a clip of 1000.
  out.resize(1800);
  sys.Mix(out.data(), 900);  // runs past the end of the clip
  EXPECT_FALSE(src.isPlaying());
}

TEST(SynthTest, StockSoundsAreAudibleBoundedAndRepeatable) {
  using Maker = audio::AudioClipPtr (*)();
  const std::vector<std::pair<Maker, float>> sounds = {{audio::synth::Click, 0.05f},     {audio::synth::Shot, 0.35f},
                                                       {audio::synth::Hit, 0.2f},        {audio::synth::Explosion, 1.2f},
                                                       {audio::synth::Coin, 0.35f},      {audio::synth::MusicLoop, 8.0f}};
  for (auto [make, length] : sounds) {
    audio::AudioClipPtr a = make(), b = make();
    EXPECT_NEAR(a->length(), length, 1e-3f) << a->name;
    float peak = 0;
    for (float v : a->data()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << a->name;
    EXPECT_LE(peak, 1.0f) << a->name;
    // Exact equality, so any noise in a sound must come out the same on every build.
    EXPECT_EQ(a->data(), b->data()) << a->name << " differs between two builds";
  }
  audio::AudioClipPtr loop = audio::synth::MusicLoop();
  // The sum of both magnitudes is at least the jump from last sample to first, so this bounds the
  // step at the seam.
  EXPECT_LT(std::fabs(loop->data().front()) + std::fabs(loop->data().back()), 0.05f) << "the loop seam does not click";
}

// A loud score is clipped into its clip sample for sample, through every block of the copy
// and the short last one: gain 2 reads as gain 0.25 scaled by 8, then held within -1..1.
TEST(SynthTest, ALoudScoreIsClippedIntoItsClipSampleForSample) {
  // Gives 500, 4096 and 4101 samples: 4096 divides evenly into power-of-two blocks up to that
  // size, while 4101 leaves a remainder.
  for (float seconds : {0.5f, 4.096f, 4.101f}) {
    SCOPED_TRACE(seconds);
    auto make = [&](float gain) {
      return audio::synth::Score(seconds, 1000)
          .AddTone(0, 31, seconds, audio::synth::Wave::Sine, gain, {0.3f, 0.1f, 0.8f, 0.3f})
          .Build("Loud");
    };
    audio::AudioClipPtr quiet = make(0.25f), loud = make(2.0f);
    ASSERT_EQ(loud->samples(), int(std::lround(seconds * 1000)));
    ASSERT_EQ(loud->data().size(), quiet->data().size());
    int clipped = 0;
    for (size_t i = 0; i < loud->data().size(); ++i) {
      // A quiet sample of 0.1 must read 0.8 in the loud clip, and 0.2 would reach 1.6 and is held
      // at 1.
      float want = std::clamp(quiet->data()[i] * 8, -1.0f, 1.0f);
      ASSERT_NEAR(loud->data()[i], want, 1e-6f) << "sample " << i;
      clipped += std::fabs(want) == 1.0f;
    }
    // Without at least one sample at the limit, the comparison would pass without testing the
    // clipping.
    EXPECT_GT(clipped, 0);
  }
}

}  // namespace
