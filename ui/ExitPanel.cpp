/*
 * Button clicks and the back key both end in Show, Hide or Quit; the click listeners reach the
 * panel through a Ref tested at each click.
 */
#include "ui/ExitPanel.h"

#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"

void ExitPanel::Start() {
  engine::Ref<ExitPanel> self(this);
  if (ui::Button* yes = yesBtn.get())
    yes->onClick.AddListener([self] {
      if (ExitPanel* p = self.get()) p->engine().Quit();
    });
  if (ui::Button* no = noBtn.get())
    no->onClick.AddListener([self] {
      if (ExitPanel* p = self.get()) p->Hide();
    });
}

void ExitPanel::Update() {
  input::InputSystem* in = engine().GetSystem<input::InputSystem>();
  if (!in || !in->GetKeyDown("Escape")) return;
  engine::GameObject* p = panel.get();
  // An open panel takes the key first, so one press either closes or opens, never both.
  if (p && p->activeSelf()) Hide();
  else if (engine::GameObject* gate = openOnBackWhile.get(); gate && gate->activeInHierarchy()) Show();
}

void ExitPanel::Show() {
  if (auto* p = panel.get()) p->SetActive(true);
}
void ExitPanel::Hide() {
  if (auto* p = panel.get()) p->SetActive(false);
}
