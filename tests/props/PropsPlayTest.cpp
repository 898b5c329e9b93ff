// Props shot through the touch rig in a running level: a chain of explosives, a trap dropped on
// an enemy, a money box counted on the win, and the flying box's offer claimed and declined.

#include <cmath>
#include <gtest/gtest.h>

#include "core/ItemLists.h"
#include "core/PhysicsLayers.h"
#include "game/actors/EnemyAi.h"
#include "game/actors/props/ExplosiveScript.h"
#include "game/actors/props/FlyingBoxScript.h"
#include "game/actors/props/MoneyBoxScript.h"
#include "scenes/props/PropPrefabs.h"
#include "game/actors/props/TrapScript.h"
#include "game/actors/props/TrapScriptHelper.h"
#include "game/flow/LevelAds.h"
#include "game/player/ControllerManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleBurst.h"
#include "platform/ui/Text.h"
#include "tests/props/PropsFixture.h"

namespace props_tests {
namespace {

using engine::Vector3;
using level_tests::Mission;

// The distances decide which blast kills whom. The soldiers at x = -1.5 and 1.5 stand about 1.8 m
// from A; the one at x = 8 is about 8.1 m from A but 4.1 m from B, so his death shows that B went
// off too.
TEST(PropsPlay, AnArrowIntoAnExplosiveKillsTheBlastAndSetsOffTheNextInTheSameFrame) {
  // Two soldiers around barrel A; barrel B 4 m away; a third soldier only B's blast reaches.
  PropsLevel f(Mission("Chain", {{8, 3}}, {{"soldier", -1.5f, 21, 0}, {"soldier", 1.5f, 21, 0}, {"soldier", 8, 21, 0}}));
  f.Start();
  // Both barrels are held by references that turn false once the barrel is destroyed, which is how
  // the test sees an explosion.
  engine::Ref<ExplosiveScript> a = &props::BuildExplosive(f.h.engine(), f.MissionRoot(), {0, 0, 20});
  engine::Ref<ExplosiveScript> b = &props::BuildExplosive(f.h.engine(), f.MissionRoot(), {4, 0, 20});
  f.h.RunFrames(1);
  // Aims without letting go, so that the line can be checked while the bow is still drawn.
  ASSERT_TRUE(f.Aim([] { return Vector3{0, 0.6f, 20}; }, false));
  EXPECT_EQ(f.Line()->CurrentLazer, ArrowLazerType::EnemyHit) << "a live barrel lights the aim line";
  f.h.input().scripted()->Release();
  ASSERT_TRUE(f.h.RunUntil([&] { return !a; }, 5)) << "the arrow never set the barrel off";
  // No frame runs between the end of the wait and this check, so B must have gone by the frame in
  // which A did.
  EXPECT_FALSE(b) << "the second barrel goes in the same frame";
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(f.Enemy(0, i), nullptr);
    EXPECT_TRUE(f.Enemy(0, i)->IsDead) << "enemy " << i;
  }
  EXPECT_TRUE(f.Shown("ExplosiveShotShowObject"));
  EXPECT_TRUE(f.h.RunUntil([&] { return f.gm().gameplayState == GameplayState::Won; }, 10))
      << "three explosion kills clear the point";
}

TEST(PropsPlay, AnArrowIntoATrapsSupportDropsItOnTheEnemyUnderIt) {
  PropsLevel f(Mission("Trap", {{8, 1}}, {{"soldier", 0, 20, 0}}));
  f.Start();
  engine::Ref<TrapScript> trap = &props::BuildTrap(f.h.engine(), f.MissionRoot(), {0, 0, 20}, 4);
  // The block's body is fetched while the trap still exists: the trap script is gone after the
  // hit, but the block has to live on and fall.
  engine::Ref<engine::Rigidbody> block = trap->TrapObject->GetComponent<engine::Rigidbody>();
  f.h.RunFrames(1);
  // The aim is 1.5 m to the side and 3.2 m up, well clear of the soldier at x = 0, so his death
  // has to come from the block and not from the arrow.
  ASSERT_TRUE(f.ShootAt({-1.5f, 3.2f, 20}));
  ASSERT_TRUE(f.h.RunUntil([&] { return !trap; }, 5)) << "the support was never hit";
  ASSERT_TRUE(block);
  // A kinematic body ignores gravity, so the block can fall only once this flag is off.
  EXPECT_FALSE(block->isKinematic());
  ASSERT_TRUE(f.h.RunUntil([&] { return f.Enemy(0, 0) && f.Enemy(0, 0)->IsDead; }, 5)) << "the block missed";
  EXPECT_TRUE(f.Shown("TrapShotShowObject"));
  EXPECT_TRUE(f.h.RunUntil([&] { return f.gm().gameplayState == GameplayState::Won; }, 10));
}

TEST(PropsPlay, AMoneyBoxCountsTwoHundredCoinsOnTheWin) {
  PropsLevel f(Mission("Chest", {{8, 1}}, {{"soldier", 3, 22, 0}}));
  f.Start();
  engine::Ref<MoneyBoxScript> chest = &props::BuildMoneyBox(f.h.engine(), f.MissionRoot(), {-2, 0, 16});
  f.h.RunFrames(1);
  // Read before the shot, so that the last check measures what the level added, whatever amount
  // was saved before.
  int gold0 = f.h.data().GetGoldValue();
  ASSERT_TRUE(f.ShootAt({-2, 0.4f, 16}));
  ASSERT_TRUE(f.h.RunUntil([&] { return !chest; }, 5));
  EXPECT_EQ(f.gm().TotalMoneyBoxesShots, 1);
  EXPECT_TRUE(f.Shown("MoneyBoxShotObject"));
  // The soldier is still alive after the chest is opened, so the bot plays on; the wait ends on a
  // win or a loss, and the next check tells them apart.
  ASSERT_TRUE(f.bot->RunUntil([&] { return f.gm().gameplayState != GameplayState::OnGoing; }, 60));
  ASSERT_EQ(f.gm().gameplayState, GameplayState::Won);
  int heads = f.gm().TotalHeadShots;
  // The bot may or may not hit the head, so head shots are read rather than assumed. The 1 added
  // to them is the money box: with one head shot the sum is 1000 + 200 * 2 = 1400.
  EXPECT_EQ(f.gm().TotalKillsRewards, 1000 + 200 * (heads + 1));
  ASSERT_TRUE(f.h.RunUntil([&] { return f.Shown("WinScreen"); }, 15));
  ASSERT_TRUE(f.bot->PressButton("BtnWinNext"));
  EXPECT_EQ(f.h.data().GetGoldValue(), gold0 + 1000 + 200 * (heads + 1));
}

// The chest's bubbles wait unseen until an arrow opens it; then they rise out of it, growing,
// and switch themselves off when the last one is gone.
TEST(PropsPlay, AnOpenedMoneyBoxSendsUpBubblesThatGoWhenTheyAreDone) {
  PropsLevel f(Mission("Chest", {{8, 1}}, {{"soldier", 3, 22, 0}}));
  f.Start();
  MoneyBoxScript& box = props::BuildMoneyBox(f.h.engine(), f.MissionRoot(), {-2, 0, 16});
  engine::Ref<MoneyBoxScript> chest = &box;
  // The bubbles' object is found while the chest is whole and is used after its script has gone,
  // so opening the chest must not destroy this child.
  engine::Transform* fx = box.transform().Find("Bubbles");
  ASSERT_NE(fx, nullptr);
  auto* bubbles = fx->gameObject().GetComponent<render::ParticleBurst>();
  ASSERT_NE(bubbles, nullptr);
  EXPECT_EQ(bubbles->shape, render::ParticleBurst::Shape::Bubble);
  f.h.RunFrames(1);
  EXPECT_FALSE(fx->gameObject().activeSelf()) << "no bubbles before the chest is opened";

  ASSERT_TRUE(f.ShootAt({-2, 0.4f, 16}));
  ASSERT_TRUE(f.h.RunUntil([&] { return fx->gameObject().activeInHierarchy(); }, 5)) << "the opened chest sent up no bubbles";
  EXPECT_FALSE(chest) << "they came with the arrow that opened it";
  ASSERT_TRUE(bubbles->Alive());
  float y0 = 0, size0 = bubbles->HalfSize();
  // The heights are summed here and divided by the count below, so the check asks for an average
  // rise of more than 0.2 m in half a second, not for that much from each bubble.
  for (int i = 0; i < bubbles->count; ++i) y0 += bubbles->Position(i).y;
  f.h.RunSeconds(0.5);
  float y1 = 0;
  for (int i = 0; i < bubbles->count; ++i) y1 += bubbles->Position(i).y;
  EXPECT_GT(y1 / float(bubbles->count), y0 / float(bubbles->count) + 0.2f) << "they rise";
  EXPECT_GT(bubbles->HalfSize(), size0) << "and grow as they go";
  EXPECT_TRUE(f.h.RunUntil([&] { return !fx->gameObject().activeSelf(); }, 3)) << "and are gone when done";
}

// The flying box crosses in front of the archer, 12 m at 1 m/s; the shot leads it a little.
content::MissionSpec FlyingBoxMission() {
  content::MissionSpec m = Mission("Flying", {{8, 1}}, {{"soldier", 0, 30, 0}});
  // The mission's only point launches the box, so it is on its way as soon as the archer arrives.
  // Both ends of its path share y = 3 and z = 20, so it moves along x alone.
  m.route[0].data->spawnFlyingBox = true;
  m.flyingBoxPoint = Vector3{-6, 3, 20};
  m.flyingDropPoint = Vector3{6, 3, 20};
  return m;
}

void HitTheFlyingBox(PropsLevel& f) {
  FlyingBoxScript* box = f.gm().FlyingBoxScriptObject.get();
  ASSERT_NE(box, nullptr);
  // The target is worked out anew on each aiming step because the box keeps moving. At 1 m/s the
  // lead of 0.6 m makes up for about 0.6 s between the release and the hit.
  ASSERT_TRUE(f.Aim([box] { return box->FlyingBox->transform().position() + Vector3{0.6f, 0, 0}; }));
  ASSERT_TRUE(f.h.RunUntil([&] { return f.Shown("FlyingBoxPanal"); }, 5)) << "the box was missed";
}

TEST(PropsPlay, AFlyingBoxShotOpensItsOfferAndAClaimAfterTheVideoGivesTheItemAndBurstsTheBox) {
  PropsLevel f(FlyingBoxMission());
  f.Start();
  GameManager& gm = f.gm();
  // A list with one item that is not owned leaves the draw no choice, so the text and the id below
  // can be checked exactly.
  gm.AllFlyingBoxList = {{"Long Bow", WinScreenRewardsType::Bow, "Bow2", 2, 0}};
  FlyingBoxScript* box = gm.FlyingBoxScriptObject.get();
  ASSERT_TRUE(box->gameObject().activeInHierarchy()) << "arriving at the point launches the box";
  EXPECT_TRUE(box->CanMove);
  HitTheFlyingBox(f);
  // The open offer slows the game to a tenth and blocks the touch input, so the player cannot draw
  // the bow while he chooses.
  EXPECT_FLOAT_EQ(f.h.engine().time().timeScale, 0.1f);
  EXPECT_TRUE(ControllerManager::instance->TouchInputBlocked);
  EXPECT_EQ(gm.FlyingBoxInfoText->text(), "Great! You found a flying box, Press Unlock to use a new Bow");
  EXPECT_EQ(gm.InUseFlyingBox.RewardsId, 2);

  ASSERT_TRUE(f.bot->PressButton("BtnFlyingBoxYes"));
  EXPECT_FLOAT_EQ(f.h.engine().time().timeScale, 1.0f);
  EXPECT_TRUE(f.HasAction("FlyingBox", "ClaimButton"));
  // The claim only queues a video with the test's ad desk. The bow stays locked and the panel open
  // until EarnReward reports the video as watched.
  ASSERT_EQ(f.adsDesk.pending.size(), 1u);
  EXPECT_EQ(f.adsDesk.pending[0].text, "Flying Box Reward");
  EXPECT_TRUE(f.Shown("FlyingBoxPanal")) << "the panel waits for the video";
  EXPECT_EQ(f.h.data().GetItemDataOf(ItemLists::Bows, 2), 0);

  ASSERT_TRUE(f.adsDesk.EarnReward());
  EXPECT_EQ(f.h.data().GetItemDataOf(ItemLists::Bows, 2), 1);
  EXPECT_EQ(f.h.data().GetSelectedItemDataOf(ItemLists::Bows), 2);
  EXPECT_FALSE(f.Shown("FlyingBoxPanal"));
  EXPECT_FALSE(ControllerManager::instance->TouchInputBlocked);
  // The panel also closes after a claim, and that closing must not be reported as a cancel.
  EXPECT_FALSE(f.HasAction("FlyingBox", "CancelButton"));
  EXPECT_FALSE(box->CanMove);
  for (auto& part : box->FlyingBoxParts) EXPECT_FALSE(part->isKinematic()) << "the box bursts";
  // The two runs bracket the 2 s delay: the box is still active after 1.9 s and has to be off
  // after 2.1 s.
  f.h.RunSeconds(1.9);
  EXPECT_TRUE(box->gameObject().activeSelf());
  f.h.RunSeconds(0.2);
  EXPECT_FALSE(box->gameObject().activeSelf()) << "switched off 2 s after the burst";
}

TEST(PropsPlay, ADeclinedFlyingBoxFliesOnAndVanishesAtItsDropPoint) {
  PropsLevel f(FlyingBoxMission());
  f.Start();
  FlyingBoxScript* box = f.gm().FlyingBoxScriptObject.get();
  HitTheFlyingBox(f);
  // Taken while the offer is open, so the later check shows that the box went on from here and did
  // not start again.
  engine::Vector3 at = box->FlyingBox->transform().position();
  ASSERT_TRUE(f.bot->PressButton("BtnFlyingBoxNo"));
  EXPECT_TRUE(f.HasAction("FlyingBox", "CancelButton"));
  EXPECT_FLOAT_EQ(f.h.engine().time().timeScale, 1.0f);
  EXPECT_FALSE(ControllerManager::instance->TouchInputBlocked);
  EXPECT_TRUE(box->CanMove);
  f.h.RunSeconds(1);
  // A second at 1 m/s carries the box about 1 m; asking for half of that leaves room for the
  // frames around the button press.
  EXPECT_GT(box->FlyingBox->transform().position().x, at.x + 0.5f) << "it flies on from where it was";
  ASSERT_TRUE(f.h.RunUntil([&] { return !box->gameObject().activeSelf(); }, 20));
  // Being within 0.2 m of the drop point shows that the box was switched off on arrival and not
  // somewhere on its way.
  EXPECT_LT(engine::Vector3::Distance(box->FlyingBox->transform().position(), {6, 3, 20}), 0.2f);
  for (auto& part : box->FlyingBoxParts) EXPECT_TRUE(part->isKinematic()) << "no burst";
  EXPECT_TRUE(f.adsDesk.pending.empty());
}

}  // namespace
}  // namespace props_tests

