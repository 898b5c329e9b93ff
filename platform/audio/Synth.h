#pragma once
// The game's sounds are made at start from a few building blocks: tones with an envelope,
// noise bursts, pitch sweeps and chords, mixed into mono clips. Everything is deterministic
// (the noise has its own seed), so two runs sound and test the same.

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audio::synth {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw };

// Attack, decay and release in seconds; sustain is the level held between decay and release.
struct Envelope {
  float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
};

// A mono clip under construction; each Add mixes into it from `start` seconds on.
class Score {
 public:
  explicit Score(float seconds, int frequency = kSampleRate);
  Score& AddTone(float start, float hz, float seconds, Wave wave = Wave::Sine, float gain = 0.5f, Envelope env = {});
  Score& AddSweep(float start, float fromHz, float toHz, float seconds, Wave wave = Wave::Sine, float gain = 0.5f, Envelope env = {});
  Score& AddNoise(float start, float seconds, float gain = 0.5f, float decayPerSecond = 0, unsigned seed = 1);
  Score& AddChord(float start, const std::vector<float>& hz, float seconds, Wave wave = Wave::Sine, float gain = 0.5f, Envelope env = {});
  // Scales the whole clip so that its loudest sample is `peak` (nothing when silent).
  Score& Normalize(float peak = 0.9f);
  AudioClipPtr Build(std::string name) const;

 private:
  float Env(const Envelope& e, float t, float seconds) const;
  int frequency_;
  std::vector<float> samples_;
};

AudioClipPtr Tone(std::string name, float hz, float seconds, Wave wave = Wave::Sine, float gain = 0.5f);
AudioClipPtr Noise(std::string name, float seconds, float gain = 0.5f, float decayPerSecond = 0);
AudioClipPtr Sweep(std::string name, float fromHz, float toHz, float seconds, Wave wave = Wave::Sine, float gain = 0.5f);
AudioClipPtr Chord(std::string name, const std::vector<float>& hz, float seconds, Wave wave = Wave::Sine, float gain = 0.5f);

// The game's stock sounds.
AudioClipPtr Click();
AudioClipPtr Shot();
AudioClipPtr Hit();
AudioClipPtr Explosion();
AudioClipPtr Coin();
AudioClipPtr MusicLoop();  // eight seconds that loop without a seam

}  // namespace audio::synth
