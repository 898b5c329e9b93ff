/*
 * Connects a window to an engine by building the UI painter and, where asked for, sound and player
 * input, then installing hooks for painting, events and the camera's shake. Both public
 * constructors make a painter and hand it to the private one, which does all the wiring. The hooks
 * hold plain pointers to the painter and the input, so the destructor must clear them before the
 * members go.
 */
#include "platform/frontend/WindowParts.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/device/Haptics.h"
#include "platform/frontend/GameWindow.h"
#include "platform/frontend/SceneRenderer.h"
#include "platform/frontend/SdlAudio.h"
#include "platform/frontend/SdlInput.h"
#include "platform/frontend/UiPainter.h"
#include "platform/input/InputSystem.h"

namespace frontend {

namespace {

// A buzz the desktop cannot make is shown as a brief shake of the picture, stronger for the
// heavy patterns, fading out within a fraction of a second of the clock's real time.
struct Shake {
  // Negative until the first buzz, which At reads as no shake.
  double startedAt = -1;
  float strength = 0;

  void Feel(device::HapticPattern p, double now) {
    static constexpr float kStrength[] = {0.03f, 0.06f, 0.02f, 0.05f};  // metres, by pattern
    startedAt = now;
    // The mask keeps the index inside the table of four. A new buzz replaces one still fading.
    strength = kStrength[int(p) & 3];
  }
  engine::Vector3 At(double now) const {
    constexpr double kSeconds = 0.25;
    double t = now - startedAt;
    if (startedAt < 0 || t < 0 || t > kSeconds) return {0, 0, 0};
    // Fades linearly: strength 0.06 halfway through, at 0.125 s, leaves 0.03. The differing sine
    // and cosine rates keep the movement from running along one line.
    float fade = float(1 - t / kSeconds) * strength;
    return {fade * float(std::sin(t * 90)), fade * float(std::cos(t * 70)), 0};
  }
};

}  // namespace

WindowParts::WindowParts(GameWindow& window, engine::Engine& engine, const std::string& fontFile, bool playerInput,
                         bool realSound)
    : WindowParts(window, engine, std::make_unique<UiPainter>(fontFile), playerInput, realSound) {}

WindowParts::WindowParts(GameWindow& window, engine::Engine& engine, const files::FileSource& source,
                         const std::string& fontName, bool playerInput, bool realSound)
    : WindowParts(window, engine, std::make_unique<UiPainter>(source, fontName), playerInput, realSound) {}

WindowParts::WindowParts(GameWindow& window, engine::Engine& engine, std::unique_ptr<UiPainter> ownPainter,
                         bool playerInput, bool realSound)
    : window_(window), painter_(std::move(ownPainter)) {
  UiPainter* painter = painter_.get();
  GameWindow* w = &window;
  window.paintHook = [painter, w](engine::Engine& e, int width, int height) {
    painter->Draw(e, width, height);
    // A negative time means there is none to show. It is drawn second, so it lies over the
    // interface.
    if (w->frameMilliseconds >= 0) painter->DrawFrameTime(w->frameMilliseconds, width, height);
  };
  if (realSound) audio::AudioSystem::Install(engine).SetDevice(OpenAudioDevice(&engine.log()));
  // Stays null without player input or an input system, and the event hook then passes on what is
  // not an audio matter.
  SdlInput* input = nullptr;
  if (playerInput) {
    if (auto* system = engine.GetSystem<input::InputSystem>()) {
      auto source = std::make_unique<SdlInput>(window.sdlWindow(), engine.screen());
      // The input system takes ownership, so this pointer holds only while that system keeps the
      // source.
      input = source.get();
      system->SetSource(std::move(source));
    }
  }
  input_ = input;
  // The haptics may go before these parts (the game before the window): the motor holds only
  // a weak hold on the shake, which these parts own.
  if (auto* haptics = engine.Service<device::Haptics>())
    if (auto* motor = dynamic_cast<device::DesktopHaptics*>(&haptics->backend())) {
      auto shake = std::make_shared<Shake>();
      std::weak_ptr<Shake> felt = shake;
      motor->felt = [felt, &engine](device::HapticPattern p) {
        if (auto s = felt.lock()) s->Feel(p, engine.clock().Now());
      };
      // This closure keeps the shake alive once the constructor returns. Clearing it in the
      // destructor lets the shake go, and the motor's weak hold then finds nothing.
      window.renderer().eyeNudge = [shake](engine::Engine& e) { return shake->At(e.clock().Now()); };
    }
  window.eventHook = [&engine, painter, input](const SDL_Event& ev) {
    HandleAudioEvent(ev, audio::AudioSystem::Install(engine), &engine.log());
    if (ev.type == SDL_WINDOWEVENT) {
      // Releases of held keys or buttons may not arrive once focus is gone, so they are let go
      // here.
      if (input && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input->Lift();
      return false;
    }
    if (!input) return false;
    engine::Vector2 at;
    // The platform's screens are asked first, and a press they take does not reach the game's
    // input.
    if (input->PressPoint(ev, at) && painter->Press(engine, at)) return true;
    return input->Handle(ev);
  };
}

WindowParts::~WindowParts() {
  window_.paintHook = nullptr;
  window_.eventHook = nullptr;
  window_.renderer().eyeNudge = nullptr;
}

}  // namespace frontend
