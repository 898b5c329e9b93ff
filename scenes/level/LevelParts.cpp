#include "scenes/level/LevelParts.h"

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Synth.h"
#include "scenes/GameContext.h"
#include "scenes/content/Content.h"
#include "scenes/kit/BuildKit.h"

namespace scenes::level {

const anim::AnimationLibrary& LevelAnimators(engine::Engine& e) {
  return content::Animators(ContentFolderOf(e), "level.json");
}

anim::Animator& AddAnimator(engine::GameObject& go, const char* controller) {
  return kit::Animator(go, LevelAnimators(go.engine()), controller);
}

LevelSounds::LevelSounds()
    : hurt{audio::synth::Noise("Enemy Hurt 1", 0.35f, 0.6f, 8.0f),
           audio::synth::Sweep("Enemy Hurt 2", 320, 140, 0.3f, audio::synth::Wave::Saw, 0.4f)},
      bodyshot{audio::synth::Chord("Body Shot", {392, 494}, 0.5f)},
      headshot{audio::synth::Chord("Head Shot", {523, 659, 784}, 0.7f)},
      slowMo(audio::synth::Sweep("Slow Motion", 220, 110, 2.0f, audio::synth::Wave::Sine, 0.3f)),
      fill(audio::synth::Tone("Box Fill", 880, 0.05f, audio::synth::Wave::Triangle, 0.2f)),
      tick(audio::synth::Tone("Multiplier Tick", 1320, 0.03f, audio::synth::Wave::Square, 0.2f)) {}

const LevelSounds& Sounds() {
  static const LevelSounds sounds;
  return sounds;
}

}  // namespace scenes::level
