#pragma once
// What the pieces of the Controller scene share, for the builders of scenes/level/ only: the
// level's animators and sounds, and one builder per part of the scene. Each part is built by
// its own file (Hud.cpp, WinScreen.cpp, LoseScreen.cpp, PauseScreen.cpp, NewAreaPanel.cpp,
// OfferPanels.cpp, HitFeedback.cpp, EnemyTemplate.cpp); ControllerScene.cpp puts them together
// in the order the scene has always been built in, which tests and `archery sim` rely on.

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "scenes/level/ControllerScene.h"

class GameDataScriptable;
class GameManager;
class EnemyTargetChecker;
class LayerAndTagCheckerManager;
namespace anim {
class AnimationLibrary;
class Animator;
}  // namespace anim
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
namespace content {
struct Content;
struct LayoutElement;
}  // namespace content

namespace scenes::level {

// The enemy's alert pose and hit flinch, the win screen's entrance (which starts the reward
// box), the multiplier needle's sweep with its segment events, the chest and the counters
// (animators/level.json of the game's content folder), loaded once per folder.
const anim::AnimationLibrary& LevelAnimators(engine::Engine& e);
// An animator on `go` running the level's controller `controller`.
anim::Animator& AddAnimator(engine::GameObject& go, const char* controller);

// The element `name` of the Controller scene's layout (layout/level.json of the game's content
// folder): where it stands, its size and its label. Throws std::runtime_error naming the file
// and the element when the layout cannot be read or lacks it.
const content::LayoutElement& Placed(engine::Engine& e, std::string_view name);
// The kit's makers, placed, sized and labelled by the layout.
ui::Button& Button(engine::Engine& e, const std::string& name, engine::GameObject& parent);
ui::Text& Label(engine::Engine& e, const std::string& name, engine::GameObject& parent);
ui::Image& Image(engine::Engine& e, const std::string& name, engine::GameObject& parent);
ui::RectTransform& Rect(engine::Engine& e, const std::string& name, engine::GameObject& parent);

// The level's synthesised sounds, made once for the whole run.
struct LevelSounds {
  std::vector<audio::AudioClipPtr> hurt;
  std::vector<audio::AudioClipPtr> bodyshot;
  std::vector<audio::AudioClipPtr> headshot;
  audio::AudioClipPtr slowMo;
  audio::AudioClipPtr fill;
  audio::AudioClipPtr tick;
  LevelSounds();
};
const LevelSounds& Sounds();

// The heads-up display on `hud`; what the archer's rig needs of it comes back.
struct HudParts {
  ui::Image* healthFill = nullptr;
  anim::Animator* damageAnim = nullptr;
};
HudParts BuildHud(engine::Engine& e, engine::GameObject& hud, GameManager& gm);

// The full-screen panels, each on `canvas`, hidden until the level shows them.
void BuildPauseScreen(engine::Engine& e, engine::GameObject& canvas, GameManager& gm);
void BuildWinScreen(engine::Engine& e, engine::GameObject& canvas, GameManager& gm, ControllerSceneHandles& out,
                    GameDataScriptable* data);
void BuildLoseScreen(engine::Engine& e, engine::GameObject& canvas, GameManager& gm);
// The new-area panel; with `content`, its picture shows each area in the colours of its look.
void BuildNewAreaPanel(engine::Engine& e, engine::GameObject& canvas, GameManager& gm, const content::Content* content);
void BuildOfferPanels(engine::Engine& e, engine::GameObject& canvas, GameManager& gm);

// What a hit shows: the impact effects by surface, and the look-ahead at release with its
// slow-motion sound.
LayerAndTagCheckerManager& BuildImpacts(engine::Engine& e, engine::Transform* parent);
EnemyTargetChecker& BuildTargetChecker(engine::Engine& e, engine::Transform* parent);

}  // namespace scenes::level
