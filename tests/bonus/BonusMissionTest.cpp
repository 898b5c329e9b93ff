// Bonus missions played through the touch rig by the bot: the target mission's timer ends the
// level whatever the hits and pays per hit; the chicken mission moves on at its last ordinary
// chicken and pays per chicken; reward items offer their reward and do not count.

#include <gtest/gtest.h>

#include <vector>

#include "game/actors/bonus/BonusItemPartScript.h"
#include "game/actors/bonus/BonusItemScript.h"
#include "game/flow/GameDataScriptable.h"
#include "game/flow/LevelAds.h"
#include "game/flow/MovePointData.h"
#include "game/player/ControllerManager.h"
#include "game/player/LookAtObject.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "tests/level/LevelFixture.h"

namespace {

using level_tests::LevelFixture;

constexpr int kTargetLevel = 4;   // Jungle "Levels/Bonus 0"
constexpr int kChickenLevel = 8;  // Jungle "Levels/Bonus 1"

// The bonus items of the archer's current point.
std::vector<BonusItemScript*> Items() {
  std::vector<BonusItemScript*> out;
  ControllerManager* c = ControllerManager::instance.get();
  MovePointData* d = c ? c->CurrentPointData() : nullptr;
  if (!d) return out;
  for (auto& g : d->Enemies)
    if (g)
      if (auto* item = g->GetComponent<BonusItemScript>()) out.push_back(item);
  return out;
}

int DeadOrdinaryChickens() {
  int n = 0;
  for (auto* i : Items()) n += i->myTypeIs == BonusItemType::Chicken && !i->IsReward && i->IsDead;
  return n;
}

bool PressNext(LevelFixture& f) {
  return f.h.RunUntil([&] { return f.Shown("WinScreen") && f.bot->PressButton("BtnWinNext"); }, 20);
}

content::BonusItemSpec Item(BonusItemType kind, float x, float z, float facing, bool reward) {
  content::BonusItemSpec s;
  s.kind = kind;
  s.pose.position = {x, 0, z};
  s.pose.facing = facing;
  s.reward = reward;
  s.walk = 3;
  return s;
}

class TargetMission : public ::testing::TestWithParam<bool> {};

TEST_P(TargetMission, EndsSixteenSecondsAfterTheFirstPointWhateverTheHitsAndPays250PerHit) {
  const bool shoot = GetParam();
  LevelFixture f;
  f.h.data().SetCurrentLevel(kTargetLevel);
  int gold0 = f.h.data().GetGoldValue();
  f.StartLevel();
  GameManager* gm = &f.gm();
  ASSERT_TRUE(gm->IsBonusMission);
  ASSERT_EQ(gm->BonusMission, BonusItemType::Target);
  ASSERT_TRUE(gm->TimerStarted);
  ASSERT_EQ(gm->TimerValue, 15) << "the timer starts on arrival at the first point";
  ASSERT_GE(Items().size(), 2u);
  // The first tick comes one second after the start; the level ends 15 ticks after that.
  ASSERT_TRUE(f.h.RunUntil([&] { return gm->TimerValue == 14; }, 2));
  double firstTick = f.h.time().time;
  auto over = [&] { return gm->gameplayState != GameplayState::OnGoing; };
  ASSERT_TRUE(shoot ? f.bot->RunUntil(over, 30) : f.h.RunUntil(over, 30));
  double sinceStart = f.h.time().time - firstTick + 1;
  EXPECT_EQ(gm->gameplayState, GameplayState::Won);
  EXPECT_NEAR(sinceStart, 16.0, 2.5 / 60);
  int hits = gm->TotalBonusTargetHits;
  if (shoot) {
    EXPECT_GE(hits, 2) << "the bot shot " << f.bot->shotsReleased() << " arrows";
  } else {
    EXPECT_EQ(hits, 0);
  }
  EXPECT_EQ(gm->TotalKillsRewards, 250 * hits);
  ASSERT_TRUE(PressNext(f));
  EXPECT_EQ(f.h.data().GetGoldValue(), gold0 + 250 * hits);
  EXPECT_EQ(f.h.data().CurrentLevelNumber, kTargetLevel + 1);
}

INSTANTIATE_TEST_SUITE_P(BonusMission, TargetMission, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Shooting" : "Idle"; });

TEST(BonusMission, ChickenMissionMovesOnAtTheLastChickenAndPays300PerChicken) {
  LevelFixture f;
  f.h.data().SetCurrentLevel(kChickenLevel);
  int gold0 = f.h.data().GetGoldValue();
  f.StartLevel();
  GameManager* gm = &f.gm();
  ASSERT_TRUE(gm->IsBonusMission);
  ASSERT_EQ(gm->BonusMission, BonusItemType::Chicken);
  std::vector<BonusItemScript*> items = Items();
  int ordinary = 0;
  for (auto* i : items) {
    ASSERT_EQ(i->myTypeIs, BonusItemType::Chicken);
    // A reward chicken wears the gold look; the others one ordinary look each.
    int looks = 0;
    for (auto& l : i->AllSkinObjectsForChicken) looks += l && l->activeSelf();
    EXPECT_EQ(i->GoldSkinObjectForChicken->activeSelf(), i->IsReward);
    EXPECT_EQ(looks, i->IsReward ? 0 : 1);
    ordinary += !i->IsReward;
  }
  ASSERT_EQ(ordinary, 3);
  EXPECT_EQ(gm->TotalBonusChickensToHit, 3);
  // Chickens pace: one of them has left its start within a few seconds.
  ASSERT_TRUE(f.h.RunUntil([&] {
    for (auto* i : items)
      if (engine::Vector3::Distance(i->transform().position(), i->IniPos) > 0.5f) return true;
    return false;
  }, 8));

  ASSERT_TRUE(f.bot->RunUntil([&] { return DeadOrdinaryChickens() >= ordinary - 1; }, 60));
  EXPECT_EQ(gm->gameplayState, GameplayState::OnGoing) << "the point holds while a chicken is left";
  EXPECT_FALSE(ControllerManager::instance->Moving);
  // The frame the last ordinary chicken falls, the archer moves on and the one-point route is won.
  ASSERT_TRUE(f.bot->RunUntil([&] { return DeadOrdinaryChickens() == ordinary || gm->gameplayState != GameplayState::OnGoing; }, 60));
  EXPECT_EQ(DeadOrdinaryChickens(), ordinary);
  EXPECT_EQ(gm->gameplayState, GameplayState::Won);
  EXPECT_EQ(gm->TotalKillsRewards, 300 * ordinary);
  ASSERT_TRUE(PressNext(f));
  EXPECT_EQ(f.h.data().GetGoldValue(), gold0 + 300 * ordinary);
}

// A reward item shows its reward, does not count, asks for the reward video when hit and pays
// its reward once the video is earned; then it is armed with a new reward.
class RewardItem : public ::testing::TestWithParam<BonusItemType> {};

TEST_P(RewardItem, OffersItsRewardAndDoesNotCount) {
  const BonusItemType kind = GetParam();
  const bool chicken = kind == BonusItemType::Chicken;
  content::Content c = testing_support::GameHarness::ShippedContent();
  content::MissionSpec& m = c.resources.at(chicken ? "Levels/Bonus 1" : "Levels/Bonus 0");
  m.targets.clear();
  m.chickens.clear();
  m.route.resize(1);
  m.route[0].data = content::PointData{1, false};
  auto& list = chicken ? m.chickens : m.targets;
  list.push_back(Item(kind, 0, 18, chicken ? 90 : 180, true));
  // The chicken point also holds the ordinary chicken that ends it.
  if (chicken) list.push_back(Item(kind, 4, 20, 270, false));
  LevelFixture f(c);
  f.h.data().SetCurrentLevel(chicken ? kChickenLevel : kTargetLevel);
  f.bot->rewardItemsLast = false;
  f.StartLevel();
  GameManager* gm = &f.gm();
  std::vector<BonusItemScript*> items = Items();
  ASSERT_EQ(items.size(), chicken ? 2u : 1u);
  BonusItemScript* reward = items[0];
  ASSERT_TRUE(reward->IsReward);
  engine::Ref<BonusItemScript> rewardRef(reward);

  // The picture floats over the item with the reward the level chose for it.
  ASSERT_TRUE(f.h.RunUntil([&] { return reward->CanvasForRewards->gameObject().activeInHierarchy(); }, 3));
  EXPECT_EQ(reward->RewardUsing.RewardsImage, gm->InUseBonusMissionReward.RewardsImage);
  EXPECT_FALSE(reward->RewardUsing.RewardsImage.empty());
  EXPECT_EQ(reward->ImageForRewards->sprite, reward->RewardUsing.RewardsImage);
  const WinScreenRewardsItemsData offered = reward->RewardUsing;

  ASSERT_TRUE(f.bot->RunUntil([&] { return !f.adsDesk.pending.empty(); }, 30));
  EXPECT_EQ(f.adsDesk.pending.back().text, "Bonus Mission Reward");
  EXPECT_EQ(gm->CurrnetBonusItemHit.get(), reward);
  EXPECT_EQ(gm->TotalBonusTargetHits, 0);
  EXPECT_EQ(gm->gameplayState, GameplayState::OnGoing);
  if (chicken) {
    EXPECT_EQ(gm->TotalBonusChickensToHit, 1) << "a reward chicken does not count";
    EXPECT_FALSE(reward->CanvasForRewards->gameObject().activeSelf()) << "a hit chicken hides its reward";
  }

  int gold = f.h.data().GetGoldValue();
  ASSERT_TRUE(f.adsDesk.EarnReward());
  if (const char* itemList = RewardItemList(offered.RewardTypeIs)) {
    EXPECT_EQ(f.h.data().GetItemDataOf(itemList, offered.RewardsId), 1) << offered.RewardsName;
  } else {
    EXPECT_EQ(f.h.data().GetGoldValue(), gold + offered.RewardsIfCoinsAmmount);
  }
  EXPECT_EQ(rewardRef->RewardUsing.RewardsImage, gm->InUseBonusMissionReward.RewardsImage) << "re-armed";

  if (chicken) {
    f.bot->rewardItemsLast = true;
    ASSERT_TRUE(f.bot->RunUntil([&] { return gm->gameplayState != GameplayState::OnGoing; }, 60));
    EXPECT_EQ(gm->gameplayState, GameplayState::Won);
    EXPECT_EQ(gm->TotalKillsRewards, 300);
  }
}

INSTANTIATE_TEST_SUITE_P(BonusMission, RewardItem, ::testing::Values(BonusItemType::Target, BonusItemType::Chicken),
                         [](const auto& info) { return info.param == BonusItemType::Chicken ? "Chicken" : "Target"; });

}  // namespace
