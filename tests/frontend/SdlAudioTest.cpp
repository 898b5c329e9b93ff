// The window's sound device on SDL's own test drivers: "dummy" (plays into nothing at the pace
// of a sound card) and "disk" (writes what it plays to a file, so the test hears it). The
// device's thread pulls the mixer while this thread plays, stops and asks about voices, which
// the ThreadSanitizer build runs too. A driver that is not there, or a device that cannot
// open, leaves the game on the silent device with one log line.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/frontend/SdlAudio.h"

#include <SDL.h>
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// A clip of one constant level: whatever the resampling, the device plays exactly
// level times the gains.
audio::AudioClipPtr ConstantClip(float level, float seconds) {
  const int frames = int(seconds * 48000);
  auto clip = std::make_shared<audio::AudioClip>("level", frames, 2, 48000);
  std::vector<float> values(size_t(frames) * 2, level);
  clip->SetData(values.data(), values.size(), 0);
  return clip;
}

// Waits (real time, the device's thread at work) until `pred` holds; false after `seconds`.
template <typename Pred>
bool WaitFor(Pred pred, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!pred()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

struct Sound {
  Sound() : engine(std::make_unique<engine::VirtualClock>(1.0 / 60.0)), system(audio::AudioSystem::Install(engine)) {
    engine.log().SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  engine::Engine engine;
  audio::AudioSystem& system;
  std::vector<std::string> lines;
};

struct DriverCase {
  const char* name;
  const char* driver;
  bool writesFile;
};
void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.name; }
class SdlAudio : public ::testing::TestWithParam<DriverCase> {};

TEST_P(SdlAudio, DeviceOpensAndPullsTheMixOnItsOwnThread) {
  const DriverCase& c = GetParam();
  const std::filesystem::path dir = testing_support::FreshTestDir("archery-sdl-audio");
  const std::filesystem::path file = dir / "played.raw";
  setenv("SDL_AUDIODRIVER", c.driver, 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Sound s;
  auto mixer = audio::AudioMixer::CreateGameMixer();
  ASSERT_TRUE(mixer->SetFloat("SfxVolume", 20 * std::log10(0.5f)));  // the sound group at half

  std::unique_ptr<audio::AudioDevice> device = frontend::OpenAudioDevice(&s.engine.log());
  ASSERT_TRUE(device->pullsSamples()) << (s.lines.empty() ? "no log line" : s.lines.front());
  EXPECT_EQ(device->sampleRate(), 48000);
  EXPECT_EQ(device->channels(), 2);
  EXPECT_TRUE(s.lines.empty()) << s.lines.front();

  audio::AudioSystem::VoiceParams loop;
  loop.loop = true;
  loop.volume = 0.5f;
  loop.group = mixer->FindGroup("Sound");
  const int voice = s.system.CreateVoice();
  s.system.StartVoice(voice, ConstantClip(1.0f, 10.0f), loop, 0);
  audio::AudioSystem::VoiceParams once;
  once.group = mixer->FindGroup("Music");
  int owner = 0;
  ASSERT_TRUE(s.system.PlayOneShot(&owner, ConstantClip(0.0f, 0.05f), once));

  for (int i = 0; i < 3; ++i) s.engine.RunFrame();  // headless frames before the device came
  const double headless = s.system.VoiceTime(voice);
  s.system.SetDevice(std::move(device));
  // No engine frame runs: only the device's thread moves playback on.
  EXPECT_TRUE(WaitFor([&] { return !s.system.OneShotsPlaying(&owner); }, 5)) << "the short sound never ended";
  double t0 = s.system.VoiceTime(voice);
  EXPECT_TRUE(WaitFor([&] { return std::abs(s.system.VoiceTime(voice) - t0) > 0.05; }, 5))
      << "the looping voice did not move on";
  EXPECT_TRUE(s.system.VoicePlaying(voice));
  EXPECT_GT(headless, 0.0);
  // The game's frames go on meanwhile; with a device they leave playback to it.
  for (int i = 0; i < 30; ++i) s.engine.RunFrame();

  // Back on the silent device the SDL device is stopped and closed: nothing moves any more.
  s.system.SetDevice(nullptr);
  const double stopped = s.system.VoiceTime(voice);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(s.system.VoiceTime(voice), stopped);
  // The next frame moves it on by its own time, not by the half second the device played.
  s.engine.RunFrame();
  EXPECT_NEAR(s.system.VoiceTime(voice) - stopped, 1.0 / 60.0, 1e-3);

  if (c.writesFile) {
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "the disk driver wrote no " << file;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    // While the device waits to start and after it stops, SDL plays silence; what it played
    // in between is volume 0.5 times the sound group's -6 dB: a quarter of the clip's level,
    // on both channels, and nothing else.
    size_t loud = 0;
    for (size_t i = 0; i + 1 < samples.size(); i += 2)
      ASSERT_EQ(samples[i], samples[i + 1]) << "frame " << i / 2 << ": the channels differ";
    for (size_t i = 0; i < samples.size(); ++i) {
      if (samples[i] == 0) continue;
      ASSERT_NEAR(samples[i], 0.25f, 1e-4f) << "sample " << i << " of " << samples.size();
      ++loud;
    }
    EXPECT_GE(loud, 4800u) << "less than 50 ms of sound were played";
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlAudio,
                         ::testing::Values(DriverCase{"Dummy", "dummy", false}, DriverCase{"Disk", "disk", true}),
                         [](const ::testing::TestParamInfo<DriverCase>& info) { return std::string(info.param.name); });

struct FailCase {
  const char* name;
  const char* driver;
  const char* file;  // for the disk driver: where it must write
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
class SdlAudioFails : public ::testing::TestWithParam<FailCase> {};

TEST_P(SdlAudioFails, GameGoesOnSilentWithOneLogLine) {
  const FailCase& c = GetParam();
  setenv("SDL_AUDIODRIVER", c.driver, 1);
  setenv("SDL_DISKAUDIOFILE", c.file, 1);
  Sound s;
  std::unique_ptr<audio::AudioDevice> device = frontend::OpenAudioDevice(&s.engine.log());
  ASSERT_NE(dynamic_cast<audio::SilentAudioDevice*>(device.get()), nullptr);
  EXPECT_FALSE(device->pullsSamples());
  ASSERT_EQ(s.lines.size(), 1u);
  EXPECT_NE(s.lines[0].find("silent device"), std::string::npos) << s.lines[0];

  // Headless playback: the engine's frames move the voice on as before.
  s.system.SetDevice(std::move(device));
  const int voice = s.system.CreateVoice();
  s.system.StartVoice(voice, ConstantClip(1.0f, 0.5f), {}, 0);
  for (int i = 0; i < 6; ++i) s.engine.RunFrame();
  EXPECT_GT(s.system.VoiceTime(voice), 0.05);
  EXPECT_EQ(s.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SdlAudioFails,
                         ::testing::Values(FailCase{"NoSuchDriver", "no-such-driver", ""},
                                           FailCase{"DeviceThatCannotOpen", "disk", "/no/such/folder/played.raw"}),
                         [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

// A sound device that goes away while the game runs (SDL tells the loop with an event) leaves
// the game on the silent device, with one log line; events about other devices change nothing.
struct LossCase {
  const char* name;
  Uint32 type;
  int idOffset;  // from the id of the device the game plays on
  bool capture;
  bool handled, silent;
};
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }
class SdlAudioLoss : public ::testing::TestWithParam<LossCase> {};

TEST_P(SdlAudioLoss, OnlyTheLossOfOurDeviceSilencesTheGame) {
  const LossCase& c = GetParam();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Sound s;
  s.system.SetDevice(frontend::OpenAudioDevice(&s.engine.log()));
  ASSERT_TRUE(s.system.device().pullsSamples());
  // The id SDL gave the device: the one that is playing.
  Uint32 ours = 0;
  for (Uint32 id = 1; id < 64 && !ours; ++id)
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) ours = id;
  ASSERT_NE(ours, 0u);

  SDL_Event e{};
  e.type = c.type;
  e.adevice.which = ours + Uint32(c.idOffset);
  e.adevice.iscapture = c.capture ? 1 : 0;
  EXPECT_EQ(frontend::HandleAudioEvent(e, s.system, &s.engine.log()), c.handled);
  EXPECT_EQ(s.system.device().pullsSamples(), !c.silent);
  ASSERT_EQ(s.lines.size(), c.silent ? 1u : 0u);
  if (c.silent) {
    EXPECT_NE(s.lines[0].find("went away"), std::string::npos) << s.lines[0];
    EXPECT_EQ(SDL_GetAudioDeviceStatus(ours), SDL_AUDIO_STOPPED) << "the lost device is closed";
    const int voice = s.system.CreateVoice();
    s.system.StartVoice(voice, ConstantClip(1.0f, 1.0f), {}, 0);
    for (int i = 0; i < 6; ++i) s.engine.RunFrame();
    EXPECT_GT(s.system.VoiceTime(voice), 0.05) << "headless playback takes over";
  }
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  EXPECT_FALSE(frontend::HandleAudioEvent(other, s.system, &s.engine.log()));
}

INSTANTIATE_TEST_SUITE_P(
    Events, SdlAudioLoss,
    ::testing::Values(LossCase{"OurDeviceRemoved", SDL_AUDIODEVICEREMOVED, 0, false, true, true},
                      LossCase{"AnotherDeviceRemoved", SDL_AUDIODEVICEREMOVED, 1, false, true, false},
                      LossCase{"AMicrophoneWithOurNumberRemoved", SDL_AUDIODEVICEREMOVED, 0, true, true, false},
                      LossCase{"ADeviceAdded", SDL_AUDIODEVICEADDED, 0, false, true, false}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

}  // namespace
