/*
 * Keeps IsMenuItemOpen and the object's active state in step, and wires the buttons through a Ref,
 * so a click that outlives the component does nothing. Back and close share one handler.
 */
#include "ui/MenuItemSet.h"

#include "platform/ui/Button.h"

void MenuItemSet::Start() {
  engine::Ref<MenuItemSet> self(this);
  if (ui::Button* b = BtnNext.get())
    b->onClick.AddListener([self] {
      if (auto* m = self.get()) m->OnBtnNext();
    });
  for (const auto* r : {&BtnBack, &closeButton})
    if (ui::Button* b = r->get())
      b->onClick.AddListener([self] {
        if (auto* m = self.get()) m->OnBtnBack();
      });
}

void MenuItemSet::OpenMenuItem() {
  IsMenuItemOpen = true;
  gameObject().SetActive(true);
}

void MenuItemSet::CloseMenuItem() {
  IsMenuItemOpen = false;
  gameObject().SetActive(false);
}
