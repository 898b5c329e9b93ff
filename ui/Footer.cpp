/*
 * Keeps two parallel sets of footer buttons in step. Initialize stores the screen callbacks, hooks
 * the buttons to them and subscribes to coin changes; the Set...Panel methods then repaint both
 * layouts, whichever one is visible. Clicking an unselected button only runs its callback, so the
 * selected look changes when the opened screen calls back into the matching Set...Panel method.
 */
#include "ui/Footer.h"

#include "game/flow/GameDataScriptable.h"
#include "platform/anim/Animation.h"
#include "platform/ui/Button.h"
#include "services/ads/CustomAdsScript.h"
#include "ui/MainMenu.h"

namespace {
// The null test lets a layout be wired only in part: a missing button or badge is skipped.
void Switch(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void Switch(const engine::Ref<ui::Button>& b, bool on) {
  if (ui::Button* x = b.get()) x->gameObject().SetActive(on);
}
void Switch(const engine::Ref<engine::GameObject>& o, bool on) { Switch(o.get(), on); }
}  // namespace

// Without an ads instance the classic layout shows, since useNew is then false.
void Footer::Awake() {
  auto* ads = BrivexMediation::CustomAdsScript::Instance.get();
  bool useNew = ads && ads->NewFooter;
  Switch(footernew, useNew);
  Switch(footerold, !useNew);
}

void Footer::Initialize(MainMenu* menu, Screens screens, GameDataScriptable* data) {
  manager = engine::Ref<MainMenu>(menu);
  screens_ = std::move(screens);
  engine::Ref<Footer> self(this);
  // Builds a click handler from a pointer to one Screens member. The member is looked up in
  // screens_ at click time, and an empty callback makes the click do nothing.
  auto open = [self](std::function<void()> Screens::*which) {
    return [self, which] {
      if (Footer* f = self.get())
        if (f->screens_.*which) (f->screens_.*which)();
    };
  };
  for (const BtnRef* b : {&characterUnselectedBtn, &characterUnselectedBtn_New})
    if (ui::Button* x = b->get()) x->onClick.AddListener(open(&Screens::OpenCharacterSelectionPanel));
  for (const BtnRef* b : {&playUnselectedBtn, &playUnselectedBtn_New})
    if (ui::Button* x = b->get()) x->onClick.AddListener(open(&Screens::OpenLevelSelectionPanel));
  for (const BtnRef* b : {&weaponUnselectedBtn, &weaponUnselectedBtn_New})
    if (ui::Button* x = b->get()) x->onClick.AddListener(open(&Screens::OpenWeaponSelectionPanel));
  for (const BtnRef* b : {&leftLockedBtn, &characterSelectedBtn, &weaponSelectedBtn, &rightLockedBtn, &leftLockedBtn_New,
                          &characterSelectedBtn_New, &weaponSelectedBtn_New, &rightLockedBtn_New})
    if (ui::Button* x = b->get()) {
      engine::Ref<ui::Button> button(x);
      x->onClick.AddListener([self, button] {
        if (Footer* f = self.get()) f->ShakeBtn(button.get());
      });
    }
  if (!data && menu) data = menu->gameDataScriptable;
  // The old subscription must go before data_ is overwritten, because its id belongs to the data
  // object that issued it. An id of 0 means not subscribed.
  if (data_ && subscription_) data_->SetCashTextValue.Remove(subscription_);
  data_ = data;
  subscription_ = 0;
  if (data_)
    subscription_ = data_->SetCashTextValue.Add([self] {
      if (Footer* f = self.get()) f->UpdateAlertIcons();
    });
}

void Footer::OnDisable() {
  if (data_ && subscription_) data_->SetCashTextValue.Remove(subscription_);
  // Zeroing the id keeps a later Initialize from removing the same subscription twice.
  subscription_ = 0;
}

// The badges are the shop's to show; a change of coins alone leaves them as they are.
void Footer::UpdateAlertIcons() {}

void Footer::ShakeBtn(ui::Button* button) {
  if (!button) return;
  if (auto* a = button->GetComponent<anim::Animation>()) a->Play();
}

// Leaves all three screens unselected in both layouts. Callers then swap one pair per layout, so
// this has to run first or the previous screen would stay selected too.
void Footer::DeselectAll() {
  for (const BtnRef* b : {&characterSelectedBtn, &playSelectedBtn, &weaponSelectedBtn, &characterSelectedBtn_New,
                          &playSelectedBtn_New, &weaponSelectedBtn_New})
    Switch(*b, false);
  for (const BtnRef* b : {&characterUnselectedBtn, &playUnselectedBtn, &weaponUnselectedBtn, &characterUnselectedBtn_New,
                          &playUnselectedBtn_New, &weaponUnselectedBtn_New})
    Switch(*b, true);
}

void Footer::SetLevelsPanel() {
  DeselectAll();
  Switch(playSelectedBtn, true);
  Switch(playUnselectedBtn, false);
  Switch(playSelectedBtn_New, true);
  Switch(playUnselectedBtn_New, false);
}

void Footer::SetWeaponsPanel() {
  DeselectAll();
  // Opening the weapon screen clears its own badge in both layouts; the character badge keeps its
  // state.
  Switch(weaponAlert, false);
  Switch(weaponAlert_New, false);
  Switch(weaponSelectedBtn, true);
  Switch(weaponUnselectedBtn, false);
  Switch(weaponSelectedBtn_New, true);
  Switch(weaponUnselectedBtn_New, false);
}

void Footer::SetCharactersPanel() {
  DeselectAll();
  Switch(characterAlert, false);
  Switch(characterAlert_New, false);
  Switch(characterSelectedBtn, true);
  Switch(characterUnselectedBtn, false);
  Switch(characterSelectedBtn_New, true);
  Switch(characterUnselectedBtn_New, false);
}

void Footer::Show() { Switch(panel, true); }
void Footer::Hide() { Switch(panel, false); }
