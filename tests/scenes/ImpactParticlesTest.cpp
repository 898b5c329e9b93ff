// The level's hit effects spray particles where they land: each impact goes off when it is
// spawned and its spray lives no longer than the effect that carries it.

#include <gtest/gtest.h>

#include "game/actors/LayerAndTagCheckerManager.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleBurst.h"
#include "scenes/level/LevelParts.h"
#include "tests/support/Harness.h"

namespace {

struct ImpactCase {
  const char* name;
  engine::Prefab ImpactsData::*effect;
};

class ImpactSpray : public ::testing::TestWithParam<ImpactCase> {};

TEST_P(ImpactSpray, GoesOffWhereItIsSpawnedAndEndsWithTheEffect) {
  testing_support::Harness h;
  LayerAndTagCheckerManager& m = scenes::level::BuildImpacts(h.engine(), nullptr);
  engine::GameObject& fx = h.engine().Instantiate(m.Impacts.*(GetParam().effect), {2, 1, 5}, engine::Quaternion::identity());
  auto* burst = fx.GetComponent<render::ParticleBurst>();
  ASSERT_NE(burst, nullptr);
  EXPECT_GT(burst->count, 0);
  EXPECT_LE(burst->life, 1.0f) << "no longer than the effect that carries it";
  h.RunSeconds(0.1);
  EXPECT_TRUE(burst->Alive());
  // The spray leaves from the point of impact.
  float spread = 0;
  for (int i = 0; i < burst->count; ++i) spread += (burst->Position(i) - engine::Vector3{2, 1, 5}).magnitude();
  EXPECT_GT(spread / float(burst->count), 0.02f);
  EXPECT_LT(spread / float(burst->count), 1.0f);
  // Gone by the time the effect removes itself: either spent or removed with it.
  engine::Ref<render::ParticleBurst> held(burst);
  h.RunSeconds(1.0);
  if (render::ParticleBurst* left = held.get()) {
    EXPECT_FALSE(left->Alive());
  }
}

INSTANTIATE_TEST_SUITE_P(Impacts, ImpactSpray,
                         ::testing::Values(ImpactCase{"Dirt", &ImpactsData::DirtImpact},
                                           ImpactCase{"Feathers", &ImpactsData::FeathersImpact},
                                           ImpactCase{"Blood", &ImpactsData::BloodImapct}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
