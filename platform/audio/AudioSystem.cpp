/*
 * Holds the voices and turns them into output samples. Each frame the listed sources push their
 * settings into their voices; then either the device pulls sound through Mix, or OnFrameBegin
 * renders without a buffer just to move playback on. Both paths end in Render, which expects the
 * caller to hold mutex_. That mutex guards voices, one-shots, listener settings and the device
 * pointer swap against the device's thread; it is not recursive, so public methods that lock must
 * not be called while it is held.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"

namespace audio {

AudioSystem::AudioSystem(engine::Engine& e) : engine_(e), device_(std::make_unique<SilentAudioDevice>()) {
  voices_.reserve(64);
  // The one-shot pool is sized once and never grows, whereas voices_ can grow and move; sources
  // therefore keep a voice's index and not its address.
  oneShots_.resize(kMaxOneShots);
}

AudioSystem::~AudioSystem() {
  if (device_) device_->Stop();
}

AudioSystem& AudioSystem::Install(engine::Engine& e) {
  if (auto* s = e.GetSystem<AudioSystem>()) return *s;
  return e.AddSystem<AudioSystem>(e);
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  if (!device) device = std::make_unique<SilentAudioDevice>();
  if (device_) device_->Stop();  // outside the lock: the device thread may be inside Mix
  std::unique_ptr<AudioDevice> old;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    old = std::move(device_);
    device_ = std::move(device);
    pendingFrames_ = 0;
    // While a device pulled, frames did not count time; the next headless frame counts its own
    // time only, not everything the device already played.
    lastClock_ = -1;
  }
  old.reset();  // outside the lock too: closing a device waits for its thread
  // The new device is in place and the mutex is free by now, since a pulling device may call Mix
  // as soon as it starts.
  device_->Start(*this);
}

void AudioSystem::OnFrameBegin() {
  for (size_t i = 0; i < sources_.size(); ++i)
    if (sources_[i]) sources_[i]->SyncToVoice();
  if (device_->pullsSamples()) return;
  // Headless: move playback on by this frame's real time, unclamped, as a device would.
  double real = engine_.clock().Now();
  std::lock_guard<std::mutex> lock(mutex_);
  // The first headless frame has no earlier clock reading, so it is given this frame's own
  // unscaled delta.
  if (lastClock_ < 0) lastClock_ = real - engine_.time().unscaledDeltaTime;
  pendingFrames_ += (real - lastClock_) * device_->sampleRate();
  lastClock_ = real;
  // The fraction of a frame is carried over: 16.7 ms at 48000 Hz is 801.6 frames, so 801 are
  // rendered and 0.6 waits for the next call. Without this, playback would slowly fall behind.
  int frames = int(pendingFrames_);
  pendingFrames_ -= frames;
  if (frames > 0) Render(nullptr, frames);
}

void AudioSystem::Mix(float* out, int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  Render(out, frames);
}

// A null `out` advances positions and ends voices without producing samples. With a buffer, voices
// are added on top of each other, so it has to be zeroed first; the sum is not limited here.
void AudioSystem::Render(float* out, int frames) {
  const int rate = device_->sampleRate();
  const int outChannels = device_->channels();
  if (out) std::fill(out, out + size_t(frames) * size_t(outChannels), 0.0f);
  auto run = [&](Voice& v, bool oneShot) {
    // A paused voice returns before its position moves, so it resumes where it was.
    if (!v.used || !v.playing || v.paused || (paused_ && !v.params.ignoreListenerPause)) return;
    const AudioClip* c = v.clip.get();
    if (!c || c->samples() == 0) {
      v.playing = false;
      return;
    }
    // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz device at pitch 2 moves 1.8375
    // frames each time. Pitch 0 holds the position still.
    const double step = double(std::max(0.0f, v.params.pitch)) * c->frequency() / rate;
    const double len = c->samples();
    if (out) {
      // Mute only zeroes the gain; the voice keeps moving and can still finish. The gain is read
      // once per block, so a mixer change is heard from the next block on.
      float gain = v.params.mute ? 0.0f : v.params.volume * listenerVolume_;
      if (v.params.group) gain *= v.params.group->effectiveGain();
      const int cc = c->channels();
      for (int f = 0; f < frames && v.playing; ++f) {
        int i0 = int(v.position);
        // Linear interpolation: position 10.25 takes 0.75 of frame 10 and 0.25 of frame 11. After
        // the last frame a loop blends into frame 0, and other clips repeat the last frame.
        int i1 = i0 + 1 < c->samples() ? i0 + 1 : (v.params.loop ? 0 : i0);
        float u = float(v.position - i0);
        for (int ch = 0; ch < outChannels; ++ch) {
          // Mono feeds every output channel. Otherwise channels map one to one, the clip's last
          // one fills any further outputs, and surplus clip channels are not heard.
          int src = cc == 1 ? 0 : std::min(ch, cc - 1);
          float s = c->Sample(i0, src) * (1 - u) + c->Sample(i1, src) * u;
          out[size_t(f) * size_t(outChannels) + size_t(ch)] += s * gain;
        }
        v.position += step;
        if (v.position >= len) {
          if (v.params.loop)
            v.position = std::fmod(v.position, len);
          else
            v.playing = false;
        }
      }
    } else {
      // One jump covers the whole block and may pass the end several times; fmod then keeps the
      // remainder, so 250 in a looping clip of 100 frames becomes 50.
      v.position += step * frames;
      if (v.position >= len) {
        if (v.params.loop)
          v.position = std::fmod(v.position, len);
        else
          v.playing = false;
      }
    }
    // A finished one-shot frees its slot and its clip reference here, which is what makes the slot
    // available to PlayOneShot again.
    if (!v.playing && oneShot) {
      v.used = false;
      v.owner = nullptr;
      v.clip.reset();
    }
  };
  for (Voice& v : voices_) run(v, false);
  for (Voice& v : oneShots_) run(v, true);
}

void AudioSystem::SetListenerVolume(float v) {
  std::lock_guard<std::mutex> lock(mutex_);
  listenerVolume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
void AudioSystem::SetPause(bool p) {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = p;
}

int AudioSystem::CreateVoice() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Released slots are reused before the list grows, and existing indices stay valid because
  // entries are never erased.
  for (size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i].used) {
      voices_[i] = Voice{};
      voices_[i].used = true;
      return int(i);
    }
  voices_.emplace_back();
  voices_.back().used = true;
  return int(voices_.size()) - 1;
}

void AudioSystem::ReleaseVoice(int i) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (i >= 0 && i < int(voices_.size())) voices_[size_t(i)] = Voice{};
}

void AudioSystem::StartVoice(int i, AudioClipPtr clip, const VoiceParams& p, double startSeconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (i < 0 || i >= int(voices_.size())) return;
  Voice& v = voices_[size_t(i)];
  v.clip = std::move(clip);
  v.params = p;
  // Starting with a null clip leaves the voice stopped, and also replaces whatever it was playing.
  v.playing = v.clip != nullptr;
  v.paused = false;
  v.position = v.clip ? std::clamp(startSeconds * v.clip->frequency(), 0.0, double(v.clip->samples())) : 0;
}

void AudioSystem::UpdateVoice(int i, const VoiceParams& p) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (i >= 0 && i < int(voices_.size())) voices_[size_t(i)].params = p;
}

void AudioSystem::StopVoice(int i) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (i < 0 || i >= int(voices_.size())) return;
  // The clip stays attached, so VoiceTime reads 0 after a stop.
  voices_[size_t(i)].playing = false;
  voices_[size_t(i)].paused = false;
  voices_[size_t(i)].position = 0;
}

void AudioSystem::PauseVoice(int i, bool p) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Only a playing voice takes the flag, so pausing a stopped one does nothing.
  if (i >= 0 && i < int(voices_.size()) && voices_[size_t(i)].playing) voices_[size_t(i)].paused = p;
}

bool AudioSystem::VoicePlaying(int i) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return i >= 0 && i < int(voices_.size()) && voices_[size_t(i)].playing && !voices_[size_t(i)].paused;
}
bool AudioSystem::VoicePaused(int i) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return i >= 0 && i < int(voices_.size()) && voices_[size_t(i)].playing && voices_[size_t(i)].paused;
}

double AudioSystem::VoiceTime(int i) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (i < 0 || i >= int(voices_.size()) || !voices_[size_t(i)].clip) return 0;
  const Voice& v = voices_[size_t(i)];
  // Time is measured in the clip, not in elapsed seconds: frame 22050 of a 44100 Hz clip is 0.5
  // whatever the pitch.
  return v.position / v.clip->frequency();
}

void AudioSystem::SetVoiceTime(int i, double seconds) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (i < 0 || i >= int(voices_.size()) || !voices_[size_t(i)].clip) return;
  Voice& v = voices_[size_t(i)];
  v.position = std::clamp(seconds * v.clip->frequency(), 0.0, double(v.clip->samples()));
}

bool AudioSystem::PlayOneShot(const void* owner, AudioClipPtr clip, const VoiceParams& p) {
  if (!clip) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : oneShots_)
    if (!v.used) {
      v.used = true;
      v.playing = true;
      v.paused = false;
      v.owner = owner;
      v.clip = std::move(clip);
      v.params = p;
      // A looping one-shot would never end and so never give back its slot. The settings stay as
      // given here, because UpdateVoice reaches only voices_.
      v.params.loop = false;
      v.position = 0;
      return true;
    }
  return false;
}

void AudioSystem::StopOneShots(const void* owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : oneShots_)
    if (v.used && v.owner == owner) v = Voice{};
}

bool AudioSystem::OneShotsPlaying(const void* owner) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Voice& v : oneShots_)
    if (v.used && v.playing && v.owner == owner) return true;
  return false;
}

int AudioSystem::activeVoiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_) n += v.used && v.playing && !v.paused;
  // One-shots need no pause test, as PauseVoice cannot address them. Voices held by the listener's
  // pause still count.
  for (const Voice& v : oneShots_) n += v.used && v.playing;
  return n;
}

void AudioSystem::Add(AudioSource* s) {
  // Adding a source twice keeps a single entry, so it is synced once a frame.
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}
void AudioSystem::Remove(AudioSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

}  // namespace audio
