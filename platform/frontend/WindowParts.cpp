#include "platform/frontend/WindowParts.h"

#include <SDL2/SDL.h>

#include "platform/audio/AudioSystem.h"
#include "platform/frontend/GameWindow.h"
#include "platform/frontend/SdlAudio.h"
#include "platform/frontend/SdlInput.h"
#include "platform/frontend/UiPainter.h"
#include "platform/input/InputSystem.h"

namespace frontend {

WindowParts::WindowParts(GameWindow& window, engine::Engine& engine, const std::string& fontFile, bool playerInput,
                         bool realSound)
    : window_(window), painter_(std::make_unique<UiPainter>(fontFile)) {
  UiPainter* painter = painter_.get();
  GameWindow* w = &window;
  window.paintHook = [painter, w](engine::Engine& e, int width, int height) {
    painter->Draw(e, width, height);
    if (w->frameMilliseconds >= 0) painter->DrawFrameTime(w->frameMilliseconds, width, height);
  };
  if (realSound) audio::AudioSystem::Install(engine).SetDevice(OpenAudioDevice(&engine.log()));
  SdlInput* input = nullptr;
  if (playerInput) {
    if (auto* system = engine.GetSystem<input::InputSystem>()) {
      auto source = std::make_unique<SdlInput>(window.sdlWindow(), engine.screen());
      input = source.get();
      system->SetSource(std::move(source));
    }
  }
  input_ = input;
  window.eventHook = [&engine, painter, input](const SDL_Event& ev) {
    HandleAudioEvent(ev, audio::AudioSystem::Install(engine), &engine.log());
    if (ev.type == SDL_WINDOWEVENT) {
      if (input && ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input->Lift();
      return false;
    }
    if (!input) return false;
    engine::Vector2 at;
    if (input->PressPoint(ev, at) && painter->Press(engine, at)) return true;
    return input->Handle(ev);
  };
}

WindowParts::~WindowParts() {
  window_.paintHook = nullptr;
  window_.eventHook = nullptr;
}

}  // namespace frontend
