#pragma once
// The ears of the scene, on the player camera. Its volume scales everything; pausing it
// pauses every source except those that ignore the listener's pause.

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Component.h"

namespace audio {

class AudioListener final : public engine::Component {
 public:
  static void SetVolume(engine::Engine& e, float v) { AudioSystem::Install(e).SetListenerVolume(v); }
  static float volume(engine::Engine& e) { return AudioSystem::Install(e).listenerVolume(); }
  static void SetPause(engine::Engine& e, bool paused) { AudioSystem::Install(e).SetPause(paused); }
  static bool pause(engine::Engine& e) { return AudioSystem::Install(e).paused(); }
};

}  // namespace audio
