/*
 * Shows one multiplier at a time and remembers it for the payout. Start writes the labels and coin
 * amounts once; after that the sweep animation's events reach ShowValue, which only switches texts
 * on and off and stores MultiValue. OnBtnGiveRewardShow stops the sweep, so MultiValue stays at
 * the last value shown.
 */
#include "game/flow/RewardsScrollerScript.h"

#include "game/flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

void RewardsScrollerScript::Start() {
  if (GameManager* gm = gameManager.get()) TotalKillsRewards = gm->TotalKillsRewards;
  const engine::Ref<ui::Text>* labels[] = {&MultiValueText2x, &MultiValueText3x, &MultiValueText4x, &MultiValueText5x};
  const engine::Ref<ui::Text>* amounts[] = {&ClaimBtnValueText2x, &ClaimBtnValueText3x, &ClaimBtnValueText4x,
                                            &ClaimBtnValueText5x};
  // Slot i stands for multiplier i + 2: with 50 coins, slot 0 reads "2X" and 100, slot 3 reads
  // "5X" and 250.
  for (int i = 0; i < 4; ++i) {
    if (ui::Text* t = labels[i]->get()) t->SetText(std::to_string(i + 2) + "X");
    if (ui::Text* t = amounts[i]->get()) t->SetText(std::to_string(TotalKillsRewards * (i + 2)));
  }
}

bool RewardsScrollerScript::OnAnimationEvent(const std::string& handler, const std::string&) {
  if (handler == "MultiEvent_2") MultiEvent_2();
  else if (handler == "MultiEvent_3") MultiEvent_3();
  else if (handler == "MultiEvent_4") MultiEvent_4();
  else if (handler == "MultiEvent_5") MultiEvent_5();
  else return false;
  return true;
}

void RewardsScrollerScript::ShowValue(int MultiValueX) {
  if (audio::AudioSource* src = audioSrc.get(); src && tickSfx) src->PlayOneShot(tickSfx, 0.75f);
  MultiValue = MultiValueX;
  const engine::Ref<ui::Text>* all[] = {&MultiValueText2x,    &MultiValueText3x,    &MultiValueText4x,
                                        &MultiValueText5x,    &ClaimBtnValueText2x, &ClaimBtnValueText3x,
                                        &ClaimBtnValueText4x, &ClaimBtnValueText5x};
  for (auto* r : all)
    if (ui::Text* t = r->get()) t->gameObject().SetActive(false);
  // A value outside 2 to 5 is still stored and leaves all eight texts hidden; this test also keeps
  // the indexes below in bounds.
  if (MultiValueX < 2 || MultiValueX > 5) return;
  // Labels fill slots 0 to 3 and amounts slots 4 to 7, so a multiplier of 3 lights slots 1 and 5.
  if (ui::Text* t = all[MultiValueX - 2]->get()) t->gameObject().SetActive(true);
  if (ui::Text* t = all[MultiValueX + 2]->get()) t->gameObject().SetActive(true);
}

void RewardsScrollerScript::OnBtnGiveRewardShow(ui::Button* ClaimBtnUsed) {
  if (anim::Animator* sweep = ScrollerAnimator.get()) sweep->SetEnabled(false);
  if (!ClaimBtnUsed) return;
  ClaimBtnUsed->interactable = false;
  if (auto* a = ClaimBtnUsed->GetComponent<anim::Animator>()) a->SetEnabled(false);
  // The button's animator is off by now, so the scale set here is not animated away again.
  ClaimBtnUsed->transform().SetLocalScale(engine::Vector3::one());
}
