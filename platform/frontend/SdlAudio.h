#pragma once
// The window's sound: an SDL audio device that plays the mixer's output. SDL's audio thread
// asks for samples and the device answers with audio::AudioSystem::Mix (which takes the audio
// system's own lock, so it is safe on that thread). The window's loop opens it and hands it to
// the engine's audio system:
//
//   audio::AudioSystem::Install(engine).SetDevice(frontend::OpenAudioDevice(&engine.log()));
//
// The device opens SDL's audio subsystem itself and closes it again when it goes.

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/engine/Log.h"

namespace frontend {

// 48 kHz stereo float. When SDL has no audio (no driver, no device, a device that refuses the
// format) this is audio::SilentAudioDevice, and one line on `log` (standard error when null)
// says why; the game then plays on without sound.
std::unique_ptr<audio::AudioDevice> OpenAudioDevice(engine::Log* log = nullptr);

}  // namespace frontend
