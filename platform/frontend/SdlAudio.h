#pragma once
// The window's sound: an SDL audio device that plays the mixer's output. SDL's audio thread
// asks for samples and the device answers with audio::AudioSystem::Mix (which takes the audio
// system's own lock, so it is safe on that thread). The window's loop opens it and hands it to
// the engine's audio system:
//
//   audio::AudioSystem::Install(engine).SetDevice(frontend::OpenAudioDevice(&engine.log()));
//
// The device opens SDL's audio subsystem itself and closes it again when it goes. The loop
// also hands it SDL's events (HandleAudioEvent), so a device that goes away while the game
// runs (a headset unplugged) leaves the game on the silent device.

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Log.h"

union SDL_Event;

namespace frontend {

// 48 kHz stereo float. When SDL has no audio (no driver, no device, a device that refuses the
// format) this is audio::SilentAudioDevice, and one line on `log` (standard error when null)
// says why; the game then plays on without sound.
std::unique_ptr<audio::AudioDevice> OpenAudioDevice(engine::Log* log = nullptr);

// For every SDL event: when it says the device `system` plays on was lost, the system goes on
// with the silent device and one line on `log` (standard error when null) says so. True when
// the event was about the sound device.
bool HandleAudioEvent(const SDL_Event& event, audio::AudioSystem& system, engine::Log* log = nullptr);

}  // namespace frontend
