#pragma once
// The screens a phone's own system draws over the game, drawn here from the simulated kits'
// state: the ad networks' full-screen ads (a card naming the network, the format and the
// placement, with a countdown and, once the ad may be closed, a close button), their banners
// and square banners as strips at their positions, the device's toast and its native alert
// dialog. Sizes are density-independent: the screen counts as 360 units on its short side.
//
// UiPainter draws it after the game's canvases; the window's loop hands it every press first
// (Press), so the close button and the dialog's button work with a mouse or a finger through
// the same calls a test makes (sdk::AdNetworks::CloseFullScreenAd, device::Device::
// PressDialogButton).

#include <string>

#include "platform/engine/Engine.h"

namespace frontend {

class UiBatch;

class PlatformScreens {
 public:
  // Where things are on a screen of that size (screen units, origin bottom-left); the
  // rectangles are empty when nothing is there.
  struct Placement {
    engine::Rect adCard, adClose, dialog, dialogButton, toast;
  };
  Placement Place(engine::Engine& e);

  void Draw(engine::Engine& e, UiBatch& batch);
  // A press at `point` (the engine's screen units, origin bottom-left, as the touch rig's).
  // True when these screens took it: the close button of a closable ad closes it, the
  // dialog's button presses it, and any press on a full-screen ad, an open dialog or a banner
  // goes no further.
  bool Press(engine::Engine& e, engine::Vector2 point);

  // How long a toast stays on the screen (seconds of the engine's clock).
  static constexpr double kToastSeconds = 2.0;

 private:
  void UpdateToast(engine::Engine& e);
  const void* device_ = nullptr;  // whose toasts were counted
  size_t toastsSeen_ = 0;
  std::string toast_;
  double toastSince_ = -1e9;
};

}  // namespace frontend
