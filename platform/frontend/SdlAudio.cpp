#include "platform/frontend/SdlAudio.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/audio/AudioSystem.h"

namespace frontend {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 21 ms a buffer

class SdlAudioDevice final : public audio::AudioDevice {
 public:
  // Made once SDL's audio subsystem has started; it ends the subsystem when it goes.
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override {
    if (id_ != 0) {
      Stop();
      SDL_CloseAudioDevice(id_);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  void Adopt(SDL_AudioDeviceID id) { id_ = id; }
  SDL_AudioDeviceID id() const { return id_; }
  int sampleRate() const override { return kRate; }
  int channels() const override { return kChannels; }
  bool pullsSamples() const override { return true; }

  void Start(audio::AudioSystem& system) override {
    if (id_ == 0) return;
    SDL_LockAudioDevice(id_);
    system_ = &system;
    SDL_UnlockAudioDevice(id_);
    SDL_PauseAudioDevice(id_, 0);
  }
  // After Stop the audio thread no longer reaches the system: the lock waits for a callback
  // that is running to finish.
  void Stop() override {
    if (id_ == 0) return;
    SDL_PauseAudioDevice(id_, 1);
    SDL_LockAudioDevice(id_);
    system_ = nullptr;
    SDL_UnlockAudioDevice(id_);
  }

  // SDL's audio thread, with the device's lock held.
  static void Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = bytes / int(sizeof(float) * kChannels);
    if (device->system_ && frames > 0) device->system_->Mix(reinterpret_cast<float*>(stream), frames);
    else std::memset(stream, 0, size_t(bytes));
  }

 private:
  SDL_AudioDeviceID id_ = 0;
  audio::AudioSystem* system_ = nullptr;  // guarded by SDL's device lock
};

std::unique_ptr<audio::AudioDevice> Silent(engine::Log* log, const std::string& why) {
  std::string line = "Audio: no sound, " + why + "; playing on with the silent device";
  if (log) log->Warning(line);
  else engine::Log::StderrSink(engine::LogLevel::Warning, line);
  return std::make_unique<audio::SilentAudioDevice>(kRate, kChannels);
}

}  // namespace

std::unique_ptr<audio::AudioDevice> OpenAudioDevice(engine::Log* log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    return Silent(log, std::string("SDL's audio did not start (") + SDL_GetError() + ")");
  // The device is made before SDL knows it, so the callback has its address from the start.
  auto device = std::make_unique<SdlAudioDevice>();
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    std::string why = std::string("the audio device did not open (") + SDL_GetError() + ")";
    device.reset();  // ends the subsystem again
    return Silent(log, why);
  }
  device->Adopt(id);
  return device;
}

bool HandleAudioEvent(const SDL_Event& event, audio::AudioSystem& system, engine::Log* log) {
  if (event.type != SDL_AUDIODEVICEREMOVED && event.type != SDL_AUDIODEVICEADDED) return false;
  auto* device = dynamic_cast<SdlAudioDevice*>(&system.device());
  if (event.type == SDL_AUDIODEVICEREMOVED && !event.adevice.iscapture && device && device->id() == event.adevice.which)
    system.SetDevice(Silent(log, "the audio device went away"));
  return true;
}

}  // namespace frontend
