/*
 * Builds short sounds as arrays of mono float samples. A Score gets its length once, at
 * construction, and its Add calls sum layers into that buffer, dropping whatever runs past the
 * end; tones and chords both come down to AddSweep. The running sum may exceed 1, so Normalize
 * belongs after the last Add, and Build clamps what it copies into the clip. The functions at the
 * end are recipes that chain these steps.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace audio::synth {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Only the fraction of the phase counts, so callers can let it grow without wrapping it. Triangle
// and saw start a cycle at -1, sine at 0: a triangle gives 0 at 0.25, 1 at 0.5 and 0 again at
// 0.75.
float Oscillator(Wave w, double phase) {  // phase in cycles
  double f = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return float(std::sin(kTwoPi * f));
    case Wave::Square: return f < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle: return float(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case Wave::Saw: return float(2 * f - 1);
  }
  return 0;
}
}  // namespace

// Adding 0.5 rounds to the nearest sample: 0.05 s at 44100 Hz makes 2205. The rate is kept at 1 or
// more because the Add methods divide by it.
Score::Score(float seconds, int frequency)
    : frequency_(std::max(1, frequency)), samples_(size_t(std::max(0.0f, seconds) * float(frequency_) + 0.5f), 0.0f) {}

// The release is counted back from the note's end and multiplies whatever level holds there, so
// even a note shorter than its attack and decay fades out. In Click, 0.04 s into 0.05 s, the level
// is 0.2 * 0.01 / 0.02 = 0.1.
float Score::Env(const Envelope& e, float t, float seconds) const {
  float level;
  // With a zero decay the second branch is never taken, as t is then already past the attack, so
  // its division never meets that zero.
  if (t < e.attack) level = e.attack > 0 ? t / e.attack : 1;
  else if (t < e.attack + e.decay) level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
  else level = e.sustain;
  float untilEnd = seconds - t;
  if (untilEnd < e.release) level *= std::max(0.0f, untilEnd / std::max(e.release, 1e-6f));
  return level;
}

Score& Score::AddTone(float start, float hz, float seconds, Wave wave, float gain, Envelope env) {
  return AddSweep(start, hz, hz, seconds, wave, gain, env);
}

// The pitch moves in a straight line from fromHz to toHz. The phase is summed sample by sample,
// because multiplying the current pitch by t would make the sweep run twice as far as asked.
Score& Score::AddSweep(float start, float fromHz, float toHz, float seconds, Wave wave, float gain, Envelope env) {
  size_t first = size_t(std::max(0.0f, start) * float(frequency_));
  size_t n = size_t(std::max(0.0f, seconds) * float(frequency_));
  double phase = 0;
  // A note that runs past the clip is cut there, and its release, timed from `seconds`, is cut
  // with it.
  for (size_t i = 0; i < n && first + i < samples_.size(); ++i) {
    float t = float(i) / float(frequency_);
    float hz = fromHz + (toHz - fromHz) * (seconds > 0 ? t / seconds : 0);
    samples_[first + i] += gain * Env(env, t, seconds) * Oscillator(wave, phase);
    phase += double(hz) / frequency_;
  }
  return *this;
}

Score& Score::AddNoise(float start, float seconds, float gain, float decayPerSecond, unsigned seed) {
  size_t first = size_t(std::max(0.0f, start) * float(frequency_));
  size_t n = size_t(std::max(0.0f, seconds) * float(frequency_));
  // Xorshift never leaves zero, so seed 0 is replaced and sounds the same as seed 1.
  uint32_t s = seed ? seed : 1;
  for (size_t i = 0; i < n && first + i < samples_.size(); ++i) {
    s ^= s << 13, s ^= s >> 17, s ^= s << 5;  // xorshift: fast and the same everywhere
    float white = float(s) / 2147483648.0f - 1.0f;
    float t = float(i) / float(frequency_);
    // The fade covers the last 10 ms; a burst shorter than that starts below its full gain.
    float tail = std::min(1.0f, (seconds - t) / 0.01f);  // no click at the end
    samples_[first + i] += gain * white * std::exp(-decayPerSecond * t) * tail;
  }
  return *this;
}

// The gain is shared out so that the notes together cannot exceed it: 0.35 over three notes is
// about 0.117 each.
Score& Score::AddChord(float start, const std::vector<float>& hz, float seconds, Wave wave, float gain, Envelope env) {
  float each = hz.empty() ? 0 : gain / float(hz.size());
  for (float f : hz) AddTone(start, f, seconds, wave, each, env);
  return *this;
}

// Quiet clips are raised as well as loud ones lowered, so gains used before this call only set the
// balance between layers.
Score& Score::Normalize(float peak) {
  float m = 0;
  for (float v : samples_) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (float& v : samples_) v *= peak / m;
  return *this;
}

AudioClipPtr Score::Build(std::string name) const {
  auto c = std::make_shared<AudioClip>(std::move(name), int(samples_.size()), 1, frequency_);
  // Clamped into the clip a block at a time: a clamped copy of the whole score would make a
  // long music loop take a third more memory while it is made, left behind as a hole.
  float block[2048];
  for (size_t at = 0; at < samples_.size(); at += std::size(block)) {
    // The last block is usually short: Click's 2205 samples go over as 2048 and then 157.
    size_t n = std::min(std::size(block), samples_.size() - at);
    for (size_t i = 0; i < n; ++i) block[i] = std::clamp(samples_[at + i], -1.0f, 1.0f);
    c->SetData(block, n, int(at));
  }
  return c;
}

AudioClipPtr Tone(std::string name, float hz, float seconds, Wave wave, float gain) {
  return Score(seconds).AddTone(0, hz, seconds, wave, gain).Build(std::move(name));
}
AudioClipPtr Noise(std::string name, float seconds, float gain, float decay) {
  return Score(seconds).AddNoise(0, seconds, gain, decay).Build(std::move(name));
}
AudioClipPtr Sweep(std::string name, float fromHz, float toHz, float seconds, Wave wave, float gain) {
  return Score(seconds).AddSweep(0, fromHz, toHz, seconds, wave, gain).Build(std::move(name));
}
AudioClipPtr Chord(std::string name, const std::vector<float>& hz, float seconds, Wave wave, float gain) {
  return Score(seconds).AddChord(0, hz, seconds, wave, gain).Build(std::move(name));
}

AudioClipPtr Click() {
  return Score(0.05f).AddTone(0, 1800, 0.05f, Wave::Square, 0.3f, {0.001f, 0.02f, 0.2f, 0.02f}).Build("Click");
}
AudioClipPtr Shot() {
  return Score(0.35f)
      .AddNoise(0, 0.3f, 0.5f, 14, 7)
      .AddSweep(0, 900, 250, 0.25f, Wave::Triangle, 0.4f, {0.002f, 0.08f, 0.3f, 0.1f})
      .Normalize()
      .Build("Shot");
}
AudioClipPtr Hit() {
  return Score(0.2f)
      .AddNoise(0, 0.12f, 0.6f, 30, 11)
      .AddSweep(0, 220, 90, 0.2f, Wave::Sine, 0.6f, {0.001f, 0.05f, 0.5f, 0.08f})
      .Normalize()
      .Build("Hit");
}
AudioClipPtr Explosion() {
  return Score(1.2f)
      .AddNoise(0, 1.2f, 0.8f, 3.5f, 23)
      .AddSweep(0, 120, 35, 1.0f, Wave::Sine, 0.7f, {0.005f, 0.3f, 0.4f, 0.5f})
      .Normalize()
      .Build("Explosion");
}
// The second note starts 20 ms before the first ends and runs to the clip's end (0.08 + 0.27 =
// 0.35). Two gains of 0.25 cannot pass 0.5, so nothing gets clamped.
AudioClipPtr Coin() {
  Envelope ping{0.002f, 0.05f, 0.5f, 0.1f};
  return Score(0.35f).AddTone(0, 988, 0.1f, Wave::Square, 0.25f, ping).AddTone(0.08f, 1319, 0.27f, Wave::Square, 0.25f, ping).Build("Coin");
}
AudioClipPtr MusicLoop() {
  // Four bars of a I-vi-IV-V progression at 120 bpm; every note ends inside the loop.
  Score s(8.0f);
  const std::vector<std::vector<float>> chords = {
      {261.63f, 329.63f, 392.00f}, {220.00f, 261.63f, 329.63f}, {174.61f, 220.00f, 261.63f}, {196.00f, 246.94f, 293.66f}};
  Envelope pad{0.05f, 0.3f, 0.6f, 0.3f}, pluck{0.005f, 0.1f, 0.3f, 0.1f};
  for (int bar = 0; bar < 4; ++bar) {
    s.AddChord(float(bar) * 2, chords[size_t(bar)], 2.0f, Wave::Triangle, 0.35f, pad);
    // Each beat plucks the chord's next note an octave up, the fourth beat returning to the first
    // note. The last pluck ends at 6 + 1.5 + 0.4 = 7.9 s.
    for (int beat = 0; beat < 4; ++beat)
      s.AddTone(float(bar) * 2 + float(beat) * 0.5f, chords[size_t(bar)][size_t(beat % 3)] * 2, 0.4f, Wave::Sine, 0.2f, pluck);
  }
  return s.Normalize(0.7f).Build("MusicLoop");
}

}  // namespace audio::synth
