// Static names whose values each engine keeps for itself: a value is born with its engine at
// its initial value, every engine reads and writes its own, the engine that runs a frame (or
// its construction, pause or teardown) is the one the names reach, and an engine's teardown
// hands the names back to the engine that was current when it was made.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/PerEngine.h"

namespace {

struct Names {
  static inline engine::PerEngine<bool> Started{false};
  static inline engine::PerEngine<int> Count{7};
  static inline engine::PerEngine<engine::Ref<engine::GameObject>> Keeper;
};

std::unique_ptr<engine::Engine> MakeEngine() {
  return std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
}

// Sets this engine's values when its object wakes, as a manager claims its `instance`.
class Claims : public engine::Component {
 public:
  void Awake() override {
    Names::Started = true;
    Names::Keeper = &gameObject();
  }
  void Update() override { Names::Count = Names::Count + 1; }
  void OnDestroy() override { Names::Count = -1; }
};

TEST(PerEngine, EachEngineStartsFromTheInitialValuesAndKeepsItsOwn) {
  auto a = MakeEngine();
  EXPECT_EQ(engine::Engine::Current(), a.get()) << "a new engine is current";
  EXPECT_FALSE(Names::Started);
  EXPECT_EQ(Names::Count, 7);
  engine::GameObject& ao = a->CreateGameObject("A");
  ao.AddComponent<Claims>();
  a->RunFrame();
  EXPECT_TRUE(Names::Started);
  EXPECT_EQ(Names::Count, 8);
  EXPECT_EQ(Names::Keeper.get(), &ao);

  auto b = MakeEngine();
  EXPECT_EQ(engine::Engine::Current(), b.get());
  EXPECT_FALSE(Names::Started) << "a second engine starts cleared";
  EXPECT_EQ(Names::Count, 7);
  EXPECT_EQ(Names::Keeper.get(), nullptr);

  // Interleaved: each frame reaches the values of the engine that runs it.
  engine::GameObject& bo = b->CreateGameObject("B");
  bo.AddComponent<Claims>();
  for (int i = 0; i < 3; ++i) {
    a->RunFrame();
    EXPECT_EQ(Names::Keeper.get(), &ao);
    EXPECT_EQ(Names::Count, 9 + i);
    b->RunFrame();
    EXPECT_EQ(Names::Keeper.get(), &bo);
    EXPECT_EQ(Names::Count, 8 + i);
  }

  // b's teardown runs against b's values and then hands the names back to a.
  b.reset();
  EXPECT_EQ(engine::Engine::Current(), a.get());
  EXPECT_EQ(Names::Count, 11) << "b's teardown wrote a's value";
  EXPECT_EQ(Names::Keeper.get(), &ao);

  // a's teardown runs against a's own values, even while another engine was current.
  auto c = MakeEngine();
  a.reset();
  EXPECT_EQ(engine::Engine::Current(), c.get());
  EXPECT_EQ(Names::Count, 7) << "a's teardown wrote c's value";
}

TEST(PerEngine, WithoutAnEngineTheNamesKeepAStoreNoEngineShares) {
  {
    auto e = MakeEngine();
    Names::Count = 42;
  }
  EXPECT_EQ(engine::Engine::Current(), nullptr);
  Names::Count = 5;
  EXPECT_EQ(Names::Count, 5);
  auto e = MakeEngine();
  EXPECT_EQ(Names::Count, 7) << "an engine made later does not see the detached value";
}

TEST(PerEngine, AnAnchorReadsNullOnceItsEngineIsGone) {
  auto e = MakeEngine();
  engine::Engine::Anchor anchor = engine::Engine::CurrentAnchor();
  ASSERT_TRUE(anchor);
  EXPECT_EQ(anchor->load(), e.get());
  e.reset();
  EXPECT_EQ(anchor->load(), nullptr);
  engine::Engine::WorkFor scope(anchor);
  EXPECT_EQ(engine::Engine::Current(), nullptr) << "work for a gone engine reaches none";
}

}  // namespace
