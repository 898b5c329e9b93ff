/*
 * Holds the helpers shared by the level's builders. Each UI maker looks its name up in level.json
 * and passes the position, size and label found there to the kit or the UI factory, so renaming an
 * element in a builder means renaming it in the layout too. Animators and layouts are looked up
 * through the engine's content files, while the sounds are a single set shared by the whole
 * process.
 */
#include "scenes/level/LevelParts.h"

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Synth.h"
#include "scenes/GameContext.h"
#include "scenes/content/Content.h"
#include "scenes/content/Layout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIFactory.h"
#include "scenes/kit/BuildKit.h"

namespace scenes::level {

const anim::AnimationLibrary& LevelAnimators(engine::Engine& e) {
  return content::Animators(ContentFilesOf(e), "level.json");
}

anim::Animator& AddAnimator(engine::GameObject& go, const char* controller) {
  return kit::Animator(go, LevelAnimators(go.engine()), controller);
}

const content::LayoutElement& Placed(engine::Engine& e, std::string_view name) {
  return content::Layouts(ContentFilesOf(e), "level.json").At(name);
}

ui::Button& Button(engine::Engine& e, const std::string& name, engine::GameObject& parent) {
  const content::LayoutElement& at = Placed(e, name);
  // The size is optional in the layout; an element without one gets the kit's standard button
  // size.
  return kit::Button(e, name, parent, at.position, at.label, at.size.value_or(kit::kButtonSize));
}

ui::Text& Label(engine::Engine& e, const std::string& name, engine::GameObject& parent) {
  const content::LayoutElement& at = Placed(e, name);
  return kit::Label(e, name, parent, at.position, at.label, at.size.value_or(kit::kLabelSize));
}

ui::Image& Image(engine::Engine& e, const std::string& name, engine::GameObject& parent) {
  const content::LayoutElement& at = Placed(e, name);
  // Images and plain rectangles fall back to 100 by 100. The layout's label is not used for
  // either.
  return ui::CreateImage(e, name, parent, at.position, at.size.value_or(engine::Vector2{100, 100}));
}

ui::RectTransform& Rect(engine::Engine& e, const std::string& name, engine::GameObject& parent) {
  const content::LayoutElement& at = Placed(e, name);
  return ui::CreateRect(e, name, parent, at.position, at.size.value_or(engine::Vector2{100, 100}));
}

// The members are built in the order the header declares them, so keep this list in that order.
// The headshot chord has three notes, 523, 659 and 784, all above the body shot's 392 and 494,
// which lets the two be told apart by ear.
LevelSounds::LevelSounds()
    : hurt{audio::synth::Noise("Enemy Hurt 1", 0.35f, 0.6f, 8.0f),
           audio::synth::Sweep("Enemy Hurt 2", 320, 140, 0.3f, audio::synth::Wave::Saw, 0.4f)},
      bodyshot{audio::synth::Chord("Body Shot", {392, 494}, 0.5f)},
      headshot{audio::synth::Chord("Head Shot", {523, 659, 784}, 0.7f)},
      slowMo(audio::synth::Sweep("Slow Motion", 220, 110, 2.0f, audio::synth::Wave::Sine, 0.3f)),
      fill(audio::synth::Tone("Box Fill", 880, 0.05f, audio::synth::Wave::Triangle, 0.2f)),
      tick(audio::synth::Tone("Multiplier Tick", 1320, 0.03f, audio::synth::Wave::Square, 0.2f)) {}

// The set is synthesised on the first call and then kept until the program ends, so the returned
// reference stays valid.
const LevelSounds& Sounds() {
  static const LevelSounds sounds;
  return sounds;
}

}  // namespace scenes::level
