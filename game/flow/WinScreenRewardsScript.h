#pragma once
// The win screen's reward box: a chest that fills by a fixed step with every win; when full it
// opens a pop-up with the next reward of a fixed list, claimed with a rewarded video or turned
// down. The fill and the list position are stored, so they carry across levels and runs.

#include <cstdint>
#include <vector>

#include "game/flow/WinScreenRewardsItemsData.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

class GameManager;
class GameDataScriptable;
namespace ui {
class Image;
class Text;
class Button;
}  // namespace ui
namespace audio {
class AudioSource;
}
namespace storage {
class SettingsStore;
}

class WinScreenRewardsScript final : public engine::Component {
 public:
  static inline engine::PerEngine<engine::Ref<WinScreenRewardsScript>> instance;
  engine::Ref<GameManager> gameManager;
  engine::Ref<ui::Image> BoxFiller;
  engine::Ref<ui::Button> ClaimRewardButton;
  engine::Ref<ui::Button> ClaimNoThanks;
  engine::Ref<engine::GameObject> RewardsPopUp;
  float FillAmountValueIncPerWin = 0.5f;
  float FillAmountInc = 0.01f;
  engine::Ref<audio::AudioSource> audioSrc;
  audio::AudioClipPtr fillSfx;
  engine::Ref<ui::Image> RewardsToShowImage;
  engine::Ref<ui::Text> RewardsToShowText;
  std::vector<WinScreenRewardsItemsData> AllRewardsList;
  std::vector<WinScreenRewardsItemsData> ExtraRewardsList;
  int32_t CurrentRewardIndex = -1;
  WinScreenRewardsItemsData CurrentReward;
  float FillAmountValue = -1;
  float FillAmountValueNew = -1;
  GameDataScriptable* gameDataScriptable = nullptr;
  bool isOnClaimReward = false;

  // Started by the win screen's presentation once it shows.
  void StartFillUp();
  engine::Routine FillUpRoutine();
  void CheckIfBoxIsFilled();
  void SelectRewardToShow();
  void SelectedRewardsGiveCall();
  void OnClaimRewardButton();
  void OnClaimNoThanks();
  engine::Routine ClaimNoThanksRoutine();
  void OnClaimRewardButton_Process();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The win screen's presentation raises "StartFillUp".
  bool OnAnimationEvent(const std::string& handler, const std::string& argument) override;

 private:
  storage::SettingsStore* store_ = nullptr;  // the engine's, looked up once
};