namespace props_tests {
namespace {

// A shipped mission with every prop, played through the touch rig point by point: the chest
// where it is meant to be shot from, the trap dropped on the enemy under it, the live barrel
// whose blast takes the enemies in its radius and sets off the spent barrel beside it; the bot
// clears what is left of each point.
TEST(PropsPlay, AShippedMissionWithEveryPropIsPlayedThroughItsProps) {
  const content::Content& shipped = testing_support::GameHarness::ShippedContent();
  const content::MissionSpec* factory = nullptr;
  // The loop does not stop at the first match, so the last fitting mission is used. It needs
  // exactly one live explosive, at least one spent one, one trap and one money box, which is why
  // index 0 is enough for the last two below.
  for (const auto& m : shipped.Area(MissionLevelTypes::Factory).missions) {
    int live = 0, spent = 0;
    for (const auto& x : m.explosives) (x.live ? live : spent)++;
    if (live == 1 && spent >= 1 && m.traps.size() == 1 && m.moneyBoxes.size() == 1) factory = &m;
  }
  ASSERT_NE(factory, nullptr) << "no shipped mission carries every prop";
  SCOPED_TRACE(factory->name);
  const content::ExplosiveSpec* liveSpec = nullptr;
  for (const auto& x : factory->explosives)
    if (x.live) liveSpec = &x;
  const content::TrapSpec& trapSpec = factory->traps[0];
  // The enemy of the mission by its place in the list: its point and its index there.
  auto enemyAt = [&](size_t j, PropsLevel& f) {
    int point = factory->enemies[j].point, index = 0;
    // Counts the earlier enemies of the same point. With points 0, 1, 0 in the list, the enemy at
    // j = 2 has one before him at point 0 and gets index 1.
    for (size_t k = 0; k < j; ++k) index += factory->enemies[k].point == point;
    return f.Enemy(point, index);
  };
  // Distance on the ground, with height left out, so that an enemy and a prop set at different
  // heights can still be matched.
  auto flat = [](Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); };

  PropsLevel f(*factory);
  f.Start();
  auto& e = f.h.engine();
  std::vector<MoneyBoxScript*> chests;
  e.FindObjectsOfType(chests, false);
  ASSERT_EQ(chests.size(), 1u);
  std::vector<ExplosiveScript*> barrels;
  e.FindObjectsOfType(barrels, false);
  std::vector<engine::Ref<ExplosiveScript>> all;
  ExplosiveScript* live = nullptr;
  for (ExplosiveScript* b : barrels) {
    all.emplace_back(b);
    // The layer tells the live barrel from the spent ones, as they all carry the same script.
    if (b->gameObject().layer() == Layer::Explosive) live = b;
  }
  ASSERT_EQ(all.size(), factory->explosives.size());
  ASSERT_NE(live, nullptr);
  std::vector<TrapScript*> traps;
  e.FindObjectsOfType(traps, false);
  ASSERT_EQ(traps.size(), 1u);
  engine::Ref<TrapScript> trap = traps[0];

  for (size_t point = 0; point < factory->route.size(); ++point) {
    // Standing at the point: arrived, turned to its facing and ready to draw.
    ASSERT_TRUE(f.h.RunUntil(
        [&] {
          ControllerManager* c = ControllerManager::instance.get();
          // MoveIndex is already one ahead of the point where the archer stands: at point 0 it
          // reads 1.
          return c->MoveIndex == int(point) + 1 && c->CanShoot && !c->Moving;
        },
        60))
        << "point " << point;
    // The props are shot before the bot clears the point, because the archer walks on once its
    // enemies are dead and would no longer stand where these shots are meant to be taken.
    if (factory->moneyBoxes[0].point == int(point)) {
      ASSERT_TRUE(f.ShootAt(chests[0]->transform().position() + Vector3{0, 0.4f, 0}));
      f.RunUntilArrowsLand();
      EXPECT_EQ(f.gm().TotalMoneyBoxesShots, 1);
    }
    // A trap that has already gone off is passed over, as its reference is then false.
    if (trapSpec.point == int(point) && trap) {
      ASSERT_TRUE(f.ShootAt(trap->transform().position() + Vector3{-1.5f, 3.0f, 0}));
      ASSERT_TRUE(f.h.RunUntil([&] { return !trap; }, 5));
      // An enemy placed within 0.1 m of the trap on the ground counts as the one under it.
      for (size_t j = 0; j < factory->enemies.size(); ++j)
        if (flat(factory->enemies[j].pose.position, trapSpec.position) < 0.1f) {
          ASSERT_TRUE(f.h.RunUntil([&] { return enemyAt(j, f)->IsDead; }, 5)) << "the enemy under the trap";
        }
    }
    if (liveSpec->point == int(point)) {
      ASSERT_TRUE(f.ShootAt(live->transform().position() + Vector3{0, 0.6f, 0}));
      f.RunUntilArrowsLand();
      f.h.RunFrames(1);
      for (auto& b : all) EXPECT_FALSE(b) << "every barrel is gone, the spent one set off by the blast";
      // Enemies are checked only if they stand more than 1 m inside the edge of the blast, where
      // the outcome is not in doubt. With a radius of 5, one at 3.9 m has to be dead and one at
      // 4.2 m is not checked.
      for (size_t j = 0; j < factory->enemies.size(); ++j)
        if (flat(factory->enemies[j].pose.position, liveSpec->position) < liveSpec->radius - 1.0f) {
          EXPECT_TRUE(enemyAt(j, f)->IsDead) << "enemy " << j << " in the blast";
        }
    }
    // The props alone may have killed the last enemies and ended the level.
    if (f.gm().gameplayState != GameplayState::OnGoing) break;
    // If the props have already cleared this point, the archer is walking or has reached the next
    // one, and the bot must not clear that one before its own props are shot.
    if (ControllerManager::instance->MoveIndex == int(point) + 1 && !ControllerManager::instance->Moving) {
      ASSERT_TRUE(f.bot->ClearCurrentPoint(60)) << "point " << point;
    }
  }
  ASSERT_TRUE(f.bot->RunUntil([&] { return f.gm().gameplayState != GameplayState::OnGoing; }, 60));
  EXPECT_EQ(f.gm().gameplayState, GameplayState::Won);
  EXPECT_EQ(f.gm().TotalKillsRewards, 1000 + 200 * (f.gm().TotalHeadShots + 1));
}

}  // namespace
}  // namespace props_tests
